/*
 * Builds the training and personnel-document reports from database views, and validates the
 * selections that drive them. Each Make function creates a Report, gives it rows from a query
 * whose WHERE clause is assembled with rangeWhere and whereText, lays out its sections, groups and
 * columns, and adds the reporter footer last. Conditions and their values grow in two parallel
 * lists, so every value is passed as a positional bound parameter. The Check functions return a
 * message, or an empty string when the selection is usable. Callers should run them before
 * building, because the builders themselves accept an id of -1. The training record embeds four
 * sub-reports, each built by a factory that re-queries for the host report's current personelid.
 */
#include "reports/rptamozesh.h"

#include "db/connection.h"
#include "db/textkey.h"
#include "report/standardparts.h"
#include "reports/reportparts.h"
#include "session/messages.h"

namespace {

// Empty-data text, used only by the training record, which sets emptyText itself.
const QString kEmpty = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
// Caption handed to AddReporterFooter by every builder, together with the user name.
const QString kReporter = QStringLiteral(" گزارش گيرنده فعال :");

// The unit of the employee's latest decree (newest start, then newest key).
QString lastUnitSql(const QString &personColumn)
{
    // Correlated subquery: ties on DateStart go to the largest AhkamId. An employee with no decree
    // yields NULL, so a unit comparison never matches them. personColumn is pasted in as SQL text,
    // so it must be a column name of the outer query.
    return QStringLiteral("(SELECT a.DepID FROM Ahkam a WHERE a.PersonelID = %1 ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1)").arg(personColumn);
}

// Appends at most one condition with its single value. Kind::All adds nothing. Since placeholders
// are positional, the value must be pushed in the same call as its condition, and callers must
// keep appending in this lockstep. The id is bound as is, and -1 is rejected only by the Check
// functions.
void rangeWhere(const StaffRange &r, const QString &personColumn, QStringList &where, QVariantList &binds)
{
    if (r.kind == StaffRange::Kind::Unit) {
        where << lastUnitSql(personColumn) + QStringLiteral(" = ?");
        binds << r.id;
    } else if (r.kind == StaffRange::Kind::Employee) {
        where << personColumn + QStringLiteral(" = ?");
        binds << r.id;
    }
}

QString whereText(const QStringList &where)
{
    // An empty list gives an empty string, so callers can append ORDER BY straight after. For
    // example, {"status = ?", "personelid = ?"} becomes " WHERE status = ? AND personelid = ?".
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

// Places a bold caption at x = right, then the bound field beside it, both 14 high at size 8.
// Naming the field "txt" plus the field name lets onFormat handlers find it. It returns the x just
// past the value so calls can chain: right 0, capW 50, valW 60 returns 110.
qreal pair(ReportSection &s, const QString &caption, const QString &field, qreal right, qreal top, qreal capW, qreal valW, const QString &format = {})
{
    s.label(caption, right, top, capW, 14).bold().pointSize(8);
    ReportControl &f = s.field(field, right + capW, top, valW, 14).named(QStringLiteral("txt") + field).pointSize(8);
    if (!format.isEmpty())
        f.fmt(format);
    return right + capW + valW;
}

// A sub-report of the training record: its captions and rows, numbered from 1.
class AmozeshSub : public Report {
public:
    // Turns off the empty-recordset check, so an employee with no rows in one section does not
    // trigger the report's empty handling. Captions go into the report header and cells into the
    // detail. The format callback is optional; the teaching sub-report passes none.
    AmozeshSub(const RowSet &rows, const QList<RptColumn> &cols, std::function<void(ReportSection &)> format = {})
    {
        checkEmpty = false;
        setRecordset(rows);
        RptColumnStyle style;
        style.headHeight = 26;
        style.rowHeight = 15;
        // The columns must exist before the two loops below can shrink every control to size 7.
        // Only the captions wrap, so long headings fit the 26-high header while data rows stay 15
        // high.
        columns(reportHeader(), detail(), cols, style);
        for (ReportControl &c : reportHeader().controls()) {
            c.pointSize(7);
            c.wordWrap = true;
        }
        for (ReportControl &c : detail().controls())
            c.pointSize(7);
        detail().onFormat = std::move(format);
    }
};

} // namespace

// An id below zero means nothing was picked for a Unit or Employee range. Kind::All always passes.
QString CheckStaffRange(const StaffRange &r)
{
    if (r.kind == StaffRange::Kind::Unit && r.id < 0)
        return QStringLiteral("شما هيچ واحدي را انتخاب نکرده ايد.");
    if (r.kind == StaffRange::Kind::Employee && r.id < 0)
        return QStringLiteral("شما هيچ فردي را انتخاب نکرده ايد.");
    return QString();
}

// ---- training record ----

RowSet AmozeshPersonelRows(Connection &c, const StaffRange &r, int status)
{
    // The status condition is skipped for a single employee, so the chosen person prints whether
    // active or not. For All and Unit, the status is bound first and the range value second,
    // matching the order of the placeholders. ORDER BY 1 sorts by the view's first column.
    QStringList where;
    QVariantList binds;
    if (r.kind != StaffRange::Kind::Employee) {
        where << QStringLiteral("status = ?");
        binds << status;
    }
    rangeWhere(r, QStringLiteral("personelid"), where, binds);
    return c.rows(QStringLiteral("SELECT * FROM V_RPTAmozeshPersonel") + whereText(where) + QStringLiteral(" ORDER BY 1"), binds);
}

RowSet AmozeshInCompanyRows(Connection &c, qint64 employee)
{
    // Same view as the before-joining query; the two differ only in incoOutCo2, 1 here and 0
    // there, so no row can appear in both sections.
    return c.rows(QStringLiteral("SELECT * FROM V_RPTAmozeshOutCompany WHERE incoOutCo2 = 1 AND personelid = ? ORDER BY Datestart, nameDoreh"), {employee});
}

RowSet AmozeshBeforeCompanyRows(Connection &c, qint64 employee)
{
    return c.rows(QStringLiteral("SELECT * FROM V_RPTAmozeshOutCompany WHERE incoOutCo2 = 0 AND personelid = ? ORDER BY Datestart, nameDoreh"), {employee});
}

RowSet AmozeshMadrakRows(Connection &c, qint64 employee)
{
    return c.rows(QStringLiteral("SELECT * FROM V_RPTAmozeshMadrak WHERE personelid = ? ORDER BY ReciveDate"), {employee});
}

RowSet AmozeshTeachingRows(Connection &c, qint64 employee)
{
    return c.rows(QStringLiteral("SELECT * FROM V_RPTAmozeshTeachingExperience WHERE personelid = ? ORDER BY StartDate, CourseName"), {employee});
}

// The whole form lives in the detail section, one pass per employee row. The page break set at the
// end puts each employee on a new page.
std::unique_ptr<Report> MakeAmozeshPersonelReport(Connection &c, const StaffRange &r, int status, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->setPaperCode(9);
    report->title = QStringLiteral("شناسنامه آموزشي پرسنل");
    report->emptyText = kEmpty;
    report->emptyTitle = TitleText(MessageTitle::System);
    report->onInitialize = [](Report &rep) { SetupReportWindow(rep); };
    report->setRecordset(AmozeshPersonelRows(c, r, status));
    // All horizontal positions below are fractions or offsets of this printable width.
    const qreal w = report->printableWidth();
    ReportSection &d = report->detail();
    // The form's head: company, logo, heading, form code, related document.
    d.field(QStringLiteral("companyname"), 60, 0, w - 120, 16).aligned(RptAlign::Center).bold().named(QStringLiteral("txtCompany"));
    d.imageField(QStringLiteral("Arm"), 0, 0, 56, 40).named(QStringLiteral("imgArm"));
    d.label(QStringLiteral("شناسنامه آموزشي پرسنل"), 60, 18, w - 120, 18).aligned(RptAlign::Center).bold().pointSize(13).named(QStringLiteral("lblHeading"));
    d.label(QStringLiteral("کد فرم"), w - 110, 4, 50, 14).pointSize(8).named(QStringLiteral("lblFormCode"));
    d.label(QStringLiteral("سند مرتبط : آيين نامه آموزش"), w - 160, 20, 160, 14).pointSize(8).named(QStringLiteral("lblDoc"));
    qreal y = 46;
    d.label(QStringLiteral("اطلاعات پرسنلي"), 0, y, w, 16).filled(QColor(225, 225, 225)).bold().framed().named(QStringLiteral("lblInfo"));
    y += 20;
    // Three caption/value pairs per line. For example, w = 540 gives colW 180 and valW 94.
    const qreal colW = w / 3, capW = 86, valW = colW - capW;
    const QString date = QStringLiteral("yyyy/mm/dd");
    const struct {
        const char16_t *caption, *field;
        bool date;
    } items[] = {{u": نام و نام خاونوادگي", u"name", false}, {u": جنسيت", u"Jensiat", false},        {u": سمت سازماني", u"semat", false},
                 {u": تاريخ استخدام", u"hiredate", true},     {u":نام پدر", u"fathername", false},     {u": شماره شناسنامه", u"idnumber", false},
                 {u": شماره پرسنلي", u"personelid", false},   {u": نام واحد سازماني", u"depname", false}, {u": تاريخ تولد", u"birthdate", true},
                 {u": محل صدور", u"Cityname", false},         {u": نوع استخدام", u"StekhdamName", false}, {u": تلفن تماس", u"tel", false}};
    int i = 0;
    for (const auto &it : items) {
        // Item i goes to column i % 3 and line i / 3. For example, item 7 (depname) lands at x =
        // colW, y + 32. Twelve items make four lines of 16, which is why y then advances by 4 * 16
        // + 8. Only the two date items get the date format.
        pair(d, QString::fromUtf16(it.caption), QString::fromUtf16(it.field), (i % 3) * colW, y + (i / 3) * 16, capW, valW, it.date ? date : QString());
        ++i;
    }
    y += 4 * 16 + 8;
    // A raw pointer is captured by value in the stored sub-report factories, which dereference it
    // whenever they run. The Connection must therefore outlive every run of this report.
    Connection *conn = &c;
    // Captures y by reference, so each call stacks its block below the previous one. The caption
    // takes 16 plus a 2 gap, and the sub-report 20 plus a 6 gap, so each frame adds 44.
    const auto frame = [&](const QString &caption, const QString &name, std::function<std::unique_ptr<Report>(Report &)> make) {
        d.label(caption, 0, y, w, 16).bold().framed().filled(QColor(240, 240, 240)).named(QStringLiteral("lbl") + name);
        y += 18;
        d.subReport(std::move(make), 0, y, w, 20).named(name);
        y += 26;
    };
    // The cert column is bound to Dateend (see its RptColumn), so it prints one fixed word when
    // the end date is empty and another otherwise.
    const auto certificate = [](ReportSection &s) {
        if (ReportControl *c = s.control(QStringLiteral("cert")))
            c->text = c->value.toString().isEmpty() ? QStringLiteral("ندارد") : QStringLiteral("دارد");
    };
    // Marks incom and outcom with "*" only for the value 1; anything else, null included, prints
    // blank. It then applies the same cert rule as certificate, because a sub-report takes only
    // one format callback.
    const auto inOut = [](ReportSection &s) {
        for (const QString &n : {QStringLiteral("incom"), QStringLiteral("outcom")})
            if (ReportControl *c = s.control(n))
                c->text = c->value.toInt() == 1 ? QStringLiteral("*") : QString();
        if (ReportControl *c = s.control(QStringLiteral("cert")))
            c->text = c->value.toString().isEmpty() ? QStringLiteral("ندارد") : QStringLiteral("دارد");
    };
    // Named cert so that inOut's s.control lookup finds it. The leading column, with no field and
    // a final true, is the running row number the class comment describes.
    frame(QStringLiteral("دوره هاي آموزشي طي شده در داخل و خارج از سازمان پس از ورود به اين شرکت"), QStringLiteral("SubRptAmozeshincompanyR"),
          [conn, w, inOut](Report &host) -> std::unique_ptr<Report> {
              RptColumn cert(QStringLiteral("گواهينامه"), QStringLiteral("Dateend"), 48);
              cert.name = QStringLiteral("cert");
              // host.value reads the host's current record, so each employee's page gets a
              // sub-report with only that employee's courses.
              return std::make_unique<AmozeshSub>(AmozeshInCompanyRows(*conn, host.value(QStringLiteral("personelid")).toLongLong()),
                                                  QList<RptColumn>{{QStringLiteral("رديف"), QString(), 26, QString(), RptAlign::Center, true},
                                                                   {QStringLiteral("عنوان دوره آموزشي"), QStringLiteral("nameDoreh"), w - 404},
                                                                   {QStringLiteral("نام سازمان برگزار کننده"), QStringLiteral("namemoaseseh"), 90},
                                                                   {QStringLiteral("مدت دوره   ساعت"), QStringLiteral("Modat"), 40},
                                                                   {QStringLiteral("تاريخ شروع"), QStringLiteral("Datestart"), 50, QStringLiteral("yyyy/mm/dd")},
                                                                   {QStringLiteral("تاريخ پايان"), QStringLiteral("Dateend"), 50, QStringLiteral("yyyy/mm/dd")},
                                                                   {QStringLiteral("درون سازمان"), QStringLiteral("incom"), 25, QString(), RptAlign::Center},
                                                                   {QStringLiteral("برون سازمان"), QStringLiteral("outcom"), 25, QString(), RptAlign::Center},
                                                                   cert},
                                                  inOut);
          });
    // Here the fixed columns total 450, so the title column's w - 450 makes the row exactly w
    // wide.
    frame(QStringLiteral("دوره هاي آموزشي طي شده در داخل و خارج از کشور قبل از ورود به اين شرکت"), QStringLiteral("SubRptAmozeshnotincompanyR"),
          [conn, w, certificate](Report &host) -> std::unique_ptr<Report> {
              RptColumn cert(QStringLiteral("گواهينامه"), QStringLiteral("Dateend"), 44);
              cert.name = QStringLiteral("cert");
              return std::make_unique<AmozeshSub>(AmozeshBeforeCompanyRows(*conn, host.value(QStringLiteral("personelid")).toLongLong()),
                                                  QList<RptColumn>{{QStringLiteral("رديف"), QString(), 26, QString(), RptAlign::Center, true},
                                                                   {QStringLiteral("عنوان دوره يا سمينار"), QStringLiteral("nameDoreh"), w - 450},
                                                                   {QStringLiteral("نام سازمان برگزار کننده"), QStringLiteral("namemoaseseh"), 90},
                                                                   {QStringLiteral("مدت دوره   ساعت"), QStringLiteral("Modat"), 40},
                                                                   {QStringLiteral("تاريخ شروع"), QStringLiteral("Datestart"), 50, QStringLiteral("yyyy/mm/dd")},
                                                                   {QStringLiteral("تاريخ پايان"), QStringLiteral("Dateend"), 50, QStringLiteral("yyyy/mm/dd")},
                                                                   cert,
                                                                   {QStringLiteral("توضيحات"), QStringLiteral("Tozihat"), 150}},
                                                  certificate);
          });
    // Fixed widths total 446, and the last column takes w - 446, so the row spans w. The
    // school-name column has no field bound.
    frame(QStringLiteral("سوابق تحصيلي"), QStringLiteral("SubRptMadrakR"), [conn, w](Report &host) -> std::unique_ptr<Report> {
        return std::make_unique<AmozeshSub>(AmozeshMadrakRows(*conn, host.value(QStringLiteral("personelid")).toLongLong()),
                                            QList<RptColumn>{{QStringLiteral("مدرک تحصيلي"), QStringLiteral("Madrak"), 60},
                                                             {QStringLiteral("رشته تحصيلي"), QStringLiteral("Reshteh"), 80},
                                                             {QStringLiteral("نام دبيرستان/دانشگاه"), QString(), 60},
                                                             {QStringLiteral("تاريخ شروع"), QStringLiteral("PresentDate"), 50, QStringLiteral("yyyy/mm/dd")},
                                                             {QStringLiteral("تاريخ پايان"), QStringLiteral("ReciveDate"), 50, QStringLiteral("yyyy/mm/dd")},
                                                             {QStringLiteral("کشور"), QStringLiteral("ReciveCountry"), 50},
                                                             {QStringLiteral("شهر"), QStringLiteral("city"), 60},
                                                             {QStringLiteral("معدل"), QStringLiteral("Average"), 36},
                                                             {QStringLiteral("وضعيت تحصيل"), QStringLiteral("IsFinished"), w - 446}},
                                            [](ReportSection &s) {
                                                // Only the value 1 gives the first text; 0, null or
                                                // any other value gives the second.
                                                if (ReportControl *c = s.control(QStringLiteral("IsFinished")))
                                                    c->text = c->value.toInt() == 1 ? QStringLiteral("فارغ التحصيل") : QStringLiteral("در حال تحصيل");
                                            });
    });
    // The title column takes everything after the 26-wide number column. No format callback is
    // passed.
    frame(QStringLiteral("سابقه مهارت تدريس و آموزش"), QStringLiteral("SubRpttadrisR"), [conn, w](Report &host) -> std::unique_ptr<Report> {
        return std::make_unique<AmozeshSub>(AmozeshTeachingRows(*conn, host.value(QStringLiteral("personelid")).toLongLong()),
                                            QList<RptColumn>{{QStringLiteral("رديف"), QString(), 26, QString(), RptAlign::Center, true},
                                                             {QStringLiteral("عنوان دوره آموزشي"), QStringLiteral("CourseName"), w - 26}});
    });
    // Set after all four frames so the detail is tall enough to hold every block placed at y.
    d.height = y;
    d.newPage = PageBreakBefore;
    AddReporterFooter(*report, kReporter, userName);
    return report;
}

// ---- missing documents ----

std::unique_ptr<Report> MakeKasrReport(Connection &c, const StaffRange &r, const QString &userName)
{
    // NewHeadedReport writes into top the y where its heading ends; the column captions start 4
    // below it.
    qreal top = 0;
    auto report = NewHeadedReport(c, QStringLiteral("(( كسـري مدارك پرسنـل))"), &top, true);
    QStringList where;
    QVariantList binds;
    // The ranges filter on the view's personelid. There is no status condition here, so active and
    // inactive staff both appear.
    rangeWhere(r, QStringLiteral("personelid"), where, binds);
    report->setSource(c, QStringLiteral("SELECT * FROM V_Rptkasr") + whereText(where) + QStringLiteral(" ORDER BY 1"), binds);
    RptColumnStyle style;
    style.headTop = top + 4;
    style.headHeight = 28;
    report->columns(report->pageHeader(), report->detail(),
                    {{QStringLiteral("ش. پرسنلي"), QStringLiteral("personelid"), 40},
                     {QStringLiteral("نام و نام خانوادگي"), QStringLiteral("name"), 90},
                     {QStringLiteral("عكس"), QStringLiteral("photo"), 34},
                     {QStringLiteral("شناسنامه"), QStringLiteral("shenascopy"), 34},
                     {QStringLiteral("مدرك تحصيلي"), QStringLiteral("Madraktahsilcopy"), 34},
                     {QStringLiteral("عدم اعتياد"), QStringLiteral("addiction"), 34},
                     {QStringLiteral("سوء پيشينه"), QStringLiteral("Soeapishineh"), 34},
                     {QStringLiteral("فرم استخدام"), QStringLiteral("formstekhdam"), 34},
                     {QStringLiteral("دفترچه بيمه"), QStringLiteral("photocopybime"), 34},
                     {QStringLiteral("كارت پرسنلي"), QStringLiteral("photocopypersoneli"), 34},
                     {QStringLiteral("ضمانت"), QStringLiteral("zemanat"), 34},
                     {QStringLiteral("گواهي سابقه كار"), QStringLiteral("sabeqhkar"), 38},
                     {QStringLiteral("فتوكپي خدمت"), QStringLiteral("khedmatcopy"), 38},
                     {QStringLiteral("گواهينامه رانندگي"), QStringLiteral("drivingcopy"), 38},
                     {QStringLiteral("نوع ضمانت"), QStringLiteral("checkorsefte"), 34},
                     {QStringLiteral("مبلغ ضمانت"), QStringLiteral("mablaghzemanat"), 50, QStringLiteral("#,##0")},
                     {QStringLiteral(":توضيحات"), QStringLiteral("tozihat"), 92}},
                    style);
    // Every detail control is shrunk and wrapped. In the page header, only controls at or below
    // headTop are changed, which are the column captions; the heading built by NewHeadedReport
    // keeps its own size.
    for (ReportSection *s : {&report->pageHeader(), &report->detail()})
        for (ReportControl &ctl : s->controls())
            if (s == &report->detail() || ctl.top >= style.headTop) {
                ctl.pointSize(6.5);
                ctl.wordWrap = true;
            }
    AddReporterFooter(*report, kReporter, userName);
    return report;
}

// ---- documents by kind ----

QString CheckMadarekSelection(const MadarekSelection &s)
{
    // Same tests as CheckStaffRange, but the employee case is checked first and each case has its
    // own message.
    if (s.range.kind == StaffRange::Kind::Employee && s.range.id < 0)
        return QStringLiteral("لطفا پرسنل مورد نظر را انتخاب نمائيد");
    if (s.range.kind == StaffRange::Kind::Unit && s.range.id < 0)
        return QStringLiteral("لطفا مكان مورد نظر را انتخاب نمائيد");
    return QString();
}

std::unique_ptr<Report> MakeMadarekReport(Connection &c, const MadarekSelection &s, const QString &userName)
{
    qreal top = 0;
    auto report = NewHeadedReport(c, s.byKind ? QStringLiteral("مدارك تفكيكي پرسنل") : QStringLiteral("اطلاعات مدارك پرسنلي"), &top);
    // Column captions go into group headers here, not the page header, so the page header only
    // needs to hold the heading.
    report->pageHeader().height = top + 2;
    QStringList where;
    QVariantList binds;
    // Any status other than 0 or 1, such as -1 for both, adds no condition.
    if (s.status == 0 || s.status == 1) {
        where << QStringLiteral("status = ?");
        binds << s.status;
    }
    rangeWhere(s.range, QStringLiteral("PersonelID"), where, binds);
    if (s.byKind) {
        // No kind chosen: an empty list, so an empty report.
        QStringList q;
        // One placeholder per chosen kind, bound after the status and range values. This keeps
        // positions aligned because the IN condition is appended last. For example, kinds {3, 7}
        // gives "kmid IN (?, ?)" with 3 and 7 appended. An empty list uses "1 = 0", which matches
        // nothing.
        for (qint64 k : s.kinds) {
            q << QStringLiteral("?");
            binds << k;
        }
        where << (q.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("kmid IN (%1)").arg(q.join(QStringLiteral(", "))));
    }
    const qreal w = report->printableWidth();
    RptColumnStyle style;
    style.headTop = 22;
    if (s.byKind) {
        // DISTINCT over a few columns collapses view rows that differ only in other columns.
        // Sorting by kmid first keeps each kind's rows adjacent, which the kmid group below needs.
        report->setSource(c, QStringLiteral("SELECT DISTINCT kmid, MadrakName, PersonelID, Name, NoeSataus, tahvilDate, Tozihat FROM V_PersMardarekPID")
                                 + whereText(where) + QStringLiteral(" ORDER BY kmid, PersonelID"),
                          binds);
        ReportGroup &g = report->addGroup(QStringLiteral("kmid"));
        // The kind's name sits at the top of each group header, with the captions at headTop 22
        // below it, so the captions repeat for every kind.
        pair(g.header, QStringLiteral("نام مدرك"), QStringLiteral("MadrakName"), 0, 4, 60, w - 60);
        report->columns(g.header, report->detail(),
                        {{QStringLiteral("رديف"), QString(), 30, QString(), RptAlign::Center, true},
                         {QStringLiteral("كد"), QStringLiteral("PersonelID"), 50},
                         {QStringLiteral("نام پرسنل"), QStringLiteral("Name"), 150},
                         {QStringLiteral("وضعيت مدرك"), QStringLiteral("NoeSataus"), 80},
                         {QStringLiteral("تاريخ"), QStringLiteral("tahvilDate"), 60, QStringLiteral("yyyy/mm/dd")},
                         {QStringLiteral("توضيحات"), QStringLiteral("Tozihat"), w - 370}},
                        style);
        // A 6-high gap after each kind.
        g.footer.height = 6;
    } else {
        // Sorting by PersonelID first keeps each employee's rows together for the PersonelID
        // group.
        report->setSource(c, QStringLiteral("SELECT * FROM V_PersMardarekPID") + whereText(where) + QStringLiteral(" ORDER BY PersonelID, MadrakName, kmid"),
                          binds);
        ReportGroup &g = report->addGroup(QStringLiteral("PersonelID"));
        // Chained positions: the id pair ends at 110, where the name pair starts and runs to 360.
        qreal r = pair(g.header, QStringLiteral("كد پرسنلي"), QStringLiteral("PersonelID"), 0, 4, 50, 60);
        pair(g.header, QStringLiteral("نام پرسنل"), QStringLiteral("name"), r, 4, 50, 200);
        g.header.height = 20;
        // The inner group breaks on each document kind within an employee. Its header carries the
        // document cells, so each kind prints once per employee, and the detail rows below carry
        // the per-row extras.
        ReportGroup &g2 = report->addGroup(QStringList{QStringLiteral("PersonelID"), QStringLiteral("kmid")});
        style.headTop = 0;
        // Captions go in the employee header, and cells go in the kind header. The cell widths 150
        // + 90 + 70 leave w - 310 for the remarks.
        report->columns(g.header, g2.header,
                        {{QStringLiteral("نام مدرك"), QStringLiteral("MadrakName"), 150},
                         {QStringLiteral("وضعيت"), QStringLiteral("NoeSataus"), 90},
                         {QStringLiteral("تاريخ"), QStringLiteral("tahvilDate"), 70, QStringLiteral("yyyy/mm/dd")},
                         {QStringLiteral("توضيحات"), QStringLiteral("Tozihat"), w - 310}},
                        [&] {
                            RptColumnStyle st = style;
                            st.headTop = 22;
                            return st;
                        }());
        ReportSection &d = report->detail();
        d.field(QStringLiteral("MdetailsDSC"), 20, 0, 200, 14).named(QStringLiteral("txtMdetailsDSC")).pointSize(8);
        d.field(QStringLiteral("Description"), 224, 0, w - 224, 14).named(QStringLiteral("txtDescription")).pointSize(8);
        d.height = 15;
        // Looks fields up by the names given just above. A row is hidden when both are empty, so a
        // kind without extras prints only its header line.
        d.onFormat = [](ReportSection &sec) {
            const bool any = !sec[QStringLiteral("txtMdetailsDSC")].value.toString().isEmpty()
                || !sec[QStringLiteral("txtDescription")].value.toString().isEmpty();
            sec.visible = any;
        };
        g.footer.height = 6;
    }
    AddReporterFooter(*report, kReporter, userName);
    return report;
}

// ---- courses taken ----

QString CheckCoursesSelection(const CoursesSelection &s)
{
    // Checked in a fixed order, and only the first failure is reported. -2 means the user chose
    // nothing for that option.
    if (s.result == -2)
        return QStringLiteral("لطفا موفق يا  ناموفق بودن دوره طي شده را وارد كنيد.");
    if (s.place == -2)
        return QStringLiteral("لطفا مكان طي شدن دوره را وارد كنيد.");
    if (s.range.kind == StaffRange::Kind::Employee && s.range.id < 0)
        return QStringLiteral("لطفا نام پرسنل مورد نظر خود را وارد كنيد");
    // A report over all staff must say whether to group by employee or by course.
    if (s.range.kind == StaffRange::Kind::All && s.grouping == CoursesSelection::Grouping::None)
        return QStringLiteral("لطفا گروه بندي دلخواه  را وارد كنيد تا براساس آن تفكيك انجام پذيريد.");
    if (s.courses == CoursesSelection::Courses::None)
        return QStringLiteral("لطفا محدوده دوره  دلخواه را وارد كنيد .");
    if (s.courses != CoursesSelection::Courses::All) {
        // For a single course, one of the two ticks is required. A ticked name must be non-blank
        // after trimming, and a ticked list needs a course id of 0 or more.
        if (!s.byListTicked && !s.byNameTicked)
            return QStringLiteral("لطفا دوره مورد نظر را وارد كنيد .");
        if (s.byNameTicked && s.courseName.trimmed().isEmpty())
            return QStringLiteral("لطفا نام دوره را وارد كنيد.");
        if (s.byListTicked && s.course < 0)
            return QStringLiteral(" لطفا نام دوره را انتخاب كنيد.");
    }
    // The dates only when the range is ticked.
    if (s.dateRange) {
        if (s.from.isEmpty() || s.to.isEmpty())
            return QStringLiteral(" تاريخ نمي تواند خالي بماند.");
        // The dates are compared as strings. This works because the yyyymmdd form is fixed width:
        // "14010105" sorts after "14001230".
        if (s.from > s.to)
            return QStringLiteral(" تاريخ اول نمي تواند از تاريخ دوم بزرگتر باشد.");
    }
    // A unit chosen with no unit: the same as the other screens say.
    if (s.range.kind == StaffRange::Kind::Unit && s.range.id < 0)
        return QStringLiteral("شما هيچ واحدي را انتخاب نکرده ايد.");
    return QString();
}

bool CoursesByCourse(const CoursesSelection &s)
{
    // Course grouping is honoured only over all staff; a unit or a single employee always groups
    // by employee.
    return s.range.kind == StaffRange::Kind::All && s.grouping == CoursesSelection::Grouping::Course;
}

RowSet CoursesRows(Connection &c, const CoursesSelection &s)
{
    QStringList where;
    QVariantList binds;
    // Pushes a condition and its value together, so the placeholders and binds stay in the same
    // order.
    const auto eq = [&](const QString &col, const QVariant &v) {
        where << col + QStringLiteral(" = ?");
        binds << v;
    };
    // Values of -1 (both) add no condition. So does -2, which CheckCoursesSelection rejects
    // beforehand.
    if (s.result == 0 || s.result == 1)
        eq(QStringLiteral("result"), s.result);
    if (s.dateRange) {
        where << QStringLiteral("dateend BETWEEN ? AND ?");
        binds << s.from << s.to;
    }
    if (s.status == 0 || s.status == 1)
        eq(QStringLiteral("status"), s.status);
    if (s.place == 0 || s.place == 1)
        eq(QStringLiteral("Incooutco"), s.place);
    if (s.organiser == 0 || s.organiser == 1)
        eq(QStringLiteral("Incooutco2"), s.organiser);
    if (s.range.kind == StaffRange::Kind::Employee)
        eq(QStringLiteral("pid"), s.range.id);
    if (s.courses == CoursesSelection::Courses::OneByName) {
        // Either letter form of yeh and kaf, Persian digits as digits.
        where << QStringLiteral("dorehid IN (SELECT Dorehid FROM CategoriesAmozesh WHERE NameDoreh_key LIKE ?)");
        // The trimmed name is wrapped in % on both sides, so it matches anywhere inside the stored
        // key.
        binds << QStringLiteral("%") + SearchKey(s.courseName.trimmed()) + QStringLiteral("%");
    } else if (s.courses == CoursesSelection::Courses::OneByList) {
        eq(QStringLiteral("dorehid"), s.course);
    }
    if (s.range.kind == StaffRange::Kind::Unit)
        eq(QStringLiteral("depid"), s.range.id);
    // The sort key must match the group field chosen in MakeCoursesReport, dorehid or pid, or the
    // groups would split.
    const QString order = CoursesByCourse(s) ? QStringLiteral(" ORDER BY dorehid, pid") : QStringLiteral(" ORDER BY pid, dateend, dorehid");
    return c.rows(QStringLiteral("SELECT * FROM V_rpttotalAmozesh") + whereText(where) + order, binds);
}

std::unique_ptr<Report> MakeCoursesReport(Connection &c, const CoursesSelection &s, const QString &userName)
{
    qreal top = 0;
    const bool byCourse = CoursesByCourse(s);
    auto report = NewHeadedReport(c, byCourse ? QStringLiteral("((  دوره هاي آموزشي پرسنل به تفكيك دوره))") : QStringLiteral("(( دوره هاي آموزشي پرسنل به  تفكيك پرسنل)"),
                            &top);
    const qreal w = report->printableWidth();
    ReportSection &ph = report->pageHeader();
    // Any place other than 1 or 0, including -1, gets the both-places text; the result text below
    // follows the same rule.
    const QString place = s.place == 1 ? QStringLiteral(" گزارش دوره هاي طي شده در داخل شركت")
        : s.place == 0                  ? QStringLiteral("گزارش دوره هاي طي شده در خارج شركت")
                                        : QStringLiteral("گزارش دورههاي طي شده در داخل و خارج شركت");
    const QString result = s.result == 1 ? QStringLiteral("((نتيجه دوره: موفق ))")
        : s.result == 0                   ? QStringLiteral("(( نتيجه دوره: ناموفق ))")
                                          : QStringLiteral("(( براي دورههاي موفق و نا موفق))");
    ph.label(place, 0, top, w, 14).aligned(RptAlign::Center).named(QStringLiteral("lblPlace"));
    ph.label(result, 0, top + 15, w, 14).aligned(RptAlign::Center).named(QStringLiteral("lblResult"));
    // Holds the two 14-high lines at top and top + 15, plus a small margin.
    ph.height = top + 32;
    report->setRecordset(CoursesRows(c, s));
    const qreal half = w / 2;
    ReportGroup &g = report->addGroup(byCourse ? QStringLiteral("dorehid") : QStringLiteral("pid"));
    if (byCourse) {
        qreal r = pair(g.header, QStringLiteral("نـام دوره آموزشـي"), QStringLiteral("Ndor"), 0, 4, 90, 250);
        pair(g.header, QStringLiteral("شماره"), QStringLiteral("dorehid"), r, 4, 40, 60);
        // Two caption pairs, at x 0 and at half, because the detail prints in two columns. Each
        // pair ends 6 short of its half: with w = 540, the captions span 0 to 264 and 270 to 534.
        for (int k = 0; k < 2; ++k) {
            g.header.label(QStringLiteral("شماره پرسنلي"), k * half, 22, 70, 16).framed().bold().filled(QColor(225, 225, 225));
            g.header.label(QStringLiteral("نام و نام خانوادگي"), k * half + 70, 22, half - 76, 16).framed().bold().filled(QColor(225, 225, 225));
        }
        report->detail().field(QStringLiteral("pid"), 0, 0, 70, 15).framed().named(QStringLiteral("txtpid"));
        report->detail().field(QStringLiteral("name"), 70, 0, half - 76, 15).framed().named(QStringLiteral("txtname"));
    } else {
        // Per-employee header: the id pair ends at 110, where the name pair starts. Course names
        // then fill two columns below.
        qreal r = pair(g.header, QStringLiteral("ش. پرسنلي"), QStringLiteral("pid"), 0, 4, 50, 60);
        pair(g.header, QStringLiteral("نام"), QStringLiteral("name"), r, 4, 30, 220);
        g.header.label(QStringLiteral("نــــام دوره آموزشـــــي-ستون 1"), 0, 22, half - 6, 16).framed().bold().filled(QColor(225, 225, 225));
        g.header.label(QStringLiteral("نــــام دوره آموزشـــــي-ستون 2"), half, 22, half - 6, 16).framed().bold().filled(QColor(225, 225, 225));
        report->detail().field(QStringLiteral("Ndor"), 0, 0, half - 6, 15).framed().named(QStringLiteral("txtNdor"));
    }
    g.header.height = 40;
    g.footer.height = 8;
    report->detail().height = 15;
    // Two columns, filled across then down: row 1 goes left, row 2 right, row 3 on the next line
    // at the left.
    report->detail().columnCount = 2;
    report->detail().columnOrder = ReportSection::ColumnOrder::AcrossThenDown;
    AddReporterFooter(*report, kReporter, userName);
    return report;
}

// ---- course list ----

std::unique_ptr<Report> MakeDorehListReport(Connection &c, bool byName, const QString &userName)
{
    qreal top = 0;
    auto report = NewHeadedReport(c, QStringLiteral("ليست دوره هاي آموزشي"), &top);
    // With byName, courses are sorted by name and ties by number. No WHERE clause is used and no
    // values are bound.
    report->setSource(c, byName ? QStringLiteral("SELECT di, nd FROM View_Doreh ORDER BY nd, di") : QStringLiteral("SELECT di, nd FROM View_Doreh ORDER BY di"));
    const qreal w = report->printableWidth(), half = w / 2;
    ReportSection &ph = report->pageHeader();
    // One number/name caption pair for each of the two detail columns.
    for (int k = 0; k < 2; ++k) {
        ph.label(QStringLiteral("شماره"), k * half, top + 4, 50, 16).bold().aligned(RptAlign::Center).filled(QColor(225, 225, 225)).framed();
        ph.label(QStringLiteral("نـــــام دوره"), k * half + 50, top + 4, half - 50, 16).bold().filled(QColor(225, 225, 225)).framed();
    }
    ph.height = top + 22;
    ReportSection &d = report->detail();
    d.field(QStringLiteral("di"), 0, 0, 50, 15).aligned(RptAlign::Center).named(QStringLiteral("txtdi"));
    d.field(QStringLiteral("nd"), 50, 0, half - 50, 15).named(QStringLiteral("txtnd"));
    d.height = 15;
    d.columnCount = 2;
    // Fills the left column down the page before the right one, so the numbers read in order down
    // each column.
    d.columnOrder = ReportSection::ColumnOrder::DownThenAcross;
    // Frame lines around the two column pairs of each page.
    report->onPageEnd = [half](Report &, ReportCanvas &page) {
        // bodyTop to the current y bounds what was printed, so on a part-filled page the frames
        // stop at the last row. A page with nothing printed gets no frame.
        const qreal top = page.bodyTop(), bottom = page.y();
        if (bottom <= top)
            return;
        for (int k = 0; k < 2; ++k) {
            // A box around each column pair, and a thinner line at x + 50 between the number and
            // the name.
            page.rect(k * half, top, half, bottom - top, 0.8);
            page.line(k * half + 50, top, k * half + 50, bottom, 0.5);
        }
    };
    AddReporterFooter(*report, kReporter, userName);
    return report;
}
