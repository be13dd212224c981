/*
 * Tests the style factory and the base style. It covers the offered look names, how a stored name
 * resolves, which class createStyle returns for each name, and what isModernStyleActive,
 * extendedColor and currentScale report after QApplication::setStyle. Two helper classes wrap a
 * counting QCommonStyle inside a BaseStyle, so a test can see how often BaseStyle asks its inner
 * style for a palette. The remaining tests check BaseStyle's slider hint and missing extended
 * palette, and that a look falls back to QCommonStyle values rather than Fusion's.
 */
#include "gui/ui_scale.h"
#include "styles/base_style.h"
#include "styles/extended_palette.h"
#include "styles/modern_shadow.h"
#include "styles/style_factory.h"
#include "tests/support/test_main.h"

#include <QCommonStyle>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <memory>

using namespace Bramo::Style;

namespace {

// A base style that counts how often it is asked for its palette.
class CountingStyle : public QCommonStyle
{
public:
    // Counts each call and marks the palette with Window 1;2;3, so a caller can tell this palette
    // from a plain common-style one.
    QPalette standardPalette() const override
    {
        ++asked;
        QPalette palette = QCommonStyle::standardPalette();
        palette.setColor(QPalette::Window, QColor(1, 2, 3));
        return palette;
    }
    // mutable because standardPalette is const and still has to count.
    mutable int asked = 0;
};

class ProbedBaseStyle : public BaseStyle
{
public:
    // probe is taken before the move, while the unique_ptr still points at the new style.
    // Ownership then passes to baseStyle, so probe stays valid as long as this object lives.
    ProbedBaseStyle()
    {
        auto counting = std::make_unique<CountingStyle>();
        probe = counting.get();
        baseStyle = std::move(counting);
    }
    CountingStyle* probe = nullptr;
};

} // namespace

class StyleFactoryTest : public QObject
{
    Q_OBJECT

private slots:
    // Exactly three looks are offered, in this order, and the dark one is the default.
    void names()
    {
        QCOMPARE(styleNames(),
                 QStringList({"ModernDarkShadow", "ModernLightShadow", "ModernMidShadow"}));
        QCOMPARE(defaultStyleName(), QStringLiteral("ModernDarkShadow"));
    }

    // Only the exact name of an offered look is kept; any other stored value resolves to the
    // default.
    void resolvedNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("mid kept") << "ModernMidShadow"
                                  << "ModernMidShadow";
        QTest::newRow("light kept") << "ModernLightShadow"
                                    << "ModernLightShadow";
        // This row resolves to the default, which is also the look it spells, so it does not show
        // whether matching ignores case.
        QTest::newRow("lower case") << "moderndarkshadow"
                                    << "ModernDarkShadow";
        // A prefix of an offered name is not enough to select it.
        QTest::newRow("shortened") << "ModernLight"
                                   << "ModernDarkShadow";
        QTest::newRow("empty") << ""
                               << "ModernDarkShadow";
        // createStyle accepts BramoOldStyle (see createdStyles), but resolveStyleName does not
        // keep it.
        QTest::newRow("base style not offered") << "BramoOldStyle"
                                                << "ModernDarkShadow";
    }
    void resolvedNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, resolved);
        QCOMPARE(resolveStyleName(stored), resolved);
    }

    void createdStyles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::newRow("dark") << "ModernDarkShadow"
                              << "Bramo::Style::ModernDarkShadow";
        QTest::newRow("light") << "ModernLightShadow"
                               << "Bramo::Style::ModernLightShadow";
        QTest::newRow("mid") << "ModernMidShadow"
                             << "Bramo::Style::ModernMidShadow";
        // A Qt style name, a wrongly cased look name and an empty name all give the dark look. The
        // letter-case row shows that createStyle matches case-sensitively.
        QTest::newRow("unknown") << "Fusion"
                                 << "Bramo::Style::ModernDarkShadow";
        QTest::newRow("letter case") << "modernlightshadow"
                                     << "Bramo::Style::ModernDarkShadow";
        QTest::newRow("empty") << ""
                               << "Bramo::Style::ModernDarkShadow";
        // The plain base style has no meta-object of its own.
        QTest::newRow("base style") << "BramoOldStyle"
                                    << "QCommonStyle";
    }
    void createdStyles()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        // createStyle hands the new style to the caller, and the unique_ptr deletes it at the end
        // of each row.
        const std::unique_ptr<QStyle> style(createStyle(name));
        QCOMPARE(QString(style->metaObject()->className()), className);
        // Every row, unknown names included, must yield a BaseStyle, so a cast to BaseStyle never
        // gets null from createStyle.
        QVERIFY(dynamic_cast<BaseStyle*>(style.get()));
    }

    void activeStyle()
    {
        // QApplication takes ownership of each style it is given and deletes the previous one on
        // the next setStyle.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QVERIFY(!isModernStyleActive());
        // With no Bramo look active, extendedColor returns the fallback it was given, and the
        // scale is 1.
        QCOMPARE(extendedColor(TabBackgroundColor, Qt::red), QColor(Qt::red));
        QCOMPARE(currentScale(), 1.0);

        QApplication::setStyle(createStyle("BramoOldStyle"));
        QVERIFY(!isModernStyleActive());
        // The plain base style does not count as a modern style either, so the fallback is
        // returned here too.
        QCOMPARE(extendedColor(TabBackgroundColor, Qt::red), QColor(Qt::red));

        for (const QString& name : styleNames()) {
            // The static_cast relies on every offered name creating a ModernShadow.
            auto* style = static_cast<ModernShadow*>(createStyle(name));
            style->setScale(1.5);
            QApplication::setStyle(style);
            QVERIFY(isModernStyleActive());
            // The scale set on the style before it is installed is what currentScale reports.
            QCOMPARE(currentScale(), 1.5);
            // In every shipped look TabBackgroundColor equals that look's standard Window colour.
            QCOMPARE(extendedColor(TabBackgroundColor, Qt::red),
                     style->standardPalette().color(QPalette::Window));
            // No shipped look defines ActiveTabHeaderColor.
            QCOMPARE(extendedColor(ActiveTabHeaderColor, Qt::red), QColor(Qt::red));
        }
    }

    void baseStyle()
    {
        BaseStyle style;
        QSlider slider;
        QStyleOptionSlider option;
        option.initFrom(&slider);
        // The hint must be the same with and without an option and widget: the left button sets a
        // slider's position.
        QCOMPARE(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons), int(Qt::LeftButton));
        QCOMPARE(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons, &option, &slider),
                 int(Qt::LeftButton));
        // A plain BaseStyle has no extended palette, so the pointer is null.
        QVERIFY(!style.extendedPalette());
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
        // Only equality with Fusion is checked for the scroll bar extent.
        QCOMPARE(style.pixelMetric(QStyle::PM_ScrollBarExtent),
                 fusion->pixelMetric(QStyle::PM_ScrollBarExtent));
    }

    // The palette is built on first request and then cached. The second call must equal the first,
    // and the inner style must have been asked once only.
    void standardPaletteAsksTheBaseStyleOnce()
    {
        ProbedBaseStyle style;
        const QPalette first = style.standardPalette();
        // Window 1;2;3 shows that the palette came from the inner CountingStyle.
        QCOMPARE(first.color(QPalette::Window), QColor(1, 2, 3));
        QCOMPARE(style.standardPalette(), first);
        QCOMPARE(style.probe->asked, 1);
    }

        // What a look does not answer itself goes to the common style, not to Fusion.
    void looksFallToTheCommonStyle()
    {
        const std::unique_ptr<QStyle> look(createStyle("ModernDarkShadow"));
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
        QCommonStyle common;
        // First makes sure the two fallbacks differ for this metric, so the comparison below can
        // tell which one the look used.
        QVERIFY(common.pixelMetric(QStyle::PM_TabCloseIndicatorWidth)
                != fusion->pixelMetric(QStyle::PM_TabCloseIndicatorWidth));
        QCOMPARE(look->pixelMetric(QStyle::PM_TabCloseIndicatorWidth),
                 common.pixelMetric(QStyle::PM_TabCloseIndicatorWidth));
    }
};

HARBELL_TEST_MAIN(StyleFactoryTest)
#include "style_factory_test.moc"
