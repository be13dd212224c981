// Download Checked, Cancel loading and the progress line.
#include "app/ui_workload.h"

void UIWorkload::on_download_checked()
{
}

void UIWorkload::on_cancel_loading()
{
}

void UIWorkload::on_progress_timer()
{
}
