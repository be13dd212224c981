// The framework's modal message box in the frameless look: title band, icon,
// centred word-wrapped text and a centred row of standard buttons.
#pragma once

#include "gui/file_options_dialog.h"

#include <QList>
#include <QMessageBox>

class QAbstractButton;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;

class BramoMessageBox : public Bramo::GUI::FileOptionsDialog
{
    Q_OBJECT

public:
    BramoMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons, QWidget* parent);

    // The dialog's result for a click on `button`: its standard-button value,
    // else its position among the custom buttons, else -1.
    int buttonResult(QAbstractButton* button) const;

    // The side of the icon square at `scale`.
    static int iconSide(double scale);

    QString text() const;
    QMessageBox::Icon icon() const { return boxIcon; }

private:
    void buttonClicked(QAbstractButton* button);

    QDialogButtonBox* buttonBox = nullptr;
    QAbstractButton* clickedButton = nullptr;
    int clickedStandardButton = 0;
    QList<QAbstractButton*> customButtons;
    QLabel* iconLabel = nullptr;
    QLabel* textLabel = nullptr;
    QHBoxLayout* buttonRow = nullptr;
    QMessageBox::Icon boxIcon;
};
