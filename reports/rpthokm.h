#pragma once
// The printed employment decree: one A4 page per decree with the employee's
// identity, the decree's kind, dates, post, group, rank and step, its pay
// items with their totals and three signatures.
//
// Two ways in: the decrees in force at a date (one employee, the active staff
// of a unit, or all active staff), read from the latest personnel decree on
// or before the date together with the latest salary decree on or before it
// and the salary decree before that one; or one decree by its key (the decree
// editor's print button), read from the decree itself.
//
// Four layouts: ActRptHokm (the normal form), ActrpthokmPic (with the
// employee's picture), ActRptHokmMorvan (the normal form of the site
// MORVANPERSONNEL) and ActRptHokmWithChanges (comparison with the previous
// decree), with the pay-item sub-layouts RptMozd, rptmozPic and RptMozdNew.
// Site rules follow the site code (preference AppName_personnel).

#include "db/rowset.h"
#include "report/report.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

class Connection;

enum class DecreeLayout { ActRptHokm, ActrpthokmPic, ActRptHokmMorvan, ActRptHokmWithChanges };
enum class PayItemLayout { RptMozd, rptmozPic, RptMozdNew };
// The print screen's "نوع گزارش": normal, comparison with the previous
// decree, with the employee's picture.
enum class DecreePrintKind { Normal, Compare, Picture };

QString DecreeLayoutName(DecreeLayout layout);
QString PayItemLayoutName(PayItemLayout layout);
// Which layout prints a kind at a site.
DecreeLayout ChooseDecreeLayout(const QString &siteCode, DecreePrintKind kind);
PayItemLayout PayItemLayoutOf(DecreeLayout layout);

// What the layouts take from the installation: the site code, the company's
// name for the page header and the three signatories.
struct DecreePrintSettings {
    QString siteCode;
    QString companyName;
    QString signatureName[3];
    QString signatureTitle[3];
    // The clients' own header logos by site code (pictures of the
    // installation; none are built in). A site without one shows none.
    QHash<QString, QImage> siteLogos;
};
DecreePrintSettings ReadDecreePrintSettings(Connection &personnel);

// The company logo (Initial.Arm); empty when none is stored.
QByteArray ReadCompanyLogo(Connection &personnel);

// Which decrees to print.
struct DecreeSelection {
    enum class Scope {
        Employee,   // key: personnel number (any status)
        Unit,       // key: unit id; active employees whose decree in force lies in the unit
        AllActive,  // every active employee
        Decree,     // key: AhkamId of a salary decree (the editor's print button)
    };
    Scope scope = Scope::Employee;
    qint64 key = 0;
    // The date the decrees are in force at, yyyymmdd (yymmdd is read as
    // 13yy); empty: the latest decrees whatever their dates. Not used for
    // Scope::Decree.
    QString date;
    // The columns pic (the employee's picture) and Arm (this logo); without
    // a logo neither column is there.
    QByteArray logo;
};

// One record per printed decree, ordered by personnel number. Columns (the
// names the layouts bind to, letter case significant: R is the rank, r the
// post's job group):
//   PID NAME FAM codemelli numbimeh SHENAS BD CS CN FN Jns1 Jns2 VF Vk RM hd
//   A DS Jb Tjb TjbOld HT HDS DSo Hn Gj GJOld P R r D Madrak Reshteh SName
//   sname Child kindhokm secname mamorname [pic Arm]
// and for the layouts' own use: Jobname (the post's job), MadrakName (the
// degree's name in the degree table), SalaryAhkamId and PrevAhkamId (the
// salary decree whose pay items print, and the one before it).
// Dates are in display form yyyy/mm/dd; codemelli and numbimeh only when
// printing decrees in force.
RowSet ReadDecreeRecords(Connection &personnel, const DecreeSelection &selection);

// The pay-item rows of one printed record for a sub-layout: TM, MN,
// Mazayaid, RM (and RMOld, RMChange for RptMozdNew), grouped by TM
// descending. `allItems` is the editor's print (every stored item of the
// decree); otherwise only active decree items of type 1 or 2.
RowSet ReadDecreePayItems(Connection &personnel, PayItemLayout layout, qint64 salaryAhkamId, qint64 previousAhkamId,
                          bool allItems, const QString &siteCode = QString());

// The text printed for a last-degree code: 0 "-", 1 "بيسواد" ... 9 "دكترا";
// any other value as it is.
QString DegreeCodeText(const QVariant &code);

// A decree layout over records read before (ReadDecreeRecords); the pay
// items of all records are read at once when the report starts. allItems as
// for ReadDecreePayItems.
std::unique_ptr<Report> MakeDecreeReport(Connection &personnel, DecreeLayout layout, const RowSet &records,
                                         const DecreePrintSettings &settings, bool allItems = false);

// The decrees in force at a date, in the layout the kind and the site call
// for. Without a logo, no picture is printed.
std::unique_ptr<Report> MakeDecreePrint(Connection &personnel, const DecreeSelection &selection, DecreePrintKind kind,
                                        const DecreePrintSettings &settings);

// The decree editor's print button: whether the decree may be printed and,
// when not, the message why (empty key, decree starting before the hire
// date).
struct DecreePrintCheck {
    bool ok = false;
    QString message;
};
DecreePrintCheck CheckDecreeForPrint(Connection &personnel, const QString &ahkamId);
// That one decree in ActRptHokm with all its stored pay items.
std::unique_ptr<Report> MakeEditorDecreePrint(Connection &personnel, qint64 ahkamId, const DecreePrintSettings &settings);
