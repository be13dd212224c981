// Look names, the default look, and style objects made from a name.
#pragma once

#include <QString>
#include <QStringList>

class QStyle;

namespace Bramo::Style {

QStringList styleNames();
QString defaultStyleName();
bool isKnownStyleName(const QString& name);
QString resolveStyleName(const QString& name);
// A new style owned by the caller.
QStyle* createStyle(const QString& name);
bool productUsesModernStyle();
bool isModernStyleActive();

} // namespace Bramo::Style
