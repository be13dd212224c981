// The window's theme button, language box and the workload list's look.
#include "app/row_height_delegate.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"
#include "gui/bramo_application.h"
#include "gui/pixmap_loading.h"
#include "gui/themed_icons.h"
#include "gui/ui_scale.h"
#include "gui/widget_scaling.h"
#include "styles/extended_palette.h"
#include "styles/style_factory.h"

#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeView>

#include <cmath>

namespace {

// Only the look named "ModernDarkShadow" counts as dark; any other look counts as light, so from
// any other look the theme button switches to the dark one.
bool darkLookActive()
{
    return QApplication::style()->objectName() == QLatin1String("ModernDarkShadow");
}

int scaled(int size)
{
    // Rounds to the nearest pixel: 30 at scale 1.25 is 37.5, which gives 38.
    return int(std::lround(size * Bramo::Style::currentScale()));
}

} // namespace

void UIWorkload::on_theme_clicked()
{
    const QString next =
        darkLookActive() ? QStringLiteral("ModernLightShadow") : QStringLiteral("ModernDarkShadow");
    // The choice is stored under "Style" before it is applied, and tell_unsaved_settings reports
    // when the settings cannot be written.
    BramoApplication::instance()->settingsGroup(QString()).setValue(QStringLiteral("Style"), next);
    Bramo::Style::applyStyle(Bramo::Style::createStyle(next), Bramo::Style::currentScale());
    // The list's palette holds its base colors explicitly, so the new look's colors reach the list
    // only once they are set on it again.
    apply_list_palette();
    tell_unsaved_settings();
}

void UIWorkload::tell_unsaved_settings()
{
    BramoApplication* app = BramoApplication::instance();
    // Reports once: after the first failure the flag makes every later call return before trying
    // to save again.
    if (unsaved_settings_told || app->saveSettings())
        return;
    unsaved_settings_told = true;
    show_error(tr("The settings could not be saved in %1: the language and look chosen last only until the "
                  "program ends")
                   .arg(app->settingsFile()));
}

void UIWorkload::apply_list_palette()
{
    QPalette palette = ui->tvWorkloads->palette();
    // Only these two roles come from the look; when the look names no color, the fallback is an
    // invalid QColor.
    palette.setColor(QPalette::AlternateBase,
                     Bramo::Style::extendedColor(Bramo::Style::TabRealBackgroundColor, QColor()));
    palette.setColor(QPalette::Base,
                     Bramo::Style::extendedColor(Bramo::Style::TabBackgroundColor, QColor()));
    ui->tvWorkloads->setPalette(palette);
}

void UIWorkload::update_theme_icon()
{
    Bramo::Style::setBramoIcon(ui->btnTheme, darkLookActive() ? "harbell-theme-sun" : "harbell-theme-moon");
}

void UIWorkload::update_view_style()
{
    // The row height follows the scale at the time of the call: 30 at scale 1.5 gives 45.
    ui->tvWorkloads->setItemDelegate(new RowHeightDelegate(scaled(30), ui->tvWorkloads));
    QHeaderView* header = ui->tvWorkloads->header();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // The status texts grow with the scale and the language; a fixed width cuts them.
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fit_language_box();
    set_label_icon(ui->icoStorage, QStringLiteral("harbell-cloud.svg"), 16);
    set_label_icon(ui->icoMdlsFld, QStringLiteral("harbell-folder.svg"), 16);
    set_label_icon(ui->icoServer, QStringLiteral("harbell-server.svg"), 16);
    set_label_icon(ui->icoMem, QStringLiteral("harbell-memory.svg"), 16);
    ui->tvWorkloads->viewport()->update();
}

void UIWorkload::fit_language_box()
{
    // The look puts the box's arrow right at the end of its widest text ("Русский"):
    // room between them, in pixels of the font it has now.
    ui->cbLang->ensurePolished();
    ui->cbLang->setMinimumWidth(0);
    // The width is worked out afresh from the current size hint plus a gap of 8 scaled pixels: a
    // hint of 96 at scale 1.25 gives 106.
    ui->cbLang->setMinimumWidth(ui->cbLang->sizeHint().width() + scaled(8));
}

void UIWorkload::set_label_icon(QLabel* label, const QString& name, int size)
{
    const int side = scaled(size);
    QPixmap pixmap;
    // When the icon cannot be loaded, the label keeps whatever pixmap it had.
    if (Bramo::Style::loadPixmap(pixmap, Bramo::Style::iconPath(name), QSize(side, side)))
        label->setPixmap(pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void UIWorkload::on_language_selected(int index)
{
    // A negative index means no item is current, so there is no language code to switch to.
    if (index < 0)
        return;
    const QString code = ui->cbLang->itemData(index, Qt::UserRole).toString();
    BramoApplication::instance()->switchLanguage(code);
    // Retranslating puts back the texts from the form, so the lines the code writes itself are
    // written again after it, in the new language.
    ui->retranslateUi(this);
    update_storage_info();
    update_buttons();
    show_current_status();
    // At its size in the new texts at once, not a few passes of the event loop later.
    Bramo::Style::layOutNow(this);
    tell_unsaved_settings();
}
