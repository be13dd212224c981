// Every text the sources give to the translation functions, as lupdate reads
// them, has its Russian in the translation file of its layer, in the context
// the program looks it up in; the files hold no text the sources lost.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cstdio>

namespace {

// Identified by context and source together, so the same text in two contexts counts as two
// messages.
struct Message
{
    QString context;
    QString source;

    bool operator==(const Message& other) const
    {
        return context == other.context && source == other.source;
    }
    QString shown() const { return context + QStringLiteral(": \"") + source + QLatin1Char('"'); }
};

// The source is hashed with seed + 1 so that a message whose context equals its source does not
// XOR two equal hashes into 0.
uint qHash(const Message& message, uint seed = 0)
{
    return ::qHash(message.context, seed) ^ ::qHash(message.source, seed + 1);
}

// Texts that pass through the translation function although they are shown,
// or used, as they stand.
const QSet<Message> untranslated = {
    // The style's name for the form's rounded panels, read back as a property.
    {QStringLiteral("UIWorkload"), QStringLiteral("RoundedFillBackBlack")},
};

struct Catalogue
{
    // Each message, and whether it has a translation in use.
    QHash<Message, bool> messages;
    QString error;
};

// Reads a .ts file as a stream. Each context's <name> is remembered and given to every following
// <message>. The message is inserted at its end element with its translated flag, and a later
// duplicate overwrites the earlier flag. On an XML error, the messages read so far are kept and
// `error` is set.
Catalogue readCatalogue(const QString& path)
{
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = path + QStringLiteral(": ") + file.errorString();
        return catalogue;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    bool translated = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Also skips the non-element tokens between elements.
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == QLatin1String("message"))
                catalogue.messages.insert(message, translated);
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            message = {context, QString()};
            translated = false;
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // A translation marked with any type (such as unfinished or obsolete) is not counted
            // as in use.
            const QStringRef type = xml.attributes().value(QLatin1String("type"));
            const bool inUse = type.isEmpty();
            // IncludeChildElements also takes the text inside numerusform children of plural
            // messages.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            translated = inUse && !text.trimmed().isEmpty();
        }
    }
    if (xml.hasError())
        catalogue.error = path + QStringLiteral(": ") + xml.errorString();
    return catalogue;
}

// Puts each line on its own indented line after a leading newline: {"a", "b"} gives "\n  a\n  b".
QString listed(const QStringList& lines)
{
    return QStringLiteral("\n  ") + lines.join(QStringLiteral("\n  "));
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void layerHasEveryText_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("translations");
        // Each layer's source folders and its .ts file, both relative to the source root.
        QTest::newRow("program") << QStringList{"app"} << "resources/translations/harbell_ru.ts";
        QTest::newRow("framework") << QStringList{"gui", "styles", "runtime", "platform"}
                                   << "resources/translations/bramolib_ru.ts";
    }

    void layerHasEveryText()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, translations);
        const QDir root(QStringLiteral(SOURCE_ROOT));
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString read = scratch.filePath(QStringLiteral("read_ru.ts"));

        QProcess lupdate;
        lupdate.setWorkingDirectory(root.path());
        // -no-obsolete keeps only live texts, and -locations none drops locations. Working in the
        // root keeps the folder names relative.
        QStringList arguments{"-no-obsolete", "-locations", "none", "-I", root.path()};
        arguments << folders << "-ts" << read;
        lupdate.start(QStringLiteral(LUPDATE), arguments);
        // Waits at most 120000 ms, two minutes.
        QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
        const QString said = QString::fromLocal8Bit(lupdate.readAllStandardError());
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, qPrintable(said));

        // A tr() it cannot place files its text under a context that no lookup uses.
        QStringList misplaced;
        // Picks lupdate's warnings out of standard error by their wording.
        for (const QString& line : said.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.contains(QLatin1String("lacks Q_OBJECT")) || line.contains(QLatin1String("Cannot invoke"))
                || line.contains(QLatin1String("unknown namespace/class")))
                misplaced << line.trimmed();
        }

        const Catalogue sources = readCatalogue(read);
        QVERIFY2(sources.error.isEmpty(), qPrintable(sources.error));
        // Stops the test from passing vacuously when the folders yield nothing.
        QVERIFY2(!sources.messages.isEmpty(), "lupdate found no text");
        const Catalogue file = readCatalogue(root.filePath(translations));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));

        QStringList missing;
        for (auto it = sources.messages.cbegin(); it != sources.messages.cend(); ++it) {
            // value() gives false for a key the file lacks, so an absent text counts as missing
            // just like an untranslated one.
            if (!file.messages.value(it.key()) && !untranslated.contains(it.key()))
                missing << it.key().shown();
        }
        QStringList lost;
        // Any message in the file that lupdate no longer produced, translated or not, counts as
        // lost.
        for (auto it = file.messages.cbegin(); it != file.messages.cend(); ++it) {
            if (!sources.messages.contains(it.key()))
                lost << it.key().shown();
        }
        // Sorted so the report does not follow the hash order.
        missing.sort();
        lost.sort();

        QString report;
        if (!misplaced.isEmpty())
            report += QStringLiteral("\ntr() that lupdate cannot place:") + listed(misplaced);
        if (!missing.isEmpty())
            report += QStringLiteral("\ntexts without Russian in ") + translations + QLatin1Char(':')
                      + listed(missing);
        if (!lost.isEmpty())
            report += QStringLiteral("\ntexts in ") + translations + QStringLiteral(" that no source has:")
                      + listed(lost);
        // Whole, where a failure's own message would be cut.
        if (!report.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(report));
        QVERIFY2(report.isEmpty(), "the texts above are misplaced, untranslated or lost");
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)

#include "translations_test.moc"
