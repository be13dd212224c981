/*
 * Builds and applies the process-wide log rules. Rule texts are parsed into a table of LogRule,
 * reduced by minimizeLogRules, and the filter installed by installLogCategoryFilter applies them
 * to every Qt logging category. The table lives in a static store seeded with default rules. New
 * rules are appended after the defaults, so later rules win because applyLogRules applies every
 * match in order. The filter hands a category with no matching rule to the filter that was
 * installed before it, and once the store is destroyed at exit it allows only critical messages.
 */
#include "runtime/log_rules.h"

#include "platform/registry.h"
#include "runtime/locations.h"
#include "runtime/product_identity.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace {

constexpr std::string_view whitespace = " \t\n\v\f\r";

struct LevelWord
{
    std::string_view word;
    int level;
};

// Word lookup is case-sensitive. "off", "none" and "false" map to fatal, the level that clears all
// four flags setCategoryLevel sets, while "true" enables everything from debug up.
constexpr LevelWord levelWords[] = {
    {"debug", QtDebugMsg},   {"true", QtDebugMsg},  {"info", QtInfoMsg},
    {"warning", QtWarningMsg}, {"critical", QtCriticalMsg}, {"fatal", QtFatalMsg},
    {"off", QtFatalMsg},     {"none", QtFatalMsg},  {"false", QtFatalMsg},
};

std::string_view trimmed(std::string_view text)
{
    const size_t begin = text.find_first_not_of(whitespace);
    if (begin == std::string_view::npos)
        return {};
    // The length runs from the first to the last non-blank character: "  qt " gives begin 2, last
    // 3, length 2, "qt".
    return text.substr(begin, text.find_last_not_of(whitespace) - begin + 1);
}

// The place of a message type in debug < info < warning < critical < fatal; -1 for
// a value that is no level.
int severity(int type)
{
    switch (type) {
    case QtDebugMsg:
        return 0;
    case QtInfoMsg:
        return 1;
    case QtWarningMsg:
        return 2;
    case QtCriticalMsg:
        return 3;
    case QtFatalMsg:
        return 4;
    }
    return -1;
}

void setCategoryLevel(QLoggingCategory* category, int level)
{
    // Example: info gives lowest 1, so debug is disabled and info, warning and critical are
    // enabled. A level that is no message type gives -1 and enables all four.
    const int lowest = severity(level);
    for (const QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        category->setEnabled(type, severity(type) >= lowest);
}

// Set while the table is destroyed at exit, so a category created after it is
// filtered without touching the destroyed table.
std::atomic<bool> rulesGone{false};

struct RuleStore
{
    // Qt 5.15 traces every widget repaint at info level; it would fill the log.
    LogRuleTable table{{"", QtCriticalMsg, LogRule::Prefix},
                       {"qt", QtInfoMsg, LogRule::Prefix},
                       {"qt.widgets.painting", QtWarningMsg, LogRule::Exact}};
    ~RuleStore() { rulesGone.store(true); }
};

QString initErrors;
RuleStore ruleStore;
QLoggingCategory::CategoryFilter previousFilter = nullptr;

} // namespace

bool LogRule::parse(std::string_view segment)
{
    const size_t equals = segment.find('=');
    // Exactly one '=' is allowed; "a=b=c" fails.
    if (equals == std::string_view::npos || segment.find('=', equals + 1) != std::string_view::npos)
        return false;
    const std::string_view category = trimmed(segment.substr(0, equals));
    const std::string_view word = trimmed(segment.substr(equals + 1));
    if (category.empty() || word.empty())
        return false;
    const auto found = std::find_if(std::begin(levelWords), std::end(levelWords),
                                    [&](const LevelWord& entry) { return entry.word == word; });
    if (found == std::end(levelWords))
        return false;
    const size_t star = category.find('*');
    // A '*' is allowed only as the category's last character, so "qt.*" parses but "q*t" does not.
    if (star != std::string_view::npos && star != category.size() - 1)
        return false;
    // With no star, substr(0, npos) keeps the whole category. "*=debug" gives an empty prefix
    // pattern that matches every category. Fields are assigned only here, so a failed parse leaves
    // the rule unchanged.
    pattern = std::string(category.substr(0, star));
    level = found->level;
    matchType = star == std::string_view::npos ? Exact : Prefix;
    return true;
}

bool LogRule::matches(std::string_view category) const
{
    // A rule whose level is no message type matches nothing.
    if (severity(level) < 0)
        return false;
    if (matchType == Exact)
        return category == pattern;
    if (matchType == Prefix)
        return category.substr(0, pattern.size()) == pattern;
    return false;
}

bool LogRule::covers(const LogRule& other) const
{
    // A prefix rule covers every rule, exact or prefix, whose pattern starts with its own. An
    // exact rule covers only an identical exact rule.
    if (matchType == Prefix)
        return other.pattern.compare(0, pattern.size(), pattern) == 0;
    return matchType == Exact && other.matchType == Exact && other.pattern == pattern;
}

LogRuleTable& logRules()
{
    return ruleStore.table;
}

QString& loggerInitErrors()
{
    return initErrors;
}

QString logRuleSectionName()
{
    return productName().remove(QLatin1Char(' ')).toLower();
}

QByteArray readRegistryLogRules(const QString& organization, const QString& application,
                                QString& errors)
{
    const QString key = QStringLiteral("LoggerRules");
    QByteArray text;
    // The machine scope comes first, so user rules are parsed after machine rules and win over
    // them.
    for (const Platform::Scope scope : {Platform::Scope::Machine, Platform::Scope::User}) {
        const auto settings = Platform::openSettings(scope, organization, application);
        // One key per scope: the user scope must not read the machine value a second time.
        settings->setFallbacksEnabled(false);
        if (!settings->contains(key))
            continue;
        if (!text.isEmpty())
            text += ';';
        const QVariant value = settings->value(key);
        if (value.type() == QVariant::StringList)
            text += value.toStringList().join(QLatin1Char(';')).toUtf8();
        else if (value.type() == QVariant::String)
            text += value.toString().toUtf8();
        else
            errors += QStringLiteral("LoggerRules in registry isn't String / String List\n");
    }
    return text;
}

void readLogRuleFile(const QString& path, const QString& productSection, LogRuleTexts& texts,
                     QString& errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errors += QStringLiteral("Error opening \"") + path + QStringLiteral("\"\n");
        return;
    }
    QString section;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // A '#' starts a comment anywhere on the line. Lines before the first section header
        // belong to the empty section name.
        const int hash = line.indexOf('#');
        if (hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = QString::fromUtf8(line.mid(1, line.size() - 2)).trimmed().toLower();
            continue;
        }
        // Each kept line is closed with ';' so that parseLogRules splits it as its own segment.
        if (section == QLatin1String("common"))
            texts.common += line + ';';
        else if (section == productSection)
            texts.product += line + ';';
    }
}

LogRuleTexts readLogRuleSources(QString& errors)
{
    LogRuleTexts texts;
    texts.environment = qgetenv("BRAMO_LOG_RULES");
    texts.registry = readRegistryLogRules(companyName(), productName(), errors);
    // Without a log folder no rule file is read: a bare name would look in the working folder.
    const std::vector<QString> folders = Locations::dirs(Locations::Log);
    if (!folders.empty() && !folders.front().isEmpty()) {
        const QString path = Locations::find(Locations::Log, QStringLiteral("LogRules.txt"));
        if (!path.isEmpty())
            readLogRuleFile(path, logRuleSectionName(), texts, errors);
    }
    return texts;
}

void parseLogRules(std::string_view text, LogRuleTable& table, QString& errors)
{
    if (text.empty())
        return;
    // Only text before the first '#' in the whole text counts, not per line.
    const size_t hash = text.find('#');
    if (hash != std::string_view::npos)
        text = trimmed(text.substr(0, hash));
    size_t start = 0;
    // The test is '<=' so a segment after the last separator is still read. Empty segments are
    // skipped, so "a=debug;;" yields one rule. start passing the size ends the loop.
    while (start <= text.size()) {
        size_t end = text.find_first_of(";\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view segment = text.substr(start, end - start);
        if (!segment.empty()) {
            LogRule rule;
            if (rule.parse(segment))
                table.push_back(rule);
            else
                errors += QStringLiteral("Logger ERROR: LogRule::parse() failed on \"")
                          + QString::fromUtf8(segment.data(), static_cast<int>(segment.size()))
                          + QLatin1Char('"');
        }
        start = end + 1;
    }
}

namespace {

// Patterns of rules met so far, by kind, each with the position it was met at.
// A rule's covering rules are found by looking up each prefix of its pattern, so
// the reduction stays linear in the number of rules.
struct PatternIndex
{
    // Keys are views into the rules' patterns, so an index must go out of scope before the table
    // is compacted; the blocks in minimizeLogRules ensure this.
    std::unordered_map<std::string_view, size_t> exact;
    std::unordered_map<std::string_view, size_t> prefix;

    void add(const LogRule& rule, size_t position)
    {
        (rule.matchType == LogRule::Prefix ? prefix : exact)[rule.pattern] = position;
    }

    // The position of the last added rule that covers `rule`; npos for none.
    size_t lastCovering(const LogRule& rule) const
    {
        size_t found = std::string_view::npos;
        const auto consider = [&found](const std::unordered_map<std::string_view, size_t>& map,
                                       std::string_view pattern) {
            const auto it = map.find(pattern);
            if (it != map.end() && (found == std::string_view::npos || it->second > found))
                found = it->second;
        };
        const std::string_view pattern(rule.pattern);
        if (rule.matchType == LogRule::Exact)
            consider(exact, pattern);
        // Lengths run from 0 to the full size, so the empty prefix rule and a prefix rule with the
        // rule's own pattern are both found. The highest position among all hits is kept.
        for (size_t length = 0; length <= pattern.size(); ++length)
            consider(prefix, pattern.substr(0, length));
        return found;
    }
};

void eraseMarked(LogRuleTable& table, const std::vector<bool>& remove)
{
    // The compaction is stable, so kept rules keep their order and therefore their precedence.
    size_t kept = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        if (remove[i])
            continue;
        if (kept != i)
            table[kept] = std::move(table[i]);
        ++kept;
    }
    table.resize(kept);
}

} // namespace

void minimizeLogRules(LogRuleTable& table)
{
    // A rule that a later one covers never decides a category's flags.
    std::vector<bool> remove(table.size(), false);
    {
        PatternIndex later;
        // Walking backwards, the index holds only later rules. Example: "qt*=info" followed by
        // "*=debug": the second covers the first, so the first is marked.
        for (size_t i = table.size(); i-- > 0;) {
            remove[i] = later.lastCovering(table[i]) != std::string_view::npos;
            later.add(table[i], i);
        }
    }
    eraseMarked(table, remove);

    // A rule that sets what the nearest rule beneath it sets changes nothing.
    remove.assign(table.size(), false);
    {
        PatternIndex earlier;
        for (size_t k = 0; k < table.size(); ++k) {
            // j is the highest earlier position that covers rule k, which is the rule whose level
            // k would otherwise inherit. Example: "*=critical" then "qt*=critical": the second is
            // removed. With the defaults, the levels differ and nothing is removed.
            const size_t j = earlier.lastCovering(table[k]);
            remove[k] = j != std::string_view::npos && table[j].level == table[k].level;
            earlier.add(table[k], k);
        }
    }
    eraseMarked(table, remove);
}

bool applyLogRules(const LogRuleTable& table, QLoggingCategory* category)
{
    const std::string_view name(category->categoryName());
    bool matched = false;
    // Every matching rule is applied in order, so the flags end at the last matching rule's level.
    for (const LogRule& rule : table) {
        if (rule.matches(name)) {
            setCategoryLevel(category, rule.level);
            matched = true;
        }
    }
    return matched;
}

void logCategoryFilter(QLoggingCategory* category)
{
    // The store is destroyed at exit; here a category gets critical and above without reading the
    // table.
    if (rulesGone.load()) {
        setCategoryLevel(category, QtCriticalMsg);
        return;
    }
    // The previous filter runs only for categories that no rule matches.
    if (!applyLogRules(ruleStore.table, category) && previousFilter)
        previousFilter(category);
}

void installLogCategoryFilter()
{
    const QLoggingCategory::CategoryFilter previous =
        QLoggingCategory::installFilter(logCategoryFilter);
    // Installing twice would return this same filter; storing it as the previous one would make an
    // unmatched category call this filter again without end.
    if (previous != logCategoryFilter)
        previousFilter = previous;
}

QString logLevelName(int level)
{
    switch (level) {
    case QtDebugMsg:
        return QStringLiteral("debug");
    case QtWarningMsg:
        return QStringLiteral("warning");
    case QtCriticalMsg:
        return QStringLiteral("critical");
    case QtFatalMsg:
        return QStringLiteral("fatal");
    case QtInfoMsg:
        return QStringLiteral("info");
    }
    // Any value that is no Qt message type.
    return QStringLiteral("<error>");
}

QString listLogRules(const LogRuleTable& table)
{
    QString listing;
    for (const LogRule& rule : table) {
        listing += QString::fromStdString(rule.pattern);
        // Prefix rules get the '*' that parse stripped back, so the listing reads in the same
        // syntax that parseLogRules accepts.
        if (rule.matchType == LogRule::Prefix)
            listing += QLatin1Char('*');
        listing += QLatin1Char('=') + logLevelName(rule.level) + QLatin1Char('\n');
    }
    return listing;
}
