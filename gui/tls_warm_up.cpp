/*
 * Requests the default SSL configuration between two debug messages so Qt's TLS setup happens
 * early. It logs each certificate error with its code, text and URL.
 */
#include "gui/tls_warm_up.h"

#include "runtime/product_identity.h"

#include <QNetworkReply>
#include <QSslConfiguration>
#include <QUrl>

void warmUpTls()
{
    qCDebug(lcKernel) << "BramoApplication ctor: ssl init\n";
    QSslConfiguration::defaultConfiguration();
    qCDebug(lcKernel) << "BramoApplication ctor: ssl done\n";
}

// This only logs; nothing here ignores an error.
void applySslErrorPolicy(QNetworkReply* reply, const QList<QSslError>& errors)
{
    logSslErrors(reply->url(), errors);
}

void logSslErrors(const QUrl& url, const QList<QSslError>& errors)
{
    for (const QSslError& error : errors)
        qCWarning(lcKernel) << "SSL error:" << int(error.error()) << error.errorString() << "on URL" << url;
}
