#pragma once
// The personnel list reports without widgets: guarantors (RptZamenPersoel),
// dependants (rptPersonelFamily), unit staff (RptPersoeldep), child
// allowance receivers (actrptOladdetails, actrptOlad) and the full personnel
// record (rptPersonelInfo). Each: the rows for a selection (every value
// bound), the refusal message of a selection the screen would refuse, and
// the layout. Also run by personnel-admin report NAME.

#include "db/rowset.h"
#include "report/report.h"

#include <QList>
#include <QString>

#include <memory>

class Connection;

// Unit, location and person choice of the guarantor and dependant screens.
struct PersonChoice {
    enum class Breakdown { All, Unit, Section } breakdown = Breakdown::All;
    qint64 unit = -1;      // the unit or location id (-1: none chosen)
    bool oneEmployee = false;
    qint64 employee = -1;  // -1: none chosen
};

// Guarantors. `active`, `inactive`: the two status boxes (neither: nothing).
struct ZamenSelection {
    PersonChoice who;
    bool active = true, inactive = true;
};
QString CheckPersonChoice(const PersonChoice &c);
RowSet ZamenEmployees(Connection &c, const ZamenSelection &s);
QString ZamenTitle(const ZamenSelection &s);
std::unique_ptr<Report> MakeZamenReport(Connection &c, const ZamenSelection &s, const QString &userName = QString());

// Dependants. insurance: 1 with supplementary insurance, 0 without, -1 all.
struct TakafolSelection {
    PersonChoice who;
    int insurance = -1;
};
RowSet TakafolEmployees(Connection &c, const TakafolSelection &s);
QString TakafolTitle(const TakafolSelection &s);
std::unique_ptr<Report> MakeTakafolReport(Connection &c, const TakafolSelection &s, const QString &userName = QString());

// Unit staff.
struct PersonelDepSelection {
    enum class Kind { All, Unit, UnitWithSubUnits, Section } kind = Kind::All;
    qint64 id = -1;
};
QString CheckPersonelDepSelection(const PersonelDepSelection &s);
QString PersonelDepTitle(const PersonelDepSelection &s);
std::unique_ptr<Report> MakePersonelDepReport(Connection &c, const PersonelDepSelection &s, const QString &userName = QString());

// Child allowance: the chosen locations (every employee) or one employee.
struct OladSelection {
    bool oneEmployee = false;
    QList<qint64> sections;
    qint64 employee = -1;
    bool details = true;
};
QString CheckOladSelection(const OladSelection &s);
RowSet OladRows(Connection &c, const OladSelection &s);
std::unique_ptr<Report> MakeOladReport(Connection &c, const OladSelection &s, const QString &userName = QString());

// The full personnel record. status: 1 active, 0 inactive, -1 both.
struct PersonnelInfoSelection {
    enum class Kind { All, Unit, Employee } kind = Kind::All;
    qint64 id = -1;
    bool picture = true;
    int status = -1;
};
QString CheckPersonnelInfoSelection(const PersonnelInfoSelection &s);
RowSet PersonnelInfoRows(Connection &c, const PersonnelInfoSelection &s);
std::unique_ptr<Report> MakePersonnelInfoReport(Connection &c, const PersonnelInfoSelection &s, const QString &userName = QString());
