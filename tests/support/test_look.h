// A modern look for tests whose palette files lie in a folder of the test: every
// standard role of every colour group and every extended role has a colour of
// its own, so a drawing's colours tell which role it used.
#pragma once

#include "styles/modern_shadow.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace TestSupport {

class TestLook : public Bramo::Style::ModernShadow
{
    Q_OBJECT

public:
    // Writes both palette files into a temporary folder of its own.
    TestLook();
    // Reads the palette files of `folder`, which the test wrote itself.
    explicit TestLook(const QString& folder);
    ~TestLook() override;

    QPalette standardPalette() const override;
    const Bramo::Style::ExtendedPalette* extendedPalette() const override;

    // The colours the palette files give.
    static QColor standardColor(QPalette::ColorGroup group, QPalette::ColorRole role);
    static QColor extendedColor(int role);
    // "Active Window", "Disabled Text", "extended MenuItemHighlight", or the colour's
    // name when no role has it: for test messages.
    static QString roleOf(const QColor& color);

    // The two documents as written into the folder.
    static QByteArray standardPaletteFile();
    static QByteArray extendedPaletteFile();

private:
    std::unique_ptr<QTemporaryDir> folder;
};

} // namespace TestSupport
