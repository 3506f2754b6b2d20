#pragma once
// The personnel list printout (also produced without a window by
// personnel-admin report personelList).

#include "report/report.h"

#include <memory>

class Connection;

enum class StaffStatus { Active, Inactive, All };

// Landscape A4: number, names, father, national code, birth and hire dates,
// unit, status; the standard page header with the company's name.
std::unique_ptr<Report> MakePersonnelListReport(Connection &personnel, StaffStatus status, const QString &userName = QString());

// Named layouts that run without a window: name, parameters, description.
struct HeadlessReport {
    QString name;
    QString parameters;
    QString description;
};
QList<HeadlessReport> HeadlessReports();
