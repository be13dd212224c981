// The modern look's sizes, sub-rectangles, hit tests and tab layout: real
// widgets where the size reaches a user, hand-built options for rectangles.
#include "styles/modern_dark_shadow.h"
#include "styles/modern_geometry.h"
#include "styles/style_options.h"
#include "styles/widget_properties.h"
#include "tests/styles/framework_slider_option.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_look.h"
#include "tests/support/test_main.h"

#include <QComboBox>
#include <QAbstractSlider>
#include <QCommonStyle>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QToolButton>

#include <climits>

using namespace Bramo::Style;

namespace {

// Fills the pixmap so the icon reports exactly the requested size; the tests that need an icon
// depend on that size, not on its colour.
QIcon iconOfSize(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Builds a rounded north tab with only the rectangle and direction varying, so tab tests can
// change shape or buttons afterwards without repeating the defaults.
QStyleOptionTab tabOption(const QRect& rect, Qt::LayoutDirection direction)
{
    QStyleOptionTab tab;
    tab.rect = rect;
    tab.direction = direction;
    tab.shape = QTabBar::RoundedNorth;
    tab.state = QStyle::State_Enabled;
    return tab;
}

// Sets both sliderPosition and sliderValue to the same position, so the geometry does not depend
// on which of the two the look reads. For horizontal sliders it also adds State_Horizontal to the
// state.
QStyleOptionSlider sliderOption(const QRect& rect, Qt::Orientation orientation, int minimum,
                                int maximum, int pageStep, int position)
{
    QStyleOptionSlider option;
    option.rect = rect;
    option.orientation = orientation;
    option.minimum = minimum;
    option.maximum = maximum;
    option.pageStep = pageStep;
    option.sliderPosition = position;
    option.sliderValue = position;
    option.state = QStyle::State_Enabled;
    if (orientation == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

// A slider drawn and dragged with the framework's option, asking the look the
// way QSlider asks it with Qt's: hit test, handle rectangle, available space.
class FrameworkSlider : public QAbstractSlider
{
public:
    // Rebuilds the option from the widget on each call, so a test can compare handle rectangles
    // before and after a drag. SC_All lets the hit test consider every part.
    StyleOptionSlider option() const
    {
        StyleOptionSlider own;
        own.initFrom(this);
        own.subControls = QStyle::SC_All;
        // initFrom copies rect, state, direction, palette and font but not the slider fields, so
        // each one is copied by hand here.
        own.orientation = orientation();
        own.minimum = minimum();
        own.maximum = maximum();
        own.sliderPosition = sliderPosition();
        own.sliderValue = value();
        own.singleStep = singleStep();
        own.pageStep = pageStep();
        if (orientation() == Qt::Horizontal)
            own.state |= QStyle::State_Horizontal;
        return own;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const StyleOptionSlider own = option();
        // Paints through the same option that mouse handling uses, so what is drawn and what is
        // hit agree.
        style()->drawComplexControl(QStyle::CC_Slider, &own, &painter, this);
    }
    // A press counts only when the look's own hit test reports the handle. The grip keeps the
    // press point's distance from the handle's left edge, so a drag moves the handle without
    // snapping its edge to the cursor.
    void mousePressEvent(QMouseEvent* event) override
    {
        const StyleOptionSlider own = option();
        if (style()->hitTestComplexControl(QStyle::CC_Slider, &own, event->pos(), this)
            != QStyle::SC_SliderHandle)
            return;
        // Example: with the handle at x 94, a press at its centre 100 gives grip 6.
        grip = event->pos().x()
            - style()->subControlRect(QStyle::CC_Slider, &own, QStyle::SC_SliderHandle, this).x();
        setSliderDown(true);
    }
    // Maps the handle's left edge, the cursor x minus grip, onto the range over the look's
    // available space using QStyle::sliderValueFromPosition. With space 187 and the edge at 141,
    // 141 × 100 ÷ 187 gives 75.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!isSliderDown())
            return;
        const StyleOptionSlider own = option();
        const int space = style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &own, this);
        setSliderPosition(QStyle::sliderValueFromPosition(minimum(), maximum(),
                                                          event->pos().x() - grip, space));
    }
    void mouseReleaseEvent(QMouseEvent*) override { setSliderDown(false); }

private:
    // Stays 0 until a press lands on the handle; only read while the slider is down.
    int grip = 0;
};

} // namespace

// Checks the look's geometry: real widgets wherever a size reaches a user, and hand-built options
// for rectangles, hit tests and the pure layout helpers.
class ModernGeometryTest : public QObject
{
    Q_OBJECT

private:
    // Shared by most tests; each test sets its own scale first, because the scale left by the
    // previous test carries over.
    TestSupport::TestLook look;

private slots:
    // Several tests install a fresh look as the application style, so resetting to QCommonStyle
    // after each test keeps those sizes from leaking into later tests.
    void cleanup() { QApplication::setStyle(new QCommonStyle); }

    void pushButtonSizes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QByteArray>("shape");
        QTest::addColumn<bool>("noMargins");
        QTest::addColumn<bool>("withText");
        QTest::addColumn<QSize>("size");
        // Contents 100 wide: text gap 10 (2 tight), sides 12 (1 tight), at least 76,
        // height 24 lowered to even.
        QTest::newRow("plain") << 1.0 << QByteArray() << false << true << QSize(134, 24);
        // With one side tight: 100 + 10 + 12 + 1 = 123. PushRight expects the same total.
        QTest::newRow("PushLeft") << 1.0 << QByteArray("PushLeft") << false << true
                                  << QSize(123, 24);
        QTest::newRow("PushRight") << 1.0 << QByteArray("PushRight") << false << true
                                   << QSize(123, 24);
        // Both gaps tight: 100 + 2 + 1 + 1 = 104.
        QTest::newRow("NoMargins") << 1.0 << QByteArray() << true << true << QSize(104, 24);
        // Without text the 10-pixel gap goes: 100 + 12 + 12 = 124.
        QTest::newRow("no text") << 1.0 << QByteArray() << false << false << QSize(124, 24);
        // 100 + 12.5 truncated as one sum, sides 15.
        QTest::newRow("1.25") << 1.25 << QByteArray() << false << true << QSize(142, 30);
        // The tight gaps do not grow with scale here: still 100 + 2 + 1 + 1 = 104, while the
        // height becomes 30.
        QTest::newRow("1.25 NoMargins") << 1.25 << QByteArray() << true << true
                                        << QSize(104, 30);
        // 100 + 15 = 115, plus sides of 18 each, gives 151; the height is 36.
        QTest::newRow("1.5") << 1.5 << QByteArray() << false << true << QSize(151, 36);
        // 27 high lowered to even.
        QTest::newRow("1.125") << 1.125 << QByteArray() << false << true << QSize(137, 26);
    }

    // The size is asked through sizeFromContents with a fixed contents size of 100 × 20, so only
    // the look's margins and minimums are under test, not the font. The shape property is set only
    // when the row gives one.
    void pushButtonSizes()
    {
        QFETCH(double, scale);
        QFETCH(QByteArray, shape);
        QFETCH(bool, noMargins);
        QFETCH(bool, withText);
        QFETCH(QSize, size);
        QPushButton button(withText ? QStringLiteral("Apply") : QString());
        if (!shape.isEmpty())
            button.setProperty(Property::bramoShape, QString::fromLatin1(shape));
        button.setProperty(Property::NoMargins, noMargins);
        QStyleOptionButton option;
        option.initFrom(&button);
        look.setScale(scale);
        QCOMPARE(look.sizeFromContents(QStyle::CT_PushButton, &option, QSize(100, 20), &button),
                 size);
    }

    // What a user sees: a short button is 76 × 24 at scale 1, 95 × 30 at 1.25;
    // a combo box is 23 high at 1, 33 at 1.5.
    void realWidgetSizes()
    {
        // These widgets are built before any look is installed. Their size hints are read after
        // installLook, so the hints reflect whichever look is current at that moment.
        QPushButton button(QStringLiteral("Go"));
        QComboBox combo;
        combo.addItem(QStringLiteral("One"));
        QComboBox twin;
        twin.addItem(QStringLiteral("One"));
        twin.setProperty(Property::fixedWidthTwinCombo, true);
        QSpinBox spin;

        TestSupport::installLook(new TestSupport::TestLook, 1);
        QCOMPARE(button.sizeHint(), QSize(76, 24));
        QCOMPARE(combo.sizeHint().height(), 23);
        // Only the difference is compared: the twin property should widen a combo box by 20
        // pixels, whatever the font makes the base width.
        QCOMPARE(twin.sizeHint().width() - combo.sizeHint().width(), 20);
        QCOMPARE(spin.sizeHint(), QSize(80, 22));

        TestSupport::installLook(new TestSupport::TestLook, 1.25);
        // Built after the 1.25 look is installed, so it is created under that look, not the
        // scale-1 one.
        QPushButton later(QStringLiteral("Go"));
        QCOMPARE(later.sizeHint(), QSize(95, 30));
        QSpinBox laterSpin;
        // 80 × 1.25 = 100 wide, and 27 high against 22 at scale 1.
        QCOMPARE(laterSpin.sizeHint(), QSize(100, 27));

        TestSupport::installLook(new TestSupport::TestLook, 1.5);
        QComboBox larger;
        larger.addItem(QStringLiteral("One"));
        QCOMPARE(larger.sizeHint().height(), 33);
    }

    // A vertical bar is expected to be 12 wide. Each of the two border properties removes one
    // column, so setting both leaves 10.
    void scrollBarThickness()
    {
        TestSupport::installLook(new TestSupport::TestLook, 1);
        QScrollBar vertical(Qt::Vertical);
        QCOMPARE(vertical.sizeHint(), QSize(12, 25));
        vertical.setProperty(Property::noScrollLeftBorder, true);
        QCOMPARE(vertical.sizeHint().width(), 11);
        vertical.setProperty(Property::noScrollRightBorder, true);
        QCOMPARE(vertical.sizeHint().width(), 10);

        TestSupport::installLook(new TestSupport::TestLook, 2);
        QScrollBar horizontal(Qt::Horizontal);
        // At scale 2 the big shape with its bottom border removed is expected to be 27 thick.
        horizontal.setProperty(Property::bramoShape, QString::fromLatin1(Shape::ScrollBig));
        horizontal.setProperty(Property::noDownBorder, true);
        QCOMPARE(horizontal.sizeHint(), QSize(50, 27));
    }

    // A header keeps two border rows above and below its text at any font and scale.
    void headerSectionsFitTheirFont_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("scale 1") << 1.0 << 12;
        QTest::newRow("scale 1, large font") << 1.0 << 20;
        QTest::newRow("scale 1.5") << 1.5 << 18;
        QTest::newRow("scale 2") << 2.0 << 24;
    }

    // Checks lower bounds, not an exact height, so the test holds for any platform font: two rows
    // above and two below the text (+4), and never below 16 pixels scaled.
    void headerSectionsFitTheirFont()
    {
        QFETCH(double, scale);
        QFETCH(int, pixelSize);
        look.setScale(scale);
        QStandardItemModel model(1, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Date Modified")});
        QHeaderView header(Qt::Horizontal);
        // Styled directly rather than through the application, so only this header uses the shared
        // look at the row's scale.
        header.setStyle(&look);
        QFont font;
        font.setPixelSize(pixelSize);
        header.setFont(font);
        header.setModel(&model);
        const int height = header.sizeHint().height();
        QVERIFY2(height >= QFontMetrics(font).height() + 4, qPrintable(QString::number(height)));
        QVERIFY(height >= scaled(16, scale));
    }

    void otherContentSizes()
    {
        look.setScale(1.25);
        QStyleOptionProgressBar bar;
        bar.orientation = Qt::Horizontal;
        // At 1.25 a bar is 23 thick in either orientation. Contents 50 × 10 and 10 × 50 put the
        // thin side across the bar both times.
        QCOMPARE(look.sizeFromContents(QStyle::CT_ProgressBar, &bar, QSize(50, 10)).height(), 23);
        bar.orientation = Qt::Vertical;
        QCOMPARE(look.sizeFromContents(QStyle::CT_ProgressBar, &bar, QSize(10, 50)).width(), 23);

        QStyleOption plain;
        // A splitter handle comes out 3 × 3 whatever contents are passed.
        QCOMPARE(look.sizeFromContents(QStyle::CT_Splitter, &plain, QSize(10, 10)), QSize(3, 3));
        QStyleOptionHeader header;
        QFont small;
        small.setPixelSize(10);
        header.fontMetrics = QFontMetrics(small);
        QCOMPARE(look.sizeFromContents(QStyle::CT_HeaderSection, &header, QSize(40, 40)).height(),
                 20);

        QStyleOptionTab tab = tabOption(QRect(), Qt::LeftToRight);
        // A 400-wide tab is capped at 250. The next line checks that a narrow one is not raised to
        // that cap.
        QCOMPARE(look.sizeFromContents(QStyle::CT_TabBarTab, &tab, QSize(400, 20)).width(), 250);
        QVERIFY(look.sizeFromContents(QStyle::CT_TabBarTab, &tab, QSize(40, 20)).width() < 250);

        QStyleOptionSlider slider = sliderOption(QRect(), Qt::Vertical, 0, 10, 1, 0);
        slider.tickPosition = QSlider::TicksBothSides;
        // Ticks on both sides of a vertical slider give a width of 18, however narrow the
        // contents.
        QCOMPARE(look.sizeFromContents(QStyle::CT_Slider, &slider, QSize(5, 100)).width(), 18);

        QStyleOptionMenuItem separator;
        separator.menuItemType = QStyleOptionMenuItem::Separator;
        // A separator is 3 high regardless of the contents height.
        QCOMPARE(look.sizeFromContents(QStyle::CT_MenuItem, &separator, QSize(50, 1)).height(), 3);
        QStyleOptionMenuItem item;
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.text = QStringLiteral("Open");
        item.maxIconWidth = 0;
        // Contents + check column 17 + text padding 7.
        QCOMPARE(look.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(50, 1)),
                 QSize(74, QFontMetrics(item.font).height() + 7));
        item.text = QStringLiteral("Open\tCtrl+O");
        // Adding a tab-separated shortcut widens the item from 74 to 89, 15 more.
        QCOMPARE(look.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(50, 1)).width(), 89);
    }

    // An unshaped tool button must match QCommonStyle exactly. Only the ToolButton shape switches
    // to the look's own sizing, which keeps the contents size.
    void shapedToolButtons()
    {
        look.setScale(1);
        QStyleOptionToolButton option;
        QToolButton button;
        button.setIcon(iconOfSize(40, 30));
        QCommonStyle common;
        QCOMPARE(look.sizeFromContents(QStyle::CT_ToolButton, &option, QSize(40, 30), &button),
                 common.sizeFromContents(QStyle::CT_ToolButton, &option, QSize(40, 30), &button));
        button.setProperty(Property::bramoShape, QString::fromLatin1(Shape::ToolButton));
        QCOMPARE(look.sizeFromContents(QStyle::CT_ToolButton, &option, QSize(40, 30), &button),
                 QSize(40, 30));
        button.setPopupMode(QToolButton::MenuButtonPopup);
        // The menu-button popup mode adds 12 pixels of width for the arrow part: 40 becomes 52.
        QCOMPARE(look.sizeFromContents(QStyle::CT_ToolButton, &option, QSize(40, 30), &button),
                 QSize(52, 30));

        QToolButton bare;
        bare.setProperty(Property::bramoShape, QString::fromLatin1(Shape::None));
        bare.setIconSize(QSize(18, 14));
        // With shape None and an icon, the icon size is returned and the 1 × 1 contents are
        // ignored.
        QCOMPARE(look.sizeFromContents(QStyle::CT_ToolButton, &option, QSize(1, 1), &bare),
                 QSize(18, 14));
        // A text without an icon keeps the common size, as does an unshaped button.
        bare.setText(QStringLiteral("Text"));
        QCOMPARE(look.sizeFromContents(QStyle::CT_ToolButton, &option, QSize(30, 20), &bare),
                 common.sizeFromContents(QStyle::CT_ToolButton, &option, QSize(30, 20), &bare));
    }

    void customSubElements_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("scale");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("+5 at 2") << 5 << 2.0 << Qt::LeftToRight << QRect(84, 2, 25, 22);
        QTest::newRow("+10 at 2") << 10 << 2.0 << Qt::LeftToRight << QRect(46, 0, 14, 14);
        QTest::newRow("+1 at 1.5") << 1 << 1.5 << Qt::LeftToRight << QRect(3, 4, 58, 58);
        QTest::newRow("+4 at 1") << 4 << 1.0 << Qt::LeftToRight << QRect(7, 53, 8, 8);
        QTest::newRow("+9 at 1.25") << 9 << 1.25 << Qt::LeftToRight << QRect(6, 35, 7, 7);
        QTest::newRow("+5 right to left") << 5 << 1.0 << Qt::RightToLeft << QRect(133, 1, 25, 22);
    }

    // The custom elements start at SE_CustomBase. Each one gives a rectangle within a 200 × 100
    // complex option. Given a plain QStyleOption the look returns a null rectangle, so these
    // elements need the complex option type.
    void customSubElements()
    {
        QFETCH(int, n);
        QFETCH(double, scale);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QRect, rect);
        look.setScale(scale);
        QStyleOptionComplex complex;
        complex.rect = QRect(0, 0, 200, 100);
        complex.direction = direction;
        // n is an offset from SE_CustomBase, so a row's n picks one custom element.
        const auto element = QStyle::SubElement(QStyle::SE_CustomBase + n);
        QCOMPARE(look.subElementRect(element, &complex), rect);
        QStyleOption plain;
        plain.rect = complex.rect;
        QCOMPARE(look.subElementRect(element, &plain), QRect());
    }

    void subElements()
    {
        look.setScale(1);
        QStyleOptionProgressBar bar;
        bar.rect = QRect(3, 4, 100, 18);
        // Without a groove inset, the groove, contents and label of a progress bar each cover the
        // whole option rectangle.
        for (const auto element : {QStyle::SE_ProgressBarGroove, QStyle::SE_ProgressBarContents,
                                   QStyle::SE_ProgressBarLabel})
            QCOMPARE(look.subElementRect(element, &bar), bar.rect);

        QStyleOptionHeader header;
        header.rect = QRect(0, 0, 100, 20);
        header.state = QStyle::State_Horizontal;
        // The label keeps 6 pixels at each side and 3 at top and bottom: 100 − 12 = 88 wide, 20 −
        // 6 = 14 high.
        QCOMPARE(look.subElementRect(QStyle::SE_HeaderLabel, &header), QRect(6, 3, 88, 14));
        QWidget parent;
        QWidget headerView(&parent);
        // The property is set on the parent, not on the widget passed in, so the look reads it
        // from the widget's parent. The label then starts at −1 and grows to 18 high.
        parent.setProperty(Property::noDownBorder, true);
        QCOMPARE(look.subElementRect(QStyle::SE_HeaderLabel, &header, &headerView),
                 QRect(6, -1, 88, 18));

        QStyleOptionGroupBox box;
        box.rect = QRect(0, 0, 100, 80);
        box.subControls = QStyle::SC_GroupBoxFrame;
        // With only the frame the layout item is the whole box. Adding the label subcontrol moves
        // the top down by 2, as the next check shows.
        QCOMPARE(look.subElementRect(QStyle::SE_GroupBoxLayoutItem, &box), box.rect);
        box.subControls |= QStyle::SC_GroupBoxLabel;
        QCOMPARE(look.subElementRect(QStyle::SE_GroupBoxLayoutItem, &box), QRect(0, 2, 100, 78));

        QStyleOption handle;
        handle.rect = QRect(0, 0, 40, 30);
        handle.state = QStyle::State_Horizontal;
        // A horizontal handle is 9 wide, inset 1 at top and bottom (30 − 2 = 28).
        QCOMPARE(look.subElementRect(QStyle::SE_ToolBarHandle, &handle), QRect(0, 1, 9, 28));
        handle.direction = Qt::RightToLeft;
        // Right to left mirrors the handle: 40 − 9 = 31.
        QCOMPARE(look.subElementRect(QStyle::SE_ToolBarHandle, &handle), QRect(31, 1, 9, 28));
        handle.direction = Qt::LeftToRight;
        handle.rect = QRect(0, 0, 30, 40);
        handle.state = QStyle::State_None;
        // Without State_Horizontal the handle lies across the top: 9 high, inset 1 at each side.
        QCOMPARE(look.subElementRect(QStyle::SE_ToolBarHandle, &handle), QRect(1, 0, 28, 9));
    }

    // The radio indicator is width + 1 wide when left to right. Right to left, its left edge sits
    // at the rect's width minus the metric width, 100 − width, and its size stays the same.
    void radioIndicatorStaysMirrored()
    {
        ModernDarkShadow dark;
        QStyleOptionButton radio;
        radio.rect = QRect(0, 0, 100, 30);
        const QRect left = dark.subElementRect(QStyle::SE_RadioButtonIndicator, &radio);
        const int width = dark.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth);
        QCOMPARE(left.left(), 0);
        QCOMPARE(left.width(), width + 1);
        radio.direction = Qt::RightToLeft;
        const QRect right = dark.subElementRect(QStyle::SE_RadioButtonIndicator, &radio);
        QCOMPARE(right.left(), 100 - width);
        QCOMPARE(right.size(), left.size());
    }

    // The contents rectangle for the ScrollOver shape, with its top raised by 1, serves as the
    // reference. The checks after it compare each tab variant to that reference, so they do not
    // depend on the frame's own arithmetic.
    void tabContentsByVariant()
    {
        look.setScale(1);
        QStyleOptionTabWidgetFrame frame;
        frame.rect = QRect(0, 0, 300, 200);
        frame.lineWidth = 1;
        frame.tabBarSize = QSize(100, 24);
        frame.shape = QTabBar::RoundedNorth;
        QWidget widget;
        widget.setProperty(Property::bramoShape, QString::fromLatin1(Shape::ScrollOver));
        const QRect base =
            look.subElementRect(QStyle::SE_TabWidgetTabContents, &frame, &widget)
                .adjusted(0, -1, 0, 0);
        const auto contents = [&]() {
            return look.subElementRect(QStyle::SE_TabWidgetTabContents, &frame, &widget);
        };
        // The shape is cleared so that only the two tab properties decide the variant.
        widget.setProperty(Property::bramoShape, QVariant());
        widget.setProperty(Property::rawDialogTabs, true);
        widget.setProperty(Property::PrefTab, true);
        // With both properties set, rawDialogTabs decides: only 2 off top and bottom. Removing it
        // next shows PrefTab's own result.
        QCOMPARE(contents(), base.adjusted(0, 2, 0, -2));
        widget.setProperty(Property::rawDialogTabs, QVariant());
        QCOMPARE(contents(), base.adjusted(1, 0, 0, 0));
        widget.setProperty(Property::PrefTab, QVariant());
        // With neither property, the contents are inset 2 on every side.
        QCOMPARE(contents(), base.adjusted(2, 2, -2, -2));
        // Not mirrored.
        frame.direction = Qt::RightToLeft;
        QCOMPARE(contents(), base.adjusted(2, 2, -2, -2));
    }

    void tabButtons()
    {
        look.setScale(1);
        QStyleOptionTab tab = tabOption(QRect(0, 0, 120, 30), Qt::LeftToRight);
        tab.leftButtonSize = QSize(16, 16);
        tab.rightButtonSize = QSize(16, 16);
        // The left button sits 4 in from the edge and is centred vertically: (30 − 16) ÷ 2 = 7.
        QCOMPARE(look.subElementRect(QStyle::SE_TabBarTabLeftButton, &tab), QRect(4, 7, 16, 16));
        QCOMPARE(look.subElementRect(QStyle::SE_TabBarTabRightButton, &tab), QRect(99, 7, 16, 16));
        tab.direction = Qt::RightToLeft;
        // Right to left, the left button moves to the far side: 120 − 4 − 16 = 100.
        QCOMPARE(look.subElementRect(QStyle::SE_TabBarTabLeftButton, &tab),
                 QRect(100, 7, 16, 16));
        look.setScale(2);
        tab.direction = Qt::LeftToRight;
        // At scale 2 the margin doubles to 8, while the button keeps its 16-pixel size and its
        // centred y of 7.
        QCOMPARE(look.subElementRect(QStyle::SE_TabBarTabLeftButton, &tab), QRect(8, 7, 16, 16));
    }

    void tabLayout()
    {
        look.setScale(1);
        // Vertical space 12 grows the rectangle by 6 up and down; margins 4.
        QStyleOptionTab tab = tabOption(QRect(0, 0, 120, 30), Qt::LeftToRight);
        QCOMPARE(look.subElementRect(QStyle::SE_TabBarTabText, &tab), QRect(4, -6, 112, 42));
        tab.leftButtonSize = QSize(16, 16);
        // A 16-wide left button plus a 4-pixel gap moves the text from 4 to 24 and narrows it from
        // 112 to 92.
        QCOMPARE(look.subElementRect(QStyle::SE_TabBarTabText, &tab), QRect(24, -6, 92, 42));
        tab.direction = Qt::RightToLeft;
        // Mirrored, the button's space is taken from the right: the text starts at 4 and stays 92
        // wide.
        QCOMPARE(look.subElementRect(QStyle::SE_TabBarTabText, &tab), QRect(4, -6, 92, 42));

        // A centred icon, the text after the icon's width and gap.
        tab = tabOption(QRect(0, 0, 120, 30), Qt::LeftToRight);
        tab.icon = iconOfSize(16, 16);
        tab.iconSize = QSize(16, 16);
        // A 16-pixel icon takes the same room as the left button did: 4 + 16 + 4 = 24.
        QCOMPARE(look.subElementRect(QStyle::SE_TabBarTabText, &tab), QRect(24, -6, 92, 42));

        QWidget tabWidget;
        QWidget tabBar(&tabWidget);
        // The property sits on the tab bar's parent. Right to left, the text takes the left side
        // at 4, 92 wide.
        tabWidget.setProperty(Property::leftTabHeaderIcon, true);
        tab.direction = Qt::RightToLeft;
        QCOMPARE(look.subElementRect(QStyle::SE_TabBarTabText, &tab, &tabBar),
                 QRect(4, -6, 92, 42));

        // West tabs lie in the rotated rectangle and are not mirrored.
        tab = tabOption(QRect(0, 0, 30, 120), Qt::RightToLeft);
        tab.shape = QTabBar::RoundedWest;
        // The 30 × 120 west tab is laid out as 120 × 30, and RightToLeft is ignored: the text is
        // the same as a north tab's with no buttons.
        QCOMPARE(look.subElementRect(QStyle::SE_TabBarTabText, &tab), QRect(4, -6, 112, 42));
    }

    // Calls Geometry::tabLayout directly with no style or option, so its output can be checked
    // apart from the look.
    void tabIconRect()
    {
        Geometry::TabLayoutInput input;
        input.rect = QRect(0, 0, 120, 30);
        input.vSpace = 12;
        input.icon = QSize(16, 16);
        // Centred icon: (120 − 16) ÷ 2 = 52 across and (30 − 16) ÷ 2 = 7 down.
        QCOMPARE(Geometry::tabLayout(input).icon, QRect(52, 7, 16, 16));
        input.iconAtLeft = true;
        QCOMPARE(Geometry::tabLayout(input).icon, QRect(4, 7, 16, 16));
        input.direction = Qt::RightToLeft;
        // Mirrored at-left icon: 120 − 4 − 16 = 100.
        QCOMPARE(Geometry::tabLayout(input).icon, QRect(100, 7, 16, 16));
        // A south tab shifts the other way; at scale 2 the margins double.
        input = Geometry::TabLayoutInput();
        input.rect = QRect(0, 0, 120, 30);
        input.shape = QTabBar::RoundedSouth;
        input.shiftVertical = 3;
        input.scale = 2;
        // Margins of 8 leave 120 − 16 = 104 of width, and the text lies at x 8.
        QCOMPARE(Geometry::tabLayout(input).text, QRect(8, -3, 104, 33));
        // No icon size was set after the reset, so the layout places no icon.
        QVERIFY(Geometry::tabLayout(input).icon.isNull());
    }

    void spinBoxRects_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<bool>("downArrow");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QRect>("up");
        QTest::addColumn<QRect>("down");
        QTest::addColumn<QRect>("edit");
        const QRect all(0, 0, 80, 22);
        // Without the down-arrow property, the up and down parts both cover the whole box. The
        // later hit test therefore finds the up part wherever it is asked.
        QTest::newRow("plain") << 1.0 << true << false << Qt::LeftToRight << all << all
                               << QRect(2, 0, 76, 20);
        QTest::newRow("no frame") << 1.0 << false << false << Qt::LeftToRight << all << all
                                  << QRect(1, -1, 78, 22);
        // With the down arrow, the up part is empty and a 22 × 22 down part sits at 63; the edit
        // field narrows to 54.
        QTest::newRow("down arrow") << 1.0 << true << true << Qt::LeftToRight << QRect()
                                    << QRect(63, 0, 22, 22) << QRect(8, 2, 54, 18);
        // Mirrored: 80 − 63 − 22 = −5 for the arrow and 80 − 8 − 54 = 18 for the field.
        QTest::newRow("down arrow rtl") << 1.0 << true << true << Qt::RightToLeft << QRect()
                                        << QRect(-5, 0, 22, 22) << QRect(18, 2, 54, 18);
        QTest::newRow("down arrow at 2") << 2.0 << true << true << Qt::LeftToRight << QRect()
                                         << QRect(45, 2, 22, 22) << QRect(10, 4, 34, 14);
    }

    void spinBoxRects()
    {
        QFETCH(double, scale);
        QFETCH(bool, frame);
        QFETCH(bool, downArrow);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QRect, up);
        QFETCH(QRect, down);
        QFETCH(QRect, edit);
        look.setScale(scale);
        QStyleOptionSpinBox option;
        option.rect = QRect(0, 0, 80, 22);
        option.frame = frame;
        option.direction = direction;
        QWidget widget;
        widget.setProperty(Property::SpinBoxDownArrow, downArrow);
        const auto rect = [&](QStyle::SubControl part) {
            return look.subControlRect(QStyle::CC_SpinBox, &option, part, &widget);
        };
        QCOMPARE(rect(QStyle::SC_SpinBoxUp), up);
        QCOMPARE(rect(QStyle::SC_SpinBoxDown), down);
        QCOMPARE(rect(QStyle::SC_SpinBoxEditField), edit);
        // The frame is always the whole option rectangle, whatever the variant.
        QCOMPARE(rect(QStyle::SC_SpinBoxFrame), option.rect);
        if (!downArrow) {
            // The common hit test finds the up button everywhere.
            QCOMPARE(look.hitTestComplexControl(QStyle::CC_SpinBox, &option, QPoint(40, 18),
                                                &widget),
                     QStyle::SC_SpinBoxUp);
        }
    }

    void comboBoxRects_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QRect>("edit");
        QTest::addColumn<QRect>("arrow");
        // At scale 1 the arrow is 16 wide at x 83, and the edit field ends where the arrow starts.
        QTest::newRow("1") << 1.0 << Qt::LeftToRight << QRect(2, 2, 82, 19) << QRect(83, 1, 16, 21);
        // Mirrored in the 100-wide box: the field at 100 − 2 − 82 = 16, the arrow at 100 − 83 − 16
        // = 1.
        QTest::newRow("1 rtl") << 1.0 << Qt::RightToLeft << QRect(16, 2, 82, 19)
                               << QRect(1, 1, 16, 21);
        QTest::newRow("1.5") << 1.5 << Qt::LeftToRight << QRect(3, 3, 73, 17)
                             << QRect(75, 2, 24, 19);
    }

    void comboBoxRects()
    {
        QFETCH(double, scale);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QRect, edit);
        QFETCH(QRect, arrow);
        look.setScale(scale);
        QStyleOptionComboBox option;
        option.rect = QRect(0, 0, 100, 23);
        option.direction = direction;
        QCOMPARE(look.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField),
                 edit);
        QCOMPARE(look.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow),
                 arrow);
        QCOMPARE(look.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxFrame),
                 option.rect);
    }

    void scrollBarSlider_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("pageStep");
        QTest::addColumn<int>("position");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QRect>("slider");
        const QRect wide(0, 0, 200, 12);
        // Page 100 over range 100 on a 200 track: 200 × 100 ÷ (100 + 100) = 100 long, inset 1
        // across the bar's 12 pixels.
        QTest::newRow("start") << wide << 0 << 100 << 100 << 0 << Qt::LeftToRight
                               << QRect(0, 1, 100, 10);
        QTest::newRow("end") << wide << 0 << 100 << 100 << 100 << Qt::LeftToRight
                             << QRect(100, 1, 100, 10);
        // Right to left, position 0 starts at the far end: 200 − 100 = 100.
        QTest::newRow("start rtl") << wide << 0 << 100 << 100 << 0 << Qt::RightToLeft
                                   << QRect(100, 1, 100, 10);
        // With minimum equal to maximum the slider fills the whole track.
        QTest::newRow("no range") << wide << 5 << 5 << 10 << 5 << Qt::LeftToRight
                                  << QRect(0, 1, 200, 10);
        // 200 × 10 ÷ 10010 rounds to 0, so the minimum length of 25 applies.
        QTest::newRow("at least 25") << wide << 0 << 10000 << 10 << 0 << Qt::LeftToRight
                                     << QRect(0, 1, 25, 10);
        // 200 × (2^30 − 1) overflows int.
        QTest::newRow("large range") << wide << 0 << (1 << 30) - 1 << (1 << 30) - 1 << 0
                                     << Qt::LeftToRight << QRect(0, 1, 100, 10);
        QTest::newRow("range from 2^30") << wide << 0 << INT_MAX << INT_MAX / 2 << 0
                                         << Qt::LeftToRight << QRect(0, 1, 25, 10);
        QTest::newRow("vertical") << QRect(0, 0, 12, 200) << 0 << 100 << 100 << 100
                                  << Qt::LeftToRight << QRect(1, 100, 10, 100);
    }

    // Besides the rectangle, each row checks that a hit at the slider's centre reports the slider,
    // so the drawn and the hit geometry agree.
    void scrollBarSlider()
    {
        QFETCH(QRect, rect);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, pageStep);
        QFETCH(int, position);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QRect, slider);
        look.setScale(1);
        // Orientation follows the rectangle's longer side, so the data rows need no orientation
        // column.
        QStyleOptionSlider option =
            sliderOption(rect, rect.width() > rect.height() ? Qt::Horizontal : Qt::Vertical,
                         minimum, maximum, pageStep, position);
        option.direction = direction;
        QCOMPARE(look.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider),
                 slider);
        QCOMPARE(look.hitTestComplexControl(QStyle::CC_ScrollBar, &option, slider.center()),
                 QStyle::SC_ScrollBarSlider);
    }

    // Without arrow buttons the pages reach the ends of the track.
    void scrollBarPages_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QRect>("subPage");
        QTest::addColumn<QRect>("addPage");
        // Range 0..100, page 100, at 25: the slider is 100 long and starts at 25.
        QTest::newRow("horizontal") << QRect(0, 0, 200, 12) << Qt::LeftToRight
                                    << QRect(0, 0, 25, 12) << QRect(125, 0, 75, 12);
        // Mirrored: the sub page is the rightmost 25 pixels and the add page the leftmost 75.
        QTest::newRow("right to left") << QRect(0, 0, 200, 12) << Qt::RightToLeft
                                       << QRect(175, 0, 25, 12) << QRect(0, 0, 75, 12);
        QTest::newRow("vertical") << QRect(0, 0, 12, 200) << Qt::LeftToRight
                                  << QRect(0, 0, 12, 25) << QRect(0, 125, 12, 75);
        // The track is offset to (30, 40), checking that both pages are measured from the
        // rectangle's origin rather than from zero.
        QTest::newRow("away from the origin") << QRect(30, 40, 200, 12) << Qt::LeftToRight
                                              << QRect(30, 40, 25, 12) << QRect(155, 40, 75, 12);
    }

    void scrollBarPages()
    {
        QFETCH(QRect, rect);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QRect, subPage);
        QFETCH(QRect, addPage);
        look.setScale(1);
        QStyleOptionSlider option =
            sliderOption(rect, rect.width() > rect.height() ? Qt::Horizontal : Qt::Vertical, 0,
                         100, 100, 25);
        option.direction = direction;
        QCOMPARE(look.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubPage),
                 subPage);
        QCOMPARE(look.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage),
                 addPage);
        // Both corners of each page must hit that page, so the pages' edges meet the slider's
        // edges without a gap.
        for (const QRect& page : {subPage, addPage})
            for (const QPoint& point : {page.topLeft(), page.bottomRight()})
                QCOMPARE(look.hitTestComplexControl(QStyle::CC_ScrollBar, &option, point),
                         page == subPage ? QStyle::SC_ScrollBarSubPage
                                         : QStyle::SC_ScrollBarAddPage);
    }

    // A click at either end of a real bar moves it there.
    void scrollBarClickNearTheEnds()
    {
        // Range 0..200 with page 50 gives a slider of about 200 × 50 ÷ 250 = 40 pixels near the
        // middle. So x 5 and x 195 both land on pages, not on the slider.
        look.setScale(1);
        for (const int x : {5, 195}) {
            QScrollBar bar(Qt::Horizontal);
            bar.setStyle(&look);
            bar.setRange(0, 200);
            bar.setPageStep(50);
            bar.setValue(100);
            bar.setGeometry(0, 0, 200, 12);
            bar.show();
            // Mouse clicks are sent only after the window is exposed, so the bar has its final
            // geometry before the click.
            QVERIFY(QTest::qWaitForWindowExposed(&bar));
            QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 6));
            QVERIFY2(x < 100 ? bar.value() < 100 : bar.value() > 100,
                     qPrintable(QString::number(bar.value())));
        }
    }

    void scrollBarParts()
    {
        look.setScale(1);
        QStyleOptionSlider option = sliderOption(QRect(0, 0, 200, 12), Qt::Horizontal, 0, 100,
                                                 10, 0);
        // With no arrow buttons, both line parts are empty and the groove is the whole bar.
        QCOMPARE(look.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine),
                 QRect());
        QCOMPARE(look.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine),
                 QRect());
        QCOMPARE(look.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove),
                 option.rect);
        // A disabled bar has no slider rectangle, and a hit test at its start no longer reports
        // the slider.
        option.state &= ~QStyle::State_Enabled;
        QCOMPARE(look.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider),
                 QRect());
        QVERIFY(look.hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(5, 5))
                != QStyle::SC_ScrollBarSlider);
    }

    void sliderParts()
    {
        look.setScale(1);
        QStyleOptionSlider option =
            sliderOption(QRect(0, 0, 200, 30), Qt::Horizontal, 0, 100, 10, 50);
        const auto rect = [&](QStyle::SubControl part) {
            return look.subControlRect(QStyle::CC_Slider, &option, part);
        };
        // The groove takes the top 15 of the 30 rows.
        QCOMPARE(rect(QStyle::SC_SliderGroove), QRect(0, 0, 200, 15));
        // At 50 of 0..100 over a space of 200 − 13 = 187, 93.5 rounds to 94; the handle is 13
        // square, inset 1.
        QCOMPARE(rect(QStyle::SC_SliderHandle), QRect(94, 1, 13, 13));
        option.sliderPosition = 100;
        QCOMPARE(rect(QStyle::SC_SliderHandle), QRect(187, 1, 13, 13));
        option.direction = Qt::RightToLeft;
        // Right to left leaves a horizontal slider's handle where it was. The next check shows
        // that only upsideDown moves the handle from 187 to 0.
        QCOMPARE(rect(QStyle::SC_SliderHandle), QRect(187, 1, 13, 13));
        option.upsideDown = true;
        QCOMPARE(rect(QStyle::SC_SliderHandle), QRect(0, 1, 13, 13));

        // With upsideDown the handle lies at 0, so (5, 5) hits it. Row 14 is the groove's last
        // row, and row 20 lies below the groove and hits nothing.
        QCOMPARE(look.hitTestComplexControl(QStyle::CC_Slider, &option, QPoint(5, 5)),
                 QStyle::SC_SliderHandle);
        QCOMPARE(look.hitTestComplexControl(QStyle::CC_Slider, &option, QPoint(150, 14)),
                 QStyle::SC_SliderGroove);
        QCOMPARE(look.hitTestComplexControl(QStyle::CC_Slider, &option, QPoint(150, 20)),
                 QStyle::SC_None);

        look.setScale(2);
        option = sliderOption(QRect(0, 0, 30, 200), Qt::Vertical, 0, 100, 10, 100);
        QCOMPARE(rect(QStyle::SC_SliderGroove), QRect(0, 0, 30, 200));
        // At scale 2 the handle is 26 square. The maximum puts it at the bottom: 200 − 26 = 174.
        QCOMPARE(rect(QStyle::SC_SliderHandle), QRect(2, 174, 26, 26));
    }

    // The framework's slider option gets every answer Qt's option gets.
    void frameworkSliderOption_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("slider") << int(QStyle::CC_Slider) << QRect(0, 0, 200, 30);
        QTest::newRow("vertical slider") << int(QStyle::CC_Slider) << QRect(0, 0, 30, 200);
        QTest::newRow("scroll bar") << int(QStyle::CC_ScrollBar) << QRect(0, 0, 200, 12);
    }
    // Each answer from the framework's option is compared with the answer Qt's option gets for the
    // same geometry. The rows cover a horizontal and a vertical slider and a scroll bar.
    void frameworkSliderOption()
    {
        QFETCH(int, control);
        QFETCH(QRect, rect);
        look.setScale(1);
        const auto cc = QStyle::ComplexControl(control);
        const QStyleOptionSlider plain = sliderOption(
            rect, rect.width() > rect.height() ? Qt::Horizontal : Qt::Vertical, 0, 100, 10, 50);
        // Copies the Qt option into the framework's type and adds a brush. The brush should change
        // no geometry.
        const StyleOptionSlider own = frameworkOptionFrom(plain, QBrush(Qt::red));
        const QList<QStyle::SubControl> parts = cc == QStyle::CC_Slider
            ? QList<QStyle::SubControl>{QStyle::SC_SliderGroove, QStyle::SC_SliderHandle}
            : QList<QStyle::SubControl>{QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarSubPage,
                                        QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarGroove};
        for (const QStyle::SubControl part : parts) {
            const QRect expected = look.subControlRect(cc, &plain, part);
            // The non-null check keeps a pair of empty rectangles from counting as a match.
            QVERIFY(!expected.isNull());
            QCOMPARE(look.subControlRect(cc, &own, part), expected);
            QCOMPARE(look.hitTestComplexControl(cc, &own, expected.center()),
                     look.hitTestComplexControl(cc, &plain, expected.center()));
        }
        for (const QStyle::PixelMetric metric :
             {QStyle::PM_SliderSpaceAvailable, QStyle::PM_SliderLength, QStyle::PM_SliderThickness,
              QStyle::PM_ScrollBarExtent})
            QCOMPARE(look.pixelMetric(metric, &own), look.pixelMetric(metric, &plain));
        const auto type = cc == QStyle::CC_Slider ? QStyle::CT_Slider : QStyle::CT_ScrollBar;
        const QSize contents(84, 40);
        // The contents must be changed by the look first; otherwise equal sizes would show nothing
        // about the framework's option.
        QVERIFY(look.sizeFromContents(type, &plain, contents) != contents);
        QCOMPARE(look.sizeFromContents(type, &own, contents),
                 look.sizeFromContents(type, &plain, contents));
        // Only the horizontal slider row gets exact numbers, which the drag test below depends on.
        if (rect == QRect(0, 0, 200, 30)) {
            QCOMPARE(look.subControlRect(cc, &own, QStyle::SC_SliderHandle), QRect(94, 1, 13, 13));
            QCOMPARE(look.pixelMetric(QStyle::PM_SliderSpaceAvailable, &own), 187);
            QCOMPARE(look.hitTestComplexControl(cc, &own, QPoint(100, 7)), QStyle::SC_SliderHandle);
        }
    }

    // Pressed on its handle and dragged, a slider with the framework's option follows.
    void frameworkSliderDrags()
    {
        // Checks that a slider which hit-tests and measures with the framework's option, as the
        // class above does, can be grabbed and dragged.
        look.setScale(1);
        FrameworkSlider slider;
        slider.setStyle(&look);
        slider.setOrientation(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.setValue(50);
        slider.setGeometry(0, 0, 200, 30);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        const StyleOptionSlider own = slider.option();
        const QRect handle = look.subControlRect(QStyle::CC_Slider, &own, QStyle::SC_SliderHandle);
        QCOMPARE(handle, QRect(94, 1, 13, 13));
        QWindow* window = slider.windowHandle();
        // The handle's centre is 100, so the grip is 6. Moving 47 to the right puts the left edge
        // at 141.
        QTest::mousePress(window, Qt::LeftButton, {}, handle.center());
        QVERIFY(slider.isSliderDown());
        QTest::mouseMove(window, handle.center() + QPoint(47, 0));
        QCOMPARE(slider.sliderPosition(), 75);
        QTest::mouseRelease(window, Qt::LeftButton, {}, handle.center() + QPoint(47, 0));
        // The value is 75 after the release; tracking is left at its default.
        QCOMPARE(slider.value(), 75);
        const StyleOptionSlider moved = slider.option();
        // 75 × 187 ÷ 100 = 140.25 puts the handle at 140.
        QCOMPARE(look.subControlRect(QStyle::CC_Slider, &moved, QStyle::SC_SliderHandle).x(), 140);
    }

    // Recomputes the expected title geometry from the dark look's own metrics and a bold font, so
    // the check holds for any platform font.
    void groupBoxTitle()
    {
        ModernDarkShadow dark;
        QWidget widget;
        QFont bold = widget.font();
        // Weight 75 is the bold that QFont uses, so the metrics match those of a bold title.
        bold.setWeight(75);
        const QFontMetrics metrics(bold);
        const int indicatorWidth = dark.pixelMetric(QStyle::PM_IndicatorWidth);
        const int indicatorHeight = dark.pixelMetric(QStyle::PM_IndicatorHeight);
        QVERIFY(indicatorWidth > 0);
        // k is the indicator width plus a 7-pixel gap, less one pixel. The label then starts at 7
        // + k − 2.
        const int k = indicatorWidth + 7 - 1;
        // Measured with a trailing space and the mnemonic ampersand hidden.
        const int textWidth = metrics.size(Qt::TextShowMnemonic, QStringLiteral("&Title ")).width();
        // The check box is centred vertically on the text line.
        const int checkTop = (metrics.height() - indicatorHeight) / 2;

        QStyleOptionGroupBox box;
        box.rect = QRect(0, 0, 300, 100);
        box.text = QStringLiteral("&Title");
        box.textAlignment = Qt::AlignLeft;
        box.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel
            | QStyle::SC_GroupBoxCheckBox;
        const auto rect = [&](QStyle::SubControl part) {
            return dark.subControlRect(QStyle::CC_GroupBox, &box, part, &widget);
        };
        QCOMPARE(rect(QStyle::SC_GroupBoxCheckBox),
                 QRect(7, checkTop, indicatorWidth, indicatorHeight));
        QCOMPARE(rect(QStyle::SC_GroupBoxLabel), QRect(7 + k - 2, 0, textWidth, metrics.height()));

        box.direction = Qt::RightToLeft;
        // Mirrored inside the 7-pixel margin: the right edge is at 300 − 7 = 293. The label and
        // the check box then fill leftward from there.
        const int contentLeft = 293 - (textWidth + k);
        QCOMPARE(rect(QStyle::SC_GroupBoxCheckBox),
                 QRect(293 - indicatorWidth, checkTop, indicatorWidth, indicatorHeight));
        QCOMPARE(rect(QStyle::SC_GroupBoxLabel),
                 QRect(contentLeft, 0, textWidth, metrics.height()));

        box.direction = Qt::LeftToRight;
        box.subControls &= ~QStyle::SC_GroupBoxCheckBox;
        box.textAlignment = Qt::AlignHCenter;
        // Centred within 300 − 14 = 286: the label starts at 7 + 143 − textWidth ÷ 2.
        QCOMPARE(rect(QStyle::SC_GroupBoxLabel),
                 QRect(7 + 286 / 2 - textWidth / 2, 0, textWidth, metrics.height()));
    }

    void pureSliderArithmetic()
    {
        // The slider of a long document: 64-bit product, then capped at the bar.
        const Geometry::ScrollBarSlider slider =
            Geometry::scrollBarSlider(1000, 0, 1 << 29, 1 << 29, 1 << 29, false, 25);
        QCOMPARE(slider.length, 500);
        QCOMPARE(slider.start, 500);
        // 100 × 1000 ÷ 1010 gives 99, so a page far larger than the range still leaves the slider
        // short of the full track.
        QCOMPARE(Geometry::scrollBarSlider(100, 0, 10, 1000, 0, false, 25).length, 99);
    }
};

HARBELL_TEST_MAIN(ModernGeometryTest)
#include "modern_geometry_test.moc"
