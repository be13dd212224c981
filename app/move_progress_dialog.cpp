#include "app/move_progress_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

MoveProgressDialog::MoveProgressDialog(const QString& label, int files, QWidget* parent)
    : QProgressDialog(label, QString(), 0, files, parent)
{
    setCancelButton(nullptr);
    // The dialog's own label and bar, in a layout of the look's margins and spacing.
    auto* text = new QLabel(label);
    text->setAlignment(
        Qt::Alignment(style()->styleHint(QStyle::SH_ProgressDialog_TextLabelAlignment, nullptr, this)));
    auto* bar = new QProgressBar;
    bar->setRange(0, files);
    setLabel(text);
    setBar(bar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(bar);
    setMinimumDuration(0);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(400);
    // The sizes QProgressDialog gave while it had no layout are none of the
    // program's: shown, the dialog takes its layout's, in which the look's frame
    // counts already, instead of having the frame added to them.
    setAttribute(Qt::WA_Resized, false);
}

void MoveProgressDialog::finish()
{
    finished = true;
    close();
    deleteLater();
}

void MoveProgressDialog::reject()
{
    // Escape: the move goes on, and so does its dialog.
    if (finished)
        QProgressDialog::reject();
}

QSize MoveProgressDialog::sizeHint() const
{
    return QDialog::sizeHint();
}

void MoveProgressDialog::closeEvent(QCloseEvent* event)
{
    if (finished)
        QProgressDialog::closeEvent(event);
    else
        event->ignore();
}

void MoveProgressDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
}

void MoveProgressDialog::changeEvent(QEvent* event)
{
    // A new style changes the layout's margins; the layout follows by itself.
    if (event->type() == QEvent::StyleChange)
        QDialog::changeEvent(event);
    else
        QProgressDialog::changeEvent(event);
}
