// Closes every modal message box while it lives and keeps what each one said, so
// tests can run code that reports through one.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

class MessageBoxCatcher : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    MessageBoxCatcher();

    QVector<Box> boxes;

private:
    void closeOpenBox();

    QTimer poll;
};
