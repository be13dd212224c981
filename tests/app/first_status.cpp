#include "tests/app/first_status.h"

#include "app/ui_workload.h"

#include <QLabel>

bool firstStatusTold(UIWorkload& window)
{
    // The indicator reads "Checking..." until then, in the window's language.
    return window.findChild<QLabel*>("labStatusText")->text() != UIWorkload::tr("Checking...");
}
