// Closes every modal message box while it lives and keeps what each one said, so
// tests can run code that reports through one.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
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
        // Class names of the other windows shown while the box was open.
        QStringList behind;
    };

    MessageBoxCatcher();

    QVector<Box> boxes;

private:
    void closeOpenBox();

    QTimer poll;
};
