#pragma once
// The information, birthday, work-history and grid reports printed without
// a window (personnel-admin report NAME [--param KEY=VALUE ...]). Every
// parameter has a default, so a bare NAME prints something sensible.

#include "report/report.h"
#include "reports/rptpersonellist.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class Connection;

QList<HeadlessReport> InformationHeadlessReports();
// True when the name is one of them (letter case ignored).
bool IsInformationHeadlessReport(const QString &name);
// The report ready to run; nullptr with `error` for a bad parameter or a
// selection the screen would refuse.
std::unique_ptr<Report> MakeInformationHeadlessReport(Connection &c, const QString &name, const QHash<QString, QString> &params,
                                                      QString *error);
