/*
 * Builds the window's widgets by hand: setupUi creates the top band with page buttons, service
 * status, language and theme, then a stacked widget holding the models page (index 0) and the
 * server settings page (index 1), then a bottom line shared by messages and download progress.
 * Helpers in the anonymous namespace create named widgets, layouts and spacers, so every object
 * carries the object name its slots and lookups rely on. All translated texts are set in
 * retranslateUi, which setupUi calls once after every widget exists. connectSlotsByName runs last,
 * so each named child is there to be connected.
 */
#include "app/ui_workload_form.h"

#include <QHeaderView>
#include <QMetaObject>
#include <QRegularExpressionValidator>

namespace Ui {

namespace {

// Creates a T owned by `parent` and gives it the object name `name`. connectSlotsByName matches
// slots of the form on_<name>_<signal> against that name, so renaming an object here silently cuts
// the connection to its slot.
template <typename T, typename Parent>
T* named(Parent* parent, const char* name)
{
    auto* object = new T(parent);
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Creates a layout with no parent; it is owned once it is set on a widget or added to another
// layout. A negative spacing leaves the layout's default spacing. The margins are always set and
// passed to Qt as given, including -1. Example: ("verticalLayout_2", 0, 0, 0, 0, 6) gives rows
// with no gap and a 6-pixel bottom margin only.
template <typename Layout>
Layout* layout(const char* name, int spacing, int left, int top, int right, int bottom)
{
    auto* box = new Layout;
    box->setObjectName(QString::fromLatin1(name));
    if (spacing >= 0)
        box->setSpacing(spacing);
    box->setContentsMargins(left, top, right, bottom);
    return box;
}

// The layout that takes this item with addItem owns it, so the item is never deleted here.
QSpacerItem* spacer(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    return new QSpacerItem(width, height, horizontal, vertical);
}

// The 40x20 default grows only sideways and pushes its neighbours apart. Callers pass 0, 0 where
// the spacer should claim no room of its own once the row is squeezed.
QSpacerItem* expandingSpacer(int width = 40, int height = 20)
{
    return spacer(width, height, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Despite the name, any policy pair can be passed: callers also use Preferred and Maximum. The
// widget's height-for-width flag is copied over, because a freshly built QSizePolicy would reset
// it to false.
void setFixedPolicy(QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// Every panel gets its "bramoShape" property later, in retranslateUi, not here.
QFrame* panel(QWidget* parent, const char* name)
{
    auto* frame = named<QFrame>(parent, name);
    frame->setFrameShape(QFrame::Panel);
    return frame;
}

QFrame* horizontalLine(QWidget* parent, const char* name)
{
    auto* frame = named<QFrame>(parent, name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

// The minimum is 16x16 with a fixed policy. Only icoStorage passes fixedMaximum. The other icons
// keep an open maximum, so a larger picture can widen them.
QLabel* iconLabel(QWidget* parent, const char* name, bool fixedMaximum)
{
    auto* label = named<QLabel>(parent, name);
    setFixedPolicy(label, QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setMinimumSize(16, 16);
    if (fixedMaximum)
        label->setMaximumSize(16, 16);
    return label;
}

// A default QFont with only size and weight set: 12 points, normal weight. The label takes every
// other font attribute from its parent.
QLabel* headingLabel(QWidget* parent, const char* name)
{
    auto* label = named<QLabel>(parent, name);
    QFont font;
    font.setPointSize(12);
    font.setBold(false);
    font.setWeight(QFont::Normal);
    label->setFont(font);
    return label;
}

// maximumLength caps the digits: 5 for the port, since 65535 has five, and 3 for idle minutes, so
// at most 999. The pattern also matches empty text, so an empty field is accepted and whoever
// reads it must handle that case.
QLineEdit* numberEdit(QWidget* parent, const char* name, int maximumLength)
{
    auto* edit = named<QLineEdit>(parent, name);
    setFixedPolicy(edit, QSizePolicy::Preferred, QSizePolicy::Fixed);
    edit->setMaximumWidth(100);
    edit->setMaxLength(maximumLength);
    // Digits only, refused as they are typed. Not an input mask: a click right
    // of the digits would put the cursor past the mask's last place, where
    // every digit typed is dropped.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

} // namespace

// The widget order matters: top band, separator, pages, bottom line, then texts, the first page
// shown, and finally the slot connections. The initial size of 635x506 may grow if the layouts
// need more room.
void UIWorkload::setupUi(QWidget* w)
{
    // A name that the caller already gave to w is kept.
    if (w->objectName().isEmpty())
        w->setObjectName(QStringLiteral("UIWorkload"));
    w->resize(635, 506);
    w->setStyleSheet(QString());

    // The outer column places its rows with no gap between them and adds only a 6-pixel bottom
    // margin.
    verticalLayout_2 = layout<QVBoxLayout>("verticalLayout_2", 0, 0, 0, 0, 6);
    w->setLayout(verticalLayout_2);

    // The top band: page buttons, service status, language and theme.
    horizontalLayout_10 = layout<QHBoxLayout>("horizontalLayout_10", 6, 6, 6, 6, 6);
    // The window is a dialog: its push buttons would take Return from the
    // fields. A page button never does.
    btnModels = named<QPushButton>(w, "btnModels");
    btnModels->setMinimumSize(0, 0);
    btnModels->setCheckable(true);
    btnModels->setAutoDefault(false);
    horizontalLayout_10->addWidget(btnModels);
    btnservsetting = named<QPushButton>(w, "btnservsetting");
    btnservsetting->setMinimumSize(0, 0);
    btnservsetting->setCheckable(true);
    btnservsetting->setAutoDefault(false);
    horizontalLayout_10->addWidget(btnservsetting);
    horizontalSpacer = expandingSpacer();
    horizontalLayout_10->addItem(horizontalSpacer);

    // Spacing 6 and a zero right margin. The -1 margins are passed through unchanged.
    horizontalLayout_2 = layout<QHBoxLayout>("horizontalLayout_2", 6, -1, -1, 0, -1);
    lblStatus = named<QLabel>(w, "lblStatus");
    horizontalLayout_2->addWidget(lblStatus);
    frame_6 = panel(w, "frame_6");
    frame_6->setMinimumSize(0, 0);
    // Side margins of 6 and none at the top or bottom, so the status panel is only as tall as its
    // text.
    horizontalLayout_13 = layout<QHBoxLayout>("horizontalLayout_13", -1, 6, 0, 6, 0);
    frame_6->setLayout(horizontalLayout_13);
    horizontalLayout = layout<QHBoxLayout>("horizontalLayout", 4, -1, -1, 0, -1);
    labStatusIco = named<QLabel>(frame_6, "labStatusIco");
    // The status dot is fixed at 8x8, whatever picture it is given.
    setFixedPolicy(labStatusIco, QSizePolicy::Fixed, QSizePolicy::Fixed);
    labStatusIco->setMinimumSize(8, 8);
    labStatusIco->setMaximumSize(8, 8);
    horizontalLayout->addWidget(labStatusIco);
    labStatusText = named<QLabel>(frame_6, "labStatusText");
    horizontalLayout->addWidget(labStatusText);
    horizontalLayout_13->addLayout(horizontalLayout);
    horizontalLayout_2->addWidget(frame_6);
    horizontalLayout_10->addLayout(horizontalLayout_2);

    horizontalLayout_14 = layout<QHBoxLayout>("horizontalLayout_14", -1, -1, -1, 0, -1);
    labLang = named<QLabel>(w, "labLang");
    horizontalLayout_14->addWidget(labLang);
    cbLang = named<QComboBox>(w, "cbLang");
    horizontalLayout_14->addWidget(cbLang);
    btnTheme = named<QToolButton>(w, "btnTheme");
    horizontalLayout_14->addWidget(btnTheme);
    horizontalLayout_10->addLayout(horizontalLayout_14);
    verticalLayout_2->addLayout(horizontalLayout_10);

    line = horizontalLine(w, "line");
    verticalLayout_2->addWidget(line);

    // Page indices follow the order of addWidget in setupModelsPage and setupSettingsPage: the
    // models page is 0 and the settings page is 1. Calling those two in the other order swaps the
    // pages.
    stackwindgets = named<QStackedWidget>(w, "stackwindgets");
    stackwindgets->setFrameShape(QFrame::NoFrame);
    setupModelsPage();
    setupSettingsPage();
    verticalLayout_2->addWidget(stackwindgets);

    // The message line and the download progress at the bottom.
    frmProgress = named<QFrame>(w, "frmProgress");
    frmProgress->setFrameShape(QFrame::NoFrame);
    frmProgress->setFrameShadow(QFrame::Plain);
    // The line takes the window's width and never asks for more: a long message
    // is elided instead of widening the window.
    frmProgress->setSizePolicy(QSizePolicy::Ignored, frmProgress->sizePolicy().verticalPolicy());
    // Side margins of 7 and none at the top or bottom.
    horizontalLayout_9 = layout<QHBoxLayout>("horizontalLayout_9", -1, 7, 0, 7, 0);
    frmProgress->setLayout(horizontalLayout_9);
    labProgress = named<ElidedLabel>(frmProgress, "labProgress");
    // Its height is kept while it is hidden, so the first message does not make
    // the window taller.
    QSizePolicy linePolicy = labProgress->sizePolicy();
    linePolicy.setRetainSizeWhenHidden(true);
    labProgress->setSizePolicy(linePolicy);
    horizontalLayout_9->addWidget(labProgress);
    progress = named<QProgressBar>(frmProgress, "progress");
    // As tall as the line it shares with the message, so that a download run
    // does not make the window taller either.
    QSizePolicy progressPolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // 255 is the largest stretch factor a QSizePolicy holds. Against the label's default of 0, the
    // bar takes all spare width whenever both are visible.
    progressPolicy.setHorizontalStretch(255);
    progress->setSizePolicy(progressPolicy);
    // on_download_checked sets the range to 0..0 for a busy display. on_progress_timer then sets
    // both range and value in rounded megabytes.
    progress->setValue(0);
    progress->setTextVisible(true);
    horizontalLayout_9->addWidget(progress);
    verticalLayout_2->addWidget(frmProgress);

    // Needs every widget built, since it sets text on all of them.
    retranslateUi(w);
    stackwindgets->setCurrentIndex(0);
    // Connects each child's signals to the slots of w named after that child. It must come after
    // every named child is created, or that child's slots stay unconnected.
    QMetaObject::connectSlotsByName(w);
}

// Builds stack page 0: the title, the storage panel with the cloud choice and free space, and the
// panel with the download and delete buttons above the workloads tree.
void UIWorkload::setupModelsPage()
{
    page = named<QWidget>(stackwindgets, "page");
    // Side margins of 7 and top and bottom margins of 6, as on the settings page.
    verticalLayout_7 = layout<QVBoxLayout>("verticalLayout_7", -1, 7, 6, 7, 6);
    page->setLayout(verticalLayout_7);

    verticalLayout = layout<QVBoxLayout>("verticalLayout", -1, -1, 0, -1, -1);
    lbModels = headingLabel(page, "lbModels");
    verticalLayout->addWidget(lbModels);
    lbSubModels = named<QLabel>(page, "lbSubModels");
    verticalLayout->addWidget(lbSubModels);
    verticalLayout_7->addLayout(verticalLayout);

    frame_2 = panel(page, "frame_2");
    horizontalLayout_12 = layout<QHBoxLayout>("horizontalLayout_12", -1, -1, -1, -1, -1);
    frame_2->setLayout(horizontalLayout_12);
    icoStorage = iconLabel(frame_2, "icoStorage", true);
    horizontalLayout_12->addWidget(icoStorage);
    label_3 = named<QLabel>(frame_2, "label_3");
    horizontalLayout_12->addWidget(label_3);
    horizontalLayout_11 = layout<QHBoxLayout>("horizontalLayout_11", -1, -1, 0, -1, -1);
    cbCloud = named<QComboBox>(frame_2, "cbCloud");
    // Refilled in the new language on every switch: the box must fit the new texts.
    cbCloud->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    horizontalLayout_11->addWidget(cbCloud);
    horizontalSpacer_2 = expandingSpacer();
    horizontalLayout_11->addItem(horizontalSpacer_2);
    labSpace = named<QLabel>(frame_2, "labSpace");
    horizontalLayout_11->addWidget(labSpace);
    horizontalLayout_12->addLayout(horizontalLayout_11);
    verticalLayout_7->addWidget(frame_2);

    frame = panel(page, "frame");
    frame->setFrameShadow(QFrame::Plain);
    verticalLayout_4 = layout<QVBoxLayout>("verticalLayout_4", 0, 0, 0, 0, 6);
    frame->setLayout(verticalLayout_4);
    layDL = layout<QHBoxLayout>("layDL", 6, 6, 6, 6, 6);
    btnLoad = named<QPushButton>(frame, "btnLoad");
    // Untranslated placeholders: retranslateUi leaves both buttons alone. update_buttons replaces
    // the texts with translated ones plus sizes, for example "Delete Checked (1.2 GB)".
    btnLoad->setText(QStringLiteral("Download Checked"));
    layDL->addWidget(btnLoad);
    btnDelete = named<QPushButton>(frame, "btnDelete");
    btnDelete->setText(QStringLiteral("Delete Checked"));
    layDL->addWidget(btnDelete);
    btnCancelLoad = named<QPushButton>(frame, "btnCancelLoad");
    layDL->addWidget(btnCancelLoad);
    horizontalSpacer_3 = expandingSpacer(0, 0);
    layDL->addItem(horizontalSpacer_3);
    verticalLayout_4->addLayout(layDL);
    line_2 = horizontalLine(frame, "line_2");
    verticalLayout_4->addWidget(line_2);
    layWL = layout<QHBoxLayout>("layWL", -1, 0, 0, 0, -1);
    // Shown as a flat table: no root decoration, rows cannot expand, and uniform row heights let
    // the view skip measuring each row. ElideNone leaves long names unshortened. The header is
    // visible, and its last column does not stretch.
    tvWorkloads = named<QTreeView>(frame, "tvWorkloads");
    tvWorkloads->setFrameShape(QFrame::NoFrame);
    tvWorkloads->setFrameShadow(QFrame::Plain);
    tvWorkloads->setLineWidth(1);
    tvWorkloads->setAlternatingRowColors(true);
    tvWorkloads->setTextElideMode(Qt::ElideNone);
    tvWorkloads->setIndentation(22);
    tvWorkloads->setUniformRowHeights(true);
    tvWorkloads->setRootIsDecorated(false);
    tvWorkloads->setItemsExpandable(false);
    tvWorkloads->setProperty("NoBorders", QVariant(true));
    tvWorkloads->header()->setVisible(true);
    tvWorkloads->header()->setStretchLastSection(false);
    layWL->addWidget(tvWorkloads);
    verticalLayout_4->addLayout(layWL);
    verticalLayout_7->addWidget(frame);

    // The expanding spacer at the bottom keeps the panels packed at the top of the page.
    verticalSpacer = spacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_7->addItem(verticalSpacer);
    stackwindgets->addWidget(page);
}

// Builds stack page 1. The settings are grouped into panels, with the mode and Apply buttons in a
// row below them.
void UIWorkload::setupSettingsPage()
{
    page_2 = named<QWidget>(stackwindgets, "page_2");
    verticalLayout_8 = layout<QVBoxLayout>("verticalLayout_8", -1, 7, 6, 7, 6);
    page_2->setLayout(verticalLayout_8);

    verticalLayout_5 = layout<QVBoxLayout>("verticalLayout_5", -1, -1, 0, -1, -1);
    lbModels_2 = headingLabel(page_2, "lbModels_2");
    verticalLayout_5->addWidget(lbModels_2);
    lbSubModels_2 = named<QLabel>(page_2, "lbSubModels_2");
    verticalLayout_5->addWidget(lbSubModels_2);
    verticalLayout_8->addLayout(verticalLayout_5);

    // The models folder.
    frame_3 = panel(page_2, "frame_3");
    horizontalLayout_15 = layout<QHBoxLayout>("horizontalLayout_15", -1, -1, -1, -1, -1);
    frame_3->setLayout(horizontalLayout_15);
    verticalLayout_6 = layout<QVBoxLayout>("verticalLayout_6", -1, -1, -1, -1, -1);
    horizontalLayout_17 = layout<QHBoxLayout>("horizontalLayout_17", -1, -1, 0, -1, -1);
    icoMdlsFld = iconLabel(frame_3, "icoMdlsFld", false);
    icoMdlsFld->setText(QString());
    horizontalLayout_17->addWidget(icoMdlsFld);
    label = named<QLabel>(frame_3, "label");
    setFixedPolicy(label, QSizePolicy::Maximum, QSizePolicy::Preferred);
    horizontalLayout_17->addWidget(label);
    horizontalSpacer_4 = expandingSpacer();
    horizontalLayout_17->addItem(horizontalSpacer_4);
    verticalLayout_6->addLayout(horizontalLayout_17);
    horizontalLayout_3 = layout<QHBoxLayout>("horizontalLayout_3", -1, 0, -1, 0, -1);
    // Read-only, so the folder changes only through btnMove. follow_others writes the path that
    // another program set.
    edModelsFolder = named<QLineEdit>(frame_3, "edModelsFolder");
    setFixedPolicy(edModelsFolder, QSizePolicy::Preferred, QSizePolicy::Fixed);
    edModelsFolder->setMinimumWidth(400);
    edModelsFolder->setReadOnly(true);
    horizontalLayout_3->addWidget(edModelsFolder);
    btnMove = named<QPushButton>(frame_3, "btnMove");
    setFixedPolicy(btnMove, QSizePolicy::Maximum, QSizePolicy::Fixed);
    horizontalLayout_3->addWidget(btnMove);
    verticalLayout_6->addLayout(horizontalLayout_3);
    horizontalLayout_15->addLayout(verticalLayout_6);
    verticalLayout_8->addWidget(frame_3);

    // The service: start and stop, port, mode and when models load.
    frame_4 = panel(page_2, "frame_4");
    horizontalLayout_16 = layout<QHBoxLayout>("horizontalLayout_16", -1, -1, -1, -1, -1);
    frame_4->setLayout(horizontalLayout_16);
    verticalLayout_9 = layout<QVBoxLayout>("verticalLayout_9", -1, -1, 0, -1, 0);
    horizontalLayout_18 = layout<QHBoxLayout>("horizontalLayout_18", -1, -1, 0, -1, -1);
    icoServer = iconLabel(frame_4, "icoServer", false);
    icoServer->setText(QString());
    horizontalLayout_18->addWidget(icoServer);
    labStartStop = named<QLabel>(frame_4, "labStartStop");
    setFixedPolicy(labStartStop, QSizePolicy::Maximum, QSizePolicy::Preferred);
    horizontalLayout_18->addWidget(labStartStop);
    horizontalSpacer_5 = expandingSpacer();
    horizontalLayout_18->addItem(horizontalSpacer_5);
    horizontalLayout_19 = layout<QHBoxLayout>("horizontalLayout_19", -1, -1, -1, 0, -1);
    btnStart = named<QPushButton>(frame_4, "btnStart");
    horizontalLayout_19->addWidget(btnStart);
    btnStop = named<QPushButton>(frame_4, "btnStop");
    horizontalLayout_19->addWidget(btnStop);
    horizontalLayout_18->addLayout(horizontalLayout_19);
    verticalLayout_9->addLayout(horizontalLayout_18);

    // Row 0 holds the titles and row 1 their fields, in three columns: port, mode, and when models
    // load. The top margin of 10 separates the grid from the row with the start and stop buttons.
    gridLayout = layout<QGridLayout>("gridLayout", -1, -1, 10, -1, -1);
    // The titles stand side by side over their fields: with the style's few
    // pixels between them, "Режим сервера" reads on into "Загружать модели ИИ при".
    gridLayout->setHorizontalSpacing(18);
    lblPort = named<QLabel>(frame_4, "lblPort");
    gridLayout->addWidget(lblPort, 0, 0);
    edPort = numberEdit(frame_4, "edPort", 5);
    gridLayout->addWidget(edPort, 1, 0, Qt::AlignLeft);
    cbMode = named<QComboBox>(frame_4, "cbMode");
    setFixedPolicy(cbMode, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The box can grow to fit its texts after a language switch, but never past 100 pixels.
    cbMode->setMaximumWidth(100);
    cbMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Aligned, so that its column may grow past the box's width to its label's.
    gridLayout->addWidget(cbMode, 1, 1, Qt::AlignLeft);
    lblMode = named<QLabel>(frame_4, "lblMode");
    gridLayout->addWidget(lblMode, 0, 1);
    label_2 = named<QLabel>(frame_4, "label_2");
    gridLayout->addWidget(label_2, 0, 2);
    horizontalLayout_4 = layout<QHBoxLayout>("horizontalLayout_4", -1, -1, -1, -1, -1);
    rbInitOnStart = named<QRadioButton>(frame_4, "rbInitOnStart");
    horizontalLayout_4->addWidget(rbInitOnStart);
    rbInitOnRequest = named<QRadioButton>(frame_4, "rbInitOnRequest");
    horizontalLayout_4->addWidget(rbInitOnRequest);
    horizontalSpacer_6 = expandingSpacer();
    horizontalLayout_4->addItem(horizontalSpacer_6);
    gridLayout->addLayout(horizontalLayout_4, 1, 2);
    verticalLayout_9->addLayout(gridLayout);
    horizontalLayout_16->addLayout(verticalLayout_9);
    verticalLayout_8->addWidget(frame_4);

    // Memory and resources.
    frame_5 = panel(page_2, "frame_5");
    horizontalLayout_21 = layout<QHBoxLayout>("horizontalLayout_21", -1, -1, -1, -1, -1);
    frame_5->setLayout(horizontalLayout_21);
    verticalLayout_13 = layout<QVBoxLayout>("verticalLayout_13", 0, -1, -1, -1, 0);
    horizontalLayout_22 = layout<QHBoxLayout>("horizontalLayout_22", 6, -1, 0, -1, -1);
    icoMem = iconLabel(frame_5, "icoMem", false);
    icoMem->setText(QString());
    horizontalLayout_22->addWidget(icoMem);
    label_7 = named<QLabel>(frame_5, "label_7");
    setFixedPolicy(label_7, QSizePolicy::Maximum, QSizePolicy::Preferred);
    horizontalLayout_22->addWidget(label_7);
    horizontalSpacer_7 = expandingSpacer();
    horizontalLayout_22->addItem(horizontalSpacer_7);
    verticalLayout_13->addLayout(horizontalLayout_22);

    // Built directly rather than with the helper, because it also needs label and form alignment.
    // Its label column holds checkboxes, so each option's switch sits to the left of its value.
    formLayout = new QFormLayout;
    formLayout->setObjectName(QStringLiteral("formLayout"));
    formLayout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    formLayout->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    formLayout->setHorizontalSpacing(6);
    formLayout->setVerticalSpacing(6);
    formLayout->setContentsMargins(0, 0, 0, 0);
    frmStartStop = named<QFrame>(frame_5, "frmStartStop");
    setFixedPolicy(frmStartStop, QSizePolicy::Preferred, QSizePolicy::Maximum);
    frmStartStop->setFrameShape(QFrame::NoFrame);
    frmStartStop->setFrameShadow(QFrame::Plain);
    frmStartStop->setLineWidth(0);
    horizontalLayout_6 = layout<QHBoxLayout>("horizontalLayout_6", 6, 0, 0, 0, 0);
    frmStartStop->setLayout(horizontalLayout_6);
    horizontalSpacer_8 = expandingSpacer(0, 0);
    horizontalLayout_6->addItem(horizontalSpacer_8);
    formLayout->setWidget(0, QFormLayout::FieldRole, frmStartStop);

    ckAfter = named<QCheckBox>(frame_5, "ckAfter");
    formLayout->setWidget(1, QFormLayout::LabelRole, ckAfter);
    horizontalLayout_7 = layout<QHBoxLayout>("horizontalLayout_7", 6, -1, -1, -1, -1);
    // Three digits, so 0 to 999 minutes; empty text is accepted as well.
    edAfter = numberEdit(frame_5, "edAfter", 3);
    horizontalLayout_7->addWidget(edAfter);
    horizontalSpacer_9 = expandingSpacer();
    horizontalLayout_7->addItem(horizontalSpacer_9);
    btnFree = named<QPushButton>(frame_5, "btnFree");
    horizontalLayout_7->addWidget(btnFree);
    formLayout->setLayout(1, QFormLayout::FieldRole, horizontalLayout_7);

    ckVRAM = named<QCheckBox>(frame_5, "ckVRAM");
    formLayout->setWidget(2, QFormLayout::LabelRole, ckVRAM);
    horizontalLayout_5 = layout<QHBoxLayout>("horizontalLayout_5", -1, -1, -1, -1, -1);
    horizontalSpacer_10 = expandingSpacer();
    horizontalLayout_5->addItem(horizontalSpacer_10);
    // Whole gigabytes from 0 to 32 in tenths: one decimal and steps of 0.1, starting at 0.1.
    // retranslateUi adds the suffix, so it shows as "0.1 GB".
    sbVRAM = named<QDoubleSpinBox>(frame_5, "sbVRAM");
    sbVRAM->setMaximumWidth(100);
    sbVRAM->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    sbVRAM->setDecimals(1);
    sbVRAM->setRange(0, 32);
    sbVRAM->setSingleStep(0.1);
    sbVRAM->setValue(0.1);
    horizontalLayout_5->addWidget(sbVRAM);
    formLayout->setLayout(2, QFormLayout::FieldRole, horizontalLayout_5);

    ckOffload = named<QCheckBox>(frame_5, "ckOffload");
    formLayout->setWidget(3, QFormLayout::LabelRole, ckOffload);
    ckMmap = named<QCheckBox>(frame_5, "ckMmap");
    formLayout->setWidget(4, QFormLayout::LabelRole, ckMmap);
    verticalLayout_13->addLayout(formLayout);
    horizontalLayout_21->addLayout(verticalLayout_13);
    verticalLayout_8->addWidget(frame_5);

    horizontalLayout_8 = layout<QHBoxLayout>("horizontalLayout_8", 6, 0, -1, 0, -1);
    btnPerfMode = named<QPushButton>(page_2, "btnPerfMode");
    horizontalLayout_8->addWidget(btnPerfMode);
    btnEconMode = named<QPushButton>(page_2, "btnEconMode");
    horizontalLayout_8->addWidget(btnEconMode);
    horizontalSpacer_11 = expandingSpacer(0, 0);
    horizontalLayout_8->addItem(horizontalSpacer_11);
    // Return in a field of the page applies it; elsewhere it presses no button
    // the user has not focused, since a hidden default is not pressed.
    btnApply = named<QPushButton>(page_2, "btnApply");
    btnApply->setDefault(true);
    horizontalLayout_8->addWidget(btnApply);
    verticalLayout_8->addLayout(horizontalLayout_8);

    verticalSpacer_2 = spacer(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_8->addItem(verticalSpacer_2);
    stackwindgets->addWidget(page_2);
}

// Every visible text goes through tr, so calling this again after a language change relabels the
// window. Clearing and refilling a combo box resets its current index to 0, so a caller that needs
// to keep a selection must restore it afterwards.
void UIWorkload::retranslateUi(QWidget* w)
{
    w->setWindowTitle(tr("AI Harbell"));
    btnModels->setText(tr("Models"));
    btnservsetting->setText(tr("Server Settings"));
    lblStatus->setText(tr("Server Status"));
    frame_6->setProperty("bramoShape", tr("RoundedFillBackBlack"));
    labLang->setText(tr("Language:"));
    btnTheme->setText(QString());
    lbModels->setText(tr("Models"));
    lbSubModels->setText(tr("Managing the loading of your models"));
    frame_2->setProperty("bramoShape", tr("RoundedFillBackBlack"));
    icoStorage->setText(QString());
    label_3->setText(tr("Storage"));
    cbCloud->clear();
    // The order is meaningful: on_download_checked treats index 1 as the second cloud, so Cloud 1
    // must stay first.
    cbCloud->insertItems(0, {tr("Cloud 1"), tr("Cloud 2")});
    frame->setProperty("bramoShape", tr("RoundedFillBackBlack"));
    btnCancelLoad->setText(tr("Cancel loading"));
    lbModels_2->setText(tr("Server Settings"));
    lbSubModels_2->setText(tr("Connecting, loading models, and using resources"));
    frame_3->setProperty("bramoShape", tr("RoundedFillBackBlack"));
    label->setText(tr("Models Folder"));
    btnMove->setText(tr("Move Models Folder"));
    frame_4->setProperty("bramoShape", tr("RoundedFillBackBlack"));
    labStartStop->setText(tr("Server"));
    btnStart->setText(tr("Start"));
    btnStop->setText(tr("Stop"));
    lblPort->setText(tr("Server Port"));
    cbMode->clear();
    // Local is index 0 and LAN is index 1. A reordered list changes which mode each index means.
    cbMode->insertItems(0, {tr("Local"), tr("LAN")});
    lblMode->setText(tr("Server Mode"));
    label_2->setText(tr("Load AI models on"));
    rbInitOnStart->setText(tr("System start"));
    rbInitOnRequest->setText(tr("Generation request"));
    frame_5->setProperty("bramoShape", tr("RoundedFillBackBlack"));
    label_7->setText(tr("Memory and resources"));
    ckAfter->setText(tr("Free resources after idle period, minutes"));
    btnFree->setText(tr("Free Resources Now"));
    ckVRAM->setText(tr("Reserved VRAM for other applications"));
    ckOffload->setText(tr("Offload to CPU"));
    ckMmap->setText(tr("Use memory map for loading model"));
    sbVRAM->setSuffix(tr(" GB"));
    btnPerfMode->setText(tr("Dedicated server mode"));
    btnEconMode->setText(tr("Cooperative mode"));
    btnApply->setText(tr("Apply Settings"));
}

} // namespace Ui
