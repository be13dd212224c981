// Every custom element given every option type, Qt's own and the framework's,
// draws only with the type it takes and nothing with any other. The complex
// controls are given the complex options, as their signature asks.
//
// Built with AddressSanitizer the test also shows that no element reads past the
// end of an option it does not take (each option lies in a heap block of its own
// size): scripts/sanitize -R custom_option_types_test

#include "gui/docks/main_window_item.h"
#include "styles/style_options.h"
#include "tests/styles/custom_elements_look.h"
#include "tests/support/recording_paint_device.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_main.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include <memory>
#include <set>
#include <type_traits>

using namespace Bramo::Style;
using TestSupport::CustomElementsLook;

namespace {

enum class Family { Complex, Primitive, Control };

struct Element
{
    const char* name;
    Family family;
    uint id;
    // The option types it draws with; empty: every option, whatever its version.
    std::set<int> takes;
    // Set for an element that draws with any option derived from QStyleOptionComplex once the
    // option's version is met, so its takes set stays empty; takes() tests this flag before
    // looking at the set.
    bool everyComplex = false;
};

const std::vector<Element>& elements()
{
    // The order here is the order of drawAll's outcomes, and check walks the same list with the
    // same skip of the complex family, pairing both by index. CE_PopupPanel, with an empty set and
    // no everyComplex flag, is expected to draw with every option at every version, version 0
    // included.
    static const std::vector<Element> all = {
        {"CC_IconToggle", Family::Complex, CC_IconToggle, {SO_IconToggle}},
        {"CC_DockLayoutLines", Family::Complex, CC_DockLayoutLines, {SO_DockLayoutLines}},
        {"CC_DockAreaFrame", Family::Complex, CC_DockAreaFrame, {SO_DockAreaFrame}},
        {"CC_RoundedGroupPanel", Family::Complex, CC_RoundedGroupPanel, {}, true},
        {"CC_PanelHeader", Family::Complex, CC_PanelHeader, {SO_PanelHeader}},
        {"CC_ColorPairSwatch", Family::Complex, CC_ColorPairSwatch, {SO_ColorPairSwatch}},
        {"CC_ColorPairSwatchSmall", Family::Complex, CC_ColorPairSwatchSmall,
         {SO_ColorPairSwatch}},
        {"CC_ColorBarSlider", Family::Complex, CC_ColorBarSlider, {SO_ColorBarSlider}},
        {"CC_RangeSlider", Family::Complex, CC_RangeSlider, {SO_RangeSlider}},
        {"PE_ItemBaseFill", Family::Primitive, PE_ItemBaseFill, {QStyleOption::SO_ViewItem}},
        {"PE_RoundedBaseBox", Family::Primitive, PE_RoundedBaseBox, {QStyleOption::SO_Frame}},
        {"PE_RoundedOutline", Family::Primitive, PE_RoundedOutline,
         {QStyleOption::SO_GraphicsItem}},
        {"CE_DockPanelBackground", Family::Control, CE_DockPanelBackground,
         {SO_DockPanelBackground}},
        {"CE_PopupPanel", Family::Control, CE_PopupPanel, {}},
        {"CE_ColorButton", Family::Control, CE_ColorButton, {SO_ColorButton}},
        {"CE_SegmentButton", Family::Control, CE_SegmentButton, {SO_SegmentButton}},
        {"CE_ColorSwatch", Family::Control, CE_ColorSwatch, {SO_ColorSwatch}},
        {"CE_SwatchMarker", Family::Control, CE_SwatchMarker, {SO_SwatchMarker}},
    };
    return all;
}

// What an option needs beyond rectangle, state and palette to draw anything.
struct Scene
{
    QWidget window;
    QWidget* child = new QWidget(&window);
    // Members are initialised in declaration order, so window and child exist before item is built
    // around child; child is parented to window and goes with it.
    Bramo::GUI::MainWindowItem item{child, Bramo::GUI::fDockArea{}};

    Scene()
    {
        // The window matches the 200 by 100 rectangle and recording device that drawAll gives
        // every option.
        window.resize(200, 100);
        child->setGeometry(10, 10, 50, 50);
        child->setContentsMargins(1, 1, 1, 1);
    }
};

// Overload resolution picks the most derived match, so option types without an overload of their
// own get only the common fields drawAll sets.
void prepare(QStyleOption&, Scene&) {}
void prepare(DockLayoutLinesStyleOption& option, Scene& scene)
{
    // Each of the four lists gets one entry, the scene's item, which outlives the option since the
    // scene belongs to check.
    for (auto* list : {&option.first, &option.second, &option.third, &option.fourth})
        list->append(&scene.item);
}
void prepare(ColorSwatchStyleOption& option, Scene&)
{
    // A default QColor is invalid; red gives the swatch a valid colour.
    option.color = Qt::red;
}

struct Outcome
{
    QString element;
    bool drew;
};

// Draws every element with a fresh option of type Opt at the given version.
template <typename Opt>
std::vector<Outcome> drawAll(const QStyle& style, Scene& scene, int version)
{
    std::vector<Outcome> outcomes;
    for (const Element& element : elements()) {
        // drawComplexControl takes a QStyleOptionComplex, so other option types never reach
        // complex elements; check skips the same elements so its index stays in step.
        if (element.family == Family::Complex && !std::is_base_of_v<QStyleOptionComplex, Opt>)
            continue;
        // A fresh option for each element, so nothing one drawing leaves in the option reaches the
        // next.
        auto option = std::make_unique<Opt>();
        // Set after construction, this overrides the version the type's constructor gives, which
        // is how check reaches version 0.
        option->version = version;
        option->rect = QRect(0, 0, 200, 100);
        option->state = QStyle::State_Enabled | QStyle::State_HasFocus;
        option->palette = style.standardPalette();
        prepare(*option, scene);
        // A fresh device for each element: drew is true exactly when this element's drawing left
        // at least one record.
        TestSupport::RecordingPaintDevice device(QSize(200, 100));
        QPainter painter(&device);
        switch (element.family) {
        case Family::Complex:
            if constexpr (std::is_base_of_v<QStyleOptionComplex, Opt>)
                style.drawComplexControl(QStyle::ComplexControl(element.id), option.get(),
                                         &painter, scene.child);
            break;
        case Family::Primitive:
            style.drawPrimitive(QStyle::PrimitiveElement(element.id), option.get(), &painter,
                                scene.child);
            break;
        case Family::Control:
            style.drawControl(QStyle::ControlElement(element.id), option.get(), &painter,
                              scene.child);
            break;
        }
        // Ending the painter before the records are read makes sure everything painted has reached
        // the device.
        painter.end();
        outcomes.push_back({QString::fromLatin1(element.name), !device.records().empty()});
    }
    return outcomes;
}

// The expected outcome for one element and option. Example: with a version of 0 below an
// Opt::Version of 1, versionMet is false, so every element with a non-empty set or the
// everyComplex flag expects nothing, while CE_PopupPanel still expects a drawing.
bool takes(const Element& element, int type, bool complex, bool versionMet)
{
    if (element.takes.empty() && !element.everyComplex)
        return true;
    if (!versionMet)
        return false;
    // An everyComplex element expects a drawing from any complex option; the others only from the
    // option type ids listed in their set.
    return element.everyComplex ? complex : element.takes.count(type) > 0;
}

} // namespace

class CustomOptionTypesTest : public QObject
{
    Q_OBJECT

private:
    // Replaced in init before every test function, so each function draws with a look of its own.
    CustomElementsLook* look = nullptr;

    template <typename Opt>
    void check(const char* optionName, int version = Opt::Version)
    {
        Scene scene;
        // Only its runtime type field is read: it is the id compared against each element's set,
        // the same id the drawn options carry.
        const Opt probe;
        const std::vector<Outcome> outcomes = drawAll<Opt>(*look, scene, version);
        // Qt's options are checked at their own Version, so for them this is always true.
        const bool versionMet = version >= int(Opt::Version);
        // Advanced only for elements not skipped, which keeps it matched to the order drawAll
        // pushed its outcomes in.
        size_t i = 0;
        for (const Element& element : elements()) {
            if (element.family == Family::Complex && !std::is_base_of_v<QStyleOptionComplex, Opt>)
                continue;
            const bool expected = takes(element, probe.type,
                                        std::is_base_of_v<QStyleOptionComplex, Opt>, versionMet);
            const Outcome& outcome = outcomes.at(i++);
            // QFAIL ends the function at the first mismatch, naming element, option type, version
            // and whether something was drawn.
            if (outcome.drew != expected)
                QFAIL(qPrintable(QStringLiteral("%1 with %2 version %3: %4")
                                     .arg(outcome.element, QLatin1String(optionName))
                                     .arg(version)
                                     .arg(outcome.drew ? QStringLiteral("drew")
                                                       : QStringLiteral("drew nothing"))));
        }
    }

private slots:
    void init()
    {
        look = new CustomElementsLook;
        // The look is installed at scale 1.
        TestSupport::installLook(look, 1.0);
    }

    void qtOptionsDrawOnlyWhereTaken()
    {
        check<QStyleOption>("QStyleOption");
        check<QStyleOptionFocusRect>("QStyleOptionFocusRect");
        check<QStyleOptionFrame>("QStyleOptionFrame");
        check<QStyleOptionTabWidgetFrame>("QStyleOptionTabWidgetFrame");
        check<QStyleOptionTabBarBase>("QStyleOptionTabBarBase");
        check<QStyleOptionHeader>("QStyleOptionHeader");
        check<QStyleOptionButton>("QStyleOptionButton");
        check<QStyleOptionTab>("QStyleOptionTab");
        check<QStyleOptionToolBar>("QStyleOptionToolBar");
        check<QStyleOptionProgressBar>("QStyleOptionProgressBar");
        check<QStyleOptionMenuItem>("QStyleOptionMenuItem");
        check<QStyleOptionDockWidget>("QStyleOptionDockWidget");
        check<QStyleOptionViewItem>("QStyleOptionViewItem");
        check<QStyleOptionToolBox>("QStyleOptionToolBox");
        check<QStyleOptionRubberBand>("QStyleOptionRubberBand");
        check<QStyleOptionGraphicsItem>("QStyleOptionGraphicsItem");
        // The bare complex type lets every complex element run, without the fields of any derived
        // option.
        check<QStyleOptionComplex>("QStyleOptionComplex");
        check<QStyleOptionSlider>("QStyleOptionSlider");
        check<QStyleOptionSpinBox>("QStyleOptionSpinBox");
        check<QStyleOptionToolButton>("QStyleOptionToolButton");
        check<QStyleOptionComboBox>("QStyleOptionComboBox");
        check<QStyleOptionTitleBar>("QStyleOptionTitleBar");
        check<QStyleOptionGroupBox>("QStyleOptionGroupBox");
        check<QStyleOptionSizeGrip>("QStyleOptionSizeGrip");
    }

    // Each framework option draws with its own element only, and at version 0
    // with none of them.
    void frameworkOptionsDrawOnlyWithTheirElement()
    {
        // Each framework option is checked at version 1 and then at 0, where only elements with an
        // empty set and no everyComplex flag may draw.
        for (int version : {1, 0}) {
            check<IconToggleStyleOption>("IconToggleStyleOption", version);
            check<DockLayoutLinesStyleOption>("DockLayoutLinesStyleOption", version);
            check<DockAreaFrameStyleOption>("DockAreaFrameStyleOption", version);
            check<PanelHeaderStyleOption>("PanelHeaderStyleOption", version);
            check<ColorPairSwatchStyleOption>("ColorPairSwatchStyleOption", version);
            check<ColorBarSliderStyleOption>("ColorBarSliderStyleOption", version);
            check<RangeSliderStyleOption>("RangeSliderStyleOption", version);
            check<DockPanelBackgroundStyleOption>("DockPanelBackgroundStyleOption", version);
            check<ColorButtonStyleOption>("ColorButtonStyleOption", version);
            check<SegmentButtonStyleOption>("SegmentButtonStyleOption", version);
            check<ColorSwatchStyleOption>("ColorSwatchStyleOption", version);
            check<SwatchMarkerStyleOption>("SwatchMarkerStyleOption", version);
        }
    }
};

HARBELL_TEST_MAIN(CustomOptionTypesTest)
#include "custom_option_types_test.moc"
