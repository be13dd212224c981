// The service status indicator, the message line and the storage line.
#include "app/fmodel.h"
#include "app/json_input.h"
#include "app/format_size.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"
#include "gui/ui_scale.h"
#include "styles/extended_palette.h"

#include <QLabel>
#include <QPainter>
#include <QStorageInfo>

#include <cmath>
#include <utility>

namespace {

// Pure red is too dim on the dark looks; the look names a red readable on its window.
QPalette errorPalette(QPalette base)
{
    base.setBrush(QPalette::WindowText, Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red));
    return base;
}

} // namespace

QString UIWorkload::status_text(int status) const
{
    switch (status) {
    case 0:
        return tr("!Config");
    case 1:
        return tr("Stopped");
    case 2:
        return tr("Running");
    case 3:
        return tr("No response");
    default:
        return QStringLiteral("???");
    }
}

void UIWorkload::show_status_text(const QString& text)
{
    // The texts that follow each other while the program runs; "!Config" (a missing
    // file, told at length) stays until the service is set up and may widen it.
    // In the font it is drawn in: the look's polish may give it another.
    ui->labStatusText->ensurePolished();
    const QFontMetrics metrics(ui->labStatusText->font());
    int widest = 0;
    for (const QString& each : {status_text(1), status_text(2), status_text(3), tr("Checking..."),
                                tr("Restarting...")})
        widest = std::max(widest, metrics.boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, each).width());
    ui->labStatusText->setMinimumWidth(widest);
    ui->labStatusText->setText(text);
}

void UIWorkload::set_server_status(int status)
{
    server_status = status;
    const int side = int(std::lround(8 * Bramo::Style::currentScale()));
    QPixmap dot(24, 24);
    dot.fill(Qt::transparent);
    {
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(status == 2 ? Qt::green : Qt::red);
        painter.drawEllipse(QRect(QPoint(3, 3), QPoint(20, 20)));
    }
    ui->labStatusIco->setPixmap(dot.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    show_status_text(status_text(status));
}

void UIWorkload::show_status_checking()
{
    show_status_text(tr("Checking..."));
    ui->labStatusIco->setPixmap(QPixmap());
}

void UIWorkload::show_status_restarting()
{
    show_status_text(tr("Restarting..."));
    ui->labStatusIco->setPixmap(QPixmap());
}

void UIWorkload::show_current_status()
{
    if (restarting)
        show_status_restarting();
    else if (!status_retry_until.hasExpired())
        show_status_checking();
    else
        set_server_status(server_status);
}

void UIWorkload::show_error(const QString& text)
{
    ui->labProgress->setPalette(errorPalette(palette()));
    show_message(text);
}

void UIWorkload::show_info(const QString& text)
{
    ui->labProgress->setPalette(palette());
    show_message(text);
}

void UIWorkload::show_file_failure(const QString& text)
{
    qCritical().noquote() << text;
    if (isVisible())
        show_error(text);
    else
        show_file_error(text);
}

void UIWorkload::show_message(const QString& text)
{
    QString line = text;
    int kept = -1;
    if (summary_kept) {
        // Messages of one moment follow the summary together; those of a later
        // moment take their place.
        if (!std::exchange(summary_moment, true)) {
            summary_tail.clear();
            QTimer::singleShot(0, this, [this] { summary_moment = false; });
        }
        summary_tail << text;
        line = summary + QStringLiteral("; ") + summary_tail.join(QStringLiteral("; "));
        // The summary's start and first reason are read before the later messages.
        kept = int(summary.size());
        ui->labProgress->setPalette(errorPalette(palette()));
    }
    // Whole: the line elides what does not fit and its tooltip shows all of it.
    ui->labProgress->setTextKeepingStart(line, kept);
    ui->labProgress->show();
    message_over_progress = busy;
    count_down_message();
}

void UIWorkload::show_progress()
{
    if (message_over_progress)
        return;
    ui->labProgress->setPalette(palette());
    ui->labProgress->setText(progress_text);
}

void UIWorkload::count_down_message()
{
    ++pending_messages;
    QTimer::singleShot(5000, this, [this] {
        if (--pending_messages > 0)
            return;
        if (summary_kept) {
            summary_tail.clear();
            ui->labProgress->setText(summary);
            return;
        }
        message_over_progress = false;
        if (busy) {
            show_progress();
            return;
        }
        ui->labProgress->setText(QString());
        ui->labProgress->hide();
    });
}

bool UIWorkload::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (summary_kept && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)
        && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        release_summary();
        count_down_message();
    }
    return FileOptionsDialog::eventFilter(watched, e);
}

void UIWorkload::keep_summary(const QString& text)
{
    release_summary();
    show_error(text);
    summary = text;
    summary_kept = true;
    QCoreApplication::instance()->installEventFilter(this);
}

void UIWorkload::release_summary()
{
    if (!std::exchange(summary_kept, false))
        return;
    summary_tail.clear();
    QCoreApplication::instance()->removeEventFilter(this);
}

void UIWorkload::update_storage_info()
{
    const qint64 free = QStorageInfo(model->root_path()).bytesAvailable();
    ui->labSpace->setText(tr("Used:") + QLatin1Char(' ') + format_size(quint64(used_bytes())) + QStringLiteral(", ")
                          + tr("Free space:") + QLatin1Char(' ') + format_size(quint64(std::max<qint64>(free, 0))));
}
