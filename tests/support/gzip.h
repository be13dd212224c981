// gzip for test servers that send a compressed body whatever was asked for.
#pragma once

#include <QByteArray>

namespace TestSupport {

// `data` as a gzip stream ("Content-Encoding: gzip").
QByteArray gzip(const QByteArray& data);

} // namespace TestSupport
