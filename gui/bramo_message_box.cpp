/*
 * Builds the frameless message box. A top row holds side spacers, a fixed-size icon label and a
 * word-wrapped centred text, above a row with a centred QDialogButtonBox. A click on any button
 * ends exec() with the value from buttonResult, so exec() returns the standard-button value as
 * QMessageBox's does. The icon comes from the current style, sized by the current UI scale.
 */
#include "gui/bramo_message_box.h"

#include "gui/frameless_geometry.h"
#include "gui/ui_scale.h"
#include "styles/style_factory.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int messageBoxOptions = Bramo::GUI::FileOptionsDialog::Movable
                                  | Bramo::GUI::FileOptionsDialog::ShowIcon
                                  | Bramo::GUI::FileOptionsDialog::ShowTitle
                                  | Bramo::GUI::FileOptionsDialog::CloseButton;

// NoIcon and any value not listed give a null icon, which leaves the icon label empty.
QIcon standardIcon(QMessageBox::Icon icon, const QStyle* style)
{
    switch (icon) {
    case QMessageBox::Information:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case QMessageBox::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case QMessageBox::Critical:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case QMessageBox::Question:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case QMessageBox::NoIcon:
        break;
    }
    return QIcon();
}

} // namespace

int BramoMessageBox::iconSide(double scale)
{
    // 31 pixels times `scale`, passed through truncated.
    return Bramo::GUI::truncated(31 * scale);
}

BramoMessageBox::BramoMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons, QWidget* parent)
    : FileOptionsDialog(parent, messageBoxOptions), boxIcon(icon)
{
    // The translucent background is set only in the modern style, the same test show_dialog uses
    // to pick this box.
    if (Bramo::Style::productUsesModernStyle())
        setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(450, 100);

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 11);
    auto* topRow = new QHBoxLayout;
    topRow->setContentsMargins(7, 32, 7, 0);
    topRow->setSpacing(6);

    const int side = iconSide(Bramo::Style::currentScale());
    iconLabel = new QLabel(this);
    iconLabel->setFixedSize(side, side);
    iconLabel->setAlignment(Qt::AlignRight);
    textLabel = new QLabel(this);
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignCenter);

    topRow->addItem(new QSpacerItem(20, 1, QSizePolicy::Maximum, QSizePolicy::Minimum));
    topRow->addWidget(iconLabel);
    topRow->addWidget(textLabel);
    topRow->addItem(new QSpacerItem(20, 1, QSizePolicy::Maximum, QSizePolicy::Minimum));

    setWindowTitle(title);
    textLabel->setText(text);

    buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(7, 6, 11, 0);
    buttonRow->setSpacing(6);

    const QIcon picture = standardIcon(icon, style());
    if (!picture.isNull()) {
        // The pixmap can come back smaller than asked, so it is scaled to the label's size with
        // its aspect ratio kept.
        const QPixmap pixmap = picture.pixmap(QSize(side, side), QIcon::Normal, QIcon::Off);
        iconLabel->setPixmap(pixmap.scaled(iconLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    buttonBox->setCenterButtons(true);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &BramoMessageBox::buttonClicked);
    // QMessageBox and QDialogButtonBox standard buttons share numeric values, so the flags carry
    // over by cast; zero leaves the box without buttons.
    if (buttons)
        buttonBox->setStandardButtons(QDialogButtonBox::StandardButtons(int(buttons)));

    buttonRow->addWidget(buttonBox);
    mainLayout->addLayout(topRow);
    mainLayout->addLayout(buttonRow);
}

int BramoMessageBox::buttonResult(QAbstractButton* button) const
{
    // Ok, for example, returns QDialogButtonBox::Ok (0x400); a button that is neither standard nor
    // in customButtons gets -1 from indexOf.
    const int standard = buttonBox->standardButton(button);
    if (standard != QDialogButtonBox::NoButton)
        return standard;
    return customButtons.indexOf(button);
}

void BramoMessageBox::buttonClicked(QAbstractButton* button)
{
    clickedStandardButton = buttonBox->standardButton(button);
    clickedButton = button;
    // done() ends exec() with this result after the clicked button is recorded.
    done(buttonResult(button));
}

QString BramoMessageBox::text() const
{
    return textLabel->text();
}
