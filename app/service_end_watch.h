// Follows a service that was asked to stop until its process has ended, on the
// event loop: the window stays usable while a service unloads its models.
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class ServiceEndWatch : public QObject
{
    Q_OBJECT

public:
    // Starts watching at once; deletes itself after ended().
    ServiceEndWatch(const QString& name, int allowed_ms, QObject* parent);

signals:
    // Once, when the service still runs after the time allowed; the watch goes on.
    void overdue();
    void ended();

private:
    void poll();

    QString name;
    QTimer timer;
    QDeadlineTimer allowed;
    bool told = false;
};
