// The progress of a models folder move, from the wait for the service to the last
// file. It stays until the move is over: hidden early, by Escape or its close
// button, it would leave the window usable while the files move.
//
// Its label and bar are laid out by a layout, in the window's contents rectangle.
// QProgressDialog places them itself from the window's top edge, ignoring the
// contents margins in which the look's frame keeps its caption band:
// the text would be drawn partly under the caption.
#pragma once

#include <QProgressDialog>

class MoveProgressDialog : public QProgressDialog
{
public:
    MoveProgressDialog(const QString& label, int files, QWidget* parent);

    // Closes it once the move is over; it deletes itself.
    void finish();

    void reject() override;
    // The layout's size, frame and margins included.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The layout places the children; QProgressDialog's own placing is left out.
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool finished = false;
};
