// Readers of the XML palette documents of a look: "Standard.palette" fills a
// QPalette, "Extended.palette" the extended colour map.
#pragma once

#include "styles/extended_palette.h"

#include <QPalette>
#include <QString>

class QXmlStreamReader;

namespace Bramo::Style {

// Whole documents, starting from a copy of `initial`. A document type other than
// "palette" throws std::runtime_error; malformed XML gives `initial` back.
QPalette readStandardPalette(QXmlStreamReader& reader, const QPalette& initial);
ExtendedPalette readExtendedPalette(QXmlStreamReader& reader, const ExtendedPalette& initial);

// Apply the `color` element at which the reader stands.
void readStandardColor(QXmlStreamReader& reader, QPalette& palette);
void readExtendedColor(QXmlStreamReader& reader, ExtendedPalette& palette);

// NoRole for a name that is not one of the 19 standard roles (case matters).
QPalette::ColorRole standardRoleByName(const QString& name);
// The role number; 0 for "None" and for unknown names.
int extendedRoleByName(const QString& name);

} // namespace Bramo::Style
