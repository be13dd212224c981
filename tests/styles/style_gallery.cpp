// The style gallery: a fixed set of widgets in every look at scales 1 and 2,
// written as PNG files into the folder given on the command line, one picture
// per group of widgets, one of the whole set, and one of every control that
// takes the keyboard focus, without and with it.
//
//   style_gallery <folder>   writes <folder>/<look>-<scale>x-<group>.png

#include "gui/bramo_message_box.h"
#include "gui/resource_bundles.h"
#include "gui/ui_scale.h"
#include "gui/widget_scaling.h"
#include "styles/modern_shadow.h"
#include "styles/style_factory.h"
#include "styles/widget_properties.h"
#include "tests/support/sandbox.h"
#include "tests/support/style_rendering.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace Bramo::Style;

namespace {

using Groups = std::vector<std::pair<QString, QWidget*>>;

// Creates a titled box under parent and records it by name; renderLook uses the name for that
// group's file.
QGroupBox* group(Groups& groups, const QString& name, QWidget* parent)
{
    auto* box = new QGroupBox(name, parent);
    groups.emplace_back(name, box);
    return box;
}

// Works for any button type with setText; adding it to the grid reparents it to the grid's widget.
template <typename Button>
Button* addButton(QGridLayout* grid, int row, int column, const QString& text)
{
    auto* button = new Button;
    button->setText(text);
    grid->addWidget(button, row, column);
    return button;
}

// Each add function fills one group and places it at a fixed cell of the sheet: buttons (0,0),
// checks (0,1), inputs (1,0), ranges (1,1), tabs (2,0), tree (2,1), tool buttons (3,0), group
// boxes (3,1).
void addButtons(Groups& groups, QWidget* page, QGridLayout* sheet)
{
    auto* box = group(groups, QStringLiteral("buttons"), page);
    auto* grid = new QGridLayout(box);
    addButton<QPushButton>(grid, 0, 0, QStringLiteral("Normal"));
    // WA_UnderMouse makes the button draw as hovered without a real mouse; setDown on the next one
    // draws it pressed.
    addButton<QPushButton>(grid, 0, 1, QStringLiteral("Hovered"))->setAttribute(Qt::WA_UnderMouse);
    addButton<QPushButton>(grid, 0, 2, QStringLiteral("Pressed"))->setDown(true);
    auto* checked = addButton<QPushButton>(grid, 1, 0, QStringLiteral("Checked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    addButton<QPushButton>(grid, 1, 1, QStringLiteral("Default"))->setDefault(true);
    addButton<QPushButton>(grid, 1, 2, QStringLiteral("Disabled"))->setEnabled(false);
    auto* menu = addButton<QPushButton>(grid, 2, 0, QStringLiteral("With menu"));
    // The menu only gives the button its menu indicator; it is never opened.
    menu->setMenu(new QMenu(menu));
    addButton<QPushButton>(grid, 2, 1, QStringLiteral("Flat"))->setFlat(true);
    auto* wrapped = addButton<QPushButton>(grid, 2, 2, QStringLiteral("A label that wraps"));
    // Sets the bramoShape property to PushWrapText so the look can draw this button in that shape.
    wrapped->setProperty(Property::bramoShape, Shape::PushWrapText);
    sheet->addWidget(box, 0, 0);
}

void addChecks(Groups& groups, QWidget* page, QGridLayout* sheet)
{
    auto* box = group(groups, QStringLiteral("checks"), page);
    auto* grid = new QGridLayout(box);
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    const char* names[] = {"Unchecked", "Checked", "Partial"};
    // Three columns, one per check state, each with an enabled box above a disabled one.
    for (int i = 0; i < 3; ++i) {
        auto* check = addButton<QCheckBox>(grid, 0, i, QString::fromLatin1(names[i]));
        check->setTristate(true);
        check->setCheckState(states[i]);
        auto* disabled = addButton<QCheckBox>(grid, 1, i, QStringLiteral("Disabled"));
        disabled->setTristate(true);
        disabled->setCheckState(states[i]);
        disabled->setEnabled(false);
    }
    // Auto-exclusive is turned off on each radio button, or checking Disabled would uncheck
    // Selected, since they share a parent.
    addButton<QRadioButton>(grid, 2, 0, QStringLiteral("Radio"))->setAutoExclusive(false);
    auto* on = addButton<QRadioButton>(grid, 2, 1, QStringLiteral("Selected"));
    on->setAutoExclusive(false);
    on->setChecked(true);
    auto* off = addButton<QRadioButton>(grid, 2, 2, QStringLiteral("Disabled"));
    off->setAutoExclusive(false);
    off->setChecked(true);
    off->setEnabled(false);
    sheet->addWidget(box, 0, 1);
}

void addInputs(Groups& groups, QWidget* page, QGridLayout* sheet)
{
    auto* box = group(groups, QStringLiteral("inputs"), page);
    auto* grid = new QGridLayout(box);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("Stable Diffusion"), QStringLiteral("Flux")});
    grid->addWidget(combo, 0, 0);
    auto* editable = new QComboBox;
    editable->setEditable(true);
    editable->addItem(QStringLiteral("Editable"));
    grid->addWidget(editable, 0, 1);
    auto* spin = new QSpinBox;
    spin->setValue(42);
    grid->addWidget(spin, 1, 0);
    auto* disabledSpin = new QSpinBox;
    disabledSpin->setValue(7);
    disabledSpin->setEnabled(false);
    grid->addWidget(disabledSpin, 1, 1);
    auto* line = new QLineEdit(QStringLiteral("Line edit"));
    grid->addWidget(line, 2, 0);
    auto* placeholder = new QLineEdit;
    placeholder->setPlaceholderText(QStringLiteral("Placeholder"));
    grid->addWidget(placeholder, 2, 1);
    auto* readOnly = new QLineEdit(QStringLiteral("Read-only"));
    readOnly->setReadOnly(true);
    grid->addWidget(readOnly, 3, 0);
    auto* disabledLine = new QLineEdit(QStringLiteral("Disabled"));
    disabledLine->setEnabled(false);
    grid->addWidget(disabledLine, 3, 1);
    sheet->addWidget(box, 1, 0);
}

// The vertical slider and scroll bar span four rows beside the horizontal controls.
void addRanges(Groups& groups, QWidget* page, QGridLayout* sheet)
{
    auto* box = group(groups, QStringLiteral("ranges"), page);
    auto* grid = new QGridLayout(box);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setValue(30);
    grid->addWidget(slider, 0, 0);
    auto* ticks = new QSlider(Qt::Horizontal);
    ticks->setTickPosition(QSlider::TicksBelow);
    ticks->setValue(70);
    grid->addWidget(ticks, 1, 0);
    auto* vertical = new QSlider(Qt::Vertical);
    vertical->setValue(50);
    grid->addWidget(vertical, 0, 1, 4, 1);
    auto* scroll = new QScrollBar(Qt::Horizontal);
    scroll->setRange(0, 100);
    scroll->setPageStep(20);
    scroll->setValue(40);
    grid->addWidget(scroll, 2, 0);
    auto* verticalScroll = new QScrollBar(Qt::Vertical);
    verticalScroll->setRange(0, 100);
    verticalScroll->setPageStep(30);
    grid->addWidget(verticalScroll, 0, 2, 4, 1);
    auto* half = new QProgressBar;
    half->setValue(50);
    grid->addWidget(half, 3, 0);
    auto* busy = new QProgressBar;
    // A range of 0 to 0 makes the progress bar show as busy, with no value.
    busy->setRange(0, 0);
    grid->addWidget(busy, 4, 0);
    sheet->addWidget(box, 1, 1);
}

void addTabs(Groups& groups, QWidget* page, QGridLayout* sheet)
{
    auto* box = group(groups, QStringLiteral("tabs"), page);
    auto* layout = new QGridLayout(box);
    auto* tabs = new QTabWidget;
    for (const char* name : {"Models", "Server", "Settings"})
        tabs->addTab(new QLabel(QStringLiteral("Page %1").arg(QLatin1String(name))),
                     QString::fromLatin1(name));
    // Selecting the middle tab puts the selected one between two unselected tabs.
    tabs->setCurrentIndex(1);
    tabs->setMinimumWidth(260);
    layout->addWidget(tabs, 0, 0);
    auto* south = new QTabWidget;
    // A second tab widget with its tabs at the bottom shows the other tab orientation.
    south->setTabPosition(QTabWidget::South);
    south->addTab(new QWidget, QStringLiteral("South"));
    south->addTab(new QWidget, QStringLiteral("Tabs"));
    layout->addWidget(south, 0, 1);
    sheet->addWidget(box, 2, 0);
}

void addTree(Groups& groups, QWidget* page, QGridLayout* sheet)
{
    auto* box = group(groups, QStringLiteral("tree"), page);
    auto* layout = new QGridLayout(box);
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({QStringLiteral("Workload"), QStringLiteral("Size")});
    // The three top items get the three check states. Each has two children, the first checked and
    // the second not; sizes run 1, 3 and 5 GB.
    const Qt::CheckState states[] = {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked};
    for (int i = 0; i < 3; ++i) {
        auto* top = new QTreeWidgetItem(tree, {QStringLiteral("Workload %1").arg(i + 1),
                                               QStringLiteral("%1 GB").arg(2 * i + 1)});
        top->setCheckState(0, states[i]);
        for (int j = 0; j < 2; ++j) {
            auto* child = new QTreeWidgetItem(top, {QStringLiteral("model_%1.safetensors").arg(j),
                                                    QStringLiteral("%1 MB").arg(300 + j)});
            child->setCheckState(0, j ? Qt::Unchecked : Qt::Checked);
        }
    }
    // Only the first and third items are expanded, so both branch states appear; the current item
    // is the first child of the first workload.
    tree->expandItem(tree->topLevelItem(0));
    tree->expandItem(tree->topLevelItem(2));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    tree->setMinimumHeight(200);
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(tree, 0, 0);
    sheet->addWidget(box, 2, 1);
}

void addToolButtons(Groups& groups, QWidget* page, QGridLayout* sheet)
{
    auto* box = group(groups, QStringLiteral("tool-buttons"), page);
    auto* grid = new QGridLayout(box);
    // The look's own icon, drawn at its size times the scale.
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileDialogNewFolder);
    auto* plain = addButton<QToolButton>(grid, 0, 0, QStringLiteral("Tool"));
    plain->setIcon(icon);
    plain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* raised = addButton<QToolButton>(grid, 0, 1, QStringLiteral("Auto-raise"));
    raised->setAutoRaise(true);
    auto* checked = addButton<QToolButton>(grid, 0, 2, QStringLiteral("Checked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    auto* popup = addButton<QToolButton>(grid, 1, 0, QStringLiteral("Menu"));
    // MenuButtonPopup draws a separate arrow part beside the button.
    popup->setPopupMode(QToolButton::MenuButtonPopup);
    popup->setMenu(new QMenu(popup));
    // No text, only the icon, drawn with the ToolButton shape property.
    auto* shaped = addButton<QToolButton>(grid, 1, 1, QString());
    shaped->setIcon(icon);
    shaped->setProperty(Property::bramoShape, Shape::ToolButton);
    auto* disabled = addButton<QToolButton>(grid, 1, 2, QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    sheet->addWidget(box, 3, 0);
}

void addGroupBoxes(Groups& groups, QWidget* page, QGridLayout* sheet)
{
    auto* box = group(groups, QStringLiteral("group-boxes"), page);
    auto* layout = new QGridLayout(box);
    auto* checkable = new QGroupBox(QStringLiteral("Checkable"));
    checkable->setCheckable(true);
    (new QGridLayout(checkable))->addWidget(new QLabel(QStringLiteral("Contents")));
    layout->addWidget(checkable, 0, 0);
    auto* flat = new QGroupBox(QStringLiteral("Flat"));
    flat->setFlat(true);
    (new QGridLayout(flat))->addWidget(new QLabel(QStringLiteral("Contents")));
    layout->addWidget(flat, 0, 1);
    auto* bar = new QMenuBar;
    bar->addMenu(QStringLiteral("File"));
    bar->addMenu(QStringLiteral("View"));
    bar->addMenu(QStringLiteral("Help"));
    // The menu bar spans both columns below the two group boxes.
    layout->addWidget(bar, 1, 0, 1, 2);
    sheet->addWidget(box, 3, 1);
}

std::unique_ptr<QMenu> makeMenu()
{
    auto menu = std::make_unique<QMenu>();
    menu->addAction(QStringLiteral("Open models folder"));
    // The tab puts Ctrl+D in the menu's shortcut column.
    menu->addAction(QStringLiteral("Download\tCtrl+D"));
    auto* check = menu->addAction(QStringLiteral("Show hidden"));
    check->setCheckable(true);
    check->setChecked(true);
    // A checked action, a section, a disabled action, a separator and a submenu give every kind of
    // menu row. The menu has no parent, so the returned unique_ptr owns it.
    menu->addSection(QStringLiteral("Section"));
    menu->addAction(QStringLiteral("Disabled"))->setEnabled(false);
    menu->addSeparator();
    menu->addMenu(QStringLiteral("Submenu"))->addAction(QStringLiteral("Inside"));
    return menu;
}

// Every kind of control that takes the keyboard focus, each without and with
// it side by side, one row each: the picture to judge whether focus shows.
QImage focusPicture()
{
    QWidget page;
    // The page itself can take focus, so crop moves focus off a control by focusing the page.
    page.setFocusPolicy(Qt::StrongFocus);
    auto* grid = new QGridLayout(&page);
    QList<QWidget*> controls;
    // Places controls four per row in the order added; the same order sets the rows of the
    // picture. For example, the fifth control (size 4) goes to row 1, column 0.
    const auto add = [&](QWidget* control) {
        grid->addWidget(control, controls.size() / 4, controls.size() % 4);
        controls.append(control);
        return control;
    };
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileDialogNewFolder);
    add(new QPushButton(QStringLiteral("Button")));
    auto* page1 = static_cast<QPushButton*>(add(new QPushButton(icon, QStringLiteral("Checked"))));
    page1->setCheckable(true);
    page1->setChecked(true);
    static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Default"))))->setDefault(true);
    auto* hovered = add(new QPushButton(QStringLiteral("Hovered")));
    hovered->setAttribute(Qt::WA_UnderMouse);
    auto* combo = static_cast<QComboBox*>(add(new QComboBox));
    combo->addItems({QStringLiteral("English"), QStringLiteral("Русский")});
    auto* editable = static_cast<QComboBox*>(add(new QComboBox));
    editable->setEditable(true);
    editable->addItem(QStringLiteral("Editable"));
    static_cast<QDoubleSpinBox*>(add(new QDoubleSpinBox))->setValue(0.1);
    add(new QLineEdit(QStringLiteral("18653")));
    static_cast<QLineEdit*>(add(new QLineEdit(QStringLiteral("/models"))))->setReadOnly(true);
    add(new QCheckBox(QStringLiteral("Check")));
    static_cast<QCheckBox*>(add(new QCheckBox(QStringLiteral("Checked"))))->setChecked(true);
    static_cast<QRadioButton*>(add(new QRadioButton(QStringLiteral("Radio"))))->setAutoExclusive(false);
    auto* on = static_cast<QRadioButton*>(add(new QRadioButton(QStringLiteral("Selected"))));
    on->setAutoExclusive(false);
    on->setChecked(true);
    auto* raised = static_cast<QToolButton*>(add(new QToolButton));
    raised->setIcon(icon);
    raised->setAutoRaise(true);
    raised->setProperty("NoBG", true);
    static_cast<QToolButton*>(add(new QToolButton))->setText(QStringLiteral("Tool"));
    auto* checkedTool = static_cast<QToolButton*>(add(new QToolButton));
    checkedTool->setText(QStringLiteral("Checked"));
    checkedTool->setCheckable(true);
    checkedTool->setChecked(true);
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({QStringLiteral("Model"), QStringLiteral("Status")});
    tree->setAlternatingRowColors(true);
    for (int i = 0; i < 3; ++i) {
        auto* item = new QTreeWidgetItem(tree, {QStringLiteral("Workload %1").arg(i + 1), QStringLiteral("Ready")});
        item->setCheckState(0, i == 1 ? Qt::Checked : Qt::Unchecked);
    }
    // Makes item 1 current without selecting it, so its focus mark is not hidden by a selection.
    tree->setCurrentItem(tree->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    // Heights are capped in proportion to the scale so both scales give the same layout.
    tree->setMaximumHeight(int(100 * currentScale()));
    // After 16 small controls, 16 / 4 + 1 puts the tree at row 5, below rows 0 to 3. The tab
    // widget (17 / 4 + 1) shares row 5 in columns 2 and 3, and the slider (18 / 4 + 2) takes row
    // 6.
    grid->addWidget(tree, controls.size() / 4 + 1, 0, 1, 2);
    controls.append(tree);
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("Models"));
    tabs->addTab(new QWidget, QStringLiteral("Server"));
    tabs->setMaximumHeight(int(60 * currentScale()));
    grid->addWidget(tabs, controls.size() / 4 + 1, 2, 1, 2);
    // The tab bar inside the tab widget is what takes focus, so it is the control that gets
    // cropped.
    controls.append(tabs->findChild<QTabBar*>());
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setValue(40);
    grid->addWidget(slider, controls.size() / 4 + 2, 0, 1, 2);
    controls.append(slider);

    Bramo::Style::scaleWidgetToStyle(&page, true);
    // WA_DontShowOnScreen lets the page be shown, laid out and given focus without appearing on a
    // screen.
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    // Making the page the active window and then handling pending events lets the controls draw in
    // their active state.
    QApplication::setActiveWindow(&page);
    QApplication::processEvents();

    // The margin grows with the scale but is never under 4 pixels: 4 at scale 1, 8 at scale 2.
    const int margin = qMax(4, int(4 * currentScale()));
    // Focusing the page instead of the control gives the unfocused picture. Events are handled
    // before grabbing so the repaint is in the image.
    const auto crop = [&](QWidget* control, bool focused) {
        if (focused)
            control->setFocus(Qt::TabFocusReason);
        else
            page.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The control's rect in page coordinates, grown by the margin so a focus frame drawn
        // outside the control is caught.
        const QRect area(control->mapTo(&page, QPoint(0, 0)), control->size());
        return page.grab(area.adjusted(-margin, -margin, margin, margin)).toImage();
    };
    QList<QPair<QImage, QImage>> rows;
    int width = 0;
    int height = 0;
    for (QWidget* control : controls) {
        rows.append({crop(control, false), crop(control, true)});
        // Each row holds two crops of the same area side by side with a gap, so the widest row
        // sets the width. Every row and its gap add to the height.
        width = std::max(width, rows.last().first.width() * 2 + margin);
        height += rows.last().first.height() + margin;
    }
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    // The sheet is filled with the page's window colour so the gaps match the background.
    sheet.fill(page.palette().color(QPalette::Window));
    QPainter painter(&sheet);
    int y = 0;
    for (const auto& [plain, focused] : rows) {
        painter.drawImage(0, y, plain);
        painter.drawImage(plain.width() + margin, y, focused);
        y += plain.height() + margin;
    }
    return sheet;
}

// Reports a failed write on stderr and returns false, so callers can go on and report failure at
// the end.
bool save(const QImage& image, const QString& path)
{
    if (image.save(path))
        return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

// Every picture of one look at one scale.
bool renderLook(const QString& look, double scale, const QString& folder)
{
    // Installs the look made for this name at the given scale before any widget of this run is
    // built.
    TestSupport::installLook(static_cast<ModernShadow*>(createStyle(look)), scale);
    // For example, folder out, the dark look and scale 2 give out/ModernDarkShadow-2x-, since arg
    // prints 2.0 as 2.
    const QString prefix = QStringLiteral("%1/%2-%3x-").arg(folder, look).arg(scale);

    QWidget page;
    auto* sheet = new QGridLayout(&page);
    Groups groups;
    addButtons(groups, &page, sheet);
    addChecks(groups, &page, sheet);
    addInputs(groups, &page, sheet);
    addRanges(groups, &page, sheet);
    addTabs(groups, &page, sheet);
    addTree(groups, &page, sheet);
    addToolButtons(groups, &page, sheet);
    addGroupBoxes(groups, &page, sheet);
    // all.png is rendered first; each group box is then grabbed on its own from the same laid-out
    // page.
    bool ok = save(TestSupport::renderWidget(page), prefix + QStringLiteral("all.png"));
    for (const auto& [name, widget] : groups)
        ok = save(widget->grab().toImage(), prefix + name + QStringLiteral(".png")) && ok;

    // A menu lays out its items only when it pops up.
    const auto menu = makeMenu();
    menu->setAttribute(Qt::WA_DontShowOnScreen);
    // popup with WA_DontShowOnScreen lays out the menu without it reaching a screen; hiding it
    // afterwards closes the popup.
    menu->popup(QPoint());
    QApplication::processEvents();
    ok = save(menu->grab().toImage(), prefix + QStringLiteral("menu.png")) && ok;
    menu->hide();
    // A parentless warning box with Yes and No buttons, rendered like the page.
    BramoMessageBox box(QMessageBox::Warning, QStringLiteral("Delete models"),
                        QStringLiteral("Delete the 3 checked workloads from the models folder?"),
                        QMessageBox::Yes | QMessageBox::No, nullptr);
    ok = save(TestSupport::renderWidget(box), prefix + QStringLiteral("message-box.png")) && ok;
    // The focus picture is built in the look and scale installed above.
    ok = save(focusPicture(), prefix + QStringLiteral("focus.png")) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Constructed before QApplication and kept for the whole run.
    TestSupport::Sandbox sandbox;
    QApplication application(argc, argv);
    // Exits with 2 on a wrong argument count and with 1 when the folder cannot be made or any
    // picture fails.
    if (argc != 2) {
        QTextStream(stderr) << "usage: style_gallery <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath makes any missing parent folders and also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "cannot create " << folder << '\n';
        return 1;
    }
    registerSharedResources();
    bool ok = true;
    // Three looks at two scales give six runs. Each result is combined after the call, so every
    // run happens even after a failure.
    for (const char* look : {"ModernDarkShadow", "ModernLightShadow", "ModernMidShadow"})
        for (double scale : {1.0, 2.0})
            ok = renderLook(QString::fromLatin1(look), scale, folder) && ok;
    return ok ? 0 : 1;
}
