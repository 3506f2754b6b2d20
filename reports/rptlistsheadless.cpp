/*
 * Runs the list reports by name from the command line without widgets. ListHeadlessReports gives
 * each name with its parameter usage and a description, IsListHeadlessReport matches a name
 * case-insensitively, and MakeListHeadlessReport builds the report. make maps --param values from
 * HeadlessParams into each report's selection struct, applies the same Check function the screen
 * uses, and calls the Make function. The params object is built around the caller's error string;
 * refuse treats any text already there as a refusal, and a final pass rejects any parameter the
 * chosen report never read.
 */
#include "reports/rptlistsheadless.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "reports/headlessparams.h"
#include "reports/rptamozesh.h"
#include "reports/rptgrids.h"
#include "reports/rptheram.h"
#include "reports/rptlistreports.h"

#include <QSet>

#include <optional>

namespace {

using Params = HeadlessParams;

// Today's long Shamsi date, the default for date parameters; its first four characters plus "0101"
// give the year's first day.
QString today() { return TodayShamsi(QStringLiteral("LONG")); }

// Usage fragments shared by several entries of the table in ListHeadlessReports.
const QString kWho = QStringLiteral("[--param unit=ID | --param section=ID] [--param employee=P]");
const QString kRange = QStringLiteral("[--param unit=ID | --param employee=P]");
const QString kHeram = QStringLiteral("[--param date=YYYYMMDD] [--param units=ID,ID] [--param subunits=yes|no] [--param sections=ID,ID] "
                                      "[--param levels=ID,ID] [--param educations=ID,ID] [--param types=ID,ID] [--param sex=both|women|men] "
                                      "[--param married=both|single|married] [--param grade=1..20] [--param dependants=any|0|1|2]");
const QString kBudget = QStringLiteral("[--param from=YYYYMMDD] [--param to=YYYYMMDD]");

PersonChoice personChoice(const Params &p)
{
    // unit wins over section: section is read only when unit is absent, so a run that gives both
    // leaves section unread and MakeListHeadlessReport rejects it. employee can be combined with
    // either, and missing ids stay -1 for CheckPersonChoice.
    PersonChoice w;
    if (const auto unit = p.id(QStringLiteral("unit"))) {
        w.breakdown = PersonChoice::Breakdown::Unit;
        w.unit = *unit;
    } else if (const auto section = p.id(QStringLiteral("section"))) {
        w.breakdown = PersonChoice::Breakdown::Section;
        w.unit = *section;
    }
    if (const auto e = p.id(QStringLiteral("employee"))) {
        w.oneEmployee = true;
        w.employee = *e;
    }
    return w;
}

StaffRange staffRange(const Params &p)
{
    // unit wins over employee; with neither given, StaffRange keeps its defaults.
    StaffRange r;
    if (const auto unit = p.id(QStringLiteral("unit"))) {
        r.kind = StaffRange::Kind::Unit;
        r.id = *unit;
    } else if (const auto e = p.id(QStringLiteral("employee"))) {
        r.kind = StaffRange::Kind::Employee;
        r.id = *e;
    }
    return r;
}

HeramSelection heram(const Params &p)
{
    HeramSelection s;
    s.date = p.date(QStringLiteral("date"), today());
    s.units = p.ids(QStringLiteral("units"));
    // Index 0 is yes, so the sub-units flag is set for yes.
    s.withSubUnits = p.choice(QStringLiteral("subunits"), {QStringLiteral("yes"), QStringLiteral("no")}) == 0;
    s.sections = p.ids(QStringLiteral("sections"));
    s.levels = p.ids(QStringLiteral("levels"));
    s.educations = p.ids(QStringLiteral("educations"));
    s.employmentTypes = p.ids(QStringLiteral("types"));
    const int sex = p.choice(QStringLiteral("sex"), {QStringLiteral("both"), QStringLiteral("women"), QStringLiteral("men")});
    // Index 0 (both) becomes -1, index 1 (women) becomes 1 and index 2 (men) becomes 0.
    s.sex = sex == 0 ? -1 : sex == 1 ? 1 : 0;
    // Subtracting 1 maps both, single and married to -1, 0 and 1.
    s.married = p.choice(QStringLiteral("married"), {QStringLiteral("both"), QStringLiteral("single"), QStringLiteral("married")}) - 1;
    s.grade = p.number(QStringLiteral("grade"), 0, 1, 20);
    // any becomes -1; the counts 0, 1 and 2 keep their own values.
    s.dependants = p.choice(QStringLiteral("dependants"), {QStringLiteral("any"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}) - 1;
    return s;
}

// Returns true when error already holds text or the check message is non-empty. The message is
// copied trimmed, because the screen messages carry leading spaces, and an existing error is never
// overwritten. An empty message only stops on earlier parameter errors.
bool refuse(QString *error, const QString &message)
{
    if (!error->isEmpty())
        return true;
    if (!message.isEmpty()) {
        *error = message.trimmed();
        return true;
    }
    return false;
}

} // namespace

QList<HeadlessReport> ListHeadlessReports()
{
    // Each entry is name, usage and description; make must handle every name here, or the run ends
    // with "no report named".
    return {
        {QStringLiteral("RptZamenPersoel"), QStringLiteral("[--param status=both|active|inactive|none] ") + kWho,
         QStringLiteral("employees' guarantors by unit or location")},
        {QStringLiteral("rptPersonelFamily"), QStringLiteral("[--param insurance=all|has|hasnot] ") + kWho,
         QStringLiteral("employees' dependants by unit or location")},
        {QStringLiteral("RptPersoeldep"), QStringLiteral("[--param unit=ID [--param subunits=no|yes] | --param section=ID]"),
         QStringLiteral("active staff by the unit of their latest decree")},
        {QStringLiteral("actrptOladdetails"), QStringLiteral("[--param sections=ID,ID | --param employee=P]"),
         QStringLiteral("child allowance receivers with their children (default every active location)")},
        {QStringLiteral("actrptOlad"), QStringLiteral("[--param sections=ID,ID | --param employee=P]"),
         QStringLiteral("child allowance receivers in short")},
        {QStringLiteral("rptPersonelInfo"), QStringLiteral("[--param unit=ID | --param employee=P] [--param picture=yes|no] [--param status=both|active|inactive]"),
         QStringLiteral("the full personnel record, one block per employee")},
        {QStringLiteral("RptHeramTafzil"), kHeram + QStringLiteral(" [--param column=service|post]"),
         QStringLiteral("the personnel pyramid as a detailed list at the date (default today)")},
        {QStringLiteral("frmResultheramkoli"), QStringLiteral("[--param date=YYYYMMDD] [--param units=ID,ID] [--param subunits=yes|no]"),
         QStringLiteral("the pyramid's count table per unit")},
        {QStringLiteral("RptHeramNemoodar"), kHeram, QStringLiteral("the pyramid drawn: bars by age band and by years of service, women and men")},
        {QStringLiteral("rptmadrak"), kBudget, QStringLiteral("budget counts by education up to two dates (default the year's start and today)")},
        {QStringLiteral("rptsabeghe"), kBudget, QStringLiteral("budget counts by years of service")},
        {QStringLiteral("rptsen"), kBudget, QStringLiteral("budget counts by age group")},
        {QStringLiteral("rpttedadinvahed"), kBudget, QStringLiteral("budget counts by location and unit")},
        {QStringLiteral("ARPpersonel"), QString(), QStringLiteral("active employees without a photo")},
        {QStringLiteral("rptlistpers"), QString(), QStringLiteral("units in tree order, each with its active staff (Rptsubchart)")},
        {QStringLiteral("RPTAmozeshPersonel"), QStringLiteral("[--param status=active|inactive] ") + kRange,
         QStringLiteral("the training record: one form per employee with its four sub-reports")},
        {QStringLiteral("ArAmozesh"),
         QStringLiteral("[--param result=both|passed|failed] [--param place=both|inside|outside] [--param organiser=both|company|before] "
                        "[--param status=both|active|inactive] [--param unit=ID | --param employee=P] [--param course=ID | --param name=TEXT] "
                        "[--param from=YYYYMMDD --param to=YYYYMMDD]"),
         QStringLiteral("courses taken, by employee")},
        {QStringLiteral("Aramozesh2"), QStringLiteral("the same as ArAmozesh without unit and employee"), QStringLiteral("courses taken, by course")},
        {QStringLiteral("actrptDoreh"), QStringLiteral("[--param order=name|number]"), QStringLiteral("the course list")},
        {QStringLiteral("ActrptMadrak"), QStringLiteral("[--param status=active|inactive|both] ") + kRange,
         QStringLiteral("documents per employee")},
        {QStringLiteral("ActrptMadrak2"), QStringLiteral("[--param status=active|inactive|both] [--param kinds=ID,ID] ") + kRange,
         QStringLiteral("documents by kind (default every kind)")},
        {QStringLiteral("ActrptKasr"), kRange, QStringLiteral("missing documents per employee")},
    };
}

bool IsListHeadlessReport(const QString &name)
{
    // Case-insensitive linear scan that rebuilds the table on each call.
    for (const HeadlessReport &r : ListHeadlessReports())
        if (r.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

std::unique_ptr<Report> make(Connection &c, const QString &name, const Params &p, QString *error)
{
    // Each branch that takes parameters reads all of them before calling refuse, so parameter
    // errors stop the build before any report is made.
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("RptZamenPersoel")) {
        ZamenSelection s;
        const int st = p.choice(QStringLiteral("status"), {QStringLiteral("both"), QStringLiteral("active"), QStringLiteral("inactive"), QStringLiteral("none")});
        // both sets both flags, active or inactive sets one, and none sets neither, which
        // zamenStatus turns into an empty result.
        s.active = st == 0 || st == 1;
        s.inactive = st == 0 || st == 2;
        s.who = personChoice(p);
        if (refuse(error, CheckPersonChoice(s.who)))
            return nullptr;
        return MakeZamenReport(c, s);
    }
    if (is("rptPersonelFamily")) {
        TakafolSelection s;
        const int ins = p.choice(QStringLiteral("insurance"), {QStringLiteral("all"), QStringLiteral("has"), QStringLiteral("hasnot")});
        // all becomes -1, has becomes 1 and hasnot becomes 0, matching takafolWhere.
        s.insurance = ins == 0 ? -1 : ins == 1 ? 1 : 0;
        s.who = personChoice(p);
        if (refuse(error, CheckPersonChoice(s.who)))
            return nullptr;
        return MakeTakafolReport(c, s);
    }
    if (is("RptPersoeldep")) {
        PersonelDepSelection s;
        // Read before the unit check, so subunits is accepted even with a section choice, where it
        // has no effect.
        const bool subs = p.choice(QStringLiteral("subunits"), {QStringLiteral("no"), QStringLiteral("yes")}) == 1;
        if (const auto unit = p.id(QStringLiteral("unit"))) {
            s.kind = subs ? PersonelDepSelection::Kind::UnitWithSubUnits : PersonelDepSelection::Kind::Unit;
            s.id = *unit;
        } else if (const auto section = p.id(QStringLiteral("section"))) {
            s.kind = PersonelDepSelection::Kind::Section;
            s.id = *section;
        }
        if (refuse(error, CheckPersonelDepSelection(s)))
            return nullptr;
        return MakePersonelDepReport(c, s);
    }
    if (is("actrptOladdetails") || is("actrptOlad")) {
        OladSelection s;
        // The two names share this branch; only actrptOladdetails gets the per-child form.
        s.details = is("actrptOladdetails");
        // When employee is given, sections is never read, so passing both is rejected later as an
        // unread parameter.
        if (const auto e = p.id(QStringLiteral("employee"))) {
            s.oneEmployee = true;
            s.employee = *e;
        } else {
            s.sections = p.ids(QStringLiteral("sections"));
            // Without sections, every location with isavtive = 1 is used; if there are none the
            // list stays empty and CheckOladSelection refuses.
            if (s.sections.isEmpty())
                for (const QVariantList &r : c.rows(QStringLiteral("SELECT sectionid FROM section WHERE isavtive = 1 ORDER BY sectionid")).rows)
                    s.sections << r[0].toLongLong();
        }
        if (refuse(error, CheckOladSelection(s)))
            return nullptr;
        return MakeOladReport(c, s);
    }
    if (is("rptPersonelInfo")) {
        PersonnelInfoSelection s;
        if (const auto unit = p.id(QStringLiteral("unit"))) {
            s.kind = PersonnelInfoSelection::Kind::Unit;
            s.id = *unit;
        } else if (const auto e = p.id(QStringLiteral("employee"))) {
            s.kind = PersonnelInfoSelection::Kind::Employee;
            s.id = *e;
        }
        // Index 0 is yes, so the photo is included for yes.
        s.picture = p.choice(QStringLiteral("picture"), {QStringLiteral("yes"), QStringLiteral("no")}) == 0;
        const int st = p.choice(QStringLiteral("status"), {QStringLiteral("both"), QStringLiteral("active"), QStringLiteral("inactive")});
        s.status = st == 0 ? -1 : st == 1 ? 1 : 0;
        if (refuse(error, CheckPersonnelInfoSelection(s)))
            return nullptr;
        return MakePersonnelInfoReport(c, s);
    }
    if (is("RptHeramTafzil") || is("RptHeramNemoodar")) {
        const HeramSelection s = heram(p);
        // column is read only for RptHeramTafzil, thanks to the short-circuit, so giving it to
        // RptHeramNemoodar is rejected as an unread parameter.
        const bool post = is("RptHeramTafzil") && p.choice(QStringLiteral("column"), {QStringLiteral("service"), QStringLiteral("post")}) == 1;
        if (refuse(error, QString()))
            return nullptr;
        if (is("RptHeramNemoodar"))
            return MakeHeramChartReport(c, HeramPyramid(c, s), s.date);
        return MakeHeramTafzilReport(c, HeramRows(c, s), post);
    }
    if (is("frmResultheramkoli")) {
        HeramSelection s;
        s.date = p.date(QStringLiteral("date"), today());
        s.units = p.ids(QStringLiteral("units"));
        s.withSubUnits = p.choice(QStringLiteral("subunits"), {QStringLiteral("yes"), QStringLiteral("no")}) == 0;
        if (refuse(error, QString()))
            return nullptr;
        // Counts come per unit of the chosen set, and each result column gets its caption from
        // HeramCountCaption for the grid heading.
        const RowSet rows = HeramCountRows(c, s.date, HeramUnits(c, s));
        QStringList captions;
        for (const QString &col : rows.columns)
            captions << HeramCountCaption(col);
        return MakeRowsGridReport(c, rows, captions, QStringLiteral("گزارش كلي پرسنل"));
    }
    if (is("rptmadrak") || is("rptsabeghe") || is("rptsen") || is("rpttedadinvahed")) {
        const BudgetKind kind = is("rptmadrak") ? BudgetKind::Madrak : is("rptsabeghe") ? BudgetKind::Sabeghe : is("rptsen") ? BudgetKind::Sen : BudgetKind::TedadInVahed;
        // from defaults to the first day of the current Shamsi year.
        const QString from = p.date(QStringLiteral("from"), today().left(4) + QStringLiteral("0101"));
        const QString to = p.date(QStringLiteral("to"), today());
        if (refuse(error, QString()))
            return nullptr;
        return MakeBudgetReport(c, kind, from, to);
    }
    if (is("ARPpersonel"))
        return MakeNoPhotoReport(c);
    if (is("rptlistpers"))
        return MakeUnitTreeListReport(c);
    if (is("RPTAmozeshPersonel")) {
        // active (index 0) becomes 1 and inactive becomes 0; this report has no both.
        const int status = p.choice(QStringLiteral("status"), {QStringLiteral("active"), QStringLiteral("inactive")}) == 0 ? 1 : 0;
        const StaffRange r = staffRange(p);
        if (refuse(error, CheckStaffRange(r)))
            return nullptr;
        return MakeAmozeshPersonelReport(c, r, status);
    }
    if (is("ArAmozesh") || is("Aramozesh2")) {
        CoursesSelection s;
        const int result = p.choice(QStringLiteral("result"), {QStringLiteral("both"), QStringLiteral("passed"), QStringLiteral("failed")});
        s.result = result == 0 ? -1 : result == 1 ? 1 : 0;
        const int place = p.choice(QStringLiteral("place"), {QStringLiteral("both"), QStringLiteral("inside"), QStringLiteral("outside")});
        s.place = place == 0 ? -1 : place == 1 ? 1 : 0;
        const int org = p.choice(QStringLiteral("organiser"), {QStringLiteral("both"), QStringLiteral("company"), QStringLiteral("before")});
        s.organiser = org == 0 ? -1 : org == 1 ? 1 : 0;
        const int st = p.choice(QStringLiteral("status"), {QStringLiteral("both"), QStringLiteral("active"), QStringLiteral("inactive")});
        s.status = st == 0 ? -1 : st == 1 ? 1 : 0;
        // Only ArAmozesh reads unit and employee; Aramozesh2 leaves range at its default.
        if (is("ArAmozesh"))
            s.range = staffRange(p);
        s.grouping = is("Aramozesh2") ? CoursesSelection::Grouping::Course : CoursesSelection::Grouping::Employee;
        // A course id wins over a name. The ticked flags reproduce the screen's boxes so
        // CheckCoursesSelection sees the same state.
        if (const auto course = p.id(QStringLiteral("course"))) {
            s.courses = CoursesSelection::Courses::OneByList;
            s.byListTicked = true;
            s.course = *course;
        } else if (p.has(QStringLiteral("name"))) {
            s.courses = CoursesSelection::Courses::OneByName;
            s.byNameTicked = true;
            s.courseName = p.text(QStringLiteral("name"));
        }
        // Giving either date turns the range on; a missing from becomes 13000101 and a missing to
        // becomes today.
        if (p.has(QStringLiteral("from")) || p.has(QStringLiteral("to"))) {
            s.dateRange = true;
            s.from = p.date(QStringLiteral("from"), QStringLiteral("13000101"));
            s.to = p.date(QStringLiteral("to"), today());
        }
        if (refuse(error, CheckCoursesSelection(s)))
            return nullptr;
        return MakeCoursesReport(c, s);
    }
    if (is("actrptDoreh")) {
        const bool byName = p.choice(QStringLiteral("order"), {QStringLiteral("name"), QStringLiteral("number")}) == 0;
        if (refuse(error, QString()))
            return nullptr;
        return MakeDorehListReport(c, byName);
    }
    if (is("ActrptMadrak") || is("ActrptMadrak2")) {
        MadarekSelection s;
        const int st = p.choice(QStringLiteral("status"), {QStringLiteral("active"), QStringLiteral("inactive"), QStringLiteral("both")});
        // The order differs from the other reports: active is index 0 and becomes 1, inactive
        // becomes 0 and both becomes -1.
        s.status = st == 0 ? 1 : st == 1 ? 0 : -1;
        s.range = staffRange(p);
        s.byKind = is("ActrptMadrak2");
        if (s.byKind) {
            s.kinds = p.ids(QStringLiteral("kinds"));
            // With no kinds given, every KindMadarek id is used, in id order.
            if (s.kinds.isEmpty())
                for (const QVariantList &r : c.rows(QStringLiteral("SELECT KMID FROM KindMadarek ORDER BY KMID")).rows)
                    s.kinds << r[0].toLongLong();
        }
        if (refuse(error, CheckMadarekSelection(s)))
            return nullptr;
        return MakeMadarekReport(c, s);
    }
    if (is("ActrptKasr")) {
        const StaffRange r = staffRange(p);
        if (refuse(error, CheckStaffRange(r)))
            return nullptr;
        return MakeKasrReport(c, r);
    }
    *error = QStringLiteral("no report named %1").arg(name);
    return nullptr;
}

} // namespace

std::unique_ptr<Report> MakeListHeadlessReport(Connection &c, const QString &name, const QHash<QString, QString> &params, QString *error)
{
    // Cleared first, because refuse treats any text already here as a refusal.
    error->clear();
    // asked starts empty. The loop below compares each lowercased key with it, and the params
    // object writes into the same error string.
    const Params p{params, error, {}};
    std::unique_ptr<Report> report = make(c, name, p, error);
    // Runs only while a report exists: the first parameter the report never read replaces the
    // error and discards the report, which also ends the loop. A misspelt parameter therefore
    // fails the run instead of being ignored.
    for (auto it = params.constBegin(); report && it != params.constEnd(); ++it)
        if (!p.asked.contains(it.key().toLower())) {
            *error = QStringLiteral("%1 takes no parameter %2 (see report --list)").arg(name, it.key());
            report.reset();
        }
    return report;
}
