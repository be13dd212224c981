/*
 * Checks that applySslErrorPolicy lets none of the given certificate errors pass, with one table
 * row per set of error kinds. Each row builds the errors for a RecordingReply and declares the
 * exact warning the policy is expected to log for each error. It then checks that the reply's
 * ignored flag stayed false.
 */
#include "gui/tls_warm_up.h"
#include "tests/support/test_main.h"

#include <QNetworkReply>

namespace {

// A reply that only records whether the policy let its errors pass.
class RecordingReply : public QNetworkReply
{
public:
    // Set by either ignore path, so any way the policy accepts the errors shows here.
    bool ignored = false;

    RecordingReply()
    {
        // The URL appears in each expected warning, so it is fixed before the policy runs.
        setUrl(QUrl("https://127.0.0.1:8443/models/file.gguf"));
        open(QIODevice::ReadOnly);
    }

    void abort() override {}
    void ignoreSslErrors() override { ignored = true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    void ignoreSslErrorsImplementation(const QList<QSslError>&) override { ignored = true; }
};

} // namespace

Q_DECLARE_METATYPE(QList<QSslError::SslError>)

class SslErrorPolicyTest : public QObject
{
    Q_OBJECT

private slots:
    void noErrorIsIgnored_data()
    {
        QTest::addColumn<QList<QSslError::SslError>>("kinds");
        QTest::newRow("expired alone") << QList<QSslError::SslError>{QSslError::CertificateExpired};
        QTest::newRow("host name mismatch") << QList<QSslError::SslError>{QSslError::HostNameMismatch};
        QTest::newRow("expired and mismatch")
            << QList<QSslError::SslError>{QSslError::CertificateExpired, QSslError::HostNameMismatch};
        QTest::newRow("self-signed") << QList<QSslError::SslError>{QSslError::SelfSignedCertificate};
        QTest::newRow("untrusted and revoked")
            << QList<QSslError::SslError>{QSslError::CertificateUntrusted, QSslError::CertificateRevoked};
    }
    void noErrorIsIgnored()
    {
        QFETCH(QList<QSslError::SslError>, kinds);
        RecordingReply reply;
        QList<QSslError> errors;
        for (const QSslError::SslError kind : kinds) {
            errors.append(QSslError(kind));
            // QTest::ignoreMessage fails the test if this warning is not logged, so each error
            // must produce one line holding its numeric kind, its error string and the reply's
            // URL.
            const QString expected = QString("SSL error: %1 \"%2\" on URL QUrl(\"%3\")")
                                         .arg(int(kind))
                                         .arg(errors.last().errorString(), reply.url().toString());
            QTest::ignoreMessage(QtWarningMsg, qPrintable(expected));
        }
        applySslErrorPolicy(&reply, errors);
        QVERIFY(!reply.ignored);
    }
};

HARBELL_TEST_MAIN(SslErrorPolicyTest)
#include "ssl_error_policy_test.moc"
