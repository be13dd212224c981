/*
 * Parses palette XML token by token: readDocument checks that any DTD names a palette, hands each
 * color start element to a colour reader that writes into a working copy, and returns that copy at
 * the end. The standard reader maps a role name and up to three colour groups into a QPalette; the
 * extended reader stores one ARGB value per role number. Unknown role names and short colour lists
 * leave the palette as it was.
 */
#include "styles/palette_reader.h"

#include <QHash>
#include <QVector>
#include <QXmlStreamReader>

#include <stdexcept>

namespace Bramo::Style {

namespace {

// Decimal items separated by ';'; empty items are skipped, a non-number counts as 0.
QVector<int> colorItems(const QStringRef& value)
{
    // For example "255;;128;x" gives 255, 128 and 0.
    QVector<int> items;
    for (const QStringRef& item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        items.append(item.toInt());
    return items;
}

template <typename Palette, typename ApplyColor>
Palette readDocument(QXmlStreamReader& reader, const Palette& initial, ApplyColor applyColor)
{
    // Colours go into a copy, so a document that fails part way leaves the caller's palette
    // untouched.
    Palette palette = initial;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // A document without a DTD is still read; only a DTD with another name is refused.
            if (reader.dtdName() != QLatin1String("palette"))
                throw std::runtime_error("Type of document is not a palette");
            break;
        case QXmlStreamReader::StartElement:
            // Other elements, such as an enclosing root, are passed over, but their children are
            // still reached because the loop reads every token.
            if (reader.name() == QLatin1String("color"))
                applyColor(reader, palette);
            break;
        case QXmlStreamReader::Invalid:
            // Malformed XML discards every colour read so far, not only the bad element.
            return initial;
        default:
            break;
        }
    }
    return palette;
}

} // namespace

QPalette readStandardPalette(QXmlStreamReader& reader, const QPalette& initial)
{
    return readDocument(reader, initial, readStandardColor);
}

ExtendedPalette readExtendedPalette(QXmlStreamReader& reader, const ExtendedPalette& initial)
{
    return readDocument(reader, initial, readExtendedColor);
}

void readStandardColor(QXmlStreamReader& reader, QPalette& palette)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QPalette::ColorRole role =
        standardRoleByName(attributes.value(QLatin1String("name")).toString());
    if (role == QPalette::NoRole)
        return;
    // Each group has an attribute of its own, so one element can give Active, Inactive and
    // Disabled different colours.
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"active", QPalette::Active},
        {"inactive", QPalette::Inactive},
        {"disabled", QPalette::Disabled}};
    for (const auto& [attribute, group] : groups) {
        const QVector<int> items = colorItems(attributes.value(QLatin1String(attribute)));
        // A group without a full colour keeps what it had.
        if (items.size() < 3)
            continue;
        QColor color;
        // Items past the third are ignored: "10;20;30;40" sets the opaque colour 10, 20, 30.
        color.setRgb(items[0], items[1], items[2]);
        palette.setBrush(group, role, QBrush(color));
    }
}

void readExtendedColor(QXmlStreamReader& reader, ExtendedPalette& palette)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const int role = extendedRoleByName(attributes.value(QLatin1String("name")).toString());
    if (role == None)
        return;
    // Only the active attribute is read: the extended map holds one colour per role.
    const QVector<int> items = colorItems(attributes.value(QLatin1String("active")));
    QColor color;
    // Three items give an opaque colour and four add alpha, so "0;0;0;128" is about
    // half-transparent black; two or five items change nothing.
    if (items.size() == 3)
        color.setRgb(items[0], items[1], items[2]);
    else if (items.size() == 4)
        color.setRgb(items[0], items[1], items[2], items[3]);
    else
        return;
    palette[role] = color.rgba();
}

QPalette::ColorRole standardRoleByName(const QString& name)
{
    // Built once on first use; the lookup is exact, so "windowtext" gives NoRole.
    static const QHash<QString, QPalette::ColorRole> roles = {
        {QStringLiteral("WindowText"), QPalette::WindowText},
        {QStringLiteral("Button"), QPalette::Button},
        {QStringLiteral("Light"), QPalette::Light},
        {QStringLiteral("Midlight"), QPalette::Midlight},
        {QStringLiteral("Dark"), QPalette::Dark},
        {QStringLiteral("Mid"), QPalette::Mid},
        {QStringLiteral("Text"), QPalette::Text},
        {QStringLiteral("BrightText"), QPalette::BrightText},
        {QStringLiteral("ButtonText"), QPalette::ButtonText},
        {QStringLiteral("Base"), QPalette::Base},
        {QStringLiteral("Window"), QPalette::Window},
        {QStringLiteral("Shadow"), QPalette::Shadow},
        {QStringLiteral("Highlight"), QPalette::Highlight},
        {QStringLiteral("HighlightedText"), QPalette::HighlightedText},
        {QStringLiteral("Link"), QPalette::Link},
        {QStringLiteral("LinkVisited"), QPalette::LinkVisited},
        {QStringLiteral("AlternateBase"), QPalette::AlternateBase},
        {QStringLiteral("ToolTipBase"), QPalette::ToolTipBase},
        {QStringLiteral("ToolTipText"), QPalette::ToolTipText},
    };
    return roles.value(name, QPalette::NoRole);
}

int extendedRoleByName(const QString& name)
{
    static const QHash<QString, int> roles = [] {
        QHash<QString, int> byName;
        // Index 0 is left out of the table, so its name maps to None only through the default, as
        // unknown names do.
        for (int role = 1; role < extendedColorRoleCount; ++role)
            byName.insert(QLatin1String(extendedColorRoleNames[role]), role);
        return byName;
    }();
    return roles.value(name, None);
}

} // namespace Bramo::Style
