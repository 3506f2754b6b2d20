/*
 * Builds reports without a window from a report name and a map of text parameters. The list of
 * names, with their usage text and a one-line description, also serves the name check. makeReport
 * matches the name case-insensitively, turns the parameters into the chosen report's selection
 * structure, runs that report's own check where it has one, and returns its printout or a grid of
 * its rows. Parameter reading and the report checks write into one shared error string. Any
 * parameter that no branch looked up voids the result.
 */
#include "reports/rptheadless.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "reports/headlessparams.h"
#include "reports/rptbirthday.h"
#include "reports/rptgrids.h"
#include "reports/rptinformation.h"
#include "reports/rptsabeghe.h"

#include <QSet>

#include <optional>

namespace {

// Usage fragments shared by several entries of the list below.
const QString kFilter = QStringLiteral("[--param status=active|inactive] [--param section=ID] [--param units=ID,ID]");
const QString kDates = QStringLiteral("[--param from=YYYYMMDD] [--param to=YYYYMMDD]");

using Params = HeadlessParams;

QString today() { return TodayShamsi(QStringLiteral("LONG")); }
// The year part of today followed by 0101, the first day of the current Shamsi year.
QString yearStart() { return today().left(4) + QStringLiteral("0101"); }

InfoSelection infoSelection(const Params &p, InfoKind kind)
{
    InfoSelection s;
    s.kind = kind;
    // The first choice, active, maps to status 1, and inactive maps to 0.
    s.status = p.choice(QStringLiteral("status"), {QStringLiteral("active"), QStringLiteral("inactive")}) == 0 ? 1 : 0;
    s.section = p.id(QStringLiteral("section"));
    // Units are read only when no section is given.
    if (!s.section)
        s.units = p.ids(QStringLiteral("units"));
    // Contract ends default to this year; the other date options to every
    // date up to today.
    s.from = p.date(QStringLiteral("from"), kind == InfoKind::ContractEnd ? yearStart() : QStringLiteral("13000101"));
    s.to = p.date(QStringLiteral("to"), today());
    return s;
}

std::unique_ptr<Report> infoReport(Connection &c, const InfoSelection &s, QString *error)
{
    // The Params object writes its parsing errors into this same string, so a bad parameter stops
    // the report here, before any query.
    if (!error->isEmpty())
        return nullptr;
    if (const QString refused = CheckInfoSelection(s); !refused.isEmpty()) {
        *error = refused;
        return nullptr;
    }
    // The women report takes no rows from here; every other kind reads its rows with the
    // selection.
    return MakeInfoReport(c, s, s.kind == InfoKind::Women ? RowSet() : ReadInfoRows(c, s));
}

// Maps each column name through the caption function in column order, so every column gets a
// caption.
QStringList captionsOf(const RowSet &rows, QString (*caption)(const QString &))
{
    QStringList out;
    for (const QString &col : rows.columns)
        out << caption(col);
    return out;
}

// An identity caption, for row sets whose column names already serve as captions.
QString same(const QString &c) { return c; }

} // namespace

QList<HeadlessReport> InformationHeadlessReports()
{
    QStringList printed;
    QStringList all;
    // Women is left out of both option lists because it has its own RptFemal entry.
    for (InfoKind k : InfoKinds()) {
        if (k == InfoKind::Women)
            continue;
        all << InfoKeyword(k);
        // Rptpid's options are the printed kinds except dependants and contract ends, which have
        // their own entries (Rpttahafolpid, Rptpid4). The grid entry offers every kind except
        // women.
        if (InfoPrinted(k) && k != InfoKind::Dependants && k != InfoKind::ContractEnd)
            printed << InfoKeyword(k);
    }
    return {
        {QStringLiteral("Rptpid"), QStringLiteral("[--param option=%1] %2 %3").arg(printed.join(QLatin1Char('|')), kFilter, kDates),
         QStringLiteral("personnel information: one piece of information per employee (default latest education of the active staff)")},
        {QStringLiteral("Rptpid4"), QStringLiteral("[--param types=ID,ID] %1 %2").arg(kFilter, kDates),
         QStringLiteral("contract ends in the date range by employment type (default every type, this year)")},
        {QStringLiteral("Rpttahafolpid"), kFilter, QStringLiteral("the employees' dependants")},
        {QStringLiteral("RptFemal"), QString(), QStringLiteral("active women by the unit of their latest decree")},
        {QStringLiteral("frmrptInformationPersonel"),
         QStringLiteral("[--param option=%1] %2 %3").arg(all.join(QLatin1Char('|')), kFilter, kDates),
         QStringLiteral("the information screen's grid as a grid printout (default every column of the active staff)")},
        {QStringLiteral("frmrptBirthDay"),
         QStringLiteral("[--param period=month|year|range] [--param months=MM,MM] [--param years=YYYY,YYYY] %1 "
                        "[--param married=all|single|married] [--param sex=all|men|women] [--param sections=ID,ID]")
             .arg(kDates),
         QStringLiteral("active employees' birthdays (default born in this month)")},
        {QStringLiteral("RptSabeghePersonel"),
         QStringLiteral("[--param status=both|active|inactive] [--param related=both|inside|outside] [--param unit=ID | --param section=ID] "
                        "[--param employee=P]"),
         QStringLiteral("every previous-work item grouped by unit or location")},
        {QStringLiteral("rptSabegheKar"), QStringLiteral("[--param who=active|inactive|both] [--param employee=P]"),
         QStringLiteral("the dates and durations of the previous-work items per employee")},
        {QStringLiteral("FrmRptPersonelLanguageSkill"),
         QStringLiteral("[--param mode=both|skill|certificate] [--param status=active|inactive|all] [--param section=ID] "
                        "[--param languages=ID,ID] [--param skills=ID,ID] [--param levels=ID,ID] [--param certificates=ID,ID]"),
         QStringLiteral("foreign-language skills and certificates of the staff")},
        {QStringLiteral("Rpt_k_ToGrid"), QStringLiteral("[--param month=YYYYMM]"),
         QStringLiteral("the multi-dimensional month view (OLAP) of the work records (default the latest month with records)")},
        {QStringLiteral("frmRptUnctive"), QStringLiteral("[--param status=both|active|inactive]"),
         QStringLiteral("active and inactive personnel with their latest status")},
        {QStringLiteral("RptHozehFaaliat"),
         QStringLiteral("[--param status=active|inactive|both] [--param activities=ID,ID] [--param date=YYYYMMDD]"),
         QStringLiteral("staff by activity area of their latest personnel decree at the date (default every area, today)")},
        {QStringLiteral("rptReshteTahsili"), QString(), QStringLiteral("fields of study with their specialisations and levels")},
    };
}

bool IsInformationHeadlessReport(const QString &name)
{
    // Rebuilds the list on every call and compares names case-insensitively, the same way
    // makeReport matches them.
    for (const HeadlessReport &r : InformationHeadlessReports())
        if (r.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

std::unique_ptr<Report> makeReport(Connection &c, const QString &name, const Params &p, QString *error)
{
    // Every report name is matched ignoring case.
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Rptpid") || is("frmrptInformationPersonel")) {
        // Without an option, Rptpid prints education and the grid prints all columns.
        const QString keyword = p.text(QStringLiteral("option"), is("Rptpid") ? QStringLiteral("education") : QStringLiteral("allcolumns"));
        const auto kind = InfoKindOfKeyword(keyword);
        // The same exclusions as in the listed options apply, so an option not shown in --list is
        // refused even when it names a kind.
        if (!kind || *kind == InfoKind::Women || (is("Rptpid") && (!InfoPrinted(*kind) || *kind == InfoKind::Dependants || *kind == InfoKind::ContractEnd))) {
            *error = QStringLiteral("--param option=%1 is not an option of %2 (see report --list)").arg(keyword, name);
            return nullptr;
        }
        InfoSelection s = infoSelection(p, *kind);
        // A contract-end selection without a types parameter covers every employment type in
        // Stekhdam. Otherwise the given types are read, also for kinds that do not use them.
        if (s.kind == InfoKind::ContractEnd && !p.has(QStringLiteral("types")))
            for (const QVariantList &r : c.rows(QStringLiteral("SELECT stekhdamid FROM Stekhdam ORDER BY stekhdamid")).rows)
                s.employmentTypes << r[0].toLongLong();
        else
            s.employmentTypes = p.ids(QStringLiteral("types"));
        if (is("frmrptInformationPersonel")) {
            // Stops on a parameter error before the check and the query run.
            if (!error->isEmpty())
                return nullptr;
            if (const QString refused = CheckInfoSelection(s); !refused.isEmpty()) {
                *error = refused;
                return nullptr;
            }
            const RowSet rows = ReadInfoRows(c, s);
            QStringList captions;
            // The information captions are used for every column, so the grid prints all of them.
            for (const QString &col : rows.columns)
                captions << InfoColumnCaption(col);
            return MakeRowsGridReport(c, rows, captions, InfoCaption(s.kind));
        }
        return infoReport(c, s, error);
    }
    if (is("Rptpid4")) {
        InfoSelection s = infoSelection(p, InfoKind::ContractEnd);
        s.employmentTypes = p.ids(QStringLiteral("types"));
        // Here an empty types list, whether given or not, also means every employment type.
        if (s.employmentTypes.isEmpty())
            for (const QVariantList &r : c.rows(QStringLiteral("SELECT stekhdamid FROM Stekhdam ORDER BY stekhdamid")).rows)
                s.employmentTypes << r[0].toLongLong();
        return infoReport(c, s, error);
    }
    if (is("Rpttahafolpid"))
        return infoReport(c, infoSelection(p, InfoKind::Dependants), error);
    if (is("RptFemal"))
        return MakeWomenByUnitReport(c);
    if (is("frmrptBirthDay")) {
        BirthdaySelection s;
        const int period = p.choice(QStringLiteral("period"), {QStringLiteral("month"), QStringLiteral("year"), QStringLiteral("range")});
        // Index 0 is month, 1 is year, and anything else is range.
        s.period = period == 0 ? BirthdaySelection::Period::Month : period == 1 ? BirthdaySelection::Period::Year : BirthdaySelection::Period::Range;
        for (qint64 m : p.ids(QStringLiteral("months")))
            s.months << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        if (s.months.isEmpty())
            s.months << today().mid(4, 2);
        for (qint64 y : p.ids(QStringLiteral("years")))
            s.years << QString::number(y);
        // When no years are given, every year that BirthdayYears offers is used.
        if (s.years.isEmpty())
            for (const BirthdayListItem &y : BirthdayYears(c))
                s.years << y.id;
        s.from = p.date(QStringLiteral("from"), yearStart());
        s.to = p.date(QStringLiteral("to"), today());
        // Subtracting 1 maps all, single and married to -1, 0 and 1; sex maps all, men and women
        // the same way.
        s.married = p.choice(QStringLiteral("married"), {QStringLiteral("all"), QStringLiteral("single"), QStringLiteral("married")}) - 1;
        s.sex = p.choice(QStringLiteral("sex"), {QStringLiteral("all"), QStringLiteral("men"), QStringLiteral("women")}) - 1;
        // Filtering by section is switched on whenever the parameter is present.
        s.bySection = p.has(QStringLiteral("sections"));
        s.sections = p.ids(QStringLiteral("sections"));
        if (!error->isEmpty())
            return nullptr;
        if (const QString refused = CheckBirthdaySelection(s); !refused.isEmpty()) {
            *error = refused;
            return nullptr;
        }
        const RowSet rows = BirthdayRows(c, s);
        auto report = MakeRowsGridReport(c, rows, captionsOf(rows, same), QStringLiteral("گزارش تاريخ تولد پرسنل"));
        // A month without birthdays prints its captions alone.
        report->checkEmpty = false;
        return report;
    }
    if (is("RptSabeghePersonel")) {
        SabegheSelection s;
        const int status = p.choice(QStringLiteral("status"), {QStringLiteral("both"), QStringLiteral("active"), QStringLiteral("inactive")});
        // both keeps both flags true, active clears inactive, and inactive clears active; related
        // works the same way for inside and outside.
        s.active = status != 2;
        s.inactive = status != 1;
        const int related = p.choice(QStringLiteral("related"), {QStringLiteral("both"), QStringLiteral("inside"), QStringLiteral("outside")});
        s.inside = related != 2;
        s.outside = related != 1;
        // A unit takes precedence over a location. Both are stored in s.unit, and the breakdown
        // tells them apart; with neither given, the breakdown keeps its default.
        if (const auto unit = p.id(QStringLiteral("unit"))) {
            s.breakdown = SabegheSelection::Breakdown::Unit;
            s.unit = *unit;
        } else if (const auto section = p.id(QStringLiteral("section"))) {
            s.breakdown = SabegheSelection::Breakdown::Section;
            s.unit = *section;
        }
        if (const auto employee = p.id(QStringLiteral("employee")))
            s.employee = *employee;
        if (!error->isEmpty())
            return nullptr;
        return MakeSabeghePersonelReport(c, s);
    }
    if (is("rptSabegheKar")) {
        const int who = p.choice(QStringLiteral("who"), {QStringLiteral("active"), QStringLiteral("inactive"), QStringLiteral("both")});
        const auto employee = p.id(QStringLiteral("employee"));
        if (!error->isEmpty())
            return nullptr;
        // A given employee overrides who; otherwise who maps active, inactive and both to the
        // matching SabegheWho value.
        const RowSet rows = employee ? SabegheDatesOf(c, *employee)
                                     : SabegheDates(c, who == 0 ? SabegheWho::Active : who == 1 ? SabegheWho::Inactive : SabegheWho::Both);
        return MakeSabegheKarReport(c, rows);
    }
    if (is("FrmRptPersonelLanguageSkill")) {
        LanguageSkillSelection s;
        const int mode = p.choice(QStringLiteral("mode"), {QStringLiteral("both"), QStringLiteral("skill"), QStringLiteral("certificate")});
        s.mode = mode == 0 ? LanguageSkillSelection::Mode::Both : mode == 1 ? LanguageSkillSelection::Mode::Skill : LanguageSkillSelection::Mode::Certificate;
        const int status = p.choice(QStringLiteral("status"), {QStringLiteral("active"), QStringLiteral("inactive"), QStringLiteral("all")});
        // active, inactive and all become status 1, 0 and -1, the values LanguageSkillRows
        // expects.
        s.status = status == 0 ? 1 : status == 1 ? 0 : -1;
        s.section = p.id(QStringLiteral("section"));
        s.languages = p.ids(QStringLiteral("languages"));
        s.skills = p.ids(QStringLiteral("skills"));
        s.levels = p.ids(QStringLiteral("levels"));
        s.certificates = p.ids(QStringLiteral("certificates"));
        if (!error->isEmpty())
            return nullptr;
        RowSet rows = LanguageSkillRows(c, s);
        QStringList captions;
        // Captions stop at the first hidden column, and MakeRowsGridReport prints only as many
        // columns as there are captions. The hidden columns, and any that follow them, are
        // therefore not printed.
        for (const QString &col : rows.columns) {
            if (col.startsWith(QLatin1String("_H_I_D_D_E_N_"), Qt::CaseInsensitive))
                break;
            captions << ViewColumnCaption(col);
        }
        return MakeRowsGridReport(c, rows, captions, QStringLiteral("گزارش مهارت زبان هاي خارجي پرسنل"));
    }
    if (is("Rpt_k_ToGrid")) {
        // Default: the latest month with work records (this month when none).
        QString latest = c.scalar(QStringLiteral("SELECT MAX(DateK) FROM Karkard")).toString();
        // MAX(DateK) is used only when it has the yyyymm length; otherwise the current month is
        // the default.
        const QString month = p.text(QStringLiteral("month"), latest.size() == 6 ? latest : today().left(6));
        // A given month must be six characters long, read as a positive number and end in 01 to
        // 12; for example, a month part of 13 is refused.
        if (month.size() != 6 || month.toInt() <= 0 || month.right(2).toInt() < 1 || month.right(2).toInt() > 12) {
            *error = QStringLiteral("--param month=%1 is not a year and month (yyyymm)").arg(month);
            return nullptr;
        }
        const RowSet rows = OlapDetailRows(c, month);
        // The title shows the month as yyyy/mm.
        auto report = MakeRowsGridReport(c, rows, captionsOf(rows, same), QStringLiteral("OLAP گزارش") + QStringLiteral(" ") + month.left(4)
                                                                               + QLatin1Char('/') + month.right(2));
        // A month without records prints its captions alone.
        report->checkEmpty = false;
        return report;
    }
    if (is("frmRptUnctive")) {
        const int status = p.choice(QStringLiteral("status"), {QStringLiteral("both"), QStringLiteral("active"), QStringLiteral("inactive")});
        if (!error->isEmpty())
            return nullptr;
        // both, active and inactive map to -1, 1 and 0 for UnActiveRows.
        RowSet rows = UnActiveRows(c, status == 0 ? -1 : status == 1 ? 1 : 0);
        QStringList captions;
        // Columns whose names begin with Hidden get no caption.
        for (const QString &col : rows.columns)
            if (!col.startsWith(QLatin1String("Hidden"), Qt::CaseInsensitive))
                captions << UnActiveCaption(col);
        return MakeRowsGridReport(c, rows, captions, QStringLiteral("گزارش اطلاعات پرسنل فعال/غيرفعال"));
    }
    if (is("RptHozehFaaliat")) {
        HozehSelection s;
        const int status = p.choice(QStringLiteral("status"), {QStringLiteral("active"), QStringLiteral("inactive"), QStringLiteral("both")});
        // active sets only active, inactive sets only inactive, and both sets both flags.
        s.active = status != 1;
        s.inactive = status != 0;
        s.activities = p.ids(QStringLiteral("activities"));
        // An empty list would select no rows in HozehWhere, so it is replaced by every activity.
        if (s.activities.isEmpty())
            for (const IdText &a : ActivityList(c))
                s.activities << a.id;
        s.date = p.date(QStringLiteral("date"), today());
        if (!error->isEmpty())
            return nullptr;
        return MakeHozehFaaliatReport(c, s);
    }
    if (is("rptReshteTahsili"))
        return MakeReshteTahsiliReport(c);
    *error = QStringLiteral("no report named %1").arg(name);
    return nullptr;
}

} // namespace

std::unique_ptr<Report> MakeInformationHeadlessReport(Connection &c, const QString &name, const QHash<QString, QString> &params, QString *error)
{
    // Cleared first so that makeReport's checks for an existing message see only errors from this
    // call.
    error->clear();
    // The parameters and the error string are shared with every lookup. p.asked starts empty; the
    // keys it holds afterwards, compared in lower case, are the parameters that count as taken.
    const Params p{params, error, {}};
    std::unique_ptr<Report> report = makeReport(c, name, p, error);
    // A parameter the report does not take is a typing slip, not a default.
    for (auto it = params.constBegin(); report && it != params.constEnd(); ++it)
        if (!p.asked.contains(it.key().toLower())) {
            *error = QStringLiteral("%1 takes no parameter %2 (see report --list)").arg(name, it.key());
            // Only the first unknown parameter is named, because resetting the report ends the
            // loop; a report that was never made skips this check entirely.
            report.reset();
        }
    return report;
}
