/*
 * Converts a service's ImagePath to and from its words; the join quotes only what
 * QProcess::splitCommand needs to give the same words back.
 */
#include "platform/service_image_path.h"

#include <QProcess>

#include <algorithm>

namespace Platform {

QStringList splitImagePath(const QString& imagePath)
{
    return QProcess::splitCommand(imagePath);
}

QString joinImagePath(const QStringList& command)
{
    const QLatin1Char quote('"');
    QStringList words;
    for (QString word : command) {
        const bool plain = std::none_of(word.cbegin(), word.cend(),
                                        [quote](QChar c) { return c.isSpace() || c == quote; });
        // For example a"b c becomes "a"""b c", whose tripled quote splitCommand reads back as one
        // literal quote.
        if (!plain)
            word = quote + word.replace(quote, QStringLiteral("\"\"\"")) + quote;
        words << word;
    }
    return words.join(QLatin1Char(' '));
}

} // namespace Platform
