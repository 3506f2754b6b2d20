#pragma once
// The eight fixed contract layouts on our report engine: an A4 page per
// contract with the parties, the articles, the pay of the employee's latest
// salary decree and the signature places. The employee's data come from the
// view v_gharardad; the contract's own values (number, type, kind of work,
// dates, subject, amount) are those the register shows.
//
// Computed: the duration in days (both ends counted), the name at size 9
// when longer than 22 characters, the allowance caption and the header
// emblem by the site's layout choice, and no dates and no duration when
// the site prints contracts without dates (NoDate).

#include "contracts/contractrules.h"
#include "report/report.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class Connection;

// The contract as the register shows it.
struct ContractPrintValues {
    qint64 personelId = 0;
    QString contractNo;
    QString type;      // the contract type's key as text
    QString postText;  // the kind of work as shown
    QString startDate; // as shown (yyyy/mm/dd) or stored
    QString endDate;
    QString issueDate;
    QString subject;
    QString amount;    // digits (either digit form), grouping allowed
};

// A stored contract's values, as the register shows them; nullopt when the
// contract number is unknown.
std::optional<ContractPrintValues> ContractValuesOf(Connection &personnel, qint64 contractId);
// The employee's latest contract (greatest start date).
std::optional<ContractPrintValues> LatestContractValues(Connection &personnel, qint64 personelId);

// What the layouts take from the installation.
struct ContractPrintSettings {
    int layoutChoice = -1; // rptGharardad
    bool noDate = false;   // NoDate
    QString companyName;
    QString managingDirector; // title and name, for the Ruv layout
    QByteArray emblem;        // Initial.Arm (empty: none)
};
ContractPrintSettings ReadContractPrintSettings(Connection &personnel);

// The managing director as the Ruv layout names him or her: the site's
// setting NameModirAmel when given, else the active employee whose latest
// decree's job title contains "مدیرعامل" (either letter form; the latest
// such decree, then the smallest personnel number), with "آقاي"/"خانم".
QString ContractManagingDirector(Connection &personnel);

// The caption of the allowance line: by layout choice.
QString ContractAllowanceCaption(ContractLayout layout, int choice);
// Whether the page header shows the emblem instead of its fixed labels.
bool ContractShowsEmblem(ContractLayout layout, int choice);

// The layout over the contract's record; nullptr when the layout is None.
// The report is empty (its empty message says so) when the employee has no
// contract in the view (or, for the Ruv and part-time layouts, is not
// active).
std::unique_ptr<Report> MakeContractReport(Connection &personnel, ContractLayout layout, const ContractPrintValues &values,
                                           const ContractPrintSettings &settings);
