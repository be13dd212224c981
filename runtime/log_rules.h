// The framework's log rules: which message types of which category pass, read
// from the environment, the settings and "LogRules.txt", and applied by a filter
// on Qt's logging categories.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QLoggingCategory;

struct LogRule
{
    enum MatchType { Exact = 0, Prefix = 1 };

    std::string pattern;  // UTF-8, without the '*'
    int level = 0;        // a QtMsgType: the lowest type that passes, fatal for none
    int matchType = Exact;

    // "category=level", with an optional final '*' on the category. Leaves the rule
    // unchanged when the segment does not parse.
    bool parse(std::string_view segment);
    bool matches(std::string_view category) const;
    // Whether every category this rule's `other` matches is matched by this one.
    bool covers(const LogRule& other) const;
};

using LogRuleTable = std::vector<LogRule>;

// The process-wide table, holding the two default rules until the logger starts.
LogRuleTable& logRules();
// Errors met while reading and parsing the rules, reported once by the logger.
QString& loggerInitErrors();

// The four rule texts in the order they are parsed; later ones win.
struct LogRuleTexts
{
    QByteArray environment;
    QByteArray registry;
    QByteArray common;
    QByteArray product;
};

LogRuleTexts readLogRuleSources(QString& errors);
// The "LoggerRules" values of the machine and then the user scope, joined by ';'.
QByteArray readRegistryLogRules(const QString& organization, const QString& application,
                                QString& errors);
// Lines of the sections "common" and `productSection` of a rule file, each closed by ';'.
void readLogRuleFile(const QString& path, const QString& productSection, LogRuleTexts& texts,
                     QString& errors);
// "harbell" for the product "Harbell": the name without blanks, lower-cased.
QString logRuleSectionName();

void parseLogRules(std::string_view text, LogRuleTable& table, QString& errors);
// Drops rules that change no category's flags.
void minimizeLogRules(LogRuleTable& table);

// Sets the category's four flags from the last matching rule; false when none matches.
bool applyLogRules(const LogRuleTable& table, QLoggingCategory* category);
// The filter over the process-wide table; installing it remembers the previous one.
void logCategoryFilter(QLoggingCategory* category);
void installLogCategoryFilter();

// "debug", "warning", "critical", "fatal", "info", or "<error>".
QString logLevelName(int level);
// One line per rule: the pattern, '*' for a prefix rule, '=' and the level's name.
QString listLogRules(const LogRuleTable& table);
