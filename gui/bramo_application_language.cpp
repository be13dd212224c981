// Language choice of the application object: the forced language, the
// system's language and the three translation layers.
#include "gui/bramo_application.h"

#include "platform/registry.h"
#include "runtime/product_identity.h"

#include <QFile>
#include <QLibraryInfo>

namespace {

// Resource folder holding lang.txt and every .qm file, tried before any other location.
const QString translationsFolder = QStringLiteral(":/translate/Translations/");

QString legacyLanguage(QChar digit)
{
    // Maps a single stored digit to a code by position, so "1" gives "de" and "8" or "9" give
    // "en"; the caller passes only ASCII digits, which keeps the index within the ten entries.
    static const char* const languages[] = {"en", "de", "fr", "es", "ru", "it", "pt", "jp", "en", "en"};
    return QString::fromLatin1(languages[digit.digitValue()]);
}

bool isLocaleCode(const QString& value)
{
    // Accepts values opening with two lowercase ASCII letters, an underscore and two uppercase
    // ASCII letters, such as "de_DE.UTF-8"; "C", "POSIX" and empty values fail.
    return value.size() >= 5 && value.at(0).isLower() && value.at(1).isLower()
           && value.at(2) == QLatin1Char('_') && value.at(3).isUpper() && value.at(4).isUpper()
           && value.at(0).unicode() < 128 && value.at(1).unicode() < 128
           && value.at(3).unicode() < 128 && value.at(4).unicode() < 128;
}

} // namespace

QString systemLanguage()
{
    // No display-language list exists on Linux; the environment decides.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable in this order whose value passes wins, so LANGUAGE=fr_FR beats
        // LANG=de_DE.UTF-8 and gives "fr".
        const QString value = qEnvironmentVariable(name);
        if (isLocaleCode(value))
            return value.left(2);
    }
    return QStringLiteral("en");
}

void BramoApplication::applyForcedLanguage()
{
    // A non-empty machine-wide ForceLang, lowercased, narrows the supported list to itself and
    // skips lang.txt; switchLanguage then ignores the requested code.
    forcedLanguage = Platform::openSettings(Platform::Scope::Machine, companyName(), productName())
                         ->value(QStringLiteral("ForceLang"))
                         .toString()
                         .toLower();
    if (!forcedLanguage.isEmpty()) {
        supportedLanguages = forcedLanguage;
        return;
    }
    QFile languages(translationsFolder + QStringLiteral("lang.txt"));
    if (languages.open(QIODevice::ReadOnly)) {
        QByteArray bytes = languages.readAll();
        // Only the bytes before the first NUL count, and an empty result keeps the built-in list.
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        const QString text = QString::fromLatin1(bytes);
        if (!text.isEmpty())
            supportedLanguages = text;
    }
}

void BramoApplication::switchLanguage(QString code)
{
    if (code == currentLanguage)
        return;
    // Normalising runs in this order: the forced language over the request, one ASCII digit
    // through legacyLanguage, "sp" to "es", and anything outside the supported list to "en".
    QString language = forcedLanguage.isEmpty() ? code : forcedLanguage;
    if (language.size() == 1 && language.at(0).isDigit() && language.at(0).unicode() < 128)
        language = legacyLanguage(language.at(0));
    if (language == QLatin1String("sp"))
        language = QStringLiteral("es");
    if (!supportedLanguages.contains(language))
        language = QStringLiteral("en");

    const QString qtFile = QStringLiteral("qt_") + language + QStringLiteral(".qm");
    // Qt's own strings come from the resource folder, else from Qt's installed translations; a
    // missing English file is not reported. Each load replaces what the translator held.
    if (qtTranslator.load(translationsFolder + qtFile))
        qCDebug(lcKernel, "Loaded translation: %s", qUtf8Printable(translationsFolder + qtFile));
    else if (qtTranslator.load(qtFile, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        qCDebug(lcKernel, "Loaded translation: %s", qUtf8Printable(qtFile));
    else if (language != QLatin1String("en"))
        qCWarning(lcKernel, "Error loading translation: %s", qUtf8Printable(qtFile));

    const auto loadLayer = [](QTranslator& translator, const QString& path) {
        if (translator.load(path))
            qCDebug(lcKernel, "Loaded translation: %s", qUtf8Printable(path));
        else
            qCWarning(lcKernel, "Error loading translation: %s", qUtf8Printable(path));
    };
    loadLayer(libTranslator, translationsFolder + QStringLiteral("bramolib_") + language
                                 + QStringLiteral(".qm"));
    // The application layer's file name comes from the product name, lowercased with spaces as
    // underscores, so "My Tool" in German loads "my_tool_de.qm".
    const QString base = productName().toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
    loadLayer(appTranslator, translationsFolder + base + QLatin1Char('_') + language
                                 + QStringLiteral(".qm"));

    // The stored value is the normalised code, not the request.
    settings->setValue(QStringLiteral("LangNo"), language);
    currentLanguage = language;
    emit languageChanged(language);
}
