// The modern look's pixel metrics, style hints and layout spacing. The numbers
// are written out by hand, never taken from the style's own table.
#include "gui/rounded_region.h"
#include "styles/modern_dark_shadow.h"
#include "styles/style_options.h"
#include "styles/widget_properties.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_look.h"
#include "tests/support/test_main.h"

#include <QCommonStyle>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Bramo::Style;

namespace {

// Builds a pixel metric n steps past PM_CustomBase. The cast is needed because the sum is a plain
// int and QStyle::pixelMetric takes the enum. For example, custom(24) is the metric the table
// labels SpinBoxDefaultWidth.
QStyle::PixelMetric custom(int n)
{
    return QStyle::PixelMetric(QStyle::PM_CustomBase + n);
}

// A widget standing for the one a metric is asked for.
std::unique_ptr<QWidget> widgetWith(const char* shape, QSize iconSize = QSize())
{
    auto widget = std::make_unique<QWidget>();
    // A null shape leaves bramoShape unset. An empty string still sets the property, and
    // fixedMetrics makes a widget for it at all, since it only skips the widget for a null shape.
    if (shape)
        widget->setProperty(Property::bramoShape, QString::fromLatin1(shape));
    // QSize() is invalid, so the icon-size property is only set when the caller passes a size.
    // QSize(0, 24) counts as valid and is set, which metricsOfOptionsAndWidgets relies on.
    if (iconSize.isValid())
        widget->setProperty(Property::bramoIconSize, iconSize);
    // The caller owns the widget. Keeping it in a unique_ptr keeps it alive through all four
    // scales of a row.
    return widget;
}

} // namespace

// Every slot reads metrics, hints and spacings from the one TestLook member. A setScale call
// therefore carries over into the next slot, and slots whose expectations depend on the scale set
// it first.
class ModernMetricsTest : public QObject
{
    Q_OBJECT

private:
    // Used without being installed as the application style; calls go straight to its pixelMetric,
    // styleHint and layoutSpacing.
    TestSupport::TestLook look;

private slots:
    // Each row gives a metric, an optional bramoShape and the expected values at the four scales.
    // The rows that grow match the scale-1 value times the scale with the fraction dropped. For
    // example, 6 gives 6, 7 (7.5), 9 and 12, and 233 gives 291 (291.25) and 349 (349.5). Rows with
    // the same value at every scale are metrics that do not scale.
    void fixedMetrics_data()
    {
        QTest::addColumn<QStyle::PixelMetric>("metric");
        QTest::addColumn<QByteArray>("shape");
        QTest::addColumn<QList<int>>("values"); // at scales 1, 1.25, 1.5, 2

        // A nullptr shape becomes a null QByteArray, so the row is checked with no widget at all.
        // A "" shape becomes an empty but non-null array, so it gets a widget with an empty shape.
        const auto row = [](const char* name, QStyle::PixelMetric metric, const char* shape,
                            QList<int> values) {
            QTest::newRow(name) << metric << QByteArray(shape) << values;
        };
        using S = QStyle;
        row("ButtonMargin", S::PM_ButtonMargin, nullptr, {6, 7, 9, 12});
        row("DockWidgetSeparatorExtent", S::PM_DockWidgetSeparatorExtent, nullptr, {6, 7, 9, 12});
        row("MenuButtonIndicator", S::PM_MenuButtonIndicator, nullptr, {12, 15, 18, 24});
        row("TabBarIconSize", S::PM_TabBarIconSize, nullptr, {12, 15, 18, 24});
        row("DefaultFrameWidth", S::PM_DefaultFrameWidth, nullptr, {2, 2, 3, 4});
        row("SpinBoxFrameWidth", S::PM_SpinBoxFrameWidth, nullptr, {2, 2, 3, 4});
        row("MenuBarVMargin", S::PM_MenuBarVMargin, nullptr, {2, 2, 3, 4});
        // These three return -1 at every scale. For the two layout spacings, -1 is what makes Qt
        // layouts fall back to layoutSpacing, which layoutsAskForTheSpacing checks.
        row("MaximumDragDistance", S::PM_MaximumDragDistance, nullptr, {-1, -1, -1, -1});
        row("LayoutHorizontalSpacing", S::PM_LayoutHorizontalSpacing, nullptr, {-1, -1, -1, -1});
        row("LayoutVerticalSpacing", S::PM_LayoutVerticalSpacing, nullptr, {-1, -1, -1, -1});
        row("ScrollBarExtent", S::PM_ScrollBarExtent, nullptr, {12, 15, 18, 24});
        // A shape the scroll-bar metric does not single out, here ToolBar, keeps the default
        // extent. ScrollMini and ScrollMidi share one narrower size, and ScrollBig is wider.
        row("ScrollBarExtent other shape", S::PM_ScrollBarExtent, "ToolBar", {12, 15, 18, 24});
        row("ScrollBarExtent ScrollMini", S::PM_ScrollBarExtent, "ScrollMini", {10, 12, 15, 20});
        row("ScrollBarExtent ScrollMidi", S::PM_ScrollBarExtent, "ScrollMidi", {10, 12, 15, 20});
        row("ScrollBarExtent ScrollBig", S::PM_ScrollBarExtent, "ScrollBig", {14, 17, 21, 28});
        row("ScrollBarSliderMin", S::PM_ScrollBarSliderMin, nullptr, {25, 31, 37, 50});
        row("SliderThickness", S::PM_SliderThickness, nullptr, {15, 18, 22, 30});
        row("SliderControlThickness", S::PM_SliderControlThickness, nullptr, {13, 16, 19, 26});
        row("SliderLength", S::PM_SliderLength, nullptr, {13, 16, 19, 26});
        // With no slider option there is no groove length to measure, so the answer is 0.
        // metricsOfOptionsAndWidgets covers the case with an option.
        row("SliderSpaceAvailable without option", S::PM_SliderSpaceAvailable, nullptr,
            {0, 0, 0, 0});
        row("DockWidgetHandleExtent", S::PM_DockWidgetHandleExtent, nullptr, {20, 25, 30, 40});
        row("DockWidgetFrameWidth", S::PM_DockWidgetFrameWidth, nullptr, {1, 1, 1, 2});
        row("ToolBarItemSpacing", S::PM_ToolBarItemSpacing, nullptr, {1, 1, 1, 2});
        // Without a tab option the overlap follows the general scale; with a tab option the shape
        // decides it.
        row("TabBarTabOverlap without tab", S::PM_TabBarTabOverlap, nullptr, {3, 3, 4, 6});
        row("HeaderMargin", S::PM_HeaderMargin, nullptr, {3, 3, 4, 6});
        row("TabBarTabHSpace", S::PM_TabBarTabHSpace, nullptr, {24, 30, 36, 48});
        row("TabBarBaseOverlap", S::PM_TabBarBaseOverlap, nullptr, {2, 2, 2, 2});
        row("DockWidgetTitleMargin", S::PM_DockWidgetTitleMargin, nullptr, {2, 2, 2, 2});
        // Without a widget, no font can raise the height above this scaled base.
        row("TitleBarHeight without font", S::PM_TitleBarHeight, nullptr, {30, 37, 45, 60});
        row("MenuBarItemSpacing", S::PM_MenuBarItemSpacing, nullptr, {8, 10, 12, 16});
        row("MdiSubWindowFrameWidth", S::PM_MdiSubWindowFrameWidth, nullptr, {4, 5, 6, 8});
        row("TabBarTabShiftHorizontal", S::PM_TabBarTabShiftHorizontal, nullptr,
            {11, 13, 16, 22});
        row("ToolBarExtensionExtent", S::PM_ToolBarExtensionExtent, nullptr, {11, 13, 16, 22});
        row("TabBarScrollButtonWidth", S::PM_TabBarScrollButtonWidth, nullptr, {16, 20, 24, 32});
        row("ToolBarFrameWidth", S::PM_ToolBarFrameWidth, nullptr, {1, 1, 1, 2});
        // A TopBar shape drops the tool-bar frame to 0 at every scale, unlike the 1-or-2 default
        // just above.
        row("ToolBarFrameWidth TopBar", S::PM_ToolBarFrameWidth, "TopBar", {0, 0, 0, 0});
        row("ToolBarHandleExtent", S::PM_ToolBarHandleExtent, nullptr, {10, 12, 15, 20});
        row("ToolBarIconSize", S::PM_ToolBarIconSize, nullptr, {29, 36, 43, 58});
        // The small icon size depends on the shape. An empty shape gives 16, ToolType and
        // ToolButton give the ToolBarIconSize values, and any other shape, such as RoundedBox,
        // gives 21 at scale 1.
        row("SmallIconSize plain widget", S::PM_SmallIconSize, "", {16, 20, 24, 32});
        row("SmallIconSize ToolType", S::PM_SmallIconSize, "ToolType", {29, 36, 43, 58});
        row("SmallIconSize ToolButton", S::PM_SmallIconSize, "ToolButton", {29, 36, 43, 58});
        row("SmallIconSize other shape", S::PM_SmallIconSize, "RoundedBox", {21, 26, 31, 42});
        row("CheckBoxLabelSpacing", S::PM_CheckBoxLabelSpacing, nullptr, {7, 8, 10, 14});
        row("MessageBoxIconSize", S::PM_MessageBoxIconSize, nullptr, {32, 40, 48, 64});
        row("ButtonDefaultIndicator", S::PM_ButtonDefaultIndicator, nullptr, {0, 0, 0, 0});
        row("SplitterWidth", S::PM_SplitterWidth, nullptr, {0, 0, 0, 0});
        row("MenuHMargin", S::PM_MenuHMargin, nullptr, {0, 0, 0, 0});
        row("ToolBarSeparatorExtent", S::PM_ToolBarSeparatorExtent, nullptr, {0, 0, 0, 0});
        row("custom 1", custom(1), nullptr, {22, 27, 33, 44});
        row("custom 2", custom(2), nullptr, {0, 0, 0, 0});
        row("custom 7", custom(7), nullptr, {0, 0, 0, 0});
        row("custom 8", custom(8), nullptr, {1, 1, 1, 2});
        row("custom 10", custom(10), nullptr, {1, 1, 1, 2});
        row("custom 11", custom(11), nullptr, {0, 0, 0, 0});
        row("custom 12", custom(12), nullptr, {65, 81, 97, 130});
        row("custom 13", custom(13), nullptr, {65, 81, 97, 130});
        row("custom 14", custom(14), nullptr, {35, 35, 35, 35});
        row("custom 15", custom(15), nullptr, {36, 36, 36, 36});
        row("custom 16", custom(16), nullptr, {233, 291, 349, 466});
        row("custom 17", custom(17), nullptr, {14, 17, 21, 28});
        row("custom 18", custom(18), nullptr, {22, 27, 33, 44});
        row("custom 19", custom(19), nullptr, {40, 50, 60, 80});
        row("custom 20", custom(20), nullptr, {64, 80, 96, 128});
        row("custom 21", custom(21), nullptr, {64, 80, 96, 128});
        row("custom 22", custom(22), nullptr, {70, 87, 105, 140});
        row("custom 23", custom(23), nullptr, {70, 87, 105, 140});
        row("SpinBoxDefaultWidth", custom(24), nullptr, {80, 80, 80, 80});
        row("custom 25", custom(25), nullptr, {23, 28, 34, 46});
        row("custom 26", custom(26), nullptr, {20, 20, 20, 20});
        // custom(27) without a progress-bar option gives a scaled fixed length. With an option it
        // depends on the bar's width.
        row("BusyChunkLength without bar", custom(27), nullptr, {82, 102, 123, 164});
        row("SliderGrooveThickness", custom(28), nullptr, {5, 6, 7, 10});
    }

    // The widget is made once per row, before the loop, and no option is passed, so only the scale
    // and the widget's properties can change the answer. The loop leaves the look at scale 2 for
    // the slots that follow.
    void fixedMetrics()
    {
        QFETCH(QStyle::PixelMetric, metric);
        QFETCH(QByteArray, shape);
        QFETCH(QList<int>, values);
        // The conditional yields an empty unique_ptr for a null shape, so widget.get() passes
        // nullptr to pixelMetric.
        const auto widget = shape.isNull() ? nullptr : widgetWith(shape.constData());
        const double scales[] = {1, 1.25, 1.5, 2};
        for (int i = 0; i < 4; ++i) {
            look.setScale(scales[i]);
            QCOMPARE(look.pixelMetric(metric, nullptr, widget.get()), values[i]);
        }
    }

    // Metrics read from an option, a widget's class or a property.
    void metricsOfOptionsAndWidgets()
    {
        look.setScale(1);
        QStyleOptionSlider slider;
        slider.rect = QRect(0, 0, 200, 30);
        slider.orientation = Qt::Horizontal;
        // The available space is the slider's length along its orientation minus PM_SliderLength
        // at that scale. At scale 1, horizontal 200 minus 13 gives 187.
        QCOMPARE(look.pixelMetric(QStyle::PM_SliderSpaceAvailable, &slider), 187);
        look.setScale(2);
        slider.rect = QRect(0, 0, 30, 100);
        slider.orientation = Qt::Vertical;
        // Vertical, so the height counts: at scale 2, 100 minus 26 gives 74.
        QCOMPARE(look.pixelMetric(QStyle::PM_SliderSpaceAvailable, &slider), 74);

        QStyleOptionTab tab;
        // The scale is still 2 from the slider check above. A north tab overlaps 4, where the
        // table's no-tab value at scale 2 is 6.
        tab.shape = QTabBar::RoundedNorth;
        QCOMPARE(look.pixelMetric(QStyle::PM_TabBarTabOverlap, &tab), 4);
        QCOMPARE(look.pixelMetric(QStyle::PM_TabBarTabVSpace, &tab), 24);
        // A west tab halves both numbers compared with north: overlap 2 and space 12.
        tab.shape = QTabBar::TriangularWest;
        QCOMPARE(look.pixelMetric(QStyle::PM_TabBarTabOverlap, &tab), 2);
        QCOMPARE(look.pixelMetric(QStyle::PM_TabBarTabVSpace, &tab), 12);
        // Without a tab option the common value stays.
        QCOMPARE(look.pixelMetric(QStyle::PM_TabBarTabVSpace),
                 QCommonStyle().pixelMetric(QStyle::PM_TabBarTabVSpace));

        QMenu menu;
        // A QMenu gets its own frame width, 2 at scale 2, against the generic 4. At scale 1.5 it
        // drops to 1.
        QCOMPARE(look.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &menu), 2);
        look.setScale(1.5);
        QCOMPARE(look.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &menu), 1);

        look.setScale(1.25);
        const auto sized = widgetWith("ToolButton", QSize(40, 24));
        // At scale 1.25, a ToolButton with a bramoIconSize of 40 by 24 gives 30, which is the
        // height 24 times 1.25. The width does not enter.
        QCOMPARE(look.pixelMetric(QStyle::PM_SmallIconSize, nullptr, sized.get()), 30);
        const auto halfSized = widgetWith("ToolButton", QSize(0, 24));
        // A zero width makes the property ignored even though the size is valid. The result is 36,
        // the plain ToolButton value at 1.25 from the table.
        QCOMPARE(look.pixelMetric(QStyle::PM_SmallIconSize, nullptr, halfSized.get()), 36);

        QStyleOptionProgressBar bar;
        look.setScale(1);
        bar.rect = QRect(0, 0, 300, 18);
        // At scale 1, a 300-pixel bar gives a chunk of 75, a quarter of its width.
        QCOMPARE(look.pixelMetric(custom(27), &bar), 75);
        bar.rect = QRect(0, 0, 2, 18);
        // A 2-pixel bar still gets a chunk of 1, not 0.
        QCOMPARE(look.pixelMetric(custom(27), &bar), 1);
        look.setScale(2);
        bar.rect = QRect(0, 0, 300, 18);
        // At scale 2 the same 300-pixel bar gives 150, twice the scale-1 chunk.
        QCOMPARE(look.pixelMetric(custom(27), &bar), 150);

        // The title bar grows with a font taller than 30 pixels.
        QWidget titled;
        QFont big = titled.font();
        // 60 pixels is twice the 30-pixel base height at scale 1, so the font's line spacing must
        // win.
        big.setPixelSize(60);
        titled.setFont(big);
        look.setScale(1);
        QCOMPARE(look.pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &titled),
                 QFontMetrics(big).lineSpacing());
    }

    // A top-level widget gets 11-pixel margins on all four sides, while a child or no widget gets
    // 9. The loop shows the margins do not scale.
    void layoutMarginsTellWindowsFromChildren()
    {
        QWidget window;
        QWidget child(&window);
        // The option is reused and its state is reassigned before each use inside the loop.
        QStyleOption option;
        for (const double scale : {1.0, 2.0}) {
            look.setScale(scale);
            for (const auto metric :
                 {QStyle::PM_LayoutLeftMargin, QStyle::PM_LayoutTopMargin,
                  QStyle::PM_LayoutRightMargin, QStyle::PM_LayoutBottomMargin}) {
                QCOMPARE(look.pixelMetric(metric, nullptr, &window), 11);
                QCOMPARE(look.pixelMetric(metric, nullptr, &child), 9);
                QCOMPARE(look.pixelMetric(metric), 9);
                // An option decides by its state alone.
                option.state = QStyle::State_Window;
                // A State_Window option makes even a child widget get the window margin, so the
                // option outranks the widget.
                QCOMPARE(look.pixelMetric(metric, &option, &child), 11);
                option.state = QStyle::State_None;
                QCOMPARE(look.pixelMetric(metric, &option, &window), 9);
            }
        }
    }

    // The check and radio indicators are as large as the look's pictures at the scale.
    void indicatorsFollowThePictures()
    {
        // The dark-shadow look is reached through QApplication::style(), and the scale-1 sizes are
        // kept to compare with scale 2.
        TestSupport::installLook(new ModernDarkShadow, 1);
        const QStyle* style = QApplication::style();
        const int width = style->pixelMetric(QStyle::PM_IndicatorWidth);
        const int radioHeight = style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight);
        QVERIFY(width > 0);
        QVERIFY(radioHeight > 0);
        TestSupport::installLook(new ModernDarkShadow, 2);
        style = QApplication::style();
        // At scale 2 both indicator sizes are exactly twice their scale-1 values.
        QCOMPARE(style->pixelMetric(QStyle::PM_IndicatorWidth), 2 * width);
        QCOMPARE(style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), 2 * radioHeight);
        QVERIFY(style->pixelMetric(QStyle::PM_SizeGripSize) > 0);
        // Setting a plain QCommonStyle puts the application style back to the common one, so later
        // slots do not run under the dark-shadow look. QApplication takes ownership of the new
        // style.
        QApplication::setStyle(new QCommonStyle);
    }

    // Button icons grow with the scale: scale 2 shows scale 1 enlarged.
    void buttonIconsFollowTheScale()
    {
        for (const double scale : {1.0, 1.5, 2.0}) {
            look.setScale(scale);
            // The widgets are made inside the loop, after setScale, so each one reads its icon
            // size from the look at the current scale. They go out of scope before the next pass,
            // and the look outlives them.
            QToolButton tool;
            tool.setStyle(&look);
            QPushButton push;
            push.setStyle(&look);
            // QSize times a double rounds to whole pixels. For example, 16 at 1.5 gives 24.
            QCOMPARE(tool.iconSize(), QSize(16, 16) * scale);
            QCOMPARE(push.iconSize(), QSize(16, 16) * scale);
        }
    }

    void unansweredMetricsGoToTheCommonStyle()
    {
        // At scale 2 these metrics still equal a fresh QCommonStyle's, so the look neither scales
        // nor changes them.
        look.setScale(2);
        QCommonStyle common;
        for (const auto metric : {QStyle::PM_TabCloseIndicatorWidth, QStyle::PM_TextCursorWidth,
                                  QStyle::PM_HeaderMarkSize}) {
            QCOMPARE(look.pixelMetric(metric), common.pixelMetric(metric));
        }
    }

    // Hint values are compared as plain ints, exactly as styleHint returns them.
    void hints_data()
    {
        QTest::addColumn<QStyle::StyleHint>("hint");
        QTest::addColumn<int>("value");
        using S = QStyle;
        QTest::newRow("SpaceBelowMenuBar") << S::SH_MainWindow_SpaceBelowMenuBar << 0;
        QTest::newRow("ButtonsHaveIcons") << S::SH_DialogButtonBox_ButtonsHaveIcons << 0;
        QTest::newRow("FormLayoutWrapPolicy") << S::SH_FormLayoutWrapPolicy << 0;
        QTest::newRow("PopupDelay") << S::SH_ToolButton_PopupDelay << 400;
        QTest::newRow("MiddleClickAbsolutePosition")
            << S::SH_ScrollBar_MiddleClickAbsolutePosition << 1;
        QTest::newRow("SnapToValue") << S::SH_Slider_SnapToValue << 1;
        QTest::newRow("MenuBarAltKeyNavigation") << S::SH_MenuBar_AltKeyNavigation << 1;
        QTest::newRow("ShowDecorationSelected") << S::SH_ItemView_ShowDecorationSelected << 1;
        QTest::newRow("AbsoluteSetButtons") << S::SH_Slider_AbsoluteSetButtons << 1;
        QTest::newRow("FieldGrowthPolicy") << S::SH_FormLayoutFieldGrowthPolicy << 1;
        QTest::newRow("DialogButtonLayout") << S::SH_DialogButtonLayout << 2;
        QTest::newRow("FormLayoutLabelAlignment") << S::SH_FormLayoutLabelAlignment << 2;
        QTest::newRow("TextInteractionFlags") << S::SH_MessageBox_TextInteractionFlags << 5;
        QTest::newRow("FormLayoutFormAlignment") << S::SH_FormLayoutFormAlignment << 33;
        // With no option the combo-box popup hint is 0. comboPopupFollowsEditability shows that a
        // non-editable combo option turns it to 1.
        QTest::newRow("ComboBox_Popup without option") << S::SH_ComboBox_Popup << 0;
        QTest::newRow("WindowFrame_Mask without option") << S::SH_WindowFrame_Mask << 1;
    }

    // No option, widget or return object is passed, so these rows check the look's answers when
    // nothing else is known.
    void hints()
    {
        QFETCH(QStyle::StyleHint, hint);
        QFETCH(int, value);
        QCOMPARE(look.styleHint(hint), value);
    }

    void comboPopupFollowsEditability()
    {
        QStyleOptionComboBox combo;
        combo.editable = false;
        // A non-editable combo gets the popup hint. An editable one gets 0, the same as having no
        // option.
        QCOMPARE(look.styleHint(QStyle::SH_ComboBox_Popup, &combo), 1);
        combo.editable = true;
        QCOMPARE(look.styleHint(QStyle::SH_ComboBox_Popup, &combo), 0);
    }

    void windowMaskIsTheRoundedRegion()
    {
        look.setScale(2);
        QStyleOptionTitleBar titleBar;
        titleBar.rect = QRect(0, 0, 120, 80);
        QStyleHintReturnMask mask;
        // A title-bar option makes the look fill the mask and return 1.
        QCOMPARE(look.styleHint(QStyle::SH_WindowFrame_Mask, &titleBar, nullptr, &mask), 1);
        // At scale 2 the mask is exactly roundedRegion of the rectangle with argument 2. The
        // corner pixel at the origin is cut away.
        QCOMPARE(mask.region, roundedRegion(QRect(0, 0, 120, 80), 2));
        QVERIFY(!mask.region.contains(QPoint(0, 0)));
        // A plain option leaves the return untouched.
        QStyleOption plain;
        plain.rect = titleBar.rect;
        QStyleHintReturnMask untouched;
        // A plain QStyleOption still returns 1, but the mask's region stays empty, so only the
        // title-bar option type fills it.
        QCOMPARE(look.styleHint(QStyle::SH_WindowFrame_Mask, &plain, nullptr, &untouched), 1);
        QVERIFY(untouched.region.isEmpty());
    }

    void roundedRegionAwayFromTheOrigin()
    {
        const QRect placed(10, 20, 120, 80);
        const QRegion region = roundedRegion(placed, 2);
        // A rectangle away from the origin gives the origin result shifted by its offset.
        QCOMPARE(region, roundedRegion(QRect(QPoint(0, 0), placed.size()), 2).translated(10, 20));
        // The bounding rectangle is the whole input rectangle, so the rounding only trims corners
        // inside it.
        QCOMPARE(region.boundingRect(), placed);
    }

    // Control types are stored as ints in the table and cast back to QSizePolicy::ControlType in
    // spacing(). The order of the pair matters: a line edit before a check box gives 8
    // horizontally, but a check box before a line edit gives 6.
    void spacing_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        using C = QSizePolicy;
        const auto row = [](const char* name, C::ControlType first, C::ControlType second,
                            int horizontal, int vertical) {
            // Each row holds the first control, the second control, and the expected horizontal
            // and vertical gaps between them.
            QTest::newRow(name) << int(first) << int(second) << horizontal << vertical;
        };
        row("line edit, button box", C::LineEdit, C::ButtonBox, 11, 11);
        row("push button, button box", C::PushButton, C::ButtonBox, 11, 11);
        row("push button, line edit", C::PushButton, C::LineEdit, 10, 9);
        row("label, push button", C::Label, C::PushButton, 10, 9);
        row("button box, label", C::ButtonBox, C::Label, 10, 9);
        row("label, line edit", C::Label, C::LineEdit, 6, 6);
        row("label, check box", C::Label, C::CheckBox, 6, 6);
        row("label, frame", C::Label, C::Frame, 11, 11);
        row("check, check", C::CheckBox, C::CheckBox, 8, 2);
        row("check, radio", C::CheckBox, C::RadioButton, 8, 2);
        row("radio, check", C::RadioButton, C::CheckBox, 8, 2);
        // The gap before a second check or radio holds horizontally.
        row("radio, radio", C::RadioButton, C::RadioButton, 8, 1);
        row("line edit, check", C::LineEdit, C::CheckBox, 8, 6);
        row("check, line edit", C::CheckBox, C::LineEdit, 6, 6);
        row("group box, line edit", C::GroupBox, C::LineEdit, 11, 11);
        row("tab widget, radio", C::TabWidget, C::RadioButton, 8, 11);
        row("line edit, line edit", C::LineEdit, C::LineEdit, 6, 6);
    }

    // Both orientations are checked at scales 1 and 2 with the same expectations, so the spacing
    // table does not scale.
    void spacing()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        const auto a = QSizePolicy::ControlType(first);
        const auto b = QSizePolicy::ControlType(second);
        for (const double scale : {1.0, 2.0}) {
            look.setScale(scale);
            QCOMPARE(look.layoutSpacing(a, b, Qt::Horizontal), horizontal);
            QCOMPARE(look.layoutSpacing(a, b, Qt::Vertical), vertical);
        }
    }

    // Layouts reach layoutSpacing because the spacing metrics say -1.
    void layoutsAskForTheSpacing()
    {
        // A separate TestLook is made here because the layout reaches the style through the
        // widgets, not through the member look.
        auto* style = new TestSupport::TestLook;
        TestSupport::installLook(style, 1);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QRadioButton(QStringLiteral("One"));
        auto* second = new QRadioButton(QStringLiteral("Two"));
        layout->addWidget(first);
        layout->addWidget(second);
        // The layout has no spacing of its own, so it asks the style. Because
        // PM_LayoutVerticalSpacing is -1, that question goes on to layoutSpacing.
        QCOMPARE(layout->spacing(), -1);
        // The window is shown so the layout runs and places the buttons, while this attribute
        // keeps it off the screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        // Handles pending events so the layout has set the buttons' geometries before they are
        // read.
        QApplication::processEvents();
        // QRect::bottom() is the last row inside the rectangle, hence the extra -1. The measured
        // gap of 1 is the radio-after-radio vertical spacing from spacing_data.
        QCOMPARE(second->geometry().top() - first->geometry().bottom() - 1, 1);
        // Puts a common style back as the application style for the slots and tests that follow.
        QApplication::setStyle(new QCommonStyle);
    }
};

HARBELL_TEST_MAIN(ModernMetricsTest)
#include "modern_metrics_test.moc"
