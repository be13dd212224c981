// Early start of Qt's TLS back end on a pool thread, and the framework's policy
// for certificate errors.
#pragma once

#include <QList>
#include <QSslError>

class QNetworkReply;
class QUrl;

void warmUpTls();

// No certificate error is ignored, an expired certificate included: each is
// logged as a warning and the request fails.
void applySslErrorPolicy(QNetworkReply* reply, const QList<QSslError>& errors);
// The warnings of that policy, for a connection to `url` that is not a reply's.
void logSslErrors(const QUrl& url, const QList<QSslError>& errors);
