#include "app/reply_encoding.h"

#include <QNetworkReply>

QByteArray unasked_encoding(const QNetworkReply& reply)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed();
    return encoding.toLower() == "identity" ? QByteArray() : encoding;
}
