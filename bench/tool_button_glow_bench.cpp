// How much longer a hovered text-only tool button takes to paint than an
// unhovered one. The halo behind the text is made once per text, font, size,
// palette and scale; after that a hovered button only draws it, so the ratio
// must stay at 3 or below. Prints the ratio and fails above it.
#include "styles/modern_dark_shadow.h"
#include "styles/widget_properties.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int rounds = 7;
constexpr int paintsPerRound = 2000;
constexpr double allowedRatio = 3.0;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto* look = new Bramo::Style::ModernDarkShadow;
    look->setScale(1.5);
    QApplication::setStyle(look);

    QToolButton button;
    button.setProperty(Bramo::Style::Property::bramoShape, Bramo::Style::Shape::None);
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 180, 48);
    option.text = QStringLiteral("Settings");
    option.font = QApplication::font();
    option.palette = look->standardPalette();
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.subControls = QStyle::SC_ToolButton;
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    // Nanoseconds per paint, the best of a round.
    const auto paintTime = [&](QStyle::State state) {
        option.state = QStyle::State_Enabled | state;
        QPainter painter(&image);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < paintsPerRound; ++i)
            look->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, &button);
        return double(clock.nsecsElapsed()) / paintsPerRound;
    };
    paintTime(QStyle::State_MouseOver);
    double plain = 1e30;
    double hovered = 1e30;
    for (int round = 0; round < rounds; ++round) {
        plain = std::min(plain, paintTime(QStyle::State_None));
        hovered = std::min(hovered, paintTime(QStyle::State_MouseOver));
    }
    const double ratio = hovered / plain;
    std::printf(
        "tool button paint: unhovered %.1f us, hovered %.1f us, ratio %.2f (at most %.0f)\n",
        plain / 1000, hovered / 1000, ratio, allowedRatio);
    return ratio <= allowedRatio ? 0 : 1;
}
