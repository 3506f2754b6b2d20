/*
 * Builds the personnel information report for one chosen kind of information. InfoSelect assembles
 * one SQL statement from fixed pieces and a bind list, ReadInfoRows runs it and turns raw birth
 * dates into age text, and MakeInfoReport lays the rows out as a printed page or a grid printout.
 * The kKinds table sets the screen order, the captions and the command-line keywords. Every kind
 * but Women passes through filterOf, which appends placeholders and their binds together, so each
 * caller must push binds in the same order as their question marks appear in the text.
 */
#include "reports/rptinformation.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "report/standardparts.h"
#include "report/tablereport.h"
#include "reports/reportparts.h"
#include "session/messages.h"

namespace {

// One screen option: its caption as UTF-16 text and its command-line keyword as Latin-1, read back
// by InfoCaption and InfoKeyword.
struct KindInfo {
    InfoKind kind;
    const char16_t *caption;
    const char *keyword;
};

// InfoKinds returns kinds in this order, and each lookup below stops at the first match, so a
// repeated kind or keyword would hide the later entry.
const KindInfo kKinds[] = {
    {InfoKind::Education, u"آخرين مدارك تحصيلي پرسنلي", "education"},
    {InfoKind::Age, u"سن پرسنل", "age"},
    {InfoKind::Insurance, u"شماره بيمه", "insurance"},
    {InfoKind::NoInsurance, u"فاقد بيمه", "noinsurance"},
    {InfoKind::Post, u"سمت هاي پرسنل", "post"},
    {InfoKind::Dependants, u"افراد تحت تكفل پرسنل", "dependants"},
    {InfoKind::DependantsByHire, u"افراد تحت تكفل پرسنل با فيلتر تاريخ استخدام", "dependantsbyhire"},
    {InfoKind::Wedding, u"تاريخ ازدواج پرسنل", "wedding"},
    {InfoKind::Hire, u"تاريخ استخدام پرسنل", "hire"},
    {InfoKind::ContractEnd, u"گزارش تاريخ اتمام قرارداد", "contractend"},
    {InfoKind::AllColumns, u"كليه ستون ها براساس تاريخ استخدام", "allcolumns"},
    {InfoKind::Women, u"پرسنل به تفكيك خانمها", "women"},
};

// The unit of the employee's latest decree.
const QString kLastUnit = QStringLiteral(
    "(SELECT la.DepID FROM Ahkam la WHERE la.PersonelID = p.Personelid ORDER BY la.DateStart DESC, la.AhkamId DESC LIMIT 1)");

// Gives n question marks joined by commas, e.g. 3 gives "?,?,?"; 0 gives an empty string.
QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Status, then the location or the units.
QString filterOf(const InfoSelection &s, QVariantList &binds)
{
    // Status is always the filter's first placeholder, so its bind goes in before any location or
    // unit bind.
    QString where = QStringLiteral("p.Status = ?");
    binds << s.status;
    // A location takes precedence: when section is set, units are ignored, and an empty units list
    // adds no unit condition at all.
    if (s.section) {
        where += QStringLiteral(" AND p.Sectionid = ?");
        binds << *s.section;
    } else if (!s.units.isEmpty()) {
        where += QStringLiteral(" AND ") + kLastUnit + QStringLiteral(" IN (") + placeholders(s.units.size()) + QLatin1Char(')');
        // One bind per placeholder in list order, so the IN list and the bind list stay aligned.
        for (qint64 u : s.units)
            binds << u;
    }
    return where;
}

// The company name for page headers comes from the first Initial row by id.
const QString kCompany = QStringLiteral("SELECT CompanyName FROM Initial ORDER BY InitialID LIMIT 1");

QString sectionName(Connection &c, const InfoSelection &s)
{
    // With no location the name is empty, which infoTitle turns into the generic title.
    if (!s.section)
        return QString();
    return c.scalar(QStringLiteral("SELECT sectionname FROM section WHERE sectionid = ?"), {*s.section}).toString();
}

} // namespace

QList<InfoKind> InfoKinds()
{
    QList<InfoKind> out;
    for (const KindInfo &k : kKinds)
        out << k.kind;
    return out;
}

QString InfoCaption(InfoKind kind)
{
    // Linear search of kKinds; a kind not in the table gives an empty caption.
    for (const KindInfo &k : kKinds)
        if (k.kind == kind)
            return QString::fromUtf16(k.caption);
    return QString();
}

QString InfoKeyword(InfoKind kind)
{
    for (const KindInfo &k : kKinds)
        if (k.kind == kind)
            return QString::fromLatin1(k.keyword);
    return QString();
}

std::optional<InfoKind> InfoKindOfKeyword(const QString &keyword)
{
    // Case-insensitive, so "AGE" and "age" both give Age; no match gives nullopt.
    for (const KindInfo &k : kKinds)
        if (keyword.compare(QLatin1String(k.keyword), Qt::CaseInsensitive) == 0)
            return k.kind;
    return std::nullopt;
}

bool InfoUsesDates(InfoKind kind)
{
    // Exactly the kinds whose statements bind from and to, so CheckInfoSelection validates the
    // range only for these.
    return kind == InfoKind::Wedding || kind == InfoKind::Hire || kind == InfoKind::ContractEnd || kind == InfoKind::AllColumns
        || kind == InfoKind::DependantsByHire;
}

bool InfoPrinted(InfoKind kind)
{
    // AllColumns and DependantsByHire are grid-only on the screen; MakeInfoReport prints them as a
    // plain grid of their columns.
    return kind != InfoKind::AllColumns && kind != InfoKind::DependantsByHire;
}

QString CheckInfoSelection(const InfoSelection &s)
{
    // Checked before the dates, since InfoSelect builds ContractEnd's IN list from these types.
    if (s.kind == InfoKind::ContractEnd && s.employmentTypes.isEmpty())
        return QStringLiteral("لطفا نوع استخدام را مشخص كنيد .");
    if (InfoUsesDates(s.kind)) {
        if (!IsValidShamsiDate(s.from) || !IsValidShamsiDate(s.to))
            return QStringLiteral("محدوده تاريخ اشتباه است.");
        // A plain string comparison; with both dates as eight-digit yyyymmdd it orders by date,
        // e.g. "13990101" is after "13981229".
        if (s.from > s.to)
            return QStringLiteral("تاريخ شروع نميتواند از تاريخ اتمام بزرگتر باشد");
    }
    return QString();
}

QString InfoCheckTitle(const InfoSelection &s)
{
    // Only the missing employment type takes the shared system title; every date message uses the
    // literal title below.
    if (s.kind == InfoKind::ContractEnd && s.employmentTypes.isEmpty())
        return TitleText(MessageTitle::System);
    return QStringLiteral("هشدارسيستم");
}

InfoStatement InfoSelect(const InfoSelection &s)
{
    InfoStatement st;
    QVariantList &b = st.binds;
    // Personnel number, first name and family name under the short aliases every kind but Women
    // starts with.
    const QString names = QStringLiteral("p.Personelid AS pid, p.PersOnelName AS pn, p.PersonelFamily AS pf");
    switch (s.kind) {
    // The latest degree is the record with the highest AkharinMadrak code, ties broken by the
    // highest STID. The LEFT JOINs keep employees without any record, with null education columns,
    // and a code outside a CASE list gives null.
    case InfoKind::Education:
        st.sql = QStringLiteral("SELECT ") + names
            + QStringLiteral(", m.Madrak AS Madrak, r.ReshteName AS ReshteTahsili, g.GerayeshName AS grayesh, u.UniName AS uniname, "
                             "CASE e.IsFinished WHEN 1 THEN 'فارغ التحصيل ' WHEN 0 THEN 'دانشجو' END AS IsFinished, "
                             "CASE e.AcceptMinistry WHEN 1 THEN 'عدم تاييد  ' WHEN 0 THEN 'تاييد ' END AS AcceptMinistry, "
                             "CASE e.StudyType WHEN 1 THEN 'شبانه  ' WHEN 0 THEN 'روزانه ' WHEN 2 THEN 'اينترنتي' END AS StudyType, "
                             "CASE e.CertificateType WHEN 1 THEN 'معادل  ' WHEN 0 THEN 'اصل ' END AS CertificateType, "
                             "CASE e.PriceType WHEN 1 THEN 'ندارد  ' WHEN 0 THEN 'دارد' END AS PriceType "
                             "FROM personel p "
                             "LEFT JOIN SavabeqTahsili e ON e.STID = (SELECT e2.STID FROM SavabeqTahsili e2 WHERE e2.PersonelID = p.Personelid "
                             "ORDER BY e2.AkharinMadrak DESC, e2.STID DESC LIMIT 1) "
                             "LEFT JOIN tblMadrak m ON m.MadrakId = e.AkharinMadrak "
                             "LEFT JOIN tblReshteTahsili r ON r.RTID = e.reshtetahsiliID "
                             "LEFT JOIN tblGerayesh g ON g.GerayeshID = e.GerayeshID "
                             "LEFT JOIN tblUniversity u ON u.UniversityID = e.UniversityID WHERE ")
            + filterOf(s, b) + QStringLiteral(" ORDER BY p.Personelid");
        break;
    case InfoKind::Age:
        // Bdate stays raw here because ReadInfoRows replaces it with age text; ordering by birth
        // date lists the oldest first.
        st.sql = QStringLiteral("SELECT ") + names + QStringLiteral(", p.BirthDate AS Bdate FROM personel p WHERE ") + filterOf(s, b)
            + QStringLiteral(" ORDER BY p.BirthDate, p.Personelid");
        break;
    case InfoKind::Insurance:
        st.sql = QStringLiteral("SELECT ") + names + QStringLiteral(", p.NumBimeh AS bim FROM personel p WHERE ") + filterOf(s, b)
            + QStringLiteral(" ORDER BY p.Personelid");
        break;
    case InfoKind::NoInsurance:
        // An insurance number shorter than three characters after trimming counts as missing; a
        // null number gives a null length and is not listed. The unit is that of the latest decree
        // with IsPersonel = 0, and the INNER JOIN on section drops employees without a location.
        st.sql = QStringLiteral("SELECT ") + names + QStringLiteral(", ") + ShownDateSql(QStringLiteral("p.HireDate"))
            + QStringLiteral(" AS HDate, p.Semat AS Semat, "
                             "(SELECT d.depname FROM Ahkam a INNER JOIN Departeman d ON a.DepID = d.depid WHERE a.IsPersonel = 0 "
                             "AND a.PersonelID = p.Personelid ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) AS \"واحد سازماني\", "
                             "s.sectionname AS \"مكان استقرار\", p.NumBimeh AS Bim "
                             "FROM personel p INNER JOIN section s ON p.Sectionid = s.sectionid "
                             "WHERE LENGTH(TRIM(p.NumBimeh)) < 3 AND ")
            + filterOf(s, b) + QStringLiteral(" ORDER BY p.Personelid");
        break;
    case InfoKind::Post: {
        QString inSection;
        // This condition sits inside the subquery, ahead of filterOf's placeholders in the text,
        // so its bind must be pushed before filterOf runs.
        if (s.section) {
            inSection = QStringLiteral(" AND a.SectionID = ?");
            b << *s.section;
        }
        // The post is the job of the latest IsPersonel = 1 decree (within the location when one is
        // chosen), null when there is none.
        st.sql = QStringLiteral("SELECT ") + names + QStringLiteral(", ") + ShownDateSql(QStringLiteral("p.HireDate"))
            + QStringLiteral(" AS HDate, (SELECT j.ONVANjob FROM Ahkam a INNER JOIN jobs j ON a.JobID = j.jobid WHERE a.IsPersonel = 1 "
                             "AND a.PersonelID = p.Personelid")
            + inSection + QStringLiteral(" ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) AS semat FROM personel p WHERE ")
            + filterOf(s, b) + QStringLiteral(" ORDER BY p.Personelid");
        break;
    }
    case InfoKind::Dependants:
        // The INNER JOIN lists only employees with at least one Family row, one row per dependant.
        // The Persian aliases are the field names the Rpttahafolpid layout binds to, and a
        // Relation outside 0 to 5 gives a null relation.
        st.sql = QStringLiteral("SELECT ") + names + QStringLiteral(", ") + ShownDateSql(QStringLiteral("p.HireDate"))
            + QStringLiteral(" AS \"تاريخ استخدام\", f.nameTakafol AS \"نام تحت تكفل\", f.familyTakafol AS \"نام خانوادگي تحت تكفل\", ")
            + ShownDateSql(QStringLiteral("f.BirthDate"))
            + QStringLiteral(" AS \"تاريخ تولد\", f.CodeMeli AS \"کد ملي\", f.Idnum AS \"شماره شناسنامه\", f.fathername AS \"نام پدر\", "
                             "f.NumBimeh AS \"شماره بيمه\", "
                             "CASE f.Relation WHEN 0 THEN 'مادر' WHEN 1 THEN 'پدر' WHEN 2 THEN 'همسر' WHEN 3 THEN 'فرزند' "
                             "WHEN 4 THEN 'خواهر' WHEN 5 THEN 'برادر' END AS \"نسبت\", "
                             "f.IsTakafol AS \"تحت تكفل است\", f.HasBimeMokamel AS \"بيمه تكميلي\", f.tozihat AS \"توضيحات\" "
                             "FROM personel p INNER JOIN Family f ON p.Personelid = f.Personelid WHERE ")
            + filterOf(s, b) + QStringLiteral(" ORDER BY p.Personelid, f.BirthDate");
        break;
    case InfoKind::DependantsByHire: {
        // The employee's own row (relation "اصلي") before his dependants; only
        // employees who have dependants.
        const QString head = QStringLiteral("SELECT ") + names + QStringLiteral(", ") + ShownDateSql(QStringLiteral("p.HireDate"))
            + QStringLiteral(" AS \"تاريخ استخدام\", ");
        // The union takes its column names from this first branch; constants fill the
        // dependant-only fields of the employee's own row.
        st.sql = head
            + QStringLiteral("p.PersOnelName AS \"نام تحت تكفل\", p.PersonelFamily AS \"نام خانوادگي تحت تكفل\", ")
            + ShownDateSql(QStringLiteral("p.BirthDate"))
            + QStringLiteral(" AS \"تاريخ تولد\", p.CodeMelli AS \"کد ملي\", p.IDNumber AS \"شماره شناسنامه\", p.FatherName AS \"نام پدر\", "
                             "p.NumBimeh AS \"شماره بيمه\", 'اصلي' AS \"نسبت\", 1 AS \"تحت تكفل است\", 0 AS \"بيمه تكميلي\", '' AS \"توضيحات\" "
                             "FROM personel p WHERE p.HireDate BETWEEN ? AND ? AND ");
        // Binds follow the text: this branch's range and filter, then the second branch's range
        // and filter, so filterOf runs twice and adds its binds twice.
        b << s.from << s.to;
        st.sql += filterOf(s, b) + QStringLiteral(" AND EXISTS (SELECT 1 FROM Family f WHERE f.Personelid = p.Personelid) UNION ALL ");
        st.sql += head + QStringLiteral("f.nameTakafol, f.familyTakafol, ") + ShownDateSql(QStringLiteral("f.BirthDate"))
            + QStringLiteral(", f.CodeMeli, f.Idnum, f.fathername, f.NumBimeh, "
                             "CASE f.Relation WHEN 0 THEN 'مادر' WHEN 1 THEN 'پدر' WHEN 2 THEN 'همسر' WHEN 3 THEN 'فرزند' "
                             "WHEN 4 THEN 'خواهر' WHEN 5 THEN 'برادر' END, f.IsTakafol, f.HasBimeMokamel, f.tozihat "
                             "FROM personel p INNER JOIN Family f ON f.Personelid = p.Personelid WHERE p.HireDate BETWEEN ? AND ? AND ");
        b << s.from << s.to;
        // Column positions, not names: 1 the personnel number, 12 the relation text, 7 the birth
        // date.
        st.sql += filterOf(s, b) + QStringLiteral(" ORDER BY 1, 12, 7");
        break;
    }
    case InfoKind::Wedding: {
        // Only employees whose marital status is not 0 and whose wedding date lies within the
        // range.
        st.sql = QStringLiteral("SELECT ") + names + QStringLiteral(", ") + ShownDateSql(QStringLiteral("p.WeddingDate"))
            + QStringLiteral(" AS wedding FROM personel p WHERE p.VazeaitFamilly <> 0 AND p.WeddingDate BETWEEN ? AND ? AND ");
        b << s.from << s.to;
        st.sql += filterOf(s, b);
        // With a location, an employee must also have at least one IsPersonel = 1 decree.
        if (s.section)
            st.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 1)");
        st.sql += QStringLiteral(" ORDER BY p.Personelid");
        break;
    }
    case InfoKind::Hire:
        st.sql = QStringLiteral("SELECT ") + names + QStringLiteral(", ") + ShownDateSql(QStringLiteral("p.HireDate")) + QStringLiteral(" AS Hdate");
        // The location column is added only when a location is chosen, showing that of the latest
        // IsPersonel = 1 decree.
        if (s.section)
            st.sql += QStringLiteral(", (SELECT sc.sectionname FROM Ahkam a INNER JOIN section sc ON sc.sectionid = a.SectionID "
                                     "WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 1 ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) "
                                     "AS \"مكان استقرار\"");
        // Unlike Wedding, an IsPersonel = 1 decree is required whether or not a location is
        // chosen.
        st.sql += QStringLiteral(" FROM personel p WHERE p.HireDate BETWEEN ? AND ? "
                                 "AND EXISTS (SELECT 1 FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 1) AND ");
        b << s.from << s.to;
        st.sql += filterOf(s, b) + QStringLiteral(" ORDER BY p.HireDate, p.Personelid");
        break;
    case InfoKind::ContractEnd:
        st.sql = QStringLiteral("SELECT ") + names + QStringLiteral(", ") + ShownDateSql(QStringLiteral("v.Etmamdate"))
            + QStringLiteral(" AS etmamdate, v.tozihat AS tozihat FROM V_etmamdate v INNER JOIN personel p ON p.Personelid = v.pid "
                             "WHERE v.stekhdamid IN (")
            + placeholders(s.employmentTypes.size()) + QStringLiteral(") AND v.Etmamdate BETWEEN ? AND ? AND ");
        // Bind order matches the text: the employment types of the IN list, then the range, then
        // the filter.
        for (qint64 t : s.employmentTypes)
            b << t;
        b << s.from << s.to;
        st.sql += filterOf(s, b) + QStringLiteral(" ORDER BY v.pid");
        break;
    case InfoKind::AllColumns:
        // The post here comes from the latest decree of any kind, and the degree from the most
        // recently received record rather than the highest code as in Education; Bdate becomes age
        // text in ReadInfoRows.
        st.sql = QStringLiteral("SELECT ") + names + QStringLiteral(", ") + ShownDateSql(QStringLiteral("p.HireDate"))
            + QStringLiteral(" AS Hdate, ") + ShownDateSql(QStringLiteral("p.WeddingDate"))
            + QStringLiteral(" AS wedding, "
                             "(SELECT j.ONVANjob FROM Ahkam a INNER JOIN jobs j ON a.JobID = j.jobid WHERE a.PersonelID = p.Personelid "
                             "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) AS semat, "
                             "m.Madrak AS Madrak, r.ReshteName AS ReshteTahsili, p.BirthDate AS Bdate, p.NumBimeh AS bim "
                             "FROM personel p "
                             "LEFT JOIN SavabeqTahsili e ON e.STID = (SELECT e2.STID FROM SavabeqTahsili e2 WHERE e2.PersonelID = p.Personelid "
                             "ORDER BY e2.ReciveDate DESC, e2.STID DESC LIMIT 1) "
                             "LEFT JOIN tblMadrak m ON m.MadrakId = e.AkharinMadrak "
                             "LEFT JOIN tblReshteTahsili r ON r.RTID = e.reshtetahsiliID "
                             "WHERE p.HireDate BETWEEN ? AND ? AND ");
        b << s.from << s.to;
        st.sql += filterOf(s, b) + QStringLiteral(" ORDER BY p.Personelid");
        break;
    case InfoKind::Women:
        // A fixed view without placeholders: status, location, units and dates are not applied.
        st.sql = QStringLiteral("SELECT DI, dn, PID, PF, PN, anjobid FROM ViewRptDepFemale ORDER BY DI, anjobid, PID");
        break;
    }
    return st;
}

QString InfoAgeText(const QString &birth, const QString &today)
{
    // A birth value that is not a valid date, empty included, gives empty text.
    if (!IsValidShamsiDate(birth))
        return QString();
    const std::optional<int> days = ShamsiDaysBetween(birth, today);
    // A span that cannot be worked out, or a birth date after today (negative days), also gives
    // empty text.
    if (!days || *days < 0)
        return QString();
    // 365-day years, then 30-day months from the remainder: 800 days is 2 years and 70 days,
    // giving "2", 18 blanks, "2"; months run from 0 to 12.
    return QString::number(*days / 365) + QString(18, QLatin1Char(' ')) + QString::number((*days % 365) / 30);
}

RowSet ReadInfoRows(Connection &c, const InfoSelection &s)
{
    const InfoStatement st = InfoSelect(s);
    RowSet rows = c.rows(st.sql, st.binds);
    // Only Age and AllColumns select Bdate; a negative index means the column is absent and the
    // rows are left as read.
    const int age = rows.column(QStringLiteral("Bdate"));
    if (age >= 0) {
        // Today is read once for all rows.
        const QString today = TodayShamsi(QStringLiteral("LONG"));
        // Rows are rewritten in place, so the returned Bdate column holds text, not a date.
        for (QVariantList &r : rows.rows)
            r[age] = InfoAgeText(r[age].toString(), today);
    }
    return rows;
}

QString InfoColumnCaption(const QString &key)
{
    static const QList<QPair<QString, QString>> names = {
        {QStringLiteral("PID"), QStringLiteral("كد پرسنلي")},
        {QStringLiteral("PN"), QStringLiteral("نام")},
        {QStringLiteral("PF"), QStringLiteral("نام خانوادگي")},
        {QStringLiteral("hDate"), QStringLiteral("تاريخ استخدام")},
        {QStringLiteral("Wedding"), QStringLiteral("تاريخ ازدواج")},
        {QStringLiteral("Semat"), QStringLiteral("سمت")},
        {QStringLiteral("Madrak"), QStringLiteral("مدرك تحصيلي")},
        {QStringLiteral("ReshteTahsili"), QStringLiteral("رشته تحصيلي")},
        {QStringLiteral("bDate"), QStringLiteral("تاريخ تولد")},
        {QStringLiteral("Bim"), QStringLiteral("شماره بيمه")},
        {QStringLiteral("grayesh"), QStringLiteral(" گرايش ")},
        {QStringLiteral("uniname"), QStringLiteral("نام دانشگاه ")},
        {QStringLiteral("IsFinished"), QStringLiteral("دانشجو بودن")},
        {QStringLiteral("AcceptMinistry"), QStringLiteral("تاييد وزارت علوم ")},
        {QStringLiteral("StudyType"), QStringLiteral("نوع تحصيل")},
        {QStringLiteral("CertificateType"), QStringLiteral("نوع مدرک")},
        {QStringLiteral("PriceType"), QStringLiteral("شهريه ")},
        // Not renamed by the grid before; named here so that no Latin key shows.
        {QStringLiteral("etmamdate"), QStringLiteral("تاريخ اتمام قرارداد")},
        {QStringLiteral("tozihat"), QStringLiteral("توضيحات")},
    };
    // Keys match case-insensitively, so aliases such as Hdate, semat and bim find hDate, Semat and
    // Bim.
    for (const auto &n : names)
        if (key.compare(n.first, Qt::CaseInsensitive) == 0)
            return n.second;
    // Persian aliases and any other key without an entry come back unchanged.
    return key;
}

namespace {

// The one kind-specific column of the Rptpid layout: its heading, the field it binds, its width
// and its heading alignment.
struct ValueColumn {
    QString title;
    QString field;
    qreal width = 85;
    RptAlign titleAlign = RptAlign::Center;
};

ValueColumn valueColumnOf(InfoKind kind)
{
    switch (kind) {
    case InfoKind::Education:
        return {QStringLiteral("آخرين مدرك"), QStringLiteral("madrak")};
    case InfoKind::Age:
        // Unlike the centred default, the age heading aligns leading.
        return {QStringLiteral(" ماه       سال "), QStringLiteral("Bdate"), 85, RptAlign::Leading};
    case InfoKind::Insurance:
    case InfoKind::NoInsurance:
        return {QStringLiteral("شماره بيمه"), QStringLiteral("Bim")};
    case InfoKind::Post:
        // Posts get 185 instead of the default 85.
        return {QStringLiteral("سمـــت "), QStringLiteral("semat"), 185};
    case InfoKind::Wedding:
        return {QStringLiteral("تاريخ ازدواج"), QStringLiteral("wedding")};
    case InfoKind::Hire:
        return {QStringLiteral("تاريخ استخدام"), QStringLiteral("Hdate")};
    case InfoKind::ContractEnd:
        return {QStringLiteral("اتمام قرارداد"), QStringLiteral("etmamdate")};
    // Dependants, DependantsByHire, AllColumns and Women never reach the Rptpid layout and get an
    // empty column.
    default:
        break;
    }
    return {};
}

std::unique_ptr<Report> newInfoReport(Connection &c, const QString &title, const QString &userName, qreal *top)
{
    // Shared page setup: the empty-data message and title, a standard header with the company
    // name, and a footer naming the reporting user.
    auto report = std::make_unique<Report>();
    report->title = title;
    report->emptyText = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
    report->emptyTitle = TitleText(MessageTitle::System);
    StandardHeader header;
    header.company = c.scalar(kCompany).toString();
    header.title = title;
    *top = AddStandardPageHeader(*report, header);
    AddReporterFooter(*report, QStringLiteral(" گزارش گيرنده فعال :"), userName);
    return report;
}

QString infoTitle(Connection &c, const InfoSelection &s)
{
    const QString place = sectionName(c, s);
    // With a location: its name followed by the section wording; without one, the generic title.
    return place.isEmpty() ? QStringLiteral(" اطلاعات پرسنلي ") : place + QStringLiteral(" اطلاعات پرسنلي قسمت ");
}

} // namespace

std::unique_ptr<Report> MakeInfoReport(Connection &c, const InfoSelection &s, const RowSet &rows, const QString &userName)
{
    // Women reads its own rows from the view, so the rows passed in are not used.
    if (s.kind == InfoKind::Women)
        return MakeWomenByUnitReport(c, userName);
    qreal top = 0;
    // Grid-only kinds print every column of the rows, each 70 wide and captioned by
    // InfoColumnCaption.
    if (!InfoPrinted(s.kind)) {
        // The grid as it shows, laid out as the grid printout.
        QStringList captions;
        QList<qreal> widths;
        for (const QString &col : rows.columns) {
            captions << InfoColumnCaption(col);
            widths << 70;
        }
        GridReportOptions options;
        options.header.company = c.scalar(kCompany).toString();
        options.header.title = InfoCaption(s.kind);
        options.reporterName = userName;
        auto report = LayoutGridReport(captions, widths, rows.columns, options);
        report->emptyText = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
        report->setRecordset(rows);
        return report;
    }
    if (s.kind == InfoKind::Dependants) {
        // Rpttahafolpid: per employee his number and name, then his dependants.
        auto report = newInfoReport(c, InfoCaption(s.kind) + infoTitle(c, s), userName, &top);
        report->orientation = QPageLayout::Landscape;
        report->pageHeader().height = top + 2;
        report->setRecordset(rows);
        // Grouped on pid, which relies on the Dependants statement ordering by personnel number.
        // The employee's headings and values go in the group header, the dependants' headings
        // below them in the same header, and their values in the detail band.
        ReportGroup &g = report->addGroup(QStringLiteral("pid"));
        RptColumnStyle head;
        head.headTop = 4;
        // The employee's values sit directly under their headings.
        head.rowTop = 4 + head.headHeight;
        report->columns(g.header, g.header,
                        {{QStringLiteral("شماره پرسنلي"), QStringLiteral("PID"), 70},
                         {QStringLiteral("نـام خـانوادگـي"), QStringLiteral("PF"), 130},
                         {QStringLiteral("نــام"), QStringLiteral("PN"), 100}},
                        head);
        RptColumnStyle rowStyle;
        rowStyle.right = 20;
        // The dependants' headings start 4 below the employee's values.
        rowStyle.headTop = head.rowTop + head.rowHeight + 4;
        // Each dependant row starts at the top of the detail band.
        rowStyle.rowTop = 0;
        report->columns(g.header, report->detail(),
                        {{QStringLiteral("نام تحت تكفل"), QStringLiteral("نام تحت تكفل"), 75},
                         {QStringLiteral("نام خانوادگي تحت تكفل"), QStringLiteral("نام خانوادگي تحت تكفل"), 95},
                         {QStringLiteral("نسبت"), QStringLiteral("نسبت"), 45},
                         {QStringLiteral("تاريخ تولد"), QStringLiteral("تاريخ تولد"), 60},
                         {QStringLiteral("شماره شناسنامه"), QStringLiteral("شماره شناسنامه"), 65},
                         {QStringLiteral("شماره بيمه"), QStringLiteral("شماره بيمه"), 70},
                         {QStringLiteral("نام پدر"), QStringLiteral("نام پدر"), 65},
                         {QStringLiteral("تحت تكفل"), QString(), 40},
                         {QStringLiteral(":توضيحات"), QStringLiteral("توضيحات"), 150}},
                        rowStyle);
        // The check mark in the empty cell of "تحت تكفل".
        const qreal markRight = 20 + 75 + 95 + 45 + 60 + 65 + 70 + 65;
        // 495 plus 14 puts the 12-wide mark inside the 40-wide column that binds no field; the
        // mark binds the flag column "تحت تكفل است".
        report->detail().checkBox(QStringLiteral("تحت تكفل است"), markRight + 14, 2, 12, 12);
        // The group header ends just under the dependants' headings.
        g.header.height = rowStyle.headTop + rowStyle.headHeight;
        return report;
    }
    // Rptpid (Rptpid4 for contract ends: with the contract's subject).
    const ValueColumn v = valueColumnOf(s.kind);
    // Rptpid, titled with the location when one is chosen.
    auto report = newInfoReport(c, infoTitle(c, s), userName, &top);
    report->setRecordset(rows);
    RptColumnStyle style;
    style.headTop = top + 4;
    // The first column binds no field and is flagged to number the rows; the fifth comes from
    // valueColumnOf.
    QList<RptColumn> cols = {{QStringLiteral("رديف"), QString(), 30, QString(), RptAlign::Center, true},
                             {QStringLiteral("شماره پرسنلي"), QStringLiteral("PID"), 60},
                             {QStringLiteral("نـام خـانوادگـي"), QStringLiteral("PF"), 110},
                             {QStringLiteral("نــام"), QStringLiteral("PN"), 85},
                             {v.title, v.field, v.width, QString(), v.titleAlign}};
    // Rptpid4: contract ends add the contract's description column.
    if (s.kind == InfoKind::ContractEnd)
        cols << RptColumn(QStringLiteral("توضيحات"), QStringLiteral("tozihat"), 150);
    report->columns(report->pageHeader(), report->detail(), cols, style);
    return report;
}

std::unique_ptr<Report> MakeWomenByUnitReport(Connection &c, const QString &userName)
{
    qreal top = 0;
    auto report = newInfoReport(c, QStringLiteral("(ليست پرسنل خانم  ـ به تفكيك واخد   ))"), userName, &top);
    InfoSelection women;
    women.kind = InfoKind::Women;
    // The report reads through setSource with the Women statement, which needs no binds.
    report->setSource(c, InfoSelect(women).sql);
    report->pageHeader().height = top + 2;
    // Grouped on the unit id DI; each group opens with the unit name dn in bold.
    ReportGroup &g = report->addGroup(QStringLiteral("DI"));
    g.header.field(QStringLiteral("dn"), 0, 4, 250, 16).bold();
    RptColumnStyle style;
    style.headTop = 22;
    report->columns(g.header, report->detail(),
                    {{QStringLiteral("رديف"), QString(), 35, QString(), RptAlign::Center, true},
                     {QStringLiteral("رديف كلي"), QStringLiteral("__all"), 45, QString(), RptAlign::Center},
                     {QStringLiteral("ش. پرسنلي"), QStringLiteral("PID"), 65},
                     {QStringLiteral("نام خانوادگي"), QStringLiteral("PF"), 130},
                     {QStringLiteral("نــام"), QStringLiteral("PN"), 100}},
                    style);
    // The running number over the whole report.
    if (ReportControl *all = report->detail().control(QStringLiteral("__all"))) {
        // "__all" only serves to find the control: its field is cleared so it binds to no column,
        // and it counts instead.
        all->dataField.clear();
        all->count(RptRunning::All);
    }
    // The group header ends under the column headings.
    g.header.height = style.headTop + style.headHeight;
    return report;
}
