// The look's button labels, menus, headers, combo labels, item rows and shaped
// frames, drawn with options built by hand.
#include "styles/extended_color_role.h"
#include "styles/widget_properties.h"
#include "tests/support/recording_paint_device.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_look.h"
#include "tests/support/test_main.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QTreeView>

using namespace Bramo::Style;
using namespace TestSupport;

namespace {

// Answers the hints a test fixes and leaves everything else to the look behind it.
class Hints : public QProxyStyle
{
public:
    // Hands the wrapped look to QProxyStyle, which takes ownership of it, so the tests can pass
    // `new TestLook` straight in.
    explicit Hints(QStyle* look) : QProxyStyle(look) {}
    // Answers two hints itself and sends every other hint to the wrapped look, so all drawing
    // still comes from that look.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Returning the public field lets one proxy draw with mnemonics underlined and then
        // hidden, without building a second look.
        if (hint == SH_UnderlineShortcut)
            return underline;
        // Forced on, so a selected row's highlight covers the whole row and its colour can be
        // sampled at any point inside it.
        if (hint == SH_ItemView_ShowDecorationSelected)
            return true;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    // Starts true. pushButtonMnemonicFollowsTheHint flips it between two draws through the same
    // proxy.
    bool underline = true;
};

// Remembers the primitives the look draws for a control.
class PrimitiveSpy : public TestLook
{
public:
    // One primitive request, holding the element plus a copy of the option's rect and state at the
    // moment it was drawn.
    struct Call
    {
        PrimitiveElement element;
        QRect rect;
        State state;
    };
    // Records the request before delegating, so `calls` keeps the order in which the look asked
    // for primitives, including nested ones.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override
    {
        calls.push_back({element, option->rect, option->state});
        TestLook::drawPrimitive(element, option, painter, widget);
    }
    // Mutable because drawPrimitive is const. It only grows and is never cleared, so each test row
    // builds its own spy.
    mutable std::vector<Call> calls;
};

// A pixel size rather than a point size keeps text metrics independent of screen DPI, so
// expectedText and the look measure the same glyph widths.
QFont testFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

// Sets the test font on the painter before drawing, so any text the look draws without choosing
// its own font is measured the same way drewText expects.
std::vector<PaintRecord> record(const QStyle& style, QStyle::ControlElement element,
                                const QStyleOption* option, const QWidget* widget = nullptr)
{
    // recordPainting hands back the painter calls in drawing order. The helpers below filter them
    // by kind.
    return recordPainting([&](QPainter& painter) {
        painter.setFont(testFont());
        style.drawControl(element, option, &painter, widget);
    });
}

// The tests compare colours by the names this returns, such as "Active ButtonText" or "extended
// MenuItemHighlight", rather than by RGB values.
QString role(const QColor& color)
{
    return TestLook::roleOf(color);
}

// Keeps drawing order, so a shortcut drawn before its label shows up first.
QStringList strings(const std::vector<PaintRecord>& texts)
{
    QStringList list;
    for (const PaintRecord& text : texts)
        list << text.text;
    return list;
}

// Each drawn text equals what drawText(rect, flags, text) draws with `font`.
bool drewText(const std::vector<PaintRecord>& drawn, const QFont& font, const QRectF& rect,
              int flags, const QString& text)
{
    // expectedText may give several records for one call, for example one per wrapped line. All of
    // them must match.
    const auto expected = expectedText(font, rect, flags, text);
    // An empty expectation returns false, so a check cannot pass when nothing was expected.
    if (expected.empty() || drawn.size() < expected.size())
        return false;
    // Disabled text may come with an etched copy first: compare the last ones.
    const size_t offset = drawn.size() - expected.size();
    for (size_t i = 0; i < expected.size(); ++i)
        if (!sameText(drawn[offset + i], expected[i]))
            return false;
    return true;
}

// A 200 x 22 enabled, non-checkable item. fontMetrics is built from the same 12-pixel font, so the
// look lays the item out with the metrics the tests measure with.
QStyleOptionMenuItem menuItem(const QStyle& style, const QString& text)
{
    QStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 200, 22);
    option.palette = style.standardPalette();
    option.state = QStyle::State_Enabled;
    option.text = text;
    option.font = testFont();
    option.fontMetrics = QFontMetrics(option.font);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    return option;
}

// The rect spans x 10 to 59 and y 0 to 29 inclusive. The header expectations below are written
// against these edges.
QStyleOptionHeader headerOption(const QStyle& style, Qt::Orientation orientation,
                                QStyleOptionHeader::SectionPosition position)
{
    QStyleOptionHeader option;
    option.rect = QRect(10, 0, 50, 30);
    option.palette = style.standardPalette();
    option.state = QStyle::State_Enabled;
    option.orientation = orientation;
    option.position = position;
    option.text = QStringLiteral("Size");
    return option;
}

// A 16 x 16 pixmap of one colour. As an icon it makes pixmap draws easy to spot and its pixels
// easy to count.
QPixmap solid(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return pixmap;
}

// Uses exact colour equality, so blended edge pixels are not counted. Only fully red pixels make
// up the totals compared in selectedRowsKeepTheirIcons.
int countPixels(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

} // namespace

class ModernLabelsTest : public QObject
{
    Q_OBJECT

    TestLook* look = nullptr;

private slots:
    // One shared look at scale 1 for the tests that need no scale or spy of their own. Those tests
    // build a fresh TestLook or PrimitiveSpy instead.
    void initTestCase()
    {
        look = new TestLook;
        installLook(look, 1);
    }

    // Each case gives the look an option it must refuse, or a widget state it must honour, by
    // drawing nothing at all. Cases include the wrong option class, an old option version, a null
    // option, an editable combo, an empty combo, a NoFrame shape and a line marked to hide.
    void elementsThatDrawNothing()
    {
        QStyleOptionButton oldButton;
        oldButton.rect = QRect(0, 0, 80, 24);
        oldButton.text = QStringLiteral("Apply");
        // Version 0 is below the version QStyleOptionButton normally carries, which the look is
        // expected to reject.
        oldButton.version = 0;
        // A base QStyleOption stands in where menu, header and combo drawing expect their own
        // option subclasses.
        QStyleOption plain;
        plain.rect = QRect(0, 0, 80, 24);
        QStyleOptionHeader oldHeader = headerOption(*look, Qt::Horizontal,
                                                    QStyleOptionHeader::Middle);
        oldHeader.version = 0;
        QComboBox combo;
        combo.setEditable(true);
        combo.addItem(QStringLiteral("Local"));
        QStyleOptionComboBox editable;
        // initFrom copies the combo's state, direction, palette and font metrics. editable is
        // still set by hand below, because initFrom does not fill it.
        editable.initFrom(&combo);
        editable.rect = QRect(0, 0, 120, 24);
        editable.editable = true;
        editable.currentText = QStringLiteral("Local");
        QComboBox empty;
        // No items and no PlaceholderText property, so the label has nothing to show.
        QStyleOptionComboBox noText;
        noText.initFrom(&empty);
        noText.rect = QRect(0, 0, 120, 24);
        QFrame hidden;
        // The same `line` option draws nothing only because this widget carries needToHide.
        hidden.setProperty(Property::needToHide, true);
        QStyleOptionFrame line;
        line.rect = QRect(0, 0, 100, 3);
        line.lineWidth = 1;
        line.frameShape = QFrame::HLine;
        // Copies of `line` differ from it in one field each, so each case tests only that field.
        QStyleOptionFrame noFrame = line;
        noFrame.frameShape = QFrame::NoFrame;
        QStyleOptionFrame oldFrame = line;
        oldFrame.version = 2;

        const struct
        {
            const char* name;
            QStyle::ControlElement element;
            const QStyleOption* option;
            const QWidget* widget;
        } cases[] = {
            {"button label of version 0", QStyle::CE_PushButtonLabel, &oldButton, nullptr},
            {"menu item of a plain option", QStyle::CE_MenuItem, &plain, nullptr},
            {"menu-bar item without an option", QStyle::CE_MenuBarItem, nullptr, nullptr},
            {"header section of a plain option", QStyle::CE_HeaderSection, &plain, nullptr},
            {"header label of version 0", QStyle::CE_HeaderLabel, &oldHeader, nullptr},
            {"combo label of a plain option", QStyle::CE_ComboBoxLabel, &plain, nullptr},
            {"editable combo label", QStyle::CE_ComboBoxLabel, &editable, &combo},
            {"empty combo without placeholder", QStyle::CE_ComboBoxLabel, &noText, &empty},
            {"frame of version 2", QStyle::CE_ShapedFrame, &oldFrame, nullptr},
            {"no frame", QStyle::CE_ShapedFrame, &noFrame, nullptr},
            {"hidden line", QStyle::CE_ShapedFrame, &line, &hidden},
        };
        // Each case gets its own recording, and the case name is printed when a case draws
        // anything.
        for (const auto& c : cases) {
            const auto drawn = record(*look, c.element, c.option, c.widget);
            QVERIFY2(drawn.empty(), c.name);
        }
    }

    // Hover, press and check each switch the label to HighlightedText. The disabled row sets
    // MouseOver without Enabled, to show that hover is ignored and the pen comes from the Disabled
    // group.
    void pushButtonLabels_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pen");

        const int on = QStyle::State_Enabled;
        QTest::newRow("normal") << on << false << false << "Download" << "Active ButtonText";
        QTest::newRow("hovered") << (on | QStyle::State_MouseOver) << false << false << "Download"
                                 << "Active HighlightedText";
        QTest::newRow("pressed") << (on | QStyle::State_Sunken) << false << false << "Download"
                                 << "Active HighlightedText";
        QTest::newRow("checked") << (on | QStyle::State_On) << false << false << "Download"
                                 << "Active HighlightedText";
        QTest::newRow("disabled and hovered") << int(QStyle::State_MouseOver) << false << false
                                              << "Download" << "Disabled ButtonText";
        // Long enough not to fit in the 90-pixel button, so the wrapped row must draw more than
        // one line.
        QTest::newRow("wrapped") << on << true << false << "Delete the checked models now"
                                 << "Active ButtonText";
        QTest::newRow("with a menu") << on << false << true << "Download" << "Active ButtonText";
    }

    void pushButtonLabels()
    {
        QFETCH(int, state);
        QFETCH(bool, wrap);
        QFETCH(bool, menu);
        QFETCH(QString, text);
        QFETCH(QString, pen);
        QPushButton button;
        // The PushWrapText shape on the widget asks for word-wrapped labels, which adds
        // Qt::TextWordWrap to the expected flags below.
        if (wrap)
            button.setProperty(Property::bramoShape, Shape::PushWrapText);
        QStyleOptionButton option;
        option.rect = QRect(0, 0, 90, 40);
        option.palette = look->standardPalette();
        // Matches what a disabled widget's option would carry, so the expected pen "Disabled
        // ButtonText" comes from the current colour group.
        if (!(state & QStyle::State_Enabled))
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        option.state = QStyle::State(state);
        option.text = text;
        if (menu)
            option.features = QStyleOptionButton::HasMenu;
        const auto texts = ofKind(record(*look, QStyle::CE_PushButtonLabel, &option, &button),
                                PaintRecord::Text);
        QVERIFY(!texts.empty());
        QCOMPARE(role(texts.back().pen.color()), pen);

        // Rebuilds the flags the label is expected to pass to drawText: vertically and
        // horizontally centred, with the mnemonic shown unless the look's hint hides it.
        int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::AlignHCenter;
        if (wrap)
            flags |= Qt::TextWordWrap;
        if (!look->styleHint(QStyle::SH_UnderlineShortcut, &option, &button))
            flags |= Qt::TextHideMnemonic;
        // One pixel up for the label, one more for the look's text drawing.
        QRect box = option.rect.adjusted(0, -2, 0, 0);
        // A sunken or checked button shifts its label by the look's button-shift metrics, just as
        // QCommonStyle shifts pushed labels.
        if (state & (QStyle::State_Sunken | QStyle::State_On))
            box.translate(look->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, &button),
                          look->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, &button));
        // With a menu, the indicator's width comes off the right edge, so the label centres in the
        // space left of the arrow.
        if (menu)
            box.setRight(box.right()
                         - look->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button));
        QVERIFY(drewText(texts, testFont(), box, flags, text));
        // Text that is truly wrapped gives several line records. One record would mean the flag
        // was ignored.
        if (wrap)
            QVERIFY(texts.size() > 1);
    }

    void pushButtonMnemonicFollowsTheHint()
    {
        QStyleOptionButton option;
        option.rect = QRect(0, 0, 90, 30);
        option.palette = look->standardPalette();
        option.state = QStyle::State_Enabled;
        option.text = QStringLiteral("&Save");
        const int flags = Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextShowMnemonic;
        // The same two-pixel rise as in pushButtonLabels, with no shift because the button is
        // neither sunken nor checked.
        const QRect box = option.rect.adjusted(0, -2, 0, 0);
        // The proxy owns this TestLook. Only the underline hint differs from the look's own
        // answers.
        Hints hints(new TestLook);
        for (bool underline : {true, false}) {
            hints.underline = underline;
            const auto texts = ofKind(record(hints, QStyle::CE_PushButtonLabel, &option),
                                    PaintRecord::Text);
            // With underlining off, TextHideMnemonic is added. "&Save" must then be drawn the way
            // drawText draws it with the mnemonic hidden.
            const int expected = underline ? flags : flags | Qt::TextHideMnemonic;
            // Only the drawn strings are compared here, not their rects or pens, so the check is
            // about how the mnemonic is handled.
            QCOMPARE(strings(texts),
                     strings(expectedText(testFont(), box, expected, option.text)));
        }
    }

    void pushButtonIconLeavesAGapBeforeTheText()
    {
        QStyleOptionButton option;
        option.rect = QRect(0, 0, 120, 30);
        option.palette = look->standardPalette();
        option.state = QStyle::State_Enabled;
        option.text = QStringLiteral("Start");
        // A red icon, so the single pixmap record can be told apart from the text records.
        option.icon = QIcon(solid(Qt::red));
        option.iconSize = QSize(16, 16);
        const auto records = record(*look, QStyle::CE_PushButtonLabel, &option);
        const auto pixmaps = ofKind(records, PaintRecord::Pixmap);
        const auto texts = ofKind(records, PaintRecord::Text);
        QCOMPARE(pixmaps.size(), size_t(1));
        QVERIFY(!texts.empty());
        QCOMPARE(pixmaps[0].rect.size(), QSizeF(16, 16));
        // QRectF::right() is left plus width, so 4.0 is the exact gap between the icon's end and
        // the first text record.
        QCOMPARE(texts.front().rect.left() - pixmaps[0].rect.right(), 4.0);
        // The icon and the text together sit in the middle.
        const qreal before = pixmaps[0].rect.left();
        // Distance from the text's right end to the button's right edge, to compare with the
        // icon's distance from the left edge.
        const qreal after = option.rect.width() - texts.back().rect.right();
        // The 3-pixel tolerance absorbs rounding when the combined icon-and-text block is centred.
        // Both distances are printed on failure.
        QVERIFY2(qAbs(before - after) <= 3,
                 qPrintable(QStringLiteral("%1 / %2").arg(before).arg(after)));
    }

    void menuSeparators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Rows with text move the line past the label. This advance is the label's width in the
        // test font.
        const int advance = QFontMetrics(testFont()).horizontalAdvance(QStringLiteral("Section"));
        // 200 pixels wide: the line ends 3 pixels before the right edge at scale 1.
        QTest::newRow("plain") << QString() << false << 1.0 << 5 << 196;
        // The line starts 5 pixels past the text, and the text itself starts 5 pixels in: 10 +
        // advance.
        QTest::newRow("with text") << "Section" << false << 1.0 << 10 + advance << 196;
        // Right to left, the text sits at the right end. The line keeps its left start of 5 and
        // stops 5 pixels before the text, which ends at 196.
        QTest::newRow("with text, right to left") << "Section" << true << 1.0 << 5
                                                  << 196 - 5 - advance;
        // At scale 2 both 5-pixel margins double, so the start is 20 + advance, and the right end
        // moves in to 191.
        QTest::newRow("with text at scale 2") << "Section" << false << 2.0 << 20 + advance << 191;
        // m = 7.5: the line starts at 7.5 + 7.5 + advance, truncated once.
        QTest::newRow("with text at scale 1.5") << "Section" << false << 1.5 << 15 + advance
                                                << 193;
    }

    // Draws one separator with its own scaled look. It then checks the background fill, the single
    // line with its splitter colour, and, for rows with text, the text rect and pen.
    void menuSeparators()
    {
        QFETCH(QString, text);
        QFETCH(bool, rightToLeft);
        QFETCH(double, scale);
        QFETCH(int, from);
        QFETCH(int, to);
        // Scale is set per look, so each row builds its own look and the shared one stays at scale
        // 1.
        TestLook scaled;
        scaled.setScale(scale);
        QStyleOptionMenuItem option = menuItem(scaled, text);
        // A 10-pixel-high item, in which the line is expected at y 4.
        option.rect = QRect(0, 0, 200, 10);
        option.menuItemType = QStyleOptionMenuItem::Separator;
        option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        const auto records = record(scaled, QStyle::CE_MenuItem, &option);
        const auto fills = ofKind(records, PaintRecord::Rect);
        QVERIFY(!fills.empty());
        // The first fill must be the Window colour made 3% lighter, the same menu background that
        // selectedMenuItems expects for disabled rows.
        QCOMPARE(fills[0].brush.color(),
                 TestLook::standardColor(QPalette::Active, QPalette::Window).lighter(103));
        const auto lines = ofKind(records, PaintRecord::Line);
        QCOMPARE(lines.size(), size_t(1));
        QCOMPARE(lines[0].line, QLineF(from, 4, to, 4));
        QCOMPARE(role(lines[0].pen.color()),
                 QStringLiteral("extended MenuAndComboboxSplittersColor"));
        const auto texts = ofKind(records, PaintRecord::Text);
        if (text.isEmpty()) {
            QVERIFY(texts.empty());
            return;
        }
        // The text rect is inset by m on each side and raised one pixel. At scale 1.5, m is 7.5,
        // so the rect runs from x 7 to x int(191.5) = 191.
        const qreal m = 5 * scale;
        QVERIFY(drewText(texts, testFont(), QRect(QPoint(int(m), -1), QPoint(int(199 - m), 9)),
                         Qt::AlignLeft | Qt::AlignVCenter, text));
        QCOMPARE(role(texts.back().pen.color()), QStringLiteral("Active Text"));
    }

    void menuItemShortcutComesFirstInTheMenuFont()
    {
        // The tab splits the label from its shortcut. tabWidth reserves 40 pixels at the right for
        // the shortcut column.
        QStyleOptionMenuItem option = menuItem(*look, QStringLiteral("Download\tCtrl+D"));
        // DefaultItem is expected to draw its label bold, while the shortcut stays in the plain
        // font.
        option.menuItemType = QStyleOptionMenuItem::DefaultItem;
        option.tabWidth = 40;
        const auto records = record(*look, QStyle::CE_MenuItem, &option);
        const auto texts = ofKind(records, PaintRecord::Text);
        // The shortcut is drawn before the label.
        QCOMPARE(strings(texts), (QStringList{"Ctrl+D", "Download"}));
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip
            | Qt::TextSingleLine;
        if (!look->styleHint(QStyle::SH_UnderlineShortcut, &option))
            flags |= Qt::TextHideMnemonic;
        // Check column 14, 3 pixels on: the text from 17; it leaves 15 pixels and the
        // shortcut column free, and the shortcut starts 4 pixels after it.
        const QRect textRect(QPoint(17, 2), QPoint(200 - 15 - 40, 19));
        QFont bold = testFont();
        bold.setWeight(75);
        // [0] takes the first record of a single-line text, since TextSingleLine keeps each string
        // in one record.
        QVERIFY(sameText(texts[0], expectedText(testFont(), QRect(QPoint(textRect.right() + 4, 2),
                                                                  QPoint(199, 19)),
                                                flags, QStringLiteral("Ctrl+D"))[0]));
        QVERIFY(sameText(texts[1],
                         expectedText(bold, textRect, flags, QStringLiteral("Download"))[0]));
        QCOMPARE(role(texts[1].pen.color()), QStringLiteral("Active ButtonText"));
    }

    // An enabled selected item gets the extended highlight fill. A disabled one gets no highlight:
    // its fill is the plain menu background, marked by the empty string.
    void selectedMenuItems_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("pen");
        QTest::newRow("enabled") << true << "extended MenuItemHighlight"
                                 << "Active HighlightedText";
        QTest::newRow("disabled") << false << "" << "Disabled ButtonText";
    }

    void selectedMenuItems()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, background);
        QFETCH(QString, pen);
        QStyleOptionMenuItem option = menuItem(*look, QStringLiteral("Open models folder"));
        // Selected replaces Enabled here, and Enabled is added back only for the enabled row. This
        // keeps the disabled row's state free of Enabled.
        option.state = QStyle::State_Selected;
        if (enabled)
            option.state |= QStyle::State_Enabled;
        else
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        const auto records = record(*look, QStyle::CE_MenuItem, &option);
        const auto fills = ofKind(records, PaintRecord::Rect);
        QVERIFY(!fills.empty());
        // The disabled colour group's Window made 3% lighter, the same background an unselected
        // separator gets.
        if (background.isEmpty())
            QCOMPARE(fills[0].brush.color(),
                     TestLook::standardColor(QPalette::Disabled, QPalette::Window).lighter(103));
        else
            QCOMPARE(role(fills[0].brush.color()), background);
        const auto texts = ofKind(records, PaintRecord::Text);
        QVERIFY(!texts.empty());
        QCOMPARE(role(texts.back().pen.color()), pen);
    }

    void menuItemIndicators_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<int>("element");
        QTest::addColumn<QRect>("rect");
        // Height 22: a 9 x 9 arrow whose right edge lies 4 pixels inside the item.
        QTest::newRow("sub-menu arrow") << int(QStyleOptionMenuItem::SubMenu) << false << false
                                        << int(QStyle::PE_IndicatorArrowRight)
                                        << QRect(187, 7, 9, 9);
        // Mirrored: the left-pointing arrow's left edge lies 4 pixels inside the item.
        QTest::newRow("sub-menu arrow, right to left")
            << int(QStyleOptionMenuItem::SubMenu) << false << true
            << int(QStyle::PE_IndicatorArrowLeft) << QRect(4, 7, 9, 9);
        // A 13 x 13 check mark at (2, 4), which in a 22-pixel item leaves 4 pixels above and 5
        // below.
        QTest::newRow("check mark") << int(QStyleOptionMenuItem::Normal) << true << false
                                    << int(QStyle::PE_IndicatorMenuCheckMark)
                                    << QRect(2, 4, 13, 13);
    }

    // Finds the first request for the row's indicator and checks its rect. A checkable item must
    // also pass hover to the check mark.
    void menuItemIndicators()
    {
        QFETCH(int, type);
        QFETCH(bool, checkable);
        QFETCH(bool, rightToLeft);
        QFETCH(int, element);
        QFETCH(QRect, rect);
        // A fresh spy per row, so `calls` holds only this item's primitives.
        PrimitiveSpy spy;
        QStyleOptionMenuItem option = menuItem(spy, QStringLiteral("Recent"));
        option.menuItemType = QStyleOptionMenuItem::MenuItemType(type);
        option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        // Selected, so the state handed to the check mark carries the item's highlight state.
        option.state |= QStyle::State_Selected;
        if (checkable)
            option.checkType = QStyleOptionMenuItem::NonExclusive;
        record(spy, QStyle::CE_MenuItem, &option);
        // Takes the first request with the expected element. Other primitives drawn for the same
        // item are skipped.
        const auto call = std::find_if(spy.calls.begin(), spy.calls.end(), [&](const auto& c) {
            return int(c.element) == element;
        });
        QVERIFY(call != spy.calls.end());
        QCOMPARE(call->rect, rect);
        if (checkable)
            QVERIFY(call->state.testFlag(QStyle::State_MouseOver));
    }

    void menuBarItems()
    {
        QStyleOptionMenuItem option = menuItem(*look, QStringLiteral("View"));
        option.rect = QRect(0, 0, 40, 20);
        const auto plain = record(*look, QStyle::CE_MenuBarItem, &option);
        // An unselected bar item fills itself with the Window colour.
        QCOMPARE(role(ofKind(plain, PaintRecord::Rect).at(0).brush.color()),
                 QStringLiteral("Active Window"));
        const auto texts = ofKind(plain, PaintRecord::Text);
        QVERIFY(!texts.empty());
        // Text inset 5 pixels on each side of the 40-pixel item (x 5 to 34) and raised a pixel (y
        // -1 to 19).
        QVERIFY(drewText(texts, testFont(), QRect(QPoint(5, -1), QPoint(34, 19)),
                         Qt::AlignLeft | Qt::AlignVCenter, option.text));
        QCOMPARE(role(texts.back().pen.color()), QStringLiteral("Active Text"));

        // The same option, now selected. The highlight is a single path instead of the plain rect.
        option.state |= QStyle::State_Selected;
        const auto selected = ofKind(record(*look, QStyle::CE_MenuBarItem, &option),
                                   PaintRecord::Path);
        QCOMPARE(selected.size(), size_t(1));
        QCOMPARE(role(selected[0].brush.color()), QStringLiteral("Active Highlight"));
        // The path's bounds are one pixel smaller than the 40 x 20 item on the right and bottom.
        QCOMPARE(selected[0].path.boundingRect(), QRectF(0, 0, 39, 19));
    }

    void headerSections_data()
    {
        QTest::addColumn<bool>("noBorders");
        QTest::addColumn<bool>("onView");
        QTest::addColumn<bool>("noDownBorder");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("position");
        // Rectangles as "pen/fill left,top,right,bottom", lines as "pen x1,y1-x2,y2".
        QTest::addColumn<QStringList>("drawn");

        const int h = Qt::Horizontal;
        const int middle = QStyleOptionHeader::Middle;
        // The section (10, 0)-(59, 29): a horizontal one starts a pixel to the left.
        QTest::newRow("bottom line only")
            << false << false << false << h << middle
            << QStringList{"WindowBase/WindowBase 9,0,58,28", "WindowBorder 9,29-58,29"};
        // An only section is not moved left: it starts at its own x of 10.
        QTest::newRow("only section")
            << false << false << false << h << int(QStyleOptionHeader::OnlyOneSection)
            << QStringList{"WindowBase/WindowBase 10,0,58,28", "WindowBorder 10,29-58,29"};
        // A vertical section moves up a pixel instead of left, starting at y -1.
        QTest::newRow("vertical")
            << false << false << false << int(Qt::Vertical) << middle
            << QStringList{"WindowBase/WindowBase 10,-1,58,28", "WindowBorder 10,29-58,29"};
        // NoBorders on the header alone: an outlined rect, then an inner one inset by a pixel,
        // with no bottom line.
        QTest::newRow("no borders")
            << true << false << false << h << middle
            << QStringList{"WindowBorder/WindowBase 9,0,58,28",
                           "WindowBorder/WindowBase 10,1,57,27"};
        // The program's tree carries "NoBorders" itself: its header keeps the bottom line.
        QTest::newRow("no borders on the view")
            << true << true << false << h << middle
            << QStringList{"WindowBase/WindowBase 9,0,58,28", "WindowBorder 9,29-58,29"};
        // With NoBorders set but the view marked noDownBorder, the plain look comes back, plus a
        // vertical separator on the section's right edge at x 59.
        QTest::newRow("no borders, view without down border")
            << true << false << true << h << middle
            << QStringList{"WindowBase/WindowBase 9,0,58,28", "WindowBorder 9,29-58,29",
                           "WindowBorder 59,0-59,29"};
    }

    // Draws one header section and turns every rect and line into the text format of `drawn`.
    // Checking the whole list also checks order and count.
    void headerSections()
    {
        QFETCH(bool, noBorders);
        QFETCH(bool, onView);
        QFETCH(bool, noDownBorder);
        QFETCH(int, orientation);
        QFETCH(int, position);
        QFETCH(QStringList, drawn);
        QTreeView view;
        view.setProperty(Property::noDownBorder, noDownBorder);
        QHeaderView* header = view.header();
        // NoBorders goes either on the header that is drawn or on its tree view, which decides
        // which case the look picks.
        QWidget* carrier = onView ? static_cast<QWidget*>(&view) : header;
        carrier->setProperty(Property::NoBorders, noBorders);
        const QStyleOptionHeader option = headerOption(
            *look, Qt::Orientation(orientation), QStyleOptionHeader::SectionPosition(position));
        // Strips "extended " so plain and extended roles can share the expected strings.
        const auto name = [](const QColor& color) {
            return role(color).remove(QStringLiteral("extended "));
        };
        QStringList seen;
        // Only rect and line records are written down. Other kinds of record are ignored.
        for (const PaintRecord& r : record(*look, QStyle::CE_HeaderSection, &option, header)) {
            if (r.kind == PaintRecord::Rect) {
                // toRect gives QRect's inclusive right and bottom, so a fill from 9 to 58 covers
                // 50 pixels.
                const QRect box = r.rect.toRect();
                seen << QStringLiteral("%1/%2 %3,%4,%5,%6")
                            .arg(name(r.pen.color()), name(r.brush.color()))
                            .arg(box.left())
                            .arg(box.top())
                            .arg(box.right())
                            .arg(box.bottom());
            } else if (r.kind == PaintRecord::Line) {
                seen << QStringLiteral("%1 %2,%3-%4,%5")
                            .arg(name(r.pen.color()))
                            .arg(r.line.x1())
                            .arg(r.line.y1())
                            .arg(r.line.x2())
                            .arg(r.line.y2());
            }
        }
        QCOMPARE(seen, drawn);
    }

    // Only a header with NoBorders, drawn without noDownBorder on its view, centres its label. The
    // other rows align left.
    void headerLabels_data()
    {
        QTest::addColumn<bool>("noBorders");
        QTest::addColumn<bool>("noDownBorder");
        QTest::addColumn<int>("alignment");
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("plain") << false << false << left;
        QTest::newRow("no borders") << true << false << int(Qt::AlignCenter);
        QTest::newRow("no borders, no down border") << true << true << left;
    }

    void headerLabels()
    {
        QFETCH(bool, noBorders);
        QFETCH(bool, noDownBorder);
        QFETCH(int, alignment);
        QTreeView view;
        view.setProperty(Property::noDownBorder, noDownBorder);
        view.header()->setProperty(Property::NoBorders, noBorders);
        QStyleOptionHeader option = headerOption(*look, Qt::Horizontal, QStyleOptionHeader::Middle);
        // The icon is set so the test can check that the look leaves it out.
        option.icon = QIcon(solid(Qt::red));
        const auto records = record(*look, QStyle::CE_HeaderLabel, &option, view.header());
        QVERIFY(ofKind(records, PaintRecord::Pixmap).empty());
        // The label uses the whole section rect, with no inset.
        QVERIFY(drewText(ofKind(records, PaintRecord::Text), testFont(), option.rect, alignment,
                         option.text));
    }

    // An empty expected pen means the painter's own pen, which is not changed. The placeholder is
    // drawn in disabled WindowText.
    void comboBoxLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<bool>("leftAligned");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QString>("pen");
        QTest::newRow("centred") << "Cloud 1" << "" << false << "Cloud 1" << "";
        QTest::newRow("left aligned") << "Cloud 1" << "" << true << "Cloud 1" << "";
        QTest::newRow("placeholder") << "" << "Choose a mode" << false << "Choose a mode"
                                     << "Disabled WindowText";
    }

    // Draws onto a raw device instead of calling record, so the painter's pen can be checked after
    // drawControl returns.
    void comboBoxLabels()
    {
        QFETCH(QString, text);
        QFETCH(QString, placeholder);
        QFETCH(bool, leftAligned);
        QFETCH(QString, drawn);
        QFETCH(QString, pen);
        QComboBox combo;
        combo.setFont(testFont());
        combo.setProperty(Property::leftTextAlign, leftAligned);
        combo.setProperty(Property::PlaceholderText, placeholder);
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.rect = QRect(0, 0, 160, 24);
        option.palette = look->standardPalette();
        option.currentText = text;
        // The edit field rect is the base of the expected text rect below.
        const QRect field =
            look->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                 &combo);
        RecordingPaintDevice device(QSize(300, 100));
        QPainter painter(&device);
        painter.setFont(testFont());
        // A known pen before drawing. The check afterwards requires drawControl to leave the
        // painter's pen as it found it.
        painter.setPen(Qt::black);
        look->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, &combo);
        QCOMPARE(painter.pen().color(), QColor(Qt::black));
        painter.end();
        const auto texts = device.records(PaintRecord::Text);
        QVERIFY(!texts.empty());
        // For rows without a role, the text must be drawn in the painter's own opaque black, which
        // role names by its ARGB value.
        QCOMPARE(role(texts.back().pen.color()), pen.isEmpty() ? QStringLiteral("#ff000000") : pen);
        // The text goes 5 pixels right of the field when left aligned and 1 pixel right when
        // centred, raised a pixel in both cases.
        const QRect box = field.translated(leftAligned ? 5 : 1, 0).adjusted(0, -1, 0, 0);
        const int alignment =
            leftAligned ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        QVERIFY(drewText(texts, testFont(), box, alignment, drawn));
    }

    // A 70-pixel combo is too narrow for the long name, so the label must be shortened.
    void comboBoxLabelIsElided()
    {
        QComboBox combo;
        combo.setFont(testFont());
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        option.rect = QRect(0, 0, 70, 24);
        option.currentText = QStringLiteral("Stable Diffusion XL refiner");
        const auto texts = ofKind(record(*look, QStyle::CE_ComboBoxLabel, &option, &combo),
                                PaintRecord::Text);
        QVERIFY(!texts.empty());
        // The records are joined first, because the elided text may be split across several
        // records. It must end in U+2026, the horizontal ellipsis.
        QVERIFY(strings(texts).join(QString()).endsWith(QChar(0x2026)));
    }

    void selectedRowsKeepTheirIcons()
    {
        // The common drawing tints selected icons with the highlight; the look does not.
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 100, 20);
        option.palette = look->standardPalette();
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        option.features = QStyleOptionViewItem::HasDecoration;
        option.icon = QIcon(solid(Qt::red));
        option.decorationSize = QSize(16, 16);
        option.decorationAlignment = Qt::AlignCenter;
        option.showDecorationSelected = true;
        // Count of pure red icon pixels in an unselected row, taken as the baseline.
        const int normal = countPixels(renderControl(*look, QStyle::CE_ItemViewItem, option),
                                       Qt::red);
        QVERIFY(normal > 0);
        // Selecting the row must not change how many icon pixels stay pure red.
        option.state |= QStyle::State_Selected;
        QCOMPARE(countPixels(renderControl(*look, QStyle::CE_ItemViewItem, option), Qt::red),
                 normal);
    }

    void fakeDisabledRowsAreDrawnEnabled_data()
    {
        QTest::addColumn<bool>("fakeDisabled");
        QTest::addColumn<QString>("highlight");
        QTest::newRow("fake-disabled") << true << "Active Highlight";
        QTest::newRow("really disabled") << false << "Disabled Highlight";
    }

    // Draws a selected row of a view whose window is disabled. Under FakeDisabled the look must
    // use the Active highlight instead of the Disabled one.
    void fakeDisabledRowsAreDrawnEnabled()
    {
        QFETCH(bool, fakeDisabled);
        QFETCH(QString, highlight);
        QWidget window;
        window.setProperty(Property::FakeDisabled, fakeDisabled);
        // Disabling the window disables the view inside it. Only the FakeDisabled property then
        // tells the two rows apart.
        window.setEnabled(false);
        auto* view = new QTreeView(&window);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 100, 20);
        option.palette = look->standardPalette();
        option.palette.setCurrentColorGroup(QPalette::Disabled);
        option.state = QStyle::State_Selected | QStyle::State_Active;
        option.showDecorationSelected = true;
        // The proxy supplies ShowDecorationSelected, so the highlight is expected to reach the
        // sampled point.
        Hints hints(new TestLook);
        const QImage image = renderControl(hints, QStyle::CE_ItemViewItem, option, view);
        // (50, 10) is the middle of the 100 x 20 row.
        QCOMPARE(role(image.pixelColor(50, 10)), highlight);
        // Drawing must not change the caller's option: it keeps no Enabled flag and stays in the
        // Disabled group.
        QVERIFY(!option.state.testFlag(QStyle::State_Enabled));
        QCOMPARE(option.palette.currentColorGroup(), QPalette::Disabled);
    }

    void shapedFrames_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("bramoShape");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<double>("scale");
        // "line x1,y1-x2,y2 width" or "path fill", what the frame draws first.
        QTest::addColumn<QString>("drawn");
        const int hline = QFrame::HLine;
        const int panel = QFrame::Panel;
        // A rounded box draws its outline path with no brush.
        QTest::newRow("rounded box") << panel << Shape::RoundedBox << QByteArray() << 1.0
                                     << "path none";
        QTest::newRow("hovered round button") << panel << Shape::RNDBtnSLC << QByteArray() << 1.0
                                              << "path extended RoundButtonHoveredColor";
        QTest::newRow("filled rounded box") << panel << Shape::RoundedFill << QByteArray() << 1.0
                                            << "path Active Midlight";
        // A 1-pixel line in the middle of a 100 x 5 frame.
        QTest::newRow("line") << hline << "" << QByteArray() << 1.0 << "line 0,2.5-100,2.5 1";
        QTest::newRow("line at scale 2") << hline << "" << QByteArray() << 2.0
                                         << "line 0,2-100,2 2";
        // IgnoreScale keeps the scale-1 line even on a look at scale 2.
        QTest::newRow("unscaled line") << hline << "" << QByteArray(Property::IgnoreScale) << 2.0
                                       << "line 0,2.5-100,2.5 1";
        // Crutch draws a 1-pixel line at y 1, whatever the scale.
        QTest::newRow("crutch line") << hline << "" << QByteArray(Property::Crutch) << 2.0
                                     << "line 0,1-100,1 1";
        // The vertical form: x 1 in a 5 x 100 frame.
        QTest::newRow("vertical crutch line")
            << int(QFrame::VLine) << "" << QByteArray(Property::Crutch) << 1.0
            << "line 1,0-1,100 1";
    }

    // Draws one frame and describes only its first line or path. Lines must also use the Midlight
    // pen.
    void shapedFrames()
    {
        QFETCH(int, shape);
        QFETCH(QString, bramoShape);
        QFETCH(QByteArray, property);
        QFETCH(double, scale);
        QFETCH(QString, drawn);
        TestLook scaled;
        scaled.setScale(scale);
        QFrame frame;
        frame.setProperty(Property::bramoShape, bramoShape);
        // The property named by the row is set to true on the frame. Rows without one leave the
        // frame unmarked.
        if (!property.isEmpty())
            frame.setProperty(property.constData(), true);
        QStyleOptionFrame option;
        option.rect = shape == QFrame::VLine ? QRect(0, 0, 5, 100) : QRect(0, 0, 100, 5);
        // Panels use a taller 100 x 40 rect, in place of the 5-pixel line strip.
        if (shape == QFrame::Panel)
            option.rect = QRect(0, 0, 100, 40);
        option.palette = scaled.standardPalette();
        option.lineWidth = 1;
        option.frameShape = QFrame::Shape(shape);
        const auto records = record(scaled, QStyle::CE_ShapedFrame, &option, &frame);
        QVERIFY(!records.empty());
        QString seen;
        // Stops at the first line or path, so later strokes of the same frame are not compared.
        for (const PaintRecord& r : records) {
            if (r.kind == PaintRecord::Line) {
                seen = QStringLiteral("line %1,%2-%3,%4 %5")
                           .arg(r.line.x1())
                           .arg(r.line.y1())
                           .arg(r.line.x2())
                           .arg(r.line.y2())
                           .arg(r.pen.widthF());
                QCOMPARE(role(r.pen.color()), QStringLiteral("Active Midlight"));
                break;
            }
            if (r.kind == PaintRecord::Path) {
                seen = QStringLiteral("path ")
                    + (r.brush.style() == Qt::NoBrush ? QStringLiteral("none")
                                                      : role(r.brush.color()));
                break;
            }
        }
        QCOMPARE(seen, drawn);
    }
};

HARBELL_TEST_MAIN(ModernLabelsTest)
#include "modern_labels_test.moc"
