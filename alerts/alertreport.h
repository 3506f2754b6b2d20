#pragma once
// The printout of a warning list: the standard page header with the
// window's title, the rows numbered 1, 2, 3 ... beside the list's columns,
// and the reporter in the page footer. An empty list prints nothing and
// says "اطلاعاتي براي چاپ وجود ندارد". Used by the warning windows and by
// personnel-admin alerts.

#include "alerts/alertchecks.h"
#include "report/report.h"
#include "report/standardparts.h"

#include <memory>

std::unique_ptr<Report> MakeAlertReport(const QString &title, const AlertList &list, const StandardHeader &header,
                                        const QString &reporterName = QString());
