/*
 * Compresses a buffer into a single gzip stream at the best level in one deflate call, or returns
 * an empty array when that fails.
 */
#include "tests/support/gzip.h"

#include <zlib.h>

namespace TestSupport {

QByteArray gzip(const QByteArray& data)
{
    z_stream stream{};
    // 16 + the largest window: a gzip header and trailer around the deflate data.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound is the most the whole input can grow to, so one Z_FINISH pass fits.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return done ? out : QByteArray();
}

} // namespace TestSupport
