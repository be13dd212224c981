// Keyboard focus shows on every kind of control the program's window has, in
// each look at scales 1 and 2: the focused drawing has a mark whose colour stands
// out from everything the same place and its neighbours show without focus.
#include "gui/ui_scale.h"
#include "styles/modern_shadow.h"
#include "styles/style_drawing.h"
#include "styles/style_factory.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_main.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QTreeView>

#include <cmath>
#include <functional>

using namespace Bramo::Style;

namespace {

// Apart by this much in red, green and blue, two colours are told apart at a glance.
constexpr double apart = 100;

// Euclidean distance in red, green and blue, leaving alpha out. Example: the focus colour (0, 116,
// 214) against white differs by 255, 139 and 41, giving about 293, far over apart.
double distance(const QColor& a, const QColor& b)
{
    return std::hypot(std::hypot(a.red() - b.red(), a.green() - b.green()), a.blue() - b.blue());
}

// Pixels of `focused` that differ by `apart` from the pixel at the same place in
// `plain` and from its eight neighbours: a mark, not an edge moved by a pixel.
int markPixels(const QImage& plain, const QImage& focused)
{
    int count = 0;
    // Border rows and columns are skipped so that all nine neighbours exist; both images have to
    // share one size.
    for (int y = 1; y < plain.height() - 1; ++y) {
        for (int x = 1; x < plain.width() - 1; ++x) {
            const QColor seen = focused.pixelColor(x, y);
            bool stands = true;
            for (int dy = -1; dy <= 1 && stands; ++dy)
                for (int dx = -1; dx <= 1 && stands; ++dx)
                    stands = distance(seen, plain.pixelColor(x + dx, y + dy)) >= apart;
            // A bool adds 0 or 1.
            count += stands;
        }
    }
    return count;
}

// The element on the look's window colour, as the window shows it.
QImage onWindow(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32);
    // The background follows the application palette at call time, so it changes with each
    // installed look.
    image.fill(QApplication::palette().color(QPalette::Window));
    QPainter painter(&image);
    draw(painter);
    return image;
}

enum class Kind { Button, CheckBox, Radio, Combo, SpinBox, LineEdit, ToolButton, ListItem };

// One control drawn with the look in `state`, with or without the focus.
QImage drawn(Kind kind, QStyle::State state, bool focused, QTreeView& view)
{
    // Style and scale are read from whatever installLook last set, so the same code draws every
    // look at every scale.
    const QStyle* style = QApplication::style();
    const double s = currentScale();
    if (focused)
        state |= QStyle::State_HasFocus;
    // Enabled and Active are always set, so focus is the only difference between the plain and
    // focused images.
    state |= QStyle::State_Enabled | QStyle::State_Active;
    const QSize size(int(140 * s), int(32 * s));
    // At scale 1 the control fills (4, 4) by 132 by 24 in a 140 by 32 image; at scale 2 everything
    // doubles.
    const QRect inset(QPoint(int(4 * s), int(4 * s)), size - QSize(int(8 * s), int(8 * s)));
    const auto init = [&](QStyleOption& option, const QRect& rect) {
        option.rect = rect;
        option.state = state;
        option.palette = QApplication::palette();
    };
    return onWindow(size, [&](QPainter& painter) {
        switch (kind) {
        case Kind::Button: {
            QStyleOptionButton option;
            init(option, inset);
            option.text = QStringLiteral("Models");
            style->drawControl(QStyle::CE_PushButton, &option, &painter);
            break;
        }
        case Kind::CheckBox:
        case Kind::Radio: {
            const bool check = kind == Kind::CheckBox;
            QStyleOption option;
            // The indicator takes the look's own size for check boxes or radio buttons, placed at
            // the inset's corner.
            const int w = style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth);
            const int h = style->pixelMetric(check ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight);
            init(option, QRect(inset.topLeft(), QSize(w, h)));
            style->drawPrimitive(check ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton, &option,
                                 &painter);
            break;
        }
        case Kind::Combo: {
            QStyleOptionComboBox option;
            init(option, inset);
            option.currentText = QStringLiteral("English");
            style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter);
            break;
        }
        case Kind::SpinBox: {
            QStyleOptionSpinBox option;
            init(option, inset);
            option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
            style->drawComplexControl(QStyle::CC_SpinBox, &option, &painter);
            break;
        }
        case Kind::LineEdit: {
            QStyleOptionFrame option;
            init(option, inset);
            option.lineWidth = 1;
            style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter);
            break;
        }
        case Kind::ToolButton: {
            QStyleOptionToolButton option;
            init(option, inset);
            // Only the button part is asked for, so no menu arrow is drawn.
            option.subControls = QStyle::SC_ToolButton;
            option.text = QStringLiteral("Tool");
            option.toolButtonStyle = Qt::ToolButtonTextOnly;
            style->drawComplexControl(QStyle::CC_ToolButton, &option, &painter);
            break;
        }
        case Kind::ListItem: {
            QStyleOptionViewItem option;
            init(option, inset);
            // The view is given both in the option and to the call, so the look can read it when
            // drawing the item.
            option.widget = &view;
            option.text = QStringLiteral("Vivenzo");
            option.features = QStyleOptionViewItem::HasDisplay;
            option.showDecorationSelected = true;
            style->drawControl(QStyle::CE_ItemViewItem, &option, &painter, &view);
            break;
        }
        }
    });
}

} // namespace

// Declared as a meta type so Kind can be a column of test data and be fetched with QFETCH.
Q_DECLARE_METATYPE(Kind)

class FocusMarksTest : public QObject
{
    Q_OBJECT

private slots:
    void markColour_data()
    {
        QTest::addColumn<QColor>("under");
        QTest::addColumn<bool>("contrast");
        QTest::newRow("dark button") << QColor(70, 70, 70) << false;
        QTest::newRow("mid-grey button") << QColor(90, 90, 90) << false;
        QTest::newRow("light button") << QColor(220, 220, 220) << false;
        QTest::newRow("the accent of checked buttons and boxes") << QColor(0, 103, 192) << true;
        QTest::newRow("a checked tool button") << QColor(0, 84, 160) << true;
        // An invalid colour stands for not knowing what lies beneath the mark.
        QTest::newRow("nothing known beneath") << QColor() << false;
    }
    void markColour()
    {
        QFETCH(QColor, under);
        QFETCH(bool, contrast);
        // Against the checked accent (0, 103, 192) this focus colour is only about 25.6 apart
        // (differences 0, 13 and 22), and that row expects the text colour.
        const QColor focus(0, 116, 214);
        const QColor text(255, 255, 255);
        QCOMPARE(focusMarkColor(focus, under, text), contrast ? text : focus);
    }

    void focusShows_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<double>("scale");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("state");
        struct Control
        {
            const char* name;
            Kind kind;
            QStyle::State state;
        };
        const Control controls[] = {
            {"button", Kind::Button, QStyle::State_Raised},
            {"checked page button", Kind::Button, QStyle::State_On},
            {"hovered button", Kind::Button, QStyle::State_MouseOver},
            {"check box", Kind::CheckBox, QStyle::State_Off},
            {"checked box", Kind::CheckBox, QStyle::State_On},
            {"partial box", Kind::CheckBox, QStyle::State_NoChange},
            {"radio button", Kind::Radio, QStyle::State_Off},
            {"selected radio button", Kind::Radio, QStyle::State_On},
            {"combo box", Kind::Combo, QStyle::State_None},
            {"spin box", Kind::SpinBox, QStyle::State_None},
            {"line edit", Kind::LineEdit, QStyle::State_None},
            {"tool button", Kind::ToolButton, QStyle::State_Raised},
            {"checked tool button", Kind::ToolButton, QStyle::State_On},
            {"list item", Kind::ListItem, QStyle::State_None},
            {"selected list item", Kind::ListItem, QStyle::State_Selected},
        };
        // 3 looks, 2 scales and 15 controls make 90 rows.
        for (const char* look : {"ModernDarkShadow", "ModernLightShadow", "ModernMidShadow"})
            for (const double scale : {1.0, 2.0})
                for (const Control& control : controls)
                    QTest::addRow("%s at %g, %s", look, scale, control.name)
                        << QString::fromLatin1(look) << scale << control.kind << int(control.state);
    }
    void focusShows()
    {
        QFETCH(QString, look);
        QFETCH(double, scale);
        QFETCH(Kind, kind);
        QFETCH(int, state);
        // The cast relies on createStyle returning a ModernShadow for each of these look names.
        TestSupport::installLook(static_cast<ModernShadow*>(createStyle(look)), scale);
        // Only list items use the view; the others ignore it.
        QTreeView view;
        const QImage plain = drawn(kind, QStyle::State(state), false, view);
        const QImage focused = drawn(kind, QStyle::State(state), true, view);
        const int marks = markPixels(plain, focused);
        // At least 8 pixels must stand out for the test to pass; on failure the count found is
        // reported.
        QVERIFY2(marks >= 8, qPrintable(QString::number(marks)));
    }
};

HARBELL_TEST_MAIN(FocusMarksTest)
#include "focus_marks_test.moc"
