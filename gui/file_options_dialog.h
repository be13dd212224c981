// The framework's frameless, translucent dialog: rounded background, optional
// title band with icon, title and tool buttons, dragging, edge resizing and a
// separate shadow window behind it.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QPointer>

class QLayout;
class QMenu;
class QToolButton;

namespace Bramo::GUI {

class ShadowDialogWidget;

class FileOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    enum Option {
        Movable = 0x01,
        Resizable = 0x02,
        ShowIcon = 0x04,
        ShowTitle = 0x08,
        CloseButton = 0x10,
        TitleBand = 0x20,
        MaximizeButton = 0x40,
        MenuButton = 0x80
    };

    FileOptionsDialog(QWidget* parent, int options, Qt::WindowFlags flags = {});
    ~FileOptionsDialog() override;

    // Makes room for the title band above a layout when `options` show one.
    static void addTitleBarMargin(QLayout* layout, int options);

    ShadowDialogWidget* shadowWindow() const;
    bool isMaximizedToScreen() const { return maximized; }

protected slots:
    void maximizeWindow();
    void closeWindow();
    void buttonMenuClick();

protected:
    // The menu that the menu button pops up; the caller keeps it.
    void setTitleMenu(QMenu* menu);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool edgeHitTest(const QPoint& point);
    void dragResize(const QPoint& global);
    // Forgets the left press that moves or resizes the window.
    void endMousePress();
    void fitShadowWindow();
    void placeTitleButtons();
    // Without a compositor the corners outside the rounded shape would show
    // black: the window is masked to the shape and shows no shadow.
    void adaptToCompositing();

    QPoint dragOffset;
    QToolButton* maximizeButton = nullptr;
    QToolButton* closeButton = nullptr;
    QToolButton* menuButton = nullptr;
    QIcon icon;
    bool maximized = false;
    QRect normalSize;
    QPoint normalPos;
    int resizeZone = 0;
    bool resizing = false;
    bool dragging = false;
    QPoint lastGlobalPos;
    int options = 0;
    QPointer<QMenu> titleMenu;
    bool composited = true;
};

} // namespace Bramo::GUI
