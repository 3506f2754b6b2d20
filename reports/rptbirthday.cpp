/*
 * Builds the birthday report's SQL and supplies the screen's pick lists. BirthdayYears and
 * BirthdayMonths read the distinct year and month parts of the birth dates of active employees
 * whose birth date is eight characters long. CheckBirthdaySelection returns a message for a
 * selection that cannot run. BirthdayRows turns a BirthdaySelection into one parameterised query.
 * Filters are appended to a WHERE text while their values are pushed onto a bind list in the same
 * order, which keeps the positional ? marks and the values aligned. ShamsiMonthName supplies month
 * names both to the month list and to a CASE expression inside the report query.
 */
#include "reports/rptbirthday.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "reports/reportparts.h"

namespace {

// Returns n question marks joined by commas: n = 3 gives "?,?,?", and n = 0 gives an empty string.
QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Builds a CASE over the two-digit month text. For m = 3 the branch reads WHEN '03' THEN followed
// by the third name. Any text outside '01'..'12' maps to an empty string. The names are pasted in
// as SQL literals, not bound.
QString monthNameSql(const QString &monthExpr)
{
    QString sql = QStringLiteral("CASE ") + monthExpr;
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral(" WHEN '%1' THEN '%2'").arg(m, 2, 10, QLatin1Char('0')).arg(ShamsiMonthName(m));
    return sql + QStringLiteral(" ELSE '' END");
}

// Shared FROM/WHERE tail of both list queries. Only Status = 1 rows whose BirthDate is exactly
// eight characters are read, so SUBSTR 1-4 and 5-2 are the year and month.
const QString kBirthWhere = QStringLiteral(" FROM personel WHERE Status = 1 AND LENGTH(BirthDate) = 8");

} // namespace

QString ShamsiMonthName(int month)
{
    // Indexed by month - 1. A month outside 1..12 returns an empty QString instead of reading past
    // the array.
    static const char16_t *names[] = {u"فروردين", u"ارديبهشت", u"خرداد", u"تير", u"مرداد", u"شهريور",
                                      u"مهر",     u"آبان",     u"آذر",   u"دي",  u"بهمن",  u"اسفند"};
    return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

QList<BirthdayListItem> BirthdayYears(Connection &c)
{
    QList<BirthdayListItem> out;
    // ORDER BY 1 DESC sorts the year texts, and four-digit texts sort like numbers. Both the id
    // and the text are the year.
    const RowSet rows = c.rows(QStringLiteral("SELECT DISTINCT SUBSTR(BirthDate, 1, 4)") + kBirthWhere + QStringLiteral(" ORDER BY 1 DESC"));
    for (const QVariantList &r : rows.rows)
        out << BirthdayListItem{r[0].toString(), r[0].toString()};
    return out;
}

QList<BirthdayListItem> BirthdayMonths(Connection &c)
{
    QList<BirthdayListItem> out;
    const RowSet rows = c.rows(QStringLiteral("SELECT DISTINCT SUBSTR(BirthDate, 5, 2)") + kBirthWhere + QStringLiteral(" ORDER BY 1"));
    for (const QVariantList &r : rows.rows) {
        const QString id = r[0].toString();
        // The id keeps the stored two-digit form. The text is the name, a blank and the number
        // without its zero, so "03" becomes the third name followed by " 3".
        out << BirthdayListItem{id, ShamsiMonthName(id.toInt()) + QLatin1Char(' ') + QString::number(id.toInt())};
    }
    return out;
}

QString CheckBirthdaySelection(const BirthdaySelection &s)
{
    // Year and Month each need at least one pick, and Range needs both ends to be valid dates.
    // Each period ignores the inputs of the other periods.
    if ((s.period == BirthdaySelection::Period::Year && s.years.isEmpty())
        || (s.period == BirthdaySelection::Period::Month && s.months.isEmpty()))
        return QStringLiteral("لطفاً سال مورد نظر خود را انتخاب نماييد");
    if (s.period == BirthdaySelection::Period::Range && (!IsValidShamsiDate(s.from) || !IsValidShamsiDate(s.to)))
        return QStringLiteral("محدوده تاريخ اشتباه است.");
    return QString();
}

RowSet BirthdayRows(Connection &c, const BirthdaySelection &s)
{
    // Every condition below appends its text and pushes its bind value in that same order, because
    // the placeholders are positional.
    QString where = QStringLiteral("p.Status = 1");
    QVariantList binds;
    // -1 means no filter; any other value is bound unchanged. The same holds for sex below.
    if (s.married >= 0) {
        where += QStringLiteral(" AND p.VazeaitFamilly = ?");
        binds << s.married;
    }
    if (s.sex >= 0) {
        where += QStringLiteral(" AND p.Jensiat = ?");
        binds << s.sex;
    }
    if (s.bySection) {
        // Section filtering with no sections chosen yields no rows (1 = 0) rather than an empty IN
        // list.
        if (s.sections.isEmpty()) {
            where += QStringLiteral(" AND 1 = 0");
        } else {
            where += QStringLiteral(" AND p.Sectionid IN (") + placeholders(s.sections.size()) + QLatin1Char(')');
            for (qint64 id : s.sections)
                binds << id;
        }
    }
    switch (s.period) {
    case BirthdaySelection::Period::Year:
        where += QStringLiteral(" AND SUBSTR(p.BirthDate, 1, 4) IN (") + placeholders(s.years.size()) + QLatin1Char(')');
        for (const QString &y : s.years)
            binds << y;
        break;
    case BirthdaySelection::Period::Month:
        where += QStringLiteral(" AND SUBSTR(p.BirthDate, 5, 2) IN (") + placeholders(s.months.size()) + QLatin1Char(')');
        for (const QString &m : s.months)
            binds << QStringLiteral("%1").arg(m.toInt(), 2, 10, QLatin1Char('0'));
        break;
    case BirthdaySelection::Period::Range: {
        // A date that parses is bound in its storage form; one that does not parse is bound as
        // typed. BETWEEN then compares texts, and equal-length yyyymmdd texts order like the
        // dates.
        const auto from = ParseShamsiDate(s.from), to = ParseShamsiDate(s.to);
        where += QStringLiteral(" AND p.BirthDate BETWEEN ? AND ?");
        binds << (from ? ShamsiStorageText(*from) : s.from) << (to ? ShamsiStorageText(*to) : s.to);
        break;
    }
    }
    // Place and unit come from the employee's latest Ahkam row, ordered by DateStart and then
    // AhkamId to break ties. COALESCE shows an empty text when no decree or city matches. The
    // quoted aliases become the report's column headings.
    const QString sql =
        QStringLiteral("SELECT p.Personelid AS \"كد پرسنلي\", p.PersOnelName || ' - ' || p.PersonelFamily AS \"مشخصات\", ")
        + ShownDateSql(QStringLiteral("p.BirthDate"))
        + QStringLiteral(" AS \"تاريخ تولد\", SUBSTR(p.BirthDate, 1, 4) AS \"سال تولد\", SUBSTR(p.BirthDate, 5, 2) AS \"ماه تولد\", ")
        + monthNameSql(QStringLiteral("SUBSTR(p.BirthDate, 5, 2)"))
        + QStringLiteral(" AS \"ماه\", COALESCE(ct.Cityname, '') AS \"محل تولد\", "
                         "COALESCE((SELECT sc.sectionname FROM Ahkam a INNER JOIN section sc ON sc.sectionid = a.SectionID "
                         "WHERE a.PersonelID = p.Personelid ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1), '') AS \"مكان استقرار\", "
                         "COALESCE((SELECT d.depname FROM Ahkam a INNER JOIN Departeman d ON d.depid = a.DepID "
                         "WHERE a.PersonelID = p.Personelid ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1), '') AS \"واحد سازماني\" "
                         "FROM personel p LEFT JOIN city ct ON ct.cityCode = p.CityCode WHERE ")
        + where + QStringLiteral(" ORDER BY p.BirthDate, p.Personelid");
    return c.rows(sql, binds);
}
