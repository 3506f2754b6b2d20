/*
 * Builds four personnel-decree reports, each from a rows function that runs SQL on a Connection
 * and a Make function that lays out a Report over those rows. A dispatcher can run any of them by
 * name without a window. A salary decree is picked by a correlated subquery: the latest, or the
 * one before, Ahkam row with IsPersonel = 0, ordered by DateStart and then AhkamId. An employee's
 * unit is taken from the latest decree of any kind. These SQL fragments are pasted into several
 * queries. Every report passes through prepare first, and layouts place controls at fixed
 * coordinates stacked below the y returned by the sections above them.
 */
#include "reports/rptdecreehistory.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "report/standardparts.h"
#include "reports/reportparts.h"
#include "session/messages.h"

#include <QTime>

namespace {

// Set as each report's emptyText, the text shown when the recordset has no rows.
const QString kEmpty = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");

// The latest decree of the employee `alias`.Personelid, of any kind.
QString lastDepSql(const QString &alias)
{
    // AhkamId breaks ties between decrees with the same start date. For an employee with no decree
    // the subquery is NULL, so comparing it with a bound value never matches.
    return QStringLiteral("(SELECT l.DepID FROM Ahkam l WHERE l.PersonelID = %1.Personelid ORDER BY l.DateStart DESC, l.AhkamId DESC LIMIT 1)").arg(alias);
}

// The employee's latest salary decree (offset 0) or the one before (1).
QString salaryDecreeSql(const QString &alias, int offset)
{
    // The alias is pasted into the text, not bound. With OFFSET 1 the result is NULL for an
    // employee who has only one salary decree, and callers test that NULL through OldId.
    return QStringLiteral("(SELECT s.AhkamId FROM Ahkam s WHERE s.PersonelID = %1.Personelid AND s.IsPersonel = 0 "
                          "ORDER BY s.DateStart DESC, s.AhkamId DESC LIMIT 1 OFFSET %2)")
        .arg(alias)
        .arg(offset);
}

// Sets the title before SetupReportWindow runs. Callers later copy report->title into the standard
// header.
void prepare(Report &r, const QString &title)
{
    r.title = title;
    r.emptyText = kEmpty;
    r.emptyTitle = TitleText(MessageTitle::System);
    SetupReportWindow(r);
}

// Date and time of the report and who took it, under the standard header.
qreal reporterLines(Report &r, qreal top, const QString &userName)
{
    // All three labels go into the page header, so they repeat on every page.
    ReportSection &h = r.pageHeader();
    h.label(QStringLiteral("تاريخ وساعت گزارش"), 0, top, 110, 14).named(QStringLiteral("lblWhenCaption"));
    // The LONG text is used as yyyymmdd here. Characters 2-3, 4-5 and 6-7 give a two-digit year,
    // month and day, shown as yy/mm/dd followed by HH : mm.
    const QString d = TodayShamsi(QStringLiteral("LONG"));
    h.label(d.mid(2, 2) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.mid(6, 2) + QStringLiteral("  ")
                + QTime::currentTime().toString(QStringLiteral("HH")) + QStringLiteral(" : ") + QTime::currentTime().toString(QStringLiteral("mm")),
            115, top, 120, 14)
        .named(QStringLiteral("lblWhen"));
    h.label(QStringLiteral(" : گزارش گيرنده ") + userName, 240, top, 200, 14).named(QStringLiteral("lblReporter"));
    // Returns the y for the caller's next line: the 14-unit label height plus a 4-unit gap.
    return top + 18;
}

} // namespace

// ---- last two decrees ----

RowSet CompareAhkamRows(Connection &c, qint64 unit)
{
    // Subquery x gives each employee's latest salary decree (NewId), the one before it (OldId) and
    // the unit of the latest decree of any kind. The CROSS JOIN with Mazaya then yields one row
    // per employee and pay item.
    QVariantList binds;
    // Keeps only employees who have an earlier salary decree, and only items present in at least
    // one of the two decrees. An item missing on one side counts as 0.
    QString where = QStringLiteral("x.OldId IS NOT NULL AND (o.id IS NOT NULL OR n.id IS NOT NULL)");
    // A unit of 0 means everybody. Otherwise the unit of the latest decree must equal the bound
    // unit.
    if (unit != 0) {
        where += QStringLiteral(" AND x.Dep = ?");
        binds << unit;
    }
    // RDiff is new minus old: 1,200 old and 1,500 new give 300. %4 receives the WHERE text built
    // above, and binds supplies its only possible ?.
    return c.rows(QStringLiteral("SELECT x.Personelid AS PID, x.pName, m.MazayaName AS mName, COALESCE(o.RiyalMazaya, 0) AS ROLD, "
                                 "COALESCE(n.RiyalMazaya, 0) AS RNew, COALESCE(n.RiyalMazaya, 0) - COALESCE(o.RiyalMazaya, 0) AS RDiff "
                                 "FROM (SELECT p.Personelid, p.PersOnelName || ' ' || p.PersonelFamily AS pName, %1 AS NewId, %2 AS OldId, %3 AS Dep "
                                 "FROM personel p) x "
                                 "CROSS JOIN Mazaya m "
                                 "LEFT JOIN MazayaAhkam o ON o.AhkamId = x.OldId AND o.MazayaId = m.MazayaId "
                                 "LEFT JOIN MazayaAhkam n ON n.AhkamId = x.NewId AND n.MazayaId = m.MazayaId "
                                 "WHERE %4 ORDER BY x.Personelid, m.rm, m.MazayaId")
                      .arg(salaryDecreeSql(QStringLiteral("p"), 0), salaryDecreeSql(QStringLiteral("p"), 1), lastDepSql(QStringLiteral("p")), where),
                  binds);
}

std::unique_ptr<Report> MakeCompareAhkamReport(Connection &c, const RowSet &rows, const QString &userName)
{
    auto report = std::make_unique<Report>();
    prepare(*report, QStringLiteral("گزارش مقايسه دو حكم آخر"));
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.title = report->title;
    // AddStandardPageHeader returns the y below the standard header. The reporter line, the page
    // caption and the column heads stack beneath it.
    qreal top = AddStandardPageHeader(*report, header);
    top = reporterLines(*report, top, userName);
    report->pageHeader().label(QStringLiteral(": صفحه "), report->printableWidth() - 80, top, 40, 14).named(QStringLiteral("lblPageCaption"));
    // The widths 60 + 140 + 130 make the money columns start at 330, the value the footers below
    // repeat as valuesRight. The three money columns use a thousands format and trailing
    // alignment.
    const QList<RptColumn> cols{{QStringLiteral("كد پرسنلي"), QStringLiteral("PID"), 60},
                                {QStringLiteral("نام و نام خانوادگي"), QStringLiteral("pName"), 140},
                                {QStringLiteral("مزد و مزايا"), QStringLiteral("mName"), 130},
                                {QStringLiteral("ريال قديم"), QStringLiteral("ROLD"), 75, QStringLiteral("#,##0"), RptAlign::Trailing, false, true},
                                {QStringLiteral("ريال جديد"), QStringLiteral("RNew"), 75, QStringLiteral("#,##0"), RptAlign::Trailing, false, true},
                                {QStringLiteral("اختلاف"), QStringLiteral("RDiff"), 70, QStringLiteral("#,##0"), RptAlign::Trailing, false, true}};
    RptColumnStyle style;
    style.headTop = top + 16;
    report->columns(report->pageHeader(), report->detail(), cols, style);
    // The header height is derived from where the column heads end, so moving headTop moves
    // everything below it.
    report->pageHeader().height = style.headTop + style.headHeight + 2;
    report->detail().height = style.rowHeight;
    report->setRecordset(rows);
    // Grouping on PID relies on the rows arriving sorted by Personelid, which the ORDER BY in
    // CompareAhkamRows provides. The group header is only a 2-unit spacer, and the footer carries
    // each employee's sums.
    ReportGroup &g = report->addGroup(QStringLiteral("PID"));
    g.header.height = 2;
    ReportSection &f = g.footer;
    // 330, the sum of the first three column widths. The caption sits 60 units before it.
    const qreal valuesRight = 60 + 140 + 130;
    f.label(QStringLiteral(":جمع "), valuesRight - 60, 2, 55, 14).bold();
    qreal x = valuesRight;
    // x advances by each column's width (75, 75, 70), so the fields line up with their columns:
    // ROLD at 330, RNew at 405, RDiff at 480.
    for (const char *field : {"ROLD", "RNew", "RDiff"}) {
        const qreal w = QByteArray(field) == "RDiff" ? 70 : 75;
        // A plain sum() totals per PID group. The control names get a "sub" prefix.
        f.field(QLatin1String(field), x, 2, w, 14).fmt(QStringLiteral("#,##0")).aligned(RptAlign::Trailing).sum().bold().named(QStringLiteral("sub") + QLatin1String(field));
        x += w;
    }
    f.height = 20;
    ReportSection &t = report->reportFooter();
    t.label(QStringLiteral(":جمع كل"), valuesRight - 60, 4, 55, 14).bold();
    x = valuesRight;
    for (const char *field : {"ROLD", "RNew", "RDiff"}) {
        const qreal w = QByteArray(field) == "RDiff" ? 70 : 75;
        // sum(RptRunning::All) totals over the whole recordset for the report footer, unlike the
        // per-group sums above.
        t.field(QLatin1String(field), x, 4, w, 14).fmt(QStringLiteral("#,##0")).aligned(RptAlign::Trailing).sum(RptRunning::All).bold().named(QStringLiteral("total") + QLatin1String(field));
        x += w;
    }
    t.height = 24;
    return report;
}

// ---- the decree-difference form ----

RowSet HokmDifferenceRows(Connection &c)
{
    // The INNER JOIN on the latest salary decree leaves out employees without one. OldId is the
    // previous salary decree, or NULL.
    const RowSet people = c.rows(
        QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, p.FatherName, p.IDNumber, p.BirthDate, COALESCE(ct.Cityname, '') AS City, "
                       "p.Jensiat, p.HireDate, COALESCE(sc.sectionname, '') AS SectionName, COALESCE(d.depname, '') AS Depname, "
                       "COALESCE(j.TitelJob, '') AS TitelJob, a.JobID, a.Rotbeh, a.Rotbeh_New, COALESCE(k.kindhokm, '') AS Kindhokm, a.DateStart, "
                       "a.DateSodoor, a.Hokm_No, a.HokmDes, a.AhkamId, %1 AS OldId "
                       "FROM personel p INNER JOIN Ahkam a ON a.AhkamId = %2 "
                       "LEFT JOIN city ct ON ct.cityCode = p.CitySodoor LEFT JOIN section sc ON sc.sectionid = a.SectionID "
                       "LEFT JOIN Departeman d ON d.depid = a.DepID LEFT JOIN jobs j ON j.jobid = a.JobID "
                       "LEFT JOIN KindHokm k ON k.pkid = a.HokmType ORDER BY p.Personelid")
            .arg(salaryDecreeSql(QStringLiteral("p"), 1), salaryDecreeSql(QStringLiteral("p"), 0)));
    RowSet out;
    // The output columns are the person's columns plus four item columns. Each person row is
    // repeated once for every changed item.
    out.columns = people.columns;
    out.columns << QStringLiteral("ItemName") << QStringLiteral("OldValue") << QStringLiteral("NewValue") << QStringLiteral("Change");
    for (const QVariantList &person : people.rows) {
        const QVariant newId = person.value(people.column(QStringLiteral("AhkamId")));
        const QVariant oldId = person.value(people.column(QStringLiteral("OldId")));
        // sp_HokmDif: the items whose amount differs between the two decrees.
        const RowSet changed = c.rows(QStringLiteral("SELECT m.MazayaName, COALESCE(o.RiyalMazaya, 0), COALESCE(n.RiyalMazaya, 0) FROM Mazaya m "
                                                     "LEFT JOIN MazayaAhkam o ON o.AhkamId = ? AND o.MazayaId = m.MazayaId "
                                                     "LEFT JOIN MazayaAhkam n ON n.AhkamId = ? AND n.MazayaId = m.MazayaId "
                                                     "WHERE COALESCE(o.RiyalMazaya, 0) <> COALESCE(n.RiyalMazaya, 0) ORDER BY m.rm, m.MazayaId"),
                                      {oldId.isNull() ? QVariant(-1) : oldId, newId});
        // An employee with no changed item still gets one row with empty item columns, so that
        // employee's form is still printed.
        if (changed.isEmpty()) {
            QVariantList row = person;
            row << QString() << QVariant() << QVariant() << QVariant();
            out.rows << row;
        }
        for (const QVariantList &item : changed.rows) {
            QVariantList row = person;
            // The change is computed here as new minus old: old 800 and new 1,000 give 200.
            const qint64 o = item.value(1).toLongLong(), n = item.value(2).toLongLong();
            row << item.value(0) << o << n << n - o;
            out.rows << row;
        }
    }
    return out;
}

std::unique_ptr<Report> MakeHokmCompareReport(Connection &c, const RowSet &rows)
{
    auto report = std::make_unique<Report>();
    prepare(*report, QStringLiteral("(( گزارش تفاوت احكام  ))"));
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.title = report->title;
    report->pageHeader().height = AddStandardPageHeader(*report, header) + 4;
    report->setRecordset(rows);
    ReportGroup &g = report->addGroup(QStringLiteral("Personelid"));
    ReportSection &h = g.header;
    // Every employee's group starts on a new page, which gives one form per employee.
    h.newPage = PageBreakBefore;
    // Captions and values in three columns of pairs.
    const struct {
        const char16_t *caption;
        const char16_t *field;
        const char16_t *format;
    } facts[] = {{u": شماره پرسنلي", u"Personelid", u""},     {u": نام", u"PersOnelName", u""},          {u": نام خانوادگي", u"PersonelFamily", u""},
                 {u": نام پدر", u"FatherName", u""},          {u": شماره شناسنامه", u"IDNumber", u""},   {u": تاريخ تولد", u"BirthDate", u"yyyy/mm/dd"},
                 {u": محل صدور", u"City", u""},               {u": جنسيت", u"Jensiat", u""},             {u": تاريخ استخدام", u"HireDate", u"yyyy/mm/dd"},
                 {u": مكان استقرار", u"SectionName", u""},     {u": واحد سازماني", u"Depname", u""},       {u": عنوان شغل", u"TitelJob", u""},
                 {u": كد شغل", u"JobID", u""},                 {u": گروه", u"Rotbeh", u""},                {u": رتبه", u"Rotbeh_New", u""},
                 {u": نوع حكم", u"Kindhokm", u""},            {u": تاريخ اجراي حكم", u"DateStart", u"yyyy/mm/dd"}, {u": تاريخ صدور", u"DateSodoor", u"yyyy/mm/dd"},
                 {u": شماره حكم", u"Hokm_No", u""}};
    // The facts are laid out in three columns. Fact i goes to column i % 3 and row i / 3, with
    // rows 18 units apart. For example, i = 7 lands in column 1, row 2, at top 6 + 36 = 42.
    const qreal colWidth = report->printableWidth() / 3;
    int i = 0;
    for (const auto &f : facts) {
        const qreal right = (i % 3) * colWidth, top = 6 + (i / 3) * 18;
        h.label(QString::fromUtf16(f.caption), right, top, 90, 16);
        ReportControl &v = h.field(QString::fromUtf16(f.field), right + 92, top, colWidth - 96, 16).named(QStringLiteral("fld") + QString::fromUtf16(f.field));
        // Only facts with a non-empty format get fmt(). The empty u"" entries fail the test on
        // their first character.
        if (f.format[0])
            v.fmt(QString::fromUtf16(f.format));
        ++i;
    }
    // (i + 2) / 3 rounds up to the number of rows used. The 19 facts give 7 rows, so the
    // description starts at 6 + 126 = 132.
    qreal top = 6 + ((i + 2) / 3) * 18;
    h.label(QStringLiteral(": شرح حكم"), 0, top, 90, 16);
    // Wrapping lets a long decree description run over more than one line.
    h.field(QStringLiteral("HokmDes"), 92, top, report->printableWidth() - 96, 16).wrapping();
    top += 24;
    const QList<RptColumn> cols{{QStringLiteral("شرح"), QStringLiteral("ItemName"), 180},
                                {QStringLiteral("مبلغ قبلي"), QStringLiteral("OldValue"), 100, QStringLiteral("##,###"), RptAlign::Trailing},
                                {QStringLiteral("مبلغ جديد"), QStringLiteral("NewValue"), 100, QStringLiteral("##,###"), RptAlign::Trailing},
                                {QStringLiteral("تفاوت"), QStringLiteral("Change"), 100, QStringLiteral("##,###"), RptAlign::Trailing}};
    RptColumnStyle style;
    style.headTop = top;
    // The item column heads go into the group header below the facts, so they repeat for each
    // employee. The detail rows print under them.
    report->columns(h, report->detail(), cols, style);
    h.height = top + style.headHeight + 2;
    report->detail().height = style.rowHeight;
    ReportSection &f = g.footer;
    // The Change column starts at 180 + 100 + 100 = 380, so its sum goes there, with the caption
    // one column earlier at 280.
    f.label(QStringLiteral("جمع تفاوت"), 180 + 100, 2, 100, 16).bold();
    f.field(QStringLiteral("Change"), 380, 2, 100, 16).fmt(QStringLiteral("##,###")).aligned(RptAlign::Trailing).sum().bold().named(QStringLiteral("sumChange"));
    f.label(QStringLiteral(". حقوق و مزاري مندرج در اين حكم، پس از كسر كسورات قانوني قابل پرداخت است"), 0, 26, report->printableWidth(), 16);
    f.label(QStringLiteral(": تنظيم كننده"), 0, 50, 120, 16);
    f.label(QStringLiteral(": مدير امور اداري"), colWidth, 50, 120, 16);
    f.label(QStringLiteral(": مدير عامل"), 2 * colWidth, 50, 120, 16);
    f.label(QStringLiteral(": نسخه ها"), 0, 80, 60, 16);
    f.label(QStringLiteral("پرونده پرسنلي"), 62, 80, 80, 16);
    f.label(QStringLiteral("شاغل"), 145, 80, 50, 16);
    f.label(QStringLiteral("امور اداري"), 198, 80, 70, 16);
    f.label(QStringLiteral("امور مالي"), 270, 80, 70, 16);
    // A height of 100 covers the signature line at 50 and the copies line, which ends at 80 + 16.
    f.height = 100;
    return report;
}

// ---- dates of the decrees in force ----

RowSet HokmDateRows(Connection &c, const HokmDateSelection &s)
{
    // With neither Employee nor Unit scope, where stays empty and every employee who has a salary
    // decree is listed.
    QString where;
    QVariantList binds;
    if (s.scope == HokmDateSelection::Scope::Employee) {
        where = QStringLiteral(" WHERE p.Personelid = ?");
        binds << s.key;
    } else if (s.scope == HokmDateSelection::Scope::Unit) {
        where = QStringLiteral(" WHERE ") + lastDepSql(QStringLiteral("p")) + QStringLiteral(" = ?");
        binds << s.key;
    }
    return c.rows(QStringLiteral("SELECT p.Personelid, p.PersOnelName AS PersonelName, p.PersonelFamily, a.DateStart, a.DateEnd, a.Hokm_No, "
                                 "COALESCE(k.kindhokm, '') AS HokmType, p.Semat, COALESCE(sc.sectionname, '') AS SectionName "
                                 "FROM personel p INNER JOIN Ahkam a ON a.AhkamId = %1 "
                                 "LEFT JOIN KindHokm k ON k.pkid = a.HokmType LEFT JOIN section sc ON sc.sectionid = a.SectionID")
                      .arg(salaryDecreeSql(QStringLiteral("p"), 0))
                      + where + QStringLiteral(" ORDER BY p.Personelid"),
                  binds);
}

std::unique_ptr<Report> MakeHokmDateReport(Connection &c, const RowSet &rows, const QString &baseDate, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->orientation = QPageLayout::Landscape;
    prepare(*report, QStringLiteral("گزارش تاريخ احكام كارگزيني"));
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.title = report->title;
    qreal top = AddStandardPageHeader(*report, header);
    top = reporterLines(*report, top, userName);
    // An eight-character base date is shown as yy/mm/dd from its last six digits. Any other length
    // is shown unchanged.
    const QString shown = baseDate.size() == 8 ? baseDate.mid(2, 2) + QLatin1Char('/') + baseDate.mid(4, 2) + QLatin1Char('/') + baseDate.mid(6, 2) : baseDate;
    report->pageHeader().label(QStringLiteral(":تاريخ مبنا"), 0, top, 60, 14);
    report->pageHeader().label(shown, 62, top, 80, 14).named(QStringLiteral("lblBaseDate"));
    const QList<RptColumn> cols{{QStringLiteral("كد پرسنلي"), QStringLiteral("Personelid"), 60},
                                {QStringLiteral("نام"), QStringLiteral("PersonelName"), 80},
                                {QStringLiteral("نام خانوادگي"), QStringLiteral("PersonelFamily"), 110},
                                {QStringLiteral("تاريخ شروع"), QStringLiteral("DateStart"), 70, QStringLiteral("yyyy/mm/dd")},
                                {QStringLiteral("تاريخ پايان"), QStringLiteral("DateEnd"), 70, QStringLiteral("yyyy/mm/dd")},
                                {QStringLiteral("شماره حكم"), QStringLiteral("Hokm_No"), 70},
                                {QStringLiteral("نوع حكم"), QStringLiteral("HokmType"), 110},
                                {QStringLiteral("مكان استقرار"), QStringLiteral("SectionName"), 100},
                                {QStringLiteral("سمت"), QStringLiteral("Semat"), 100}};
    RptColumnStyle style;
    style.headTop = top + 18;
    report->columns(report->pageHeader(), report->detail(), cols, style);
    report->pageHeader().height = style.headTop + style.headHeight + 2;
    report->detail().height = style.rowHeight;
    report->setRecordset(rows);
    // An end date before the base date (compared as stored texts) in red.
    report->detail().onFormat = [base = baseDate](ReportSection &s) {
        if (ReportControl *end = s.control(QStringLiteral("DateEnd")))
            end->foreColor = s.report().value(QStringLiteral("DateEnd")).toString() < base ? QColor(255, 0, 0) : QColor(Qt::black);
    };
    return report;
}

// ---- decree history ----

QString CheckFinalHokmSelection(const FinalHokmSelection &s)
{
    // A key of 0 or more always passes. A negative key gets a message that depends on the scope,
    // and Unit falls through to the message after the switch.
    if (s.key >= 0)
        return QString();
    switch (s.scope) {
    case FinalHokmSelection::Scope::Section:
        return QStringLiteral(" لطفا مراكز استقرار واحد (واحدها) مورد نظر خود را انتخاب كنيد.");
    case FinalHokmSelection::Scope::Employee:
        return QStringLiteral(" لطفا پرسنل مورد نظر خود را انتخاب كنيد.");
    case FinalHokmSelection::Scope::Unit:
        break;
    }
    return QStringLiteral(" لطفا مراكز واحد مورد نظر خود را انتخاب كنيد.");
}

RowSet FinalHokmRows(Connection &c, const FinalHokmSelection &s)
{
    // Returns one row per decree and non-zero pay item of active employees. hokmtype gets text
    // only when HokmType is 1.
    QString sql = QStringLiteral("SELECT p.Personelid AS Pid, p.PersOnelName || '_' || p.PersonelFamily AS pn, p.Sectionid AS sec, mz.MazayaName AS mn, "
                                 "MA.MazayaId AS mazayaid, MA.RiyalMazaya AS Rm, A.DateStart AS datestart, "
                                 "CASE A.HokmType WHEN 1 THEN 'تغيير مزد و مزايا' ELSE '' END AS hokmtype, A.HokmDes AS hokmdes, A.AhkamId AS ahkamid "
                                 "FROM Ahkam A INNER JOIN personel p ON p.Personelid = A.PersonelID "
                                 "INNER JOIN MazayaAhkam MA ON A.AhkamId = MA.AhkamId INNER JOIN Mazaya mz ON MA.MazayaId = mz.MazayaId "
                                 "WHERE p.Status = 1 AND MA.RiyalMazaya <> 0");
    QVariantList binds;
    if (s.lastOnly) {
        // The latest salary decree starting in the month or before (whole
        // stored dates compared by their yyyymm).
        sql += QStringLiteral(" AND A.AhkamId = (SELECT l.AhkamId FROM Ahkam l WHERE SUBSTR(l.DateStart, 1, 6) <= ? AND l.PersonelID = p.Personelid "
                              "AND l.IsPersonel = 0 ORDER BY l.DateStart DESC, l.AhkamId DESC LIMIT 1)");
        // Without a month, the cutoff is the first six characters of today's LONG text, its
        // yyyymm.
        binds << (s.month.isEmpty() ? TodayShamsi(QStringLiteral("LONG")).left(6) : s.month);
    } else {
        sql += QStringLiteral(" AND A.IsPersonel = 0");
    }
    // Each scope adds exactly one ?. The subquery's month ? comes earlier in the text, so binding
    // the month first and the key second matches every case.
    switch (s.scope) {
    case FinalHokmSelection::Scope::Section:
        sql += QStringLiteral(" AND p.Sectionid = ?");
        break;
    case FinalHokmSelection::Scope::Employee:
        sql += QStringLiteral(" AND p.Personelid = ?");
        break;
    case FinalHokmSelection::Scope::Unit:
        sql += QStringLiteral(" AND ") + lastDepSql(QStringLiteral("p")) + QStringLiteral(" = ?");
        break;
    }
    binds << s.key;
    // The report groups by employee and then by decree, so the rows must arrive in that order. The
    // history order sorts decrees by start date, with AhkamId breaking ties.
    sql += s.lastOnly ? QStringLiteral(" ORDER BY p.Personelid, mz.rm, MA.MazayaId") : QStringLiteral(" ORDER BY p.Personelid, A.DateStart, A.AhkamId, mz.rm, MA.MazayaId");
    return c.rows(sql, binds);
}

std::unique_ptr<Report> MakeFinalHokmReport(Connection &c, const RowSet &rows, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->paper = RptPaper::A4;
    prepare(*report, QStringLiteral("گزارش احكام پرسنل"));
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.user = userName;
    header.title = report->title;
    report->pageHeader().height = AddStandardPageHeader(*report, header) + 4;
    report->setRecordset(rows);
    // The two groups are nested: Pid first, then ahkamid. Each decree's header, items and total
    // therefore print under its employee.
    ReportGroup &person = report->addGroup(QStringLiteral("Pid"));
    person.header.label(QStringLiteral(":كد پرسنلي"), 0, 4, 60, 16).bold();
    person.header.field(QStringLiteral("Pid"), 62, 4, 70, 16).bold().named(QStringLiteral("fldPid"));
    person.header.label(QStringLiteral(".: نــام و نام خانوادگي"), 140, 4, 110, 16).bold();
    person.header.field(QStringLiteral("pn"), 252, 4, 220, 16).bold().named(QStringLiteral("fldName"));
    person.header.height = 24;
    ReportGroup &decree = report->addGroup(QStringLiteral("ahkamid"));
    ReportSection &dh = decree.header;
    dh.label(QStringLiteral(":تاريخ شروع حكم "), 10, 2, 80, 16);
    // Only the start date is formatted yy/mm/dd, which is shorter than the yyyy/mm/dd used
    // elsewhere.
    dh.field(QStringLiteral("datestart"), 92, 2, 60, 16).fmt(QStringLiteral("yy/mm/dd")).named(QStringLiteral("fldStart"));
    dh.label(QStringLiteral(":نوع حكم "), 160, 2, 50, 16);
    dh.field(QStringLiteral("hokmtype"), 212, 2, 110, 16);
    dh.label(QStringLiteral("شـــــرح"), 330, 2, 45, 16);
    dh.field(QStringLiteral("hokmdes"), 377, 2, report->printableWidth() - 380, 16);
    const QList<RptColumn> cols{{QStringLiteral("كد مزد/ مزايا"), QStringLiteral("mazayaid"), 70},
                                {QStringLiteral("نــام مــــــزد / مزايا"), QStringLiteral("mn"), 200},
                                {QStringLiteral(" مبــــــلغ حكم "), QStringLiteral("Rm"), 110, QStringLiteral("#,##0"), RptAlign::Trailing}};
    RptColumnStyle style;
    // style.right = 20 indents the item table. The footer offsets 20 + 70 and 20 + 270 line up
    // with the second and third columns.
    style.right = 20;
    style.headTop = 22;
    report->columns(dh, report->detail(), cols, style);
    dh.height = style.headTop + style.headHeight + 2;
    report->detail().height = style.rowHeight;
    decree.footer.label(QStringLiteral(":   جمع   "), 20 + 70, 2, 200, 16).bold().aligned(RptAlign::Trailing);
    decree.footer.field(QStringLiteral("Rm"), 20 + 270, 2, 110, 16).fmt(QStringLiteral("#,##0")).aligned(RptAlign::Trailing).sum().bold().named(QStringLiteral("sumDecree"));
    decree.footer.height = 24;
    return report;
}

// ---- without a window ----

QList<HeadlessReport> DecreeHistoryHeadlessReports()
{
    // Each entry gives a name, its parameter usage and a description.
    // IsDecreeHistoryHeadlessReport and the dispatcher match these names without regard to case.
    return {{QStringLiteral("RptCompareAhkam"), QStringLiteral("[--param unit=ID]"),
             QStringLiteral("pay items of each employee's last two salary decrees side by side (default everybody)")},
            {QStringLiteral("rptHokmCompare"), QString(), QStringLiteral("a decree form per employee with the items changed since the decree before")},
            {QStringLiteral("rptHokmDate"), QStringLiteral("[--param date=YYYYMMDD] [--param employee=P | --param unit=ID]"),
             QStringLiteral("start and end of the decrees in force; end dates before the base date (default today) in red")},
            {QStringLiteral("rptfinalhokmpid"),
             QStringLiteral("(--param section=ID | --param employee=P | --param unit=ID) [--param last=1] [--param month=YYYYMM]"),
             QStringLiteral("decree history with the pay items of the active staff (all decrees, or only the latest)")}};
}

bool IsDecreeHistoryHeadlessReport(const QString &name)
{
    // Builds the list again on every call and compares names without regard to case.
    for (const HeadlessReport &r : DecreeHistoryHeadlessReports())
        if (r.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::unique_ptr<Report> MakeDecreeHistoryHeadlessReport(Connection &c, const QString &name, const QHash<QString, QString> &params,
                                                        const QString &userName, QString *error)
{
    // Keys are matched without regard to case and values are trimmed. A missing key gives an empty
    // string.
    const auto param = [&params](const QString &key) {
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            if (it.key().compare(key, Qt::CaseInsensitive) == 0)
                return it.value().trimmed();
        return QString();
    };
    // For an absent key it returns false and leaves *out alone. A value that is not a number sets
    // *out to 0, writes *error and also returns false. Callers therefore check *error to tell a
    // bad value from an absent one.
    const auto number = [&](const QString &key, qint64 *out) {
        const QString v = param(key);
        if (v.isEmpty())
            return false;
        bool ok = false;
        *out = v.toLongLong(&ok);
        if (!ok)
            *error = QStringLiteral("--param %1 takes a number").arg(key);
        return ok;
    };
    if (name.compare(QLatin1String("RptCompareAhkam"), Qt::CaseInsensitive) == 0) {
        qint64 unit = 0;
        // The return value is ignored, so only *error reveals a bad value. error must be non-null
        // and start empty, because its emptiness decides whether to continue.
        number(QStringLiteral("unit"), &unit);
        if (!error->isEmpty())
            return nullptr;
        return MakeCompareAhkamReport(c, CompareAhkamRows(c, unit), userName);
    }
    if (name.compare(QLatin1String("rptHokmCompare"), Qt::CaseInsensitive) == 0)
        return MakeHokmCompareReport(c, HokmDifferenceRows(c));
    if (name.compare(QLatin1String("rptHokmDate"), Qt::CaseInsensitive) == 0) {
        HokmDateSelection s;
        // employee takes precedence over unit. With neither given, the scope stays as
        // HokmDateSelection initialises it.
        if (number(QStringLiteral("employee"), &s.key))
            s.scope = HokmDateSelection::Scope::Employee;
        else if (number(QStringLiteral("unit"), &s.key))
            s.scope = HokmDateSelection::Scope::Unit;
        // The base date defaults to today. A given date must parse, and it is rewritten in storage
        // form before being compared as text.
        QString base = TodayShamsi(QStringLiteral("LONG"));
        if (!param(QStringLiteral("date")).isEmpty()) {
            const auto d = ParseShamsiDate(param(QStringLiteral("date")));
            if (!d) {
                *error = QStringLiteral("--param date=%1 is not a date (yyyymmdd)").arg(param(QStringLiteral("date")));
                return nullptr;
            }
            base = ShamsiStorageText(*d);
        }
        // Catches a non-numeric employee or unit value recorded by number.
        if (!error->isEmpty())
            return nullptr;
        return MakeHokmDateReport(c, HokmDateRows(c, s), base, userName);
    }
    // Any name not matched above falls through to the rptfinalhokmpid report.
    FinalHokmSelection s;
    // The precedence is employee, then unit, then section. section only sets the key and leaves
    // the scope as FinalHokmSelection initialises it.
    if (number(QStringLiteral("employee"), &s.key))
        s.scope = FinalHokmSelection::Scope::Employee;
    else if (number(QStringLiteral("unit"), &s.key))
        s.scope = FinalHokmSelection::Scope::Unit;
    else
        number(QStringLiteral("section"), &s.key);
    // Only the exact text "1" turns on lastOnly. month is passed as given, and FinalHokmRows
    // substitutes today's yyyymm when it is empty.
    s.lastOnly = param(QStringLiteral("last")) == QLatin1String("1");
    s.month = param(QStringLiteral("month"));
    if (!error->isEmpty())
        return nullptr;
    // If no parameter set a key of 0 or more, the message from CheckFinalHokmSelection becomes the
    // error and no report is built.
    if (const QString refused = CheckFinalHokmSelection(s); !refused.isEmpty()) {
        *error = refused;
        return nullptr;
    }
    return MakeFinalHokmReport(c, FinalHokmRows(c, s), userName);
}
