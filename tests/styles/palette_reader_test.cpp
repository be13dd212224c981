/*
 * Checks the palette reader against small XML documents. Each test wraps a body of color elements
 * in a palette document and feeds it through a fresh QXmlStreamReader to readExtendedPalette or
 * readStandardPalette. The result is compared with an expected palette or with the initial palette
 * passed in. The extendedValues rows pin down how an active attribute of semicolon-separated
 * numbers becomes a colour, how names are matched, and which element wins. Other tests cover the
 * standard palette's three colour groups, a document broken near its end, the doctype check, and
 * both role-name tables in both directions.
 */
#include "styles/palette_reader.h"
#include "tests/support/test_main.h"

#include <QXmlStreamReader>

#include <iterator>
#include <stdexcept>

using namespace Bramo::Style;

// Registers ExtendedPalette as a metatype so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(ExtendedPalette)

namespace {

// Builds a whole palette document around body. The doctype defaults to the one the reader accepts.
// An empty doctype gives a document with no DOCTYPE line at all, which documentTypes expects to be
// read normally.
QByteArray document(const QByteArray& body, const QByteArray& doctype = "<!DOCTYPE palette>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype
           + "\n<palette version=\"1.0\">\n" + body + "\n</palette>\n";
}

// Each call makes its own reader over text and starts from initial, which defaults to an empty
// extended palette.
ExtendedPalette readExtended(const QByteArray& text, const ExtendedPalette& initial = {})
{
    QXmlStreamReader reader(text);
    return readExtendedPalette(reader, initial);
}

// Same as readExtended but for the QPalette reader; the tests pass their own initial palette when
// they need to compare with it.
QPalette readStandard(const QByteArray& text, const QPalette& initial = QPalette())
{
    QXmlStreamReader reader(text);
    return readStandardPalette(reader, initial);
}

// Builds twenty valid colour elements and then a Window element whose start tag is never closed.
// The body holds extended roles 1 to 10, each followed by a Text element with all three groups.
// The parse can only fail after many colours would already have been stored.
QByteArray tenColoursThenBrokenTag()
{
    QByteArray body;
    // i + 1 skips role 0, None, which the reader never stores, so all ten extended elements name
    // real roles.
    for (int i = 0; i < 10; ++i)
        body += "<color name=\"" + QByteArray(extendedColorRoleNames[i + 1])
                + "\" active=\"1;2;3\"/>\n<color name=\"Text\" active=\"1;2;3\" inactive=\"1;2;3\" "
                  "disabled=\"1;2;3\"/>\n";
    // The unclosed tag is followed directly by the closing text that document appends, so the XML
    // error is found only at the very end.
    return document(body + "<color name=\"Window\" active=\"1;2;3\"");
}

} // namespace

class PaletteReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void extendedValues_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<ExtendedPalette>("expected");
        // The trailing ';' is not taken as a fourth item, so the three numbers give full alpha:
        // 47;47;47; becomes qRgba(47, 47, 47, 255).
        QTest::newRow("trailing separator, opaque")
            << QByteArray(R"(<color name="WindowTitle" active="47;47;47;"/>)")
            << ExtendedPalette{{WindowTitle, qRgba(47, 47, 47, 255)}};
        // With four numbers the fourth is the alpha. Here it is 0, and it is kept as 0 rather than
        // raised to opaque.
        QTest::newRow("four items keep alpha")
            << QByteArray(R"(<color name="OverlayTransparent" active="0;0;3;0"/>)")
            << ExtendedPalette{{OverlayTransparent, qRgba(0, 0, 3, 0)}};
        // Three numbers and four numbers ending in 255 must give the same QRgb, so a missing alpha
        // means 255.
        QTest::newRow("three and four items agree")
            << QByteArray(R"(<color name="ChartPen" active="74;74;74"/>
                             <color name="ChartGrid" active="74;74;74;255"/>)")
            << ExtendedPalette{{ChartPen, qRgb(74, 74, 74)}, {ChartGrid, qRgb(74, 74, 74)}};
        // Any count other than three or four leaves the role unset, so both elements are dropped
        // and the palette stays empty.
        QTest::newRow("two and five items skipped")
            << QByteArray(R"(<color name="ChartPen" active="74;74"/>
                             <color name="ChartGrid" active="1;2;3;4;5"/>)")
            << ExtendedPalette{};
        // Role 0 (None) is never stored, names missing from the table are ignored, and matching is
        // case-sensitive, so windowtitle does not reach WindowTitle.
        QTest::newRow("None, unknown and miscased names ignored")
            << QByteArray(R"(<color name="None" active="1;2;3"/>
                             <color name="Button1" active="1;2;3"/>
                             <color name="windowtitle" active="1;2;3"/>)")
            << ExtendedPalette{};
        // Two elements for one role: the one read last overwrites the first.
        QTest::newRow("later element wins")
            << QByteArray(R"(<color name="TabBorder" active="1;2;3"/>
                             <color name="TabBorder" active="4;5;6"/>)")
            << ExtendedPalette{{TabBorder, qRgb(4, 5, 6)}};
        // The extended reader looks only at active. An element with just inactive and disabled
        // stores nothing.
        QTest::newRow("only active counts")
            << QByteArray(R"(<color name="TabBorder" inactive="1;2;3" disabled="1;2;3"/>)")
            << ExtendedPalette{};
        // An item that is not a number reads as 0, and a color element nested inside another
        // element is still found.
        QTest::newRow("non-number is 0, nested elements count")
            << QByteArray(R"(<group><color name="TabBorder" active="x;10;20"/></group>)")
            << ExtendedPalette{{TabBorder, qRgb(0, 10, 20)}};
    }
    void extendedValues()
    {
        QFETCH(QByteArray, body);
        QFETCH(ExtendedPalette, expected);
        // The whole ExtendedPalette is compared, so a role stored by mistake fails just as a
        // missing one does.
        QCOMPARE(readExtended(document(body)), expected);
    }

    void standardValues()
    {
        // QPalette derives its other roles from this button colour. Any role or group the reader
        // leaves alone can then be checked against initial.
        const QPalette initial(Qt::red);
        const QPalette read = readStandard(document(R"(
            <color name="Text" active="10;20;30;40" inactive="1;2;3;" disabled="4;5;6"/>
            <color name="Window" active="1;1;1" inactive="1;1;1" disabled="1;1;1"/>
            <color name="Window" active="9;9;9" inactive="8;8;8" disabled="7;7;7"/>
            <color name="base" active="1;1;1" inactive="1;1;1" disabled="1;1;1"/>
            <color name="Highlight" active="50;60;70" inactive="50;60"/>)"),
                                           initial);
        // Unlike the extended reader, the standard reader drops a fourth number. 10;20;30;40 gives
        // alpha 255, not 40.
        QCOMPARE(read.color(QPalette::Active, QPalette::Text), QColor(10, 20, 30, 255));
        // A trailing separator is accepted here too; 1;2;3; gives an opaque colour.
        QCOMPARE(read.color(QPalette::Inactive, QPalette::Text), QColor(1, 2, 3));
        QCOMPARE(read.color(QPalette::Disabled, QPalette::Text), QColor(4, 5, 6));
        // The second Window element replaces the first in each group, active and disabled alike.
        QCOMPARE(read.color(QPalette::Active, QPalette::Window), QColor(9, 9, 9));
        QCOMPARE(read.color(QPalette::Disabled, QPalette::Window), QColor(7, 7, 7));
        // The lower-case name base does not match Base, so Base keeps the initial colour.
        QCOMPARE(read.color(QPalette::Active, QPalette::Base), initial.color(QPalette::Base));
        // Active Highlight is set even though the same element's inactive group has only two
        // items; each group is judged on its own.
        QCOMPARE(read.color(QPalette::Active, QPalette::Highlight), QColor(50, 60, 70));
        // A group without three items keeps what it had.
        QCOMPARE(read.color(QPalette::Inactive, QPalette::Highlight),
                 initial.color(QPalette::Inactive, QPalette::Highlight));
    }

    // A parse error throws away every colour read before it. Both readers must return their
    // initial palette although twenty elements came before the broken tag.
    void malformedDocumentGivesInitial()
    {
        const ExtendedPalette initial{{TabBorder, qRgb(9, 9, 9)}};
        // TabBorder is not among the roles in the body, so equality also shows that nothing from
        // the body was added.
        QCOMPARE(readExtended(tenColoursThenBrokenTag(), initial), initial);
        const QPalette standardInitial(Qt::green);
        // The body sets Text to 1;2;3 in every group, so a Text still equal to the initial one
        // proves the partial read was dropped.
        QCOMPARE(readStandard(tenColoursThenBrokenTag(), standardInitial).color(QPalette::Text),
                 standardInitial.color(QPalette::Text));
    }

    // Both a foreign doctype and one that differs only in letter case must be refused with
    // std::runtime_error.
    void documentTypes()
    {
        const QByteArray body = R"(<color name="TabBorder" active="1;2;3"/>)";
        for (const QByteArray& doctype :
             {QByteArray("<!DOCTYPE html>"), QByteArray("<!DOCTYPE Palette>")}) {
            // try and catch are used here, not QVERIFY_EXCEPTION_THROWN, because the extended
            // reader's exact message is checked as well.
            try {
                readExtended(document(body, doctype));
                QFAIL("a document of another type was read");
            } catch (const std::runtime_error& error) {
                // QCOMPARE on two const char* compares the text, not the pointers.
                QCOMPARE(error.what(), "Type of document is not a palette");
            }
            QVERIFY_EXCEPTION_THROWN(readStandard(document(body, doctype)), std::runtime_error);
        }
        // The braced palette is wrapped in parentheses because its commas would otherwise split
        // the QCOMPARE macro arguments.
        QCOMPARE(readExtended(document(body, "")), (ExtendedPalette{{TabBorder, qRgb(1, 2, 3)}}));
    }

    void roleNames()
    {
        // The names the palette files use, by role number, as documented.
    const char* const documented[] = {
        "None", "ToolButtonHighlight", "MenuItemHighlight", "ChartPen", "ChartGrid", "Layers1",
        "Layers2", "Layers3", "ColorComponent1", "RangeGradientSlider1", "RangeGradientSlider2",
        "ColorWidget2Pen", "ColorPalette1", "ColorPalette2", "ColorPaletteDelimiter",
        "ColorPaletteInnerFrame", "ColorPaletteGradient0", "ColorPaletteGradient1",
        "ColorPaletteGradient2", "ColorBasketDark", "ColorBasketLight", "ColorBasketSelected",
        "ColorBasketNormal", "ColorButton1", "ViewportTilteScheme", "ZipViewUiBase",
        "ZipViewUiHighlight", "ZipViewUiText", "OverlayEdge", "OverlayTransparent", "SwatchesLine",
        "HintText", "HintBackground", "TabLineHighlight", "TabBorder", "WindowTitle",
        "WindowBorder", "RulersBackground", "RulersMarks", "RulersMouseMark", "NavigatorTicks",
        "RollupHeaderColor", "IndicatorArrowBase", "IndicatorArrowShadow",
        "IndicatorArrowHidhlight", "IndicatorArrowDisabled", "SliderFrame", "SliderArrow",
        "TopBarBackground", "ProgressBarBackground", "ProgressBarItem", "WindowBase",
        "WindowAlternateBase", "ViewportBackground", "DualSliderMiddleArea", "ViewportSplitterLine",
        "ViewportSplitterLineDisabled", "ActiveTabHeaderColor", "TabSelectedTextColor",
        "ButtonNormalColor", "ButtonHoveredColor", "ButtonClickedColor", "ButtonCheckedColor",
        "ButtonDisabledColor", "RoundButtonNormalColor", "RoundButtonHoveredColor",
        "RoundButtonCheckedColor", "RoundButtonClickedColor", "RoundButtonDisabledColor",
        "TooLButtonBorder", "RollupHeaderTextColor", "RollupTableInnerBorderColor",
        "SpinBoxBackgroundColor", "ScrollAreaDelimeter", "NavigatorImageFrameColor",
        "SliderHandleColor", "SliderLeftColor", "SpinBoxFrameColor", "BrushPresetHoveredColor",
        "NewDockPresetClickedColor", "NewDockPresetHoveredColor", "NewDockPresetCheskedColor",
        "FileInfoAlternativeColor", "SliderHandleFrameColor", "SliderDisableHandleColor",
        "SliderDisableHandleFrameColor", "ImageWindowCentralWidgetColor",
        "MenuAndComboboxSplittersColor", "PicturePresetComboBackSelectColor",
        "PicturePresetComboBackHoverColor", "PicturePresetComboFrameNormalColor",
        "PicturePresetComboFrameSelectColor", "ProductModeHoveredColor", "ProductModeSelectedColor",
        "ProductModeActiveColor", "OnKeyBoardFocusColor", "HighLightDecorationColor",
        "ScrollSliderColor", "TabBackgroundColor", "TabRealBackgroundColor", "ToolBarBackground",
        "SpinBoxShadowColor", "ButtonHoveredFrame", "ButtonClickedFrame", "ToolButtonBG",
        "ComboboxNormalColor", "ComboboxHoveredColor", "ComboboxClickedColor", "ComboBoxFrameColor",
        "SliderRightColor", "ErrorText",
    };
        // The table's length must equal extendedColorRoleCount, so a role added without a name, or
        // a name without a role, fails here.
        QCOMPARE(int(std::size(documented)), extendedColorRoleCount);
        // Each role is checked in both directions: the name array gives the name, and
        // extendedRoleByName gives the role back.
        for (int role = 0; role < extendedColorRoleCount; ++role) {
            QCOMPARE(extendedColorRoleNames[role], documented[role]);
            QCOMPARE(extendedRoleByName(QLatin1String(documented[role])), role);
        }
        // Only the table's own spelling IndicatorArrowHidhlight is accepted;
        // IndicatorArrowHighlight is no alias and maps to 0, like an empty name.
        QCOMPARE(extendedRoleByName("IndicatorArrowHidhlight"), int(IndicatorArrowHidhlight));
        QCOMPARE(extendedRoleByName("IndicatorArrowHighlight"), 0);
        QCOMPARE(extendedRoleByName(QString()), 0);

        // The standard names are the QPalette role names without the prefix, each mapped to its
        // enum value.
        const std::pair<const char*, QPalette::ColorRole> standard[] = {
            {"WindowText", QPalette::WindowText},
            {"Button", QPalette::Button},
            {"Light", QPalette::Light},
            {"Midlight", QPalette::Midlight},
            {"Dark", QPalette::Dark},
            {"Mid", QPalette::Mid},
            {"Text", QPalette::Text},
            {"BrightText", QPalette::BrightText},
            {"ButtonText", QPalette::ButtonText},
            {"Base", QPalette::Base},
            {"Window", QPalette::Window},
            {"Shadow", QPalette::Shadow},
            {"Highlight", QPalette::Highlight},
            {"HighlightedText", QPalette::HighlightedText},
            {"Link", QPalette::Link},
            {"LinkVisited", QPalette::LinkVisited},
            {"AlternateBase", QPalette::AlternateBase},
            {"ToolTipBase", QPalette::ToolTipBase},
            {"ToolTipText", QPalette::ToolTipText}};
        for (const auto& [name, role] : standard)
            QCOMPARE(standardRoleByName(name), role);
        // Lower case, PlaceholderText (not in the table), NoRole itself and Background (Qt's alias
        // of Window) all give NoRole.
        for (const char* name : {"text", "PlaceholderText", "NoRole", "Background"})
            QCOMPARE(standardRoleByName(name), QPalette::NoRole);
    }
};

HARBELL_TEST_MAIN(PaletteReaderTest)
#include "palette_reader_test.moc"
