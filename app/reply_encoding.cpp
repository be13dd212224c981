/*
 * Trims the value and ignores case, so " Identity " counts as none; an absent header gives empty
 * too.
 */
#include "app/reply_encoding.h"

#include <QNetworkReply>

QByteArray unasked_encoding(const QNetworkReply& reply)
{
    return unasked_encoding(reply.rawHeader("Content-Encoding"));
}

QByteArray unasked_encoding(const QByteArray& content_encoding)
{
    const QByteArray encoding = content_encoding.trimmed();
    return encoding.toLower() == "identity" ? QByteArray() : encoding;
}
