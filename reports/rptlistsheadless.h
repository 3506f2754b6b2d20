#pragma once
// The personnel list, pyramid, budget, training and document reports printed
// without a window (personnel-admin report NAME [--param KEY=VALUE ...]).
// Every parameter has a default, so a bare NAME prints something sensible.

#include "report/report.h"
#include "reports/rptpersonellist.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class Connection;

QList<HeadlessReport> ListHeadlessReports();
bool IsListHeadlessReport(const QString &name);
std::unique_ptr<Report> MakeListHeadlessReport(Connection &c, const QString &name, const QHash<QString, QString> &params, QString *error);
