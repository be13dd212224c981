// A palette of tool buttons in a row or a column, with spacers and separators,
// whose buttons pop up the menus of their actions.
#pragma once

#include "gui/docks/dock_types.h"

#include <QFrame>
#include <QHash>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QToolButton>

namespace Bramo::GUI {

class ToolPaletteLayout;

// Where a button's menu of `menu` size opens, `button` being the button's
// global rectangle and `available` the free part of its screen.
QPoint toolPaletteMenuPosition(const QRect& button, const QSize& menu, const QRect& available,
                               bool verticalPalette, bool rightToLeft);

class ToolPaletteSpacer : public QWidget
{
    Q_OBJECT

public:
    explicit ToolPaletteSpacer(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return orientation_; }

public slots:
    void setOrientation(Qt::Orientation orientation);

private:
    Qt::Orientation orientation_ = Qt::Horizontal;
};

class ToolPaletteSeparator : public QFrame
{
    Q_OBJECT

public:
    explicit ToolPaletteSeparator(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return orientation_; }

public slots:
    void setOrientation(Qt::Orientation orientation);

private:
    Qt::Orientation orientation_ = Qt::Horizontal;
};

class ToolPaletteButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ToolPaletteButton(QWidget* parent = nullptr);
    ~ToolPaletteButton() override;

    // The menu of the default action, null when none.
    QMenu* actionMenu() const;
    bool popupPending() const { return popupTimer != 0; }

public slots:
    void showMenu();
    void onButtonPressed();
    void onMenuTriggered(QAction* action);
    void onUpdateButtonDown();
    virtual void setDefaultAction(QAction* action);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool inVerticalPalette() const;

    int popupTimer = 0;
};

class ToolPaletteLayout : public QLayout
{
    Q_OBJECT

public:
    explicit ToolPaletteLayout(QWidget* palette);
    ~ToolPaletteLayout() override;

    QSize iconSize() const { return iconSize_; }
    void setIconSize(const QSize& size) { iconSize_ = size; }
    Qt::Orientation orientation() const { return orientation_; }
    void setOrientation(Qt::Orientation orientation) { orientation_ = orientation; }

    void insertWidget(int index, QWidget* widget);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize lineSize(bool minimum) const;

    QList<QLayoutItem*> items;
    QSize iconSize_;
    Qt::Orientation orientation_ = Qt::Horizontal;
};

class ToolPalette : public QWidget
{
    Q_OBJECT

public:
    explicit ToolPalette(QWidget* parent = nullptr);
    ~ToolPalette() override;

    ToolPaletteLayout* paletteLayout() const { return layout_; }
    Qt::Orientation orientation() const;
    void setOrientation(Qt::Orientation orientation);
    fDockArea allowedAreas() const { return allowed; }
    void setAllowedAreas(fDockArea areas);
    bool isMovable() const { return movable; }
    void setMovable(bool value);
    QSize iconSize() const;
    Qt::ToolButtonStyle toolButtonStyle() const { return buttonStyle; }
    // A space that grows along the palette, after the last item.
    ToolPaletteSpacer* addSpacer();
    // The button or separator made for `action`.
    QWidget* widgetForAction(QAction* action) const { return actionWidgets.value(action); }

signals:
    void actionTriggered(QAction* action);
    void orientationChanged(Qt::Orientation orientation);
    void allowedAreasChanged(fDockArea areas);
    void iconSizeChanged(QSize size);
    void movableChanged(bool movable);
    void toolButtonStyleChanged(Qt::ToolButtonStyle style);

public slots:
    void setVisible(bool visible) override;
    void setIconSize(QSize size);
    void setToolButtonStyle(Qt::ToolButtonStyle style);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    ToolPaletteLayout* layout_;
    Qt::ToolButtonStyle buttonStyle = Qt::ToolButtonIconOnly;
    fDockArea allowed = AllDockAreas;
    bool movable = true;
    // Guarded: a button may be deleted by others before its action goes.
    QHash<QAction*, QPointer<QWidget>> actionWidgets;
};

} // namespace Bramo::GUI
