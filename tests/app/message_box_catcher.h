// Closes every modal message box while it lives and keeps what each one said, so
// tests can run code that reports through one.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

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
    // While it gives true, an open box stays open, as one the user has not
    // read yet; it is asked again and again meanwhile.
    std::function<bool()> hold;

private:
    void closeOpenBox();

    QTimer poll;
};
