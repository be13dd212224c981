// The certificates that downloads check servers with, read once for all of
// them: OpenSSL 3 takes about 20 ms of a core to read the system's bundle, and
// several times that when several downloads read it at once, as each new
// connection of curl's does.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include <openssl/x509_vfy.h>

namespace CertificateStore {

using Store = std::shared_ptr<X509_STORE>;

// The store of the bundle `file` and the hashed `folder` (either may be
// empty), checked as curl checks its own: trusted certificates first, and a
// chain may end at any certificate of the store. It is read on first use and
// again once the file has changed; null, with `error` set, when it cannot be read.
Store shared(const QByteArray& file, const QByteArray& folder, QString* error);

} // namespace CertificateStore
