/*
 * Builds the window: it wires the models page, the settings page and the service controls to their
 * handlers, loads the settings into the form, and starts the status checks. Before any of that it
 * ends a models folder move that was cut short, then either restarts the service after it or shows
 * why it could not. WindowActivate rereads what other windows or programs may have changed, unless
 * another program's move still holds the folder. The destructor finishes a waiting restart before
 * it applies the settings. A missing models folder is told in a box once until it is seen again,
 * or each time an action is refused.
 */
#include "app/ui_workload.h"

#include "app/fmodel.h"
#include "app/program_data.h"
#include "app/ui_workload_form.h"
#include "gui/bramo_application.h"
#include "gui/themed_icons.h"
#include "gui/ui_scale.h"
#include "gui/widget_scaling.h"
#include "styles/style_factory.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>

namespace {

constexpr int windowOptions = Bramo::GUI::FileOptionsDialog::Movable
                              | Bramo::GUI::FileOptionsDialog::ShowIcon
                              | Bramo::GUI::FileOptionsDialog::ShowTitle
                              | Bramo::GUI::FileOptionsDialog::CloseButton;

} // namespace

UIWorkload::UIWorkload(QWidget* parent)
    : FileOptionsDialog(parent, windowOptions), ui(new Ui::UIWorkload)
{
    // Before the window looks at the models folder, reads config.json or starts
    // the service: a move cut short left its files in two folders.
    bool cut_off_ended = false;
    const QString cut_off = end_cut_off_move_files(&cut_off_ended);
    ModelStore& store = program_store();
    const std::vector<Workload>& catalog = program_catalog();
    model = new FModel(&store, &catalog, this);
    setWindowIcon(QGuiApplication::windowIcon());
    ui->setupUi(this);
    addTitleBarMargin(ui->verticalLayout_2, TitleBand);
    // Not resizable from its edges and without a maximise button: the window is
    // its layout's size, and the window manager is told so.
    ui->verticalLayout_2->setSizeConstraint(QLayout::SetFixedSize);
    if (Bramo::Style::productUsesModernStyle())
        setAttribute(Qt::WA_TranslucentBackground);
    ui->progress->hide();

    ui->tvWorkloads->setModel(model);
    ui->tvWorkloads->setProperty("tree", true);
    ui->tvWorkloads->expandAll();
    ui->tvWorkloads->setMinimumHeight(270);
    // Minimum and maximum at 270 pixels fix the list's height, so the fixed-size window does not
    // grow or shrink with its rows.
    ui->tvWorkloads->setMaximumHeight(270);
    update_view_style();
    ui->tvWorkloads->header()->setMinimumHeight(30);
    ui->labProgress->hide();

    // Exclusive buttons act as tabs: each id is the stacked widget's page index, which idClicked
    // passes straight to setCurrentIndex.
    auto* pages = new QButtonGroup(this);
    pages->setExclusive(true);
    pages->addButton(ui->btnModels, 0);
    pages->addButton(ui->btnservsetting, 1);
    connect(pages, &QButtonGroup::idClicked, ui->stackwindgets, &QStackedWidget::setCurrentIndex);
    // Checking a button from code emits no idClicked, so the page is set as well.
    ui->btnModels->setChecked(true);
    ui->stackwindgets->setCurrentIndex(0);

    ui->cbLang->addItem(QStringLiteral("English"), QStringLiteral("en"));
    ui->cbLang->addItem(QStringLiteral("Русский"), QStringLiteral("ru"));
    // The item data holds the language code; an exact, case-sensitive match selects the current
    // one, and a code not in the list leaves the box at its first item.
    const int language = ui->cbLang->findData(BramoApplication::instance()->currentLanguageCode(),
                                              Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (language >= 0)
        ui->cbLang->setCurrentIndex(language);
    // Connected after the current index was set, so that setting it is not taken as the user's
    // choice.
    connect(ui->cbLang, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &UIWorkload::on_language_selected);

    ui->btnCancelLoad->hide();
    ui->progress->hide();
    load_server_settings();

    connect(ui->btnEconMode, &QPushButton::clicked, this, &UIWorkload::on_cooperative_mode);
    connect(ui->btnPerfMode, &QPushButton::clicked, this, &UIWorkload::on_dedicated_mode);
    connect(ui->btnFree, &QPushButton::clicked, this, &UIWorkload::server_free_resources);
    connect(ui->btnMove, &QPushButton::clicked, this, &UIWorkload::on_move_models_folder);
    connect(ui->btnStart, &QPushButton::clicked, this, &UIWorkload::on_start_service);
    connect(ui->btnStop, &QPushButton::clicked, this, &UIWorkload::on_stop_service);
    connect(ui->btnDelete, &QPushButton::clicked, this, &UIWorkload::on_delete_checked);
    connect(ui->btnLoad, &QPushButton::clicked, this, &UIWorkload::on_download_checked);
    connect(ui->btnCancelLoad, &QPushButton::clicked, this, &UIWorkload::on_cancel_loading);
    connect(ui->btnApply, &QPushButton::clicked, this, &UIWorkload::on_apply_settings);
    // form_to_settings runs on each edit of any settings field, so settings follows the form
    // before Apply is pressed.
    connect(ui->edPort, &QLineEdit::textEdited, this, &UIWorkload::form_to_settings);
    connect(ui->edAfter, &QLineEdit::textEdited, this, &UIWorkload::form_to_settings);
    connect(ui->ckAfter, &QCheckBox::clicked, this, &UIWorkload::form_to_settings);
    connect(ui->rbInitOnRequest, &QRadioButton::clicked, this, &UIWorkload::form_to_settings);
    connect(ui->rbInitOnStart, &QRadioButton::clicked, this, &UIWorkload::form_to_settings);
    connect(ui->ckMmap, &QCheckBox::clicked, this, &UIWorkload::form_to_settings);
    connect(ui->ckVRAM, &QCheckBox::clicked, this, &UIWorkload::form_to_settings);
    connect(ui->sbVRAM, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &UIWorkload::form_to_settings);
    connect(ui->cbMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &UIWorkload::form_to_settings);
    ui->ckMmap->hide();

    // Checking or unchecking a workload decides the buttons' state again.
    connect(model, &FModel::check_toggled, this, &UIWorkload::update_buttons);
    model->refresh();
    update_storage_info();
    update_buttons();

    connect(&other_move_watch, &QTimer::timeout, this, &UIWorkload::end_other_move);
    connect(&progress_timer, &QTimer::timeout, this, &UIWorkload::on_progress_timer);
    // A disk taken away during a run: what still comes cannot reach the folder.
    // The parts stay on the disk, for when it is back.
    connect(&progress_timer, &QTimer::timeout, this, [this] {
        if (!program_store().folder_missing())
            return;
        // With false, the box shows only on the first tick that finds the folder missing, while
        // missing_folder_told stays set.
        on_cancel_loading();
        tell_missing_models_folder(false);
    });
    // Configured here but not started.
    progress_timer.setInterval(1000);

    show_status_checking();
    check_server_status();
    watch_server_status();
    // An ended move restarts the service with the text that tells how. A text without ended means
    // the files could not be put in place; it is shown once the event loop runs. An empty text
    // means there is nothing to tell.
    if (cut_off_ended && !cut_off.isEmpty()) {
        restart_after_cut_off_move(cut_off);
    } else if (!cut_off.isEmpty()) {
        QTimer::singleShot(0, this, [this, cut_off] {
            QMessageBox::critical(this, tr("Error"), cut_off, QMessageBox::Ok);
        });
    }

    apply_list_palette();

    Bramo::Style::setBramoIcon(ui->btnModels, "harbell-models");
    Bramo::Style::setBramoIcon(ui->btnservsetting, "harbell-settings");
    Bramo::Style::setIgnoreScale(this, true, false);
    // Their minimum widths are measured in their fonts, which already have the scale.
    Bramo::Style::setIgnoreScale(ui->labStatusText, true, false);
    Bramo::Style::setIgnoreScale(ui->cbLang, true, false);
    fit_language_box();
    if (parentWidget())
        Bramo::Style::setIgnoreScale(parentWidget(), true, false);

    ui->btnTheme->setProperty("NoBG", true);
    ui->btnTheme->setAutoRaise(true);
    update_theme_icon();
    connect(ui->btnTheme, &QToolButton::clicked, this, &UIWorkload::on_theme_clicked);

    connect(BramoApplication::instance(), &BramoApplication::styleChanged, this,
            &UIWorkload::update_theme_icon);
    connect(BramoApplication::instance(), &BramoApplication::styleChanged, this,
            &UIWorkload::update_view_style);
    Bramo::Style::scaleWidget(this, Bramo::Style::currentScale(), true);
    // Once the window is up, over it.
    QTimer::singleShot(0, this, [this] { tell_missing_models_folder(false); });
    // Another program's move, or a cut-off move that no window ends yet, locks the list until it
    // is over, with the move's text in the message line.
    if (ModelsFolderLock::moving_elsewhere() || cut_off_move_pending())
        await_other_move(ModelsFolderLock::moving_text());
}

UIWorkload::~UIWorkload()
{
    // Makes tell_missing_models_folder open its box without this window as parent.
    closing = true;
    // A move still waiting never comes: the service goes on with its folder.
    moving = false;
    // Finished before the settings are applied, holding the thread until a waiting restart is
    // done.
    finish_restart();
    apply_settings();
    delete ui;
}

bool UIWorkload::tell_missing_models_folder(bool refusal)
{
    const ModelStore& store = program_store();
    // A folder seen again clears the told flag, so its next disappearance is told anew.
    if (!store.folder_missing()) {
        missing_folder_told = false;
        return false;
    }
    // Repeat checks stay quiet while the folder remains missing; a refusal of something the user
    // asked for is always told.
    if (missing_folder_told && !refusal)
        return true;
    missing_folder_told = true;
    // Once the window is closed, a box of its own.
    QMessageBox::critical(closing ? nullptr : this, tr("Error"),
                          tr("The models folder %1 is missing: its disk may not be connected. Nothing is "
                             "downloaded or made there until it is back or the models folder is moved.")
                              .arg(QString::fromStdString(store.root)),
                          QMessageBox::Ok);
    return true;
}

bool UIWorkload::event(QEvent* e)
{
    // Each activation rereads the models folder and port, which another window or program may have
    // changed, and the list, storage line and buttons follow.
    if (e->type() == QEvent::WindowActivate) {
        qDebug() << "WindowActivate - refresh\n";
        if (ModelsFolderLock::moving_elsewhere() || cut_off_move_pending()) {
            // The move's text is given only when the watch is not yet running, so activating the
            // window again during the same move does not repeat it.
            await_other_move(other_move_watch.isActive() ? QString() : ModelsFolderLock::moving_text());
        } else {
            follow_others();
            model->refresh();
            update_storage_info();
            update_buttons();
        }
        // After the event: the box takes the activation away.
        QTimer::singleShot(0, this, [this] { tell_missing_models_folder(false); });
    } else if (e->type() == QEvent::KeyPress
               && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        // Escape is consumed here, so it never reaches the key handlers and does nothing in this
        // window.
        return true;
    }
    return QWidget::event(e);
}
