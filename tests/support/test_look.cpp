/*
 * Builds a test look whose palette files give every role a colour computed from its group and
 * index, and maps colours back to role names for failure messages. The default constructor writes
 * both files into a temporary folder it owns and points the ResourcePath property there. The other
 * constructor points at a folder the test filled itself. Both file writers and roleOf derive from
 * the same two colour functions, so what is written and what is decoded agree.
 */
#include "tests/support/test_look.h"

#include "styles/extended_color_role.h"
#include "styles/palette_reader.h"
#include "styles/widget_properties.h"
#include "tests/support/sandbox.h"

#include <QMetaEnum>

namespace TestSupport {

using namespace Bramo::Style;

namespace {

constexpr QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive,
                                           QPalette::Disabled};
constexpr const char* groupNames[] = {"Active", "Inactive", "Disabled"};

QString roleName(QPalette::ColorRole role)
{
    return QString::fromLatin1(QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role));
}

// The roles a palette file can name.
QList<QPalette::ColorRole> fileRoles()
{
    QList<QPalette::ColorRole> roles;
    // Keeps only roles whose enum key maps back to the same role through standardRoleByName, so
    // the files name no role the palette reader cannot look up.
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        if (standardRoleByName(roleName(QPalette::ColorRole(role))) == role)
            roles << QPalette::ColorRole(role);
    return roles;
}

QString triple(const QColor& color)
{
    return QStringLiteral("%1;%2;%3").arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace

TestLook::TestLook() : folder(std::make_unique<QTemporaryDir>())
{
    writeFile(folder->path() + QStringLiteral("/Standard.palette"), standardPaletteFile());
    writeFile(folder->path() + QStringLiteral("/Extended.palette"), extendedPaletteFile());
    setObjectName(QStringLiteral("TestLook"));
    setProperty(Property::ResourcePath, folder->path() + '/');
}

// Leaves folder null: the test owns that folder and its files.
TestLook::TestLook(const QString& folderPath)
{
    setObjectName(QStringLiteral("TestLook"));
    setProperty(Property::ResourcePath, folderPath + '/');
}

TestLook::~TestLook() = default;

QPalette TestLook::standardPalette() const
{
    return lookStandardPalette();
}

const ExtendedPalette* TestLook::extendedPalette() const
{
    return lookExtendedPalette();
}

QColor TestLook::standardColor(QPalette::ColorGroup group, QPalette::ColorRole role)
{
    // Group sets the red channel and role the green. Active (0) with role 3 gives (40, 40, 10);
    // Disabled (1) gives red 100 and Inactive (2) red 160.
    return QColor(40 + 60 * int(group), 10 + 10 * int(role), 10);
}

QColor TestLook::extendedColor(int role)
{
    // The focus colour stands apart from every other, as the looks' does from
    // their fills: a focus mark keeps it over any of them.
    if (role == Bramo::Style::OnKeyBoardFocusColor)
        return QColor(0, 116, 214);
    // Red 250 here, and red 0 for the focus colour, keep both apart from every standard colour,
    // whose red is 40, 100 or 160.
    return QColor(250, role, 250);
}

QString TestLook::roleOf(const QColor& color)
{
    // Standard roles are searched before extended ones, and the first match wins.
    for (int g = 0; g < 3; ++g)
        for (QPalette::ColorRole role : fileRoles())
            if (standardColor(groups[g], role) == color)
                return QStringLiteral("%1 %2").arg(groupNames[g], roleName(role));
    // Starts at 1, as extendedPaletteFile does, so role 0 is never named.
    for (int role = 1; role < extendedColorRoleCount; ++role)
        if (extendedColor(role) == color)
            return QStringLiteral("extended ") + extendedColorRoleNames[role];
    return color.name(QColor::HexArgb);
}

QByteArray TestLook::standardPaletteFile()
{
    QString text = QStringLiteral("<palette>\n");
    // Each role becomes one element with an "r;g;b" triple per group, e.g. active="40;40;10".
    for (QPalette::ColorRole role : fileRoles())
        text += QStringLiteral("<color name=\"%1\" active=\"%2\" inactive=\"%3\" disabled=\"%4\"/>\n")
                    .arg(roleName(role), triple(standardColor(QPalette::Active, role)),
                         triple(standardColor(QPalette::Inactive, role)),
                         triple(standardColor(QPalette::Disabled, role)));
    return (text + QStringLiteral("</palette>\n")).toUtf8();
}

QByteArray TestLook::extendedPaletteFile()
{
    QString text = QStringLiteral("<palette>\n");
    for (int role = 1; role < extendedColorRoleCount; ++role)
        text += QStringLiteral("<color name=\"%1\" active=\"%2\"/>\n")
                    .arg(QLatin1String(extendedColorRoleNames[role]), triple(extendedColor(role)));
    return (text + QStringLiteral("</palette>\n")).toUtf8();
}

} // namespace TestSupport
