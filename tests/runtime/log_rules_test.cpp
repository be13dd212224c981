/*
 * Tests the parsing of log rules and the operations on rule tables. It covers single
 * "pattern=level" segments, whole rule texts, minimizing a table that starts with three built-in
 * defaults, and applying a table to a QLoggingCategory. It also covers reading sectioned rule
 * files and reading LoggerRules values from machine and user settings. Several tests build on
 * defaultsWith, so their listings start with "*=critical", "qt*=info" and
 * "qt.widgets.painting=warning". A randomized test checks minimizeLogRules against a direct
 * two-pass version of its definition: first drop every rule that a later rule covers, then drop
 * every rule whose nearest earlier covering rule has the same level.
 */
#include "platform/registry.h"
#include "runtime/log_rules.h"
#include "tests/support/test_main.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

using TestSupport::Sandbox;

namespace {

// The parsed rules are appended after the three defaults. A Prefix rule with an empty pattern
// lists as "*" and matches every category, and the "qt" prefix has no dot, so it also matches
// names such as "qtx".
LogRuleTable defaultsWith(const QByteArray& text, QString* errors = nullptr)
{
    LogRuleTable table = {{"", QtCriticalMsg, LogRule::Prefix},
                          {"qt", QtInfoMsg, LogRule::Prefix},
                          {"qt.widgets.painting", QtWarningMsg, LogRule::Exact}};
    // parseLogRules needs a QString to write into, so this local takes the errors when the caller
    // passed none.
    QString ignored;
    // The view points into text's bytes without copying them. text outlives the call, so the view
    // stays valid.
    parseLogRules(std::string_view(text.constData(), size_t(text.size())), table,
                  errors ? *errors : ignored);
    return table;
}

// The four flags as "DIWC", a letter for each type that passes and '-' for one that does not.
QString flags(const QLoggingCategory& category)
{
    QString text;
    text += category.isDebugEnabled() ? 'D' : '-';
    text += category.isInfoEnabled() ? 'I' : '-';
    text += category.isWarningEnabled() ? 'W' : '-';
    text += category.isCriticalEnabled() ? 'C' : '-';
    return text;
}

void writeSetting(const QString& file, const QVariant& value)
{
    // An invalid QVariant stands for "no setting on this side", so no file is written at all and
    // the reader sees that level as absent.
    if (!value.isValid())
        return;
    // QSettings writes the value out to the file when it is destroyed at the end of this scope.
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue("LoggerRules", value);
}

} // namespace

class LogRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void parseSegment_data()
    {
        QTest::addColumn<QByteArray>("segment");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("matchType");
        const int exact = LogRule::Exact;
        const int prefix = LogRule::Prefix;
        // A pattern without '*' is Exact. "*" alone becomes the empty Prefix, and "qt.*" keeps its
        // dot in the prefix.
        QTest::newRow("blanks trimmed") << QByteArray(" lib.kernel = debug ") << true << QByteArray("lib.kernel") << int(QtDebugMsg) << exact;
        QTest::newRow("everything") << QByteArray("*=debug") << true << QByteArray("") << int(QtDebugMsg) << prefix;
        QTest::newRow("prefix") << QByteArray("qt.*=info") << true << QByteArray("qt.") << int(QtInfoMsg) << prefix;
        QTest::newRow("true") << QByteArray("x=true") << true << QByteArray("x") << int(QtDebugMsg) << exact;
        QTest::newRow("warning") << QByteArray("x=warning") << true << QByteArray("x") << int(QtWarningMsg) << exact;
        QTest::newRow("critical") << QByteArray("x=critical") << true << QByteArray("x") << int(QtCriticalMsg) << exact;
        // All four words map to QtFatalMsg, which leaves none of the four flags checked in
        // categoryFlags passing (see "all off").
        for (const char* word : {"fatal", "off", "none", "false"})
            QTest::newRow(word) << QByteArray("x=") + word << true << QByteArray("x") << int(QtFatalMsg) << exact;
        // Each bad segment must fail and leave the rule exactly as it was built. The level words
        // are case-sensitive, only one '=' is allowed, the pattern and the level must not be
        // empty, '*' may only appear once and only at the end, a blank or '='-less segment fails,
        // and unknown level words fail.
        for (const char* bad : {"lib.kernel=Debug", "a=b=c", "=debug", "lib.kernel=", "*lib=debug",
                                "li*b=debug", "a**=debug", " ", "lib.kernel", "a=verbose"})
            QTest::newRow(bad) << QByteArray(bad) << false << QByteArray("untouched") << 9 << 7;
    }
    void parseSegment()
    {
        QFETCH(QByteArray, segment);
        QFETCH(bool, ok);
        // 9 and 7 are not valid levels or match types, so any partial write by a failed parse
        // would show up in the checks below.
        LogRule rule{"untouched", 9, 7};
        QCOMPARE(rule.parse(std::string_view(segment.constData(), size_t(segment.size()))), ok);
        QTEST(QByteArray::fromStdString(rule.pattern), "pattern");
        QTEST(rule.level, "level");
        QTEST(rule.matchType, "matchType");
    }

    void parseText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("errors");
        // Messages are joined with no separator between them, as "errors run on" shows.
        const QString fail = "Logger ERROR: LogRule::parse() failed on ";
        QTest::newRow("empty") << QByteArray() << "" << "";
        QTest::newRow("comment only") << QByteArray("#lib.kernel=debug") << "" << "";
        // '#' starts a comment that runs to the end of its line only, so in the next row "b=info"
        // on the following line is still parsed.
        QTest::newRow("comment after") << QByteArray("lib.kernel=debug # note") << "lib.kernel=debug\n" << "";
        QTest::newRow("comment ends the text") << QByteArray("a=debug # x\nb=info") << "a=debug\n" << "";
        // Empty segments between ';' are skipped silently, but a segment holding only a blank is
        // reported, as the next row shows.
        QTest::newRow("empty segments") << QByteArray("a=debug;;b=info\n") << "a=debug\nb=info\n" << "";
        QTest::newRow("segment of a blank") << QByteArray("a=debug; ") << "a=debug\n" << fail + "\" \"";
        // Both a line feed and ';' end a segment. A bad segment is reported and skipped, while the
        // good segments around it are still added.
        QTest::newRow("errors run on") << QByteArray("a=Debug\nb=info;c") << "b=info\n"
                                       << fail + "\"a=Debug\"" + fail + "\"c\"";
    }
    void parseText()
    {
        QFETCH(QByteArray, text);
        QString errors;
        LogRuleTable table;
        parseLogRules(std::string_view(text.constData(), size_t(text.size())), table, errors);
        QTEST(listLogRules(table), "listing");
        QTEST(errors, "errors");
    }

    void minimize_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("listing");
        QTest::newRow("defaults") << QByteArray() << "*=critical\nqt*=info\nqt.widgets.painting=warning\n";
        QTest::newRow("everything debug") << QByteArray("*=debug") << "*=debug\n";
        // Trace: "qt*=critical" covers the later-dropped "qt*=info" and "qt.widgets.painting" in
        // the first pass. In the second pass its nearest covering rule is "*" with the same level,
        // so it goes too, leaving only "*=critical".
        QTest::newRow("qt critical") << QByteArray("qt*=critical") << "*=critical\n";
        QTest::newRow("one category") << QByteArray("lib.kernel=debug") << "*=critical\nqt*=info\nqt.widgets.painting=warning\nlib.kernel=debug\n";
        // lib.kernel=critical has "*=critical" as its nearest covering rule, and qt.network=info
        // has "qt*=info". Both levels are equal, so both rules are dropped.
        QTest::newRow("same as beneath") << QByteArray("lib.kernel=critical;qt.network=info") << "*=critical\nqt*=info\nqt.widgets.painting=warning\n";
        // The first a=debug is covered by the later a=info and is dropped in the first pass.
        QTest::newRow("later wins") << QByteArray("a=debug;a=info") << "*=critical\nqt*=info\nqt.widgets.painting=warning\na=info\n";
        QTest::newRow("nested") << QByteArray("lib*=debug;lib.kernel=warning")
                                << "*=critical\nqt*=info\nqt.widgets.painting=warning\nlib*=debug\nlib.kernel=warning\n";
        // lib.kernel=critical is compared only with its nearest covering rule, lib*=debug. The
        // levels differ, so it stays even though "*" is also critical.
        QTest::newRow("only nearest compared") << QByteArray("lib*=debug;lib.kernel=critical")
                                               << "*=critical\nqt*=info\nqt.widgets.painting=warning\nlib*=debug\nlib.kernel=critical\n";
    }
    void minimize()
    {
        QFETCH(QByteArray, text);
        LogRuleTable table = defaultsWith(text);
        minimizeLogRules(table);
        QTEST(listLogRules(table), "listing");
    }

    // Random tables over a few nested names, against the two passes as defined.
    void minimizeMatchesTheDefinition()
    {
        // "ab" is included because the prefix "a" matches it as plain text, unlike "a.b"; this
        // mixes overlapping and non-overlapping coverage.
        const char* const patterns[] = {"", "a", "a.b", "a.b.c", "a.c", "b", "ab"};
        const int levels[] = {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg, QtFatalMsg};
        // The fixed seed makes any failing table reproducible.
        QRandomGenerator random(12);
        for (int round = 0; round < 2000; ++round) {
            LogRuleTable table;
            // bounded(1, 12) yields between 1 and 11 rules.
            const int size = random.bounded(1, 12);
            for (int i = 0; i < size; ++i)
                table.push_back({patterns[random.bounded(7)], levels[random.bounded(5)],
                                 random.bounded(2) ? LogRule::Prefix : LogRule::Exact});
            LogRuleTable expected = table;
            // This is the first pass: a rule covered by any later rule is erased. i is not
            // advanced after an erase, because the next rule has moved into slot i.
            for (size_t i = 0; i < expected.size();) {
                bool covered = false;
                for (size_t j = i + 1; j < expected.size(); ++j)
                    covered = covered || expected[j].covers(expected[i]);
                if (covered)
                    expected.erase(expected.begin() + std::ptrdiff_t(i));
                else
                    ++i;
            }
            // This is the second pass, walking from the end down to index 1. For each rule it
            // searches backwards for the nearest covering rule and stops there, erasing the rule
            // only when the levels match. Erasing at k never shifts the smaller indices still to
            // be visited.
            for (size_t k = expected.size(); k-- > 1;) {
                for (size_t j = k; j-- > 0;) {
                    if (expected[j].covers(expected[k])) {
                        if (expected[j].level == expected[k].level)
                            expected.erase(expected.begin() + std::ptrdiff_t(k));
                        break;
                    }
                }
            }
            // The listing from before minimizing becomes the failure message, so a failing random
            // table can be read in the test output.
            const QString before = listLogRules(table);
            minimizeLogRules(table);
            // Comparing listings checks both which rules remain and their order.
            QVERIFY2(listLogRules(table) == listLogRules(expected), qPrintable(before));
        }
    }

    void categoryFlags_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QString>("flags");
        // With only the defaults, lib.kernel is matched by "*" alone, which lets critical messages
        // through and nothing else.
        QTest::newRow("kernel by default") << QByteArray() << QByteArray("lib.kernel") << "---C";
        QTest::newRow("default by default") << QByteArray() << QByteArray("default") << "---C";
        QTest::newRow("qt by default") << QByteArray() << QByteArray("qt.network") << "-IWC";
        QTest::newRow("kernel debug") << QByteArray("lib.kernel=debug") << QByteArray("lib.kernel") << "DIWC";
        QTest::newRow("others untouched") << QByteArray("lib.kernel=debug") << QByteArray("default") << "---C";
        // An Exact "lib" rule does not match "lib.kernel", so the default "*=critical" still
        // applies.
        QTest::newRow("exact is not a prefix") << QByteArray("lib=debug") << QByteArray("lib.kernel") << "---C";
        QTest::newRow("prefix") << QByteArray("lib.*=warning") << QByteArray("lib.kernel") << "--WC";
        QTest::newRow("info") << QByteArray("lib.*=info") << QByteArray("lib.kernel") << "-IWC";
        QTest::newRow("all off") << QByteArray("*=fatal") << QByteArray("qt.network") << "----";
        // Minimizing drops lib.kernel=debug, because the later lib* covers it, so only the "off"
        // level reaches the category.
        QTest::newRow("last match wins") << QByteArray("lib.kernel=debug;lib*=off") << QByteArray("lib.kernel") << "----";
    }
    void categoryFlags()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, category);
        QLoggingCategory logging(category.constData());
        LogRuleTable table = defaultsWith(text);
        minimizeLogRules(table);
        // applyLogRules returns true here, since every rule in the table has a valid level and
        // match type.
        QVERIFY(applyLogRules(table, &logging));
        QTEST(flags(logging), "flags");
    }

    void invalidRulesNeverMatch()
    {
        QLoggingCategory logging("lib.kernel");
        // Level 9 and match type 5 are not valid values, so applyLogRules must report failure. The
        // listing shows level 9 as "<error>" and prints the rule with type 5 in the exact form.
        const LogRuleTable table = {{"", 9, LogRule::Prefix}, {"lib.kernel", QtDebugMsg, 5}};
        QVERIFY(!applyLogRules(table, &logging));
        QCOMPARE(listLogRules(table), QString("*=<error>\nlib.kernel=debug\n"));
    }

    void ruleFile()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/LogRules.txt";
        // The expected results show how the file is read. Lines before the first section are
        // ignored, and section names are trimmed and compared case-insensitively, so "[ Common ]"
        // and "[common]" both feed common, while "[HARBELL]" feeds product. Comments and blank
        // lines are dropped, CRLF endings are accepted, and "[Other]" is ignored. Each kept
        // segment ends with ';', and segments are not validated here, so "e=Bad" raises no error.
        TestSupport::writeFile(path, "before=debug\n"
                                     "[ Common ]  # the shared section\n"
                                     "  a=debug   # first\n"
                                     "\n"
                                     "# b=debug\n"
                                     "b=info\n"
                                     "[Other]\n"
                                     "c=debug\n"
                                     "[HARBELL]\r\n"
                                     "d=warning\r\n"
                                     "[common]\n"
                                     "e=Bad\n");
        LogRuleTexts texts;
        QString errors;
        readLogRuleFile(path, logRuleSectionName(), texts, errors);
        QCOMPARE(texts.common, QByteArray("a=debug;b=info;e=Bad;"));
        QCOMPARE(texts.product, QByteArray("d=warning;"));
        QCOMPARE(errors, QString());

        // A folder in place of the file makes the open fail. errors was empty before this, so the
        // one quoted message with its line feed is all it holds.
        QDir().mkpath(dir.path() + "/Unreadable.txt");
        readLogRuleFile(dir.path() + "/Unreadable.txt", "harbell", texts, errors);
        QCOMPARE(errors, "Error opening \"" + dir.path() + "/Unreadable.txt\"\n");
        QCOMPARE(logRuleSectionName(), QString("harbell"));
    }

    void registry_data()
    {
        QTest::addColumn<QVariant>("machine");
        QTest::addColumn<QVariant>("user");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("errors");
        // Either side having a value that is neither a string nor a string list yields this
        // message.
        const QString typeError = "LoggerRules in registry isn't String / String List\n";
        QTest::newRow("none") << QVariant() << QVariant() << QByteArray() << "";
        // The machine value must appear once, not be read again into the result.
        QTest::newRow("machine read once") << QVariant("a=debug") << QVariant() << QByteArray("a=debug") << "";
        QTest::newRow("user") << QVariant() << QVariant("b=info") << QByteArray("b=info") << "";
        // Machine text comes before user text, joined by ';'.
        QTest::newRow("both") << QVariant("a=debug") << QVariant("b=info") << QByteArray("a=debug;b=info") << "";
        // The items of a string list are joined with ';' as well.
        QTest::newRow("list") << QVariant(QStringList{"a=debug", "b=info"}) << QVariant("c=info")
                              << QByteArray("a=debug;b=info;c=info") << "";
        // A wrongly typed machine value leaves only the user text. A wrongly typed user value
        // leaves the machine text followed by ';'.
        QTest::newRow("machine number") << QVariant(5.0f) << QVariant("b=info") << QByteArray("b=info") << typeError;
        QTest::newRow("user number") << QVariant("a=debug") << QVariant(QSize(1, 2)) << QByteArray("a=debug;") << typeError;
    }
    void registry()
    {
        QFETCH(QVariant, machine);
        QFETCH(QVariant, user);
        // A program of its own per row, so no row reads another's cached settings.
        const QString application = QString("Rules%1").arg(QTest::currentDataTag()).remove(' ');
        const Sandbox& box = Sandbox::current();
        // The machine and user settings go under the sandbox's machine config and config home,
        // each in a BRAMO folder named after this row's program.
        writeSetting(box.machineConfig() + "/BRAMO/" + application + ".conf", machine);
        writeSetting(box.configHome() + "/BRAMO/" + application + ".conf", user);
        QString errors;
        QTEST(readRegistryLogRules("BRAMO", application, errors), "text");
        QTEST(errors, "errors");
    }
};

HARBELL_TEST_MAIN_NOAPP(LogRulesTest)
#include "log_rules_test.moc"
