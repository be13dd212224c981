// Shows the dock framework under the modern look and writes three pictures:
// the window as it opens, the floating dock dragged over the left dock with
// the drop zone shown, and the left dock after it took the floating one.
#include "gui/ui_scale.h"
#include "styles/style_factory.h"
#include "tests/gui/dock_demo_window.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    Bramo::Style::applyStyle(Bramo::Style::createStyle("ModernDarkShadow"), 1.0);
    DockDemo demo;
    if (!demo.show())
        return 1;
    QTextStream out(stdout);
    const QString opened = QDir(folder).filePath("dock_demo.png");
    if (!demo.screenshot().save(opened))
        return 1;
    demo.dragFloatingTo(demo.dropPoint());
    QApplication::processEvents();
    const QString dragged = QDir(folder).filePath("dock_demo_drag.png");
    if (!demo.screenshot().save(dragged))
        return 1;
    demo.releaseFloating();
    QTest::qWait(100);
    const QString taken = QDir(folder).filePath("dock_demo_taken.png");
    if (!demo.screenshot().save(taken))
        return 1;
    out << opened << '\n' << dragged << '\n' << taken << '\n';
    return 0;
}
