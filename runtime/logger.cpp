#include "runtime/logger.h"

#include <QLoggingCategory>

void initLogger()
{
    // The framework's default rules: critical messages only, Qt's own from info on.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\n"
                                                    "qt*.info=true\nqt*.warning=true"));
}
