// The content encoding of a reply to a request that asked for the body as it is.
#pragma once

#include <QByteArray>

class QNetworkReply;

// The reply's "Content-Encoding" when it is anything but the identity; empty
// for a body sent as it is. Qt leaves such a body encoded once the request
// names the encoding it accepts.
QByteArray unasked_encoding(const QNetworkReply& reply);
// The same for the value of a "Content-Encoding" header.
QByteArray unasked_encoding(const QByteArray& content_encoding);
