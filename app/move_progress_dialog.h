// The progress of a models folder move, from the wait for the service to the last
// file. It stays until the move is over: hidden early, by Escape or its close
// button, it would leave the window usable while the files move.
#pragma once

#include <QProgressDialog>

class MoveProgressDialog : public QProgressDialog
{
public:
    MoveProgressDialog(const QString& label, int files, QWidget* parent);

    // Closes it once the move is over; it deletes itself.
    void finish();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool finished = false;
};
