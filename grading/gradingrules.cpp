#include "grading/gradingrules.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "decrees/decreerules.h"
#include "personnel/personnelrules.h"
#include "session/globals.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

DbError refused(const QString &message) { return DbError(DbError::Kind::Procedure, message); }

bool blank(const QVariant &v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

// The effective date as stored (yyyymmdd); refused when it is no date.
QString effectiveDate(const QVariant &v)
{
    if (blank(v))
        return TodayShamsi(QStringLiteral("LONG"));
    const std::optional<ShamsiDate> d = ParseShamsiDate(v.toString().trimmed());
    if (!d)
        throw refused(QStringLiteral("تاريخ «%1» معتبر نيست.").arg(v.toString()));
    return ShamsiStorageText(*d);
}

QString slashed(const QString &stored) { return stored.size() == 8 ? ShamsiDisplayText(stored) : QString(); }

quint64 pairKey(qint64 a, qint64 b) { return (static_cast<quint64>(a) << 32) ^ static_cast<quint64>(static_cast<quint32>(b)); }

} // namespace

// ---- the rules ----

int DegreePoints(int level)
{
    static const int points[] = {0, 0, 4, 8, 12, 16, 20, 26, 32, 38, 38};
    if (level < 0)
        return 0;
    return points[std::min(level, 10)];
}

int ExperiencePoints(int months)
{
    const int years = std::clamp(months / 12, 0, kGradingMaxYears);
    return years * kGradingPointsPerYear;
}

GradingScore ScoreGrading(const GradingFacts &f)
{
    GradingScore s;
    s.degreePoints = DegreePoints(f.degree);
    s.experiencePoints = ExperiencePoints(f.months);
    if (!f.hasRequirement)
        return s;
    s.requiredDegreePoints = DegreePoints(f.requiredDegree);
    s.requiredExperiencePoints = std::min(std::max(0, f.requiredYears), kGradingMaxYears) * kGradingPointsPerYear;
    s.met = f.degree >= f.requiredDegree && f.months >= std::max(0, f.requiredYears) * 12;
    if (!s.met)
        return s;
    const int surplus = (s.degreePoints - s.requiredDegreePoints) + (s.experiencePoints - s.requiredExperiencePoints);
    s.rank = std::min(kGradingMaxRank, 1 + std::max(0, surplus) / kGradingPointsPerRank);
    return s;
}

RankWage RankWageOf(int rank, bool hasWageRow, double emtiaz, double zarib, qint64 rotbe)
{
    RankWage w;
    if (!hasWageRow || rank <= 0)
        return w;
    if (emtiaz > 0 && zarib > 0) {
        w.emtiaz = rank * emtiaz;
        w.zarib = zarib;
        w.monthly = RoundHalfEven(rank * emtiaz * zarib);
    } else {
        w.monthly = rank * rotbe;
    }
    w.daily = RoundHalfEven(w.monthly, 30);
    return w;
}

qint64 CountedOutsideDays(qint64 days, const QVariant &percent, int least, int most)
{
    double p = blank(percent) ? 100.0 : percent.toDouble();
    p = std::clamp(p, double(std::min(least, most)), double(most));
    return RoundHalfEven(static_cast<double>(std::max<qint64>(0, days)) * p / 100.0);
}

std::optional<qint64> GradingNumber(const QString &text)
{
    QString t = AsciiDigits(text.trimmed());
    t.remove(QLatin1Char(',')).remove(QChar(0x066C));
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || d != std::floor(d) || std::abs(d) > 9e15)
        return std::nullopt;
    return static_cast<qint64>(d);
}

GradingBase ReadGradingBase(Connection &c)
{
    GradingBase b;
    const RowSet r = c.rows(QStringLiteral("SELECT PrefIntValue1, PrefIntValue2 FROM PreferenceRotbeBandi WHERE PrefKey = ?"),
                            {QStringLiteral("SabeghKarMortabetBaGrooh")});
    if (!r.isEmpty()) {
        b.relatedLeast = std::clamp(r.value(0, 0).toInt(), 0, 100);
        b.relatedMost = std::clamp(r.value(0, 1).toInt(), 0, 100);
    }
    return b;
}

// ---- the run ----

const QStringList &GradingColumns()
{
    static const QStringList columns = {
        QStringLiteral("Enabled"),        QStringLiteral("personelId"),       QStringLiteral("personelName"),
        QStringLiteral("personelFamily"), QStringLiteral("HireDate"),         QStringLiteral("JobGroup"),
        QStringLiteral("Madrak"),         QStringLiteral("Sabegheh"),         QStringLiteral("EhrazMadrak"),
        QStringLiteral("EhrazGroup"),     QStringLiteral("EhrazTajrobeh"),    QStringLiteral("ArzeshMadrak"),
        QStringLiteral("EhrazArzesh"),    QStringLiteral("TajrobehArzesh"),   QStringLiteral("EhrazTajrobehArzesh"),
        QStringLiteral("LastRotbeh"),     QStringLiteral("Rotbeh"),           QStringLiteral("Emtiaz"),
        QStringLiteral("Zarib"),          QStringLiteral("Mozd_E_Rotbeh"),    QStringLiteral("Mozd_E_Rotbeh_Month")};
    return columns;
}

const QStringList &GradingHeadings()
{
    static const QStringList headings = {
        QStringLiteral("انتخاب"),          QStringLiteral("کد پرسنلي"),        QStringLiteral("نام"),
        QStringLiteral("نام خانوادگي"),    QStringLiteral("تاريخ استخدام"),    QStringLiteral("گروه شغلي"),
        QStringLiteral("مدرك تحصيلي"),     QStringLiteral("سابقه به ماه"),     QStringLiteral("مدرك احراز"),
        QStringLiteral("گروه احراز"),      QStringLiteral("تجربه احراز"),      QStringLiteral("ارزش مدرك تحصيلي"),
        QStringLiteral("ارزش مدرك احراز"), QStringLiteral("ارزش تجربه"),       QStringLiteral("ارزش تجربه احراز"),
        QStringLiteral("آخرين رتبه متعلقه"), QStringLiteral("رتبه"),           QStringLiteral("امتياز رتبه"),
        QStringLiteral("ضريب ريالي"),      QStringLiteral("مزد رتبه روزانه"),  QStringLiteral("مزد رتبه ماهانه")};
    return headings;
}

std::vector<GradingRow> ComputeGrading(Connection &c, const QString &dateText)
{
    const QString date = effectiveDate(dateText);
    const GradingBase base = ReadGradingBase(c);

    // Names of the degree levels.
    QHash<int, QString> madrakName, tahsilName;
    {
        QSqlQuery q = c.exec(QStringLiteral("SELECT MadrakId, Madrak FROM tblMadrak"));
        while (q.next())
            madrakName.insert(q.value(0).toInt(), q.value(1).toString());
        QSqlQuery t = c.exec(QStringLiteral("SELECT tahsilid, tahsilname FROM tahsil"));
        while (t.next())
            tahsilName.insert(t.value(0).toInt(), t.value(1).toString());
    }
    // The plan: post -> (group of the post, plan job); plan job and group ->
    // requirement (the first active row).
    struct PostPlan {
        QVariant group;
        QString jobcode;
    };
    QHash<qint64, PostPlan> posts;
    {
        QSqlQuery q = c.exec(QStringLiteral("SELECT j.jobid, j.groupjob, po.jobcode FROM jobs j LEFT JOIN Post po ON po.pkid = j.postid"));
        while (q.next())
            posts.insert(q.value(0).toLongLong(), {q.value(1), q.value(2).toString()});
    }
    struct Requirement {
        int degree = 0, years = 0;
    };
    QHash<QString, Requirement> requirements;
    {
        QSqlQuery q = c.exec(QStringLiteral("SELECT jobcode, jobgroup, tahsilid, tajrobe FROM jobattribute WHERE Attrstatus = 1 ORDER BY pkid"));
        while (q.next()) {
            const QString key = q.value(0).toString() + QLatin1Char('\x1f') + q.value(1).toString();
            if (!requirements.contains(key))
                requirements.insert(key, {q.value(2).toInt(), q.value(3).toInt()});
        }
    }
    // Wage rows in force on the date, per employment type and group.
    struct Wage {
        double emtiaz = 0, zarib = 0;
        qint64 rotbe = 0;
    };
    QHash<quint64, Wage> wages;
    {
        QSqlQuery q = c.exec(QStringLiteral("SELECT w.StekhdamID, w.Groupid, w.Emtiaz, w.Zarib, w.Rotbe FROM Mozd_E_Shoghl w "
                                            "INNER JOIN Stekhdam s ON s.stekhdamid = w.StekhdamID "
                                            "WHERE s.InPayroll = 1 AND w.dateActive <= ? ORDER BY w.StekhdamID, w.Groupid, w.dateActive, w.pkid"),
                             {date});
        while (q.next())
            wages.insert(pairKey(q.value(0).toLongLong(), q.value(1).toLongLong()), {q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toLongLong()});
    }
    // Degrees received by the date (an unknown date counts) and related
    // previous work, per employee.
    QHash<qint64, int> degree;
    {
        QSqlQuery q = c.exec(QStringLiteral("SELECT PersonelID, MAX(AkharinMadrak) FROM SavabeqTahsili WHERE ReciveDate <= ? GROUP BY PersonelID"), {date});
        while (q.next())
            degree.insert(q.value(0).toLongLong(), q.value(1).toInt());
    }
    QHash<qint64, qint64> outsideDays;
    {
        QSqlQuery q = c.exec(QStringLiteral("SELECT Personelid, Sabeghe, DarSadSabeghe FROM SabeqehKAreQabli WHERE MortabetBaSherkat = 1"));
        while (q.next())
            outsideDays[q.value(0).toLongLong()] += CountedOutsideDays(q.value(1).toLongLong(), q.value(2), base.relatedLeast, base.relatedMost);
    }

    std::vector<GradingRow> out;
    QSqlQuery q = c.exec(QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, p.HireDate, a.JobID, a.Rotbeh, a.Rotbeh_New, a.StekhdamID "
                                        "FROM personel p INNER JOIN Ahkam a ON a.AhkamId = "
                                        "(SELECT a2.AhkamId FROM Ahkam a2 WHERE a2.PersonelID = p.Personelid AND a2.IsPersonel = 0 AND a2.DateStart <= ? "
                                        "ORDER BY a2.DateStart DESC, a2.AhkamId DESC LIMIT 1) "
                                        "WHERE p.Status = 1 ORDER BY p.Personelid"),
                         {date});
    while (q.next()) {
        GradingRow r;
        r.personelId = q.value(0).toLongLong();
        r.name = q.value(1).toString();
        r.family = q.value(2).toString();
        const QString hire = q.value(3).toString();
        r.hireDate = slashed(hire);
        const QVariant group = q.value(5);
        r.jobGroup = group.isNull() ? QVariant() : QVariant(group.toLongLong());
        r.lastRotbeh = q.value(6).toInt();

        GradingFacts f;
        f.degree = degree.value(r.personelId, 0);
        r.madrak = madrakName.value(f.degree);
        qint64 days = outsideDays.value(r.personelId, 0);
        if (hire.size() == 8)
            days += std::max(0, ShamsiDaysBetween(hire, date).value_or(0));
        f.months = static_cast<int>(days / 30);
        r.months = f.months;

        if (!q.value(4).isNull()) {
            const auto post = posts.constFind(q.value(4).toLongLong());
            if (post != posts.constEnd()) {
                r.ehrazGroup = post->group;
                if (!post->jobcode.isEmpty() && !group.isNull()) {
                    const auto req = requirements.constFind(post->jobcode + QLatin1Char('\x1f') + QString::number(group.toLongLong()));
                    if (req != requirements.constEnd()) {
                        f.hasRequirement = true;
                        f.requiredDegree = req->degree;
                        f.requiredYears = req->years;
                        r.ehrazMadrak = tahsilName.value(req->degree);
                        r.ehrazTajrobeh = req->years;
                    }
                }
            }
        }
        const GradingScore s = ScoreGrading(f);
        r.arzeshMadrak = s.degreePoints;
        r.ehrazArzesh = s.requiredDegreePoints;
        r.tajrobehArzesh = s.experiencePoints;
        r.ehrazTajrobehArzesh = s.requiredExperiencePoints;
        r.rotbeh = s.rank;
        const auto wage = q.value(7).isNull() || group.isNull() ? wages.constEnd() : wages.constFind(pairKey(q.value(7).toLongLong(), group.toLongLong()));
        const bool hasWage = wage != wages.constEnd();
        const RankWage w = RankWageOf(s.rank, hasWage, hasWage ? wage->emtiaz : 0, hasWage ? wage->zarib : 0, hasWage ? wage->rotbe : 0);
        r.emtiaz = w.emtiaz;
        r.zarib = w.zarib;
        r.monthly = w.monthly;
        r.daily = w.daily;
        r.enabled = r.rotbeh > r.lastRotbeh;
        out.push_back(std::move(r));
    }
    return out;
}

RowSet GradingRowSet(const std::vector<GradingRow> &rows)
{
    RowSet set;
    set.columns = GradingColumns();
    set.rows.reserve(static_cast<qsizetype>(rows.size()));
    for (const GradingRow &r : rows)
        set.rows << QVariantList{r.enabled ? 1 : 0, r.personelId, r.name, r.family, r.hireDate, r.jobGroup, r.madrak, r.months,
                                 r.ehrazMadrak, r.ehrazGroup, r.ehrazTajrobeh, r.arzeshMadrak, r.ehrazArzesh, r.tajrobehArzesh,
                                 r.ehrazTajrobehArzesh, r.lastRotbeh, r.rotbeh, r.emtiaz, r.zarib, r.daily, r.monthly};
    return set;
}

// ---- issuing ----

int IssueGradingDecrees(Connection &c, const std::vector<GradingIssue> &rows, const QString &date,
                        const std::function<void(int, const GradingIssue &)> &progress)
{
    RegisterGradingProcedures();
    const QString when = effectiveDate(date);
    int issued = 0;
    Transaction t(c);
    for (size_t i = 0; i < rows.size(); ++i) {
        const GradingIssue &row = rows[i];
        if (progress)
            progress(static_cast<int>(i), row);
        const std::optional<qint64> wage = GradingNumber(row.monthlyWage);
        if (wage && *wage <= 0)
            continue; // no rank wage: nothing to issue
        QVariantList args{row.personelId, row.rank, row.monthlyWage, when};
        try {
            c.CallSP(QStringLiteral("SP_AutoInsertHokmByRotbeh"), args);
        } catch (const DbError &e) {
            throw DbError(e.kind(), QStringLiteral("صدور حكم براي %1 انجام نشد:\n%2").arg(row.label.isEmpty() ? row.personelId : row.label, e.message()),
                          e.native());
        }
        ++issued;
    }
    t.commit();
    return issued;
}

namespace {

// SP_Calc_RotbehBandi date, 0: the grading result.
int calcRotbehBandi(ProcedureCall &call)
{
    call.setRows(GradingRowSet(ComputeGrading(call.connection(), effectiveDate(call.in(1)))));
    return 0;
}

// SP_AutoInsertHokmByRotbeh person, rank, monthly rank wage [, date]: a
// salary decree of kind "ارتقای رتبه" starting on the date (today when not
// given), with everything else as on the employee's salary decree in force
// then, through the decree insert (its checks and number), and its pay items
// computed for the new rank with the rank item at the wage given.
int autoInsertHokmByRotbeh(ProcedureCall &call)
{
    Connection &c = call.connection();
    const std::optional<qint64> person = GradingNumber(call.text(1));
    if (!person || *person <= 0)
        throw refused(QStringLiteral("كد پرسنلي «%1» معتبر نيست.").arg(call.text(1)));
    const std::optional<qint64> rank = GradingNumber(call.text(2));
    if (!rank || *rank < 1 || *rank > kGradingMaxRank)
        throw refused(QStringLiteral("رتبه «%1» بايد عددي از 1 تا %2 باشد.").arg(call.text(2)).arg(kGradingMaxRank));
    const std::optional<qint64> wage = GradingNumber(call.text(3));
    if (!wage || *wage < 0)
        throw refused(QStringLiteral("مزد رتبه «%1» بايد عدد صحيح نامنفي باشد.").arg(call.text(3)));
    const QString date = effectiveDate(call.in(4));

    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = ? AND Status = 1"), {*person}).toInt() == 0)
        throw refused(QStringLiteral("پرسنل فعال با کد %1 يافت نشد.").arg(*person));
    const RowSet in = c.rows(QStringLiteral("SELECT DepID, ActivityID, JobID, SectionID, StekhdamID, Rotbeh, Paye, MamorID, PK_Rastemaliat, JobCategoryID "
                                            "FROM Ahkam WHERE PersonelID = ? AND IsPersonel = 0 AND DateStart <= ? "
                                            "ORDER BY DateStart DESC, AhkamId DESC LIMIT 1"),
                             {*person, date});
    if (in.isEmpty())
        throw refused(QStringLiteral("براي پرسنل %1 تا اين تاريخ حكم حقوقي ثبت نشده است.").arg(*person));
    if (HasLaterDecree(c, *person, date))
        throw refused(QStringLiteral("براي پرسنل %1 حكمي بعد از تاريخ موثر ثبت شده است.").arg(*person));

    const QVariant none;
    QVariantList args;
    // In kDecreeColumns order.
    args << *person << date << QString() << TodayShamsi(QStringLiteral("LONG")) << QString() << in.value(0, 5) << *rank << in.value(0, 6)
         << in.value(0, 4) << kGradingDecreeKind << in.value(0, 0) << in.value(0, 1) << in.value(0, 2)
         << QStringLiteral("ارتقای رتبه بر اساس رتبه بندي طرح طبقه بندي مشاغل") << in.value(0, 3) << in.value(0, 7) << 0 << none
         << CurrentUserStamp() << in.value(0, 8) << in.value(0, 9);
    args << QVariant(); // the new decree's id
    c.CallSP(QStringLiteral("Ahkam_Insert_WithIsPersonel"), args);
    const qint64 id = args.value(kDecreeColumnCount).toLongLong();
    if (id <= 0)
        throw refused(QStringLiteral("شماره حكم ثبت شده خوانده نشد."));

    PayInputs pay;
    pay.person = *person;
    pay.group = in.value(0, 5).toString();
    pay.employment = in.value(0, 4).toString();
    pay.step = in.value(0, 6).toString();
    pay.rank = QString::number(*rank);
    pay.date = date;
    std::vector<std::pair<int, QString>> items;
    for (const PayItem &item : ComputePayItems(c, pay))
        items.emplace_back(item.id, QString::number(item.id == PayItemCode::Rank ? *wage : item.amount));
    WritePayItems(c, id, items);
    call.out(5, id);
    return static_cast<int>(id);
}

// sp_rptHokmLastRotbeh: per active employee, the latest salary decree that
// changed the rank, with the rank before it.
int rptHokmLastRotbeh(ProcedureCall &call)
{
    Connection &c = call.connection();
    RowSet out;
    out.columns = {QStringLiteral("PID"), QStringLiteral("PersonelFamily"), QStringLiteral("PersonelName"), QStringLiteral("Datestart"),
                   QStringLiteral("CurrentRotbeh"), QStringLiteral("LastRotbeh")};
    QSqlQuery q = c.exec(QStringLiteral("SELECT p.Personelid, p.PersonelFamily, p.PersOnelName, a.DateStart, a.Rotbeh_New FROM Ahkam a "
                                        "INNER JOIN personel p ON p.Personelid = a.PersonelID WHERE p.Status = 1 AND a.IsPersonel = 0 "
                                        "ORDER BY p.Personelid, a.DateStart, a.AhkamId"));
    qint64 current = -1;
    bool seen = false;
    qint64 rank = 0;
    QVariantList change;
    auto flush = [&] {
        if (!change.isEmpty())
            out.rows << change;
        change.clear();
    };
    while (q.next()) {
        const qint64 person = q.value(0).toLongLong();
        const qint64 r = q.value(4).toLongLong();
        if (person != current) {
            flush();
            current = person;
            seen = true;
            rank = r;
            continue;
        }
        if (seen && r != rank)
            change = QVariantList{person, q.value(1), q.value(2), ShamsiDisplayText(q.value(3).toString()), r, rank};
        rank = r;
    }
    flush();
    call.setRows(out);
    return 0;
}

} // namespace

void RegisterGradingProcedures()
{
    RegisterDecreeProcedures();
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterProcedure(QStringLiteral("SP_Calc_RotbehBandi"), 2, calcRotbehBandi);
        RegisterProcedure(QStringLiteral("SP_AutoInsertHokmByRotbeh"), 5, autoInsertHokmByRotbeh);
        RegisterProcedure(QStringLiteral("sp_rptHokmLastRotbeh"), 0, rptHokmLastRotbeh);
    });
}
