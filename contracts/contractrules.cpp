/*
 * Implements the contract rules as free functions. The pure ones map a contract type to the
 * register parts it opens, map a type and site choice to a fixed layout and a layout to and from
 * its report name, count a contract's days, and check a contract before saving. The others read
 * Preferences, the salary decree tables and Garardad through the Connection. Dates pass through
 * storedDate into yyyymmdd text, so later comparisons are plain string comparisons. ContractAlerts
 * builds its limit with ContractWarningLimit and tests each row with ContractEndsBefore, so both
 * sides share that form.
 */
#include "contracts/contractrules.h"

#include "calendar/shamsi.h"
#include "db/connection.h"

#include <algorithm>

namespace {

const QString kRefused = QStringLiteral(" گزارشي براي نوع قرارداد جاري تعبيه نشده است ");
const QString kWarningTitle = QStringLiteral("هشدار سيستم");

// yyyymmdd of a stored, slashed or six-character date; empty when none.
QString storedDate(const QString &text)
{
    // The text is trimmed before parsing, so spaces around a typed date do not make it fail. Text
    // that does not parse gives an empty string, which every caller here treats as no date.
    const auto d = ParseShamsiDate(QStringView(text).trimmed());
    return d ? ShamsiStorageText(*d) : QString();
}

} // namespace

ContractFrames ContractTypeFrames(int type)
{
    // Hourly (12) opens both the hours and the subject, task (13) opens only the subject, and any
    // other type, for example 10, opens neither.
    if (type == kContractHourly)
        return {true, true};
    return {false, type == kContractTask};
}

QString ContractLayoutName(ContractLayout layout)
{
    switch (layout) {
    case ContractLayout::MoayyamNew1:
        return QStringLiteral("rptGrardadMoayyamNew1");
    case ContractLayout::MoayyamBelmo:
        return QStringLiteral("rptGrardadMoayyamBelmo");
    case ContractLayout::MoayyamBelmo2:
        return QStringLiteral("rptGrardadMoayyamBelmo2");
    case ContractLayout::MoayyamKix:
        return QStringLiteral("rptGrardadMoayyamKix");
    case ContractLayout::MoayyamRuv:
        return QStringLiteral("rptGrardadMoayyamRuv");
    case ContractLayout::AzmayeshiBelmo:
        return QStringLiteral("rptgarardadAzmayeshiBelmo");
    case ContractLayout::Azmayeshinew:
        return QStringLiteral("rptgarardadAzmayeshinew");
    case ContractLayout::Saati:
        return QStringLiteral("rptgharardad_saati");
    case ContractLayout::None:
        break;
    }
    return QString();
}

ContractLayout ContractLayoutByName(const QString &name)
{
    // Only the eight real layouts are scanned. None is not among them, so an unknown or empty name
    // ends at the fallback below and never matches None's empty name.
    for (ContractLayout l : kAllContractLayouts)
        if (ContractLayoutName(l).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return l;
    return ContractLayout::None;
}

ContractLayoutChoice ChooseContractLayout(const QString &typeText, int c)
{
    ContractLayoutChoice out;
    const QString t = typeText.trimmed();
    if (t.isEmpty()) {
        out.message = QStringLiteral("نوع قرارداد مشخص نمي باشد .");
        return out;
    }
    bool ok = false;
    // The trimmed text must be a whole number. "10" parses, while a caption such as a type name
    // fails and is refused with the warning title.
    const int type = t.toInt(&ok);
    auto refuse = [&] {
        out.message = kRefused;
        out.title = kWarningTitle;
        return out;
    };
    if (!ok)
        return refuse();
    // Choice 4 overrides the type switch: only type 2 prints, with the Ruv layout. Type 10, which
    // has layouts under other choices, is refused here.
    if (c == 4) {
        if (type != kContractPermanent)
            return refuse();
        out.layout = ContractLayout::MoayyamRuv;
        return out;
    }
    switch (type) {
    case kContractFixedTerm:
        // For type 10, choice 1 or 3 gives New1 and choice 6 gives Kix. Any other choice,
        // including -1 for a missing setting, gives Belmo.
        out.layout = (c == 1 || c == 3) ? ContractLayout::MoayyamNew1 : c == 6 ? ContractLayout::MoayyamKix : ContractLayout::MoayyamBelmo;
        return out;
    case kContractProbation:
        out.layout = c == 2 ? ContractLayout::AzmayeshiBelmo : ContractLayout::Azmayeshinew;
        return out;
    case kContractHourly:
        out.layout = ContractLayout::Saati;
        return out;
    case kContractFixedTerm2:
        if (c == 2)
            out.layout = ContractLayout::MoayyamBelmo2;
        return out; // other choices: nothing printed, nothing said
    default:
        // This also refuses type 2 outside choice 4, and types 13 and 2 have no layout of their
        // own here.
        return refuse();
    }
}

int ContractLayoutSetting(Connection &personnel)
{
    // The newest Preferences row wins by PrefrenceId. COALESCE turns a NULL value into -1, and a
    // missing row comes back null or invalid, which also becomes -1.
    const QVariant v = personnel.scalar(QStringLiteral("SELECT COALESCE(PrefInt1Value, -1) FROM Preferences "
                                                       "WHERE LOWER(PreferenceKey) = 'rptgharardad' ORDER BY PrefrenceId DESC"));
    return v.isNull() || !v.isValid() ? -1 : v.toInt();
}

bool ContractNoDateSetting(Connection &personnel)
{
    // Only the value 1 turns the setting on. A missing row or a NULL value reads as 0.
    return personnel
               .scalar(QStringLiteral("SELECT COALESCE(PrefInt1Value, 0) FROM Preferences WHERE LOWER(PreferenceKey) = 'nodate' "
                                      "ORDER BY PrefrenceId DESC"))
               .toInt()
        == 1;
}

std::optional<int> ContractDays(const QString &start, const QString &end)
{
    const QString s = storedDate(start), e = storedDate(end);
    if (s.isEmpty() || e.isEmpty())
        return std::nullopt;
    // Both ends are counted: from 14030101 to 14030131 the difference is 30, so the result is 31,
    // and the same day gives 1. A failed or negative difference gives nullopt.
    const auto days = ShamsiDaysBetween(s, e);
    if (!days || *days < 0)
        return std::nullopt;
    return *days + 1;
}

QString CheckContract(qint64 personelId, const QString &start, const QString &end)
{
    if (personelId <= 0)
        return QStringLiteral("ابتدا پرسنل مورد نظر خود را انتخاب كنيد");
    const QString s = storedDate(start);
    if (s.isEmpty())
        return QStringLiteral("تاريخ شروع قرارداد وارد نشده است.");
    // A blank end date passes as open-ended, but a non-blank end that does not parse is rejected.
    // Both dates are yyyymmdd, so the text comparison orders them, and an end equal to the start
    // passes.
    if (!end.trimmed().isEmpty()) {
        const QString e = storedDate(end);
        if (e.isEmpty())
            return QStringLiteral("تاريخ خاتمه قرارداد معتبر نيست.");
        if (e < s)
            return QStringLiteral("تاريخ خاتمه قرارداد پيش از تاريخ شروع آن است.");
    }
    return QString();
}

std::optional<qint64> LatestDecreePaySum(Connection &personnel, qint64 personelId)
{
    // The decree is the employee's latest with IsPersonel = 0, by DateStart and then AhkamId. Only
    // items marked IsMazaya = 1 with typem = 1 are summed. SUM over no rows is NULL, which becomes
    // nullopt.
    const QVariant v = personnel.scalar(
        QStringLiteral("SELECT SUM(ma.RiyalMazaya) FROM MazayaAhkam ma "
                       "WHERE ma.MazayaId IN (SELECT m.MazayaId FROM Mazaya m WHERE m.IsMazaya = 1 AND m.typem = 1) "
                       "AND ma.AhkamId = (SELECT a.AhkamId FROM Ahkam a WHERE a.PersonelID = ? AND a.IsPersonel = 0 "
                       "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1)"),
        {personelId});
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toLongLong();
}

std::optional<LatestContract> LatestContractOf(Connection &personnel, qint64 personelId)
{
    // The LEFT JOIN keeps a contract whose type has no Stekhdam row, and its typeName is then
    // empty.
    const RowSet r = personnel.rows(
        QStringLiteral("SELECT g.gararid, g.stekhdamid, COALESCE(s.stekhdamname, ''), g.Sdate, g.edate, g.signflag "
                       "FROM Garardad g LEFT JOIN Stekhdam s ON s.stekhdamid = g.stekhdamid "
                       "WHERE g.personelid = ? ORDER BY g.Sdate DESC, g.gararid DESC LIMIT 1"),
        {personelId});
    if (r.isEmpty())
        return std::nullopt;
    LatestContract c;
    c.contractId = r.value(0, 0).toLongLong();
    c.type = r.value(0, 1).toInt();
    c.typeName = r.value(0, 2).toString();
    c.startDate = r.value(0, 3).toString();
    c.endDate = r.value(0, 4).toString();
    c.signedCopy = r.value(0, 5).toInt() == 1;
    return c;
}

QString ContractWarningLimit(const QString &today, int days)
{
    const QString t = storedDate(today);
    if (t.isEmpty())
        return QString();
    // The result of ShamsiAddDays is normalised again, so the limit has the same yyyymmdd form as
    // the stored end dates it is compared with.
    return storedDate(ShamsiAddDays(t, days, QStringLiteral("LONG")));
}

int ContractWarningDays(Connection &personnel)
{
    const QVariant v = personnel.scalar(QStringLiteral("SELECT PrefInt1Value FROM Preferences WHERE LOWER(PreferenceKey) = "
                                                       "'dayalarmeetmamgharardad' ORDER BY PrefrenceId DESC"));
    // A missing row and a NULL value both fall back to 30 days.
    return v.isNull() || !v.isValid() ? 30 : v.toInt();
}

bool ContractEndsBefore(const QString &endDate, const QString &limit)
{
    const QString e = storedDate(endDate);
    // The comparison is strict, so an end equal to the limit is not flagged. An empty end date, or
    // an empty limit when today is not a date, never flags.
    return !e.isEmpty() && !limit.isEmpty() && e < limit;
}

QList<ContractAlert> ContractAlerts(Connection &personnel, const QString &today, int days)
{
    // If today is not a date the limit is empty, so nobody is marked as ending. Employees with no
    // contract, or with an unsigned one, are still listed.
    const QString limit = ContractWarningLimit(today, days);
    // Each active employee's latest contract (by start, then key), looked up
    // on the employee's contracts alone.
    const RowSet r = personnel.rows(QStringLiteral(
        "SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, g.gararid, COALESCE(s.stekhdamname, ''), g.edate, g.signflag "
        "FROM personel p LEFT JOIN Garardad g ON g.gararid = (SELECT l.gararid FROM Garardad l WHERE l.personelid = p.Personelid "
        "ORDER BY l.Sdate DESC, l.gararid DESC LIMIT 1) "
        "LEFT JOIN Stekhdam s ON s.stekhdamid = g.stekhdamid WHERE p.Status = 1"));
    QList<ContractAlert> out;
    for (int i = 0; i < r.size(); ++i) {
        ContractAlert a;
        a.personelId = r.value(i, 0).toLongLong();
        a.name = r.value(i, 1).toString().trimmed() + QStringLiteral(" - ") + r.value(i, 2).toString().trimmed();
        // A null contract number means the subquery found no contract for this employee.
        a.hasContract = !r.value(i, 3).isNull();
        if (a.hasContract) {
            a.typeName = r.value(i, 4).toString();
            a.endDate = r.value(i, 5).toString();
            a.signedCopy = r.value(i, 6).toInt() == 1;
            a.ending = ContractEndsBefore(a.endDate, limit);
        }
        if (!a.hasContract || a.ending || !a.signedCopy)
            out.append(a);
    }
    // End dates are compared as text. Employees without a contract, and open-ended contracts, have
    // an empty end date and sort first. Ties are ordered by personnel number.
    std::stable_sort(out.begin(), out.end(), [](const ContractAlert &x, const ContractAlert &y) {
        if (x.endDate != y.endDate)
            return x.endDate < y.endDate;
        return x.personelId < y.personelId;
    });
    return out;
}
