#include "decrees/decreerules.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "personnel/personnelrules.h"

#include <cmath>
#include <cstdlib>

const char *const kDecreeColumns[kDecreeColumnCount] = {
    "PersonelID", "DateStart",  "DateEnd",   "DateSodoor", "Hokm_No",  "Rotbeh",     "Rotbeh_New",
    "Paye",       "StekhdamID", "HokmType",  "DepID",      "ActivityID", "JobID",    "HokmDes",
    "SectionID",  "MamorID",    "IsPersonel", "counterLife", "userid_name", "PK_Rastemaliat", "JobCategoryID",
};

// ---- arithmetic ----

qint64 RoundHalfEven(qint64 numerator, qint64 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    qint64 q = numerator / denominator;
    qint64 r = numerator % denominator;
    if (r < 0) { // floor division
        r += denominator;
        --q;
    }
    const qint64 twice = 2 * r;
    if (twice > denominator || (twice == denominator && (q % 2 != 0)))
        ++q;
    return q;
}

qint64 RoundHalfEven(double value)
{
    // The default floating-point rounding mode is to the nearest, ties to even.
    return static_cast<qint64>(std::nearbyint(value));
}

qint64 PostPermanenceAmount(qint64 postAllowance) { return RoundHalfEven(postAllowance * 5, 100); }

QString FormatThousands(const QVariant &amount)
{
    if (!amount.isValid() || amount.isNull() || amount.toString().isEmpty())
        return QString();
    bool ok = false;
    qint64 v = amount.toLongLong(&ok);
    if (!ok)
        v = RoundHalfEven(amount.toDouble());
    const bool negative = v < 0;
    QString digits = QString::number(negative ? -v : v);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

// ---- checks before a command ----

QString GroupTextError(const QString &text)
{
    const QString t = AsciiDigits(text.trimmed());
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || t.isEmpty() || !std::isfinite(v))
        return QStringLiteral("گروه وارد شده اشتباه است");
    if (v != std::floor(v))
        return QStringLiteral("گروه نبايد اعشاري باشد");
    if (v < 1)
        return QStringLiteral("گروه نبايد كوچكتر از 1 باشد");
    if (v > 20)
        return QStringLiteral("گروه نبايد بزرگتر از 20 باشد");
    return QString();
}

namespace {

bool emptyDate(const QString &text)
{
    for (QChar ch : text)
        if (DigitValue(ch) >= 0)
            return false;
    return true;
}

QString longDate(const QString &text)
{
    const std::optional<ShamsiDate> d = ParseShamsiDate(text);
    return d ? ShamsiStorageText(*d) : QString();
}

} // namespace

QString MissingDecreeFields(const DecreeEntry &e)
{
    QString message;
    auto need = [&](bool missing, const QString &line) {
        if (missing)
            message += QLatin1Char('\n') + line;
    };
    need(e.unit.trimmed().isEmpty(), QStringLiteral("واحد  مورد نظر را انتخاب كنيد "));
    need(e.activity.trimmed().isEmpty(), QStringLiteral("حوزه فعاليت پرسنل را تعيين نماييد"));
    need(e.post.trimmed().isEmpty(), QStringLiteral("شغل مورد نظر را انتخاب كنيد"));
    need(e.section.trimmed().isEmpty(), QStringLiteral("مكان استقرار پرسنل را انتخاب كنيد"));
    need(e.employment.trimmed().isEmpty(), QStringLiteral("نوع استخدام پرسنل را انتخاب كنيد"));
    need(emptyDate(e.start), QStringLiteral("تاريخ شروع حكم قرار داد را وارد كنيد"));
    need(emptyDate(e.end), QStringLiteral("تاريخ خاتمه قرار داد را وارد كنيد"));
    need(emptyDate(e.issued), QStringLiteral("تاريخ صدور حكم را وارد كنيد"));
    return message;
}

QString DecreeMonth(const QString &date)
{
    const QString d = longDate(date);
    return d.isEmpty() ? QString() : d.left(6);
}

bool CheckWorkSection(Connection &c, qint64 person, const QString &startDate, const QVariant &section)
{
    const QString month = DecreeMonth(startDate);
    const RowSet rows = c.rows(QStringLiteral("SELECT Sectionid FROM Karkard WHERE PersonelID = ? AND DateK = ?"), {person, month});
    if (rows.isEmpty())
        return true;
    const QVariant counted = rows.value(0, 0);
    if (counted.isNull() || section.isNull() || section.toString().isEmpty())
        return counted.isNull() && (section.isNull() || section.toString().isEmpty());
    return counted.toLongLong() == section.toLongLong();
}

bool DecreeMonthOpen(Connection &c, const QString &month)
{
    QVariantList args{month};
    return c.CallSP(QStringLiteral("CheckHokmAdd"), args) != 0;
}

QString NewDecreeNumber(Connection &c, qint64 person)
{
    if (person <= 0)
        return QString();
    QVariantList args{person, TodayShamsi(QStringLiteral("LONG")), QVariant()};
    c.CallSP(QStringLiteral("spHokmNoGen"), args);
    return args.value(2).toString();
}

int ComputedPayCount(Connection &c, qint64 decreeId)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM StoreHoghogh WHERE ahkamid = ?"), {decreeId}).toInt();
}

bool HasLaterDecree(Connection &c, qint64 person, const QString &startDate)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart > ?"), {person, longDate(startDate)}).toInt() > 0;
}

QString EmployeeHireDate(Connection &c, qint64 person)
{
    return c.scalar(QStringLiteral("SELECT HireDate FROM personel WHERE Personelid = ?"), {person}).toString();
}

namespace {

QString closeMonth(Connection &c) { return c.scalar(QStringLiteral("SELECT CloseMonth FROM Initial")).toString().trimmed(); }

} // namespace

int ComputedPayFrom(Connection &c, qint64 person, const QString &month)
{
    if (month.isEmpty() || !(closeMonth(c) < month))
        return 0;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM StoreHoghogh WHERE MazayaId NOT IN (SELECT MazayaId FROM Mazaya WHERE TypeMazId = 3) "
                                   "AND PersonelId = ? AND ShDate >= ?"),
                    {person, month})
        .toInt();
}

void DeleteComputedPayFrom(Connection &c, qint64 person, const QString &month)
{
    c.exec(QStringLiteral("DELETE FROM StoreHoghogh WHERE PersonelId = ? AND ShDate >= ?"), {person, month});
}

// ---- pay items ----

std::vector<PayItem> ComputePayItems(Connection &c, const PayInputs &in)
{
    std::vector<PayItem> items;
    if (in.person <= 0 || in.group.trimmed().isEmpty())
        return items;
    const RowSet rows = c.SPRecordset(QStringLiteral("SpCalMazaya"),
                                      {QString::number(in.person), in.group, in.employment, in.step, in.rank, in.date});
    for (int r = 0; r < rows.size(); ++r) {
        PayItem item;
        item.id = rows.value(r, QStringLiteral("mazValId")).toInt();
        item.amount = rows.value(r, QStringLiteral("MazValue")).toLongLong();
        item.name = rows.value(r, QStringLiteral("MazayaName")).toString();
        item.type = rows.value(r, QStringLiteral("Typemazid")).toInt();
        item.computed = rows.value(r, QStringLiteral("IsComputed")).toInt() == 1;
        items.push_back(item);
    }
    return items;
}

std::vector<std::pair<int, qint64>> ComputedPayAmounts(const PayFacts &f)
{
    std::vector<std::pair<int, qint64>> out;
    auto put = [&out](int item, qint64 amount) {
        for (auto &entry : out)
            if (entry.first == item) {
                entry.second = amount;
                return;
            }
        out.emplace_back(item, amount);
    };
    if (f.hasWage) {
        const qint64 percentHundredths = RoundHalfEven(f.darsad * 100.0);
        put(PayItemCode::BaseWage, f.mozd);
        put(PayItemCode::JobAllowance, percentHundredths > 0 ? RoundHalfEven(f.mozd * percentHundredths, 10000) : f.fogholAdeShoghl);
        put(PayItemCode::Rank, f.emtiaz > 0 && f.zarib > 0 ? RoundHalfEven(f.rank * f.emtiaz * f.zarib) : f.rank * f.rotbe);
        put(f.seniorityItem, f.step * f.paye);
    }
    if (f.hasChildRate)
        put(f.childItem, f.entitledChildren * f.childRate);
    put(PayItemCode::Housing, f.married ? f.housingMarried : f.housingSingle);
    put(PayItemCode::Goods, f.goods);
    put(PayItemCode::Marriage, f.married ? f.marriage : 0);
    return out;
}

bool MarriedOn(int maritalStatus, const QString &weddingDate, const QString &date)
{
    return maritalStatus == 1 && (weddingDate.trimmed().isEmpty() || weddingDate.trimmed() <= date);
}

PayWhatIf ComputePayWhatIf(Connection &c, qint64 person, const QString &date, const QString &group, const QString &rank, const QString &step,
                           const QString &employment)
{
    PayWhatIf w;
    const std::optional<ShamsiDate> d = ParseShamsiDate(date.trimmed());
    if (!d) {
        w.error = QStringLiteral("تاريخ «%1» معتبر نيست.").arg(date);
        return w;
    }
    const QString on = ShamsiStorageText(*d);
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = ?"), {person}).toInt() == 0) {
        w.error = QStringLiteral("پرسنل با کد %1 يافت نشد.").arg(person);
        return w;
    }
    RowSet latest = c.rows(QStringLiteral("SELECT Rotbeh, Rotbeh_New, Paye, StekhdamID FROM Ahkam WHERE PersonelID = ? AND IsPersonel = 0 "
                                          "AND DateStart <= ? ORDER BY DateStart DESC, AhkamId DESC LIMIT 1"),
                           {person, on});
    if (latest.isEmpty())
        latest = c.rows(QStringLiteral("SELECT Rotbeh, Rotbeh_New, Paye, StekhdamID FROM Ahkam WHERE PersonelID = ? AND IsPersonel = 0 "
                                       "ORDER BY DateStart, AhkamId LIMIT 1"),
                        {person});
    auto pick = [&](const QString &given, int column) {
        if (!given.trimmed().isEmpty())
            return given.trimmed();
        return latest.isEmpty() || latest.value(0, column).isNull() ? QString() : latest.value(0, column).toString();
    };
    w.inputs.person = person;
    w.inputs.date = on;
    w.inputs.group = pick(group, 0);
    w.inputs.rank = pick(rank, 1);
    w.inputs.step = pick(step, 2);
    w.inputs.employment = pick(employment, 3);
    if (w.inputs.group.isEmpty() || w.inputs.employment.isEmpty()) {
        w.error = QStringLiteral("گروه و نوع استخدام اين پرسنل معلوم نيست (حکمي ندارد)؛ آنها را بدهيد.");
        return w;
    }
    w.items = ComputePayItems(c, w.inputs);
    for (const PayItem &item : w.items)
        w.total += item.amount;
    return w;
}

std::optional<qint64> ParseAmount(const QString &text)
{
    QString t = AsciiDigits(text.trimmed());
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

bool HasStoredAmount(const std::vector<std::pair<int, QString>> &items)
{
    for (const auto &item : items) {
        const std::optional<qint64> v = ParseAmount(item.second);
        if (v && *v != 0)
            return true;
    }
    return false;
}

void WritePayItems(Connection &c, qint64 decreeId, const std::vector<std::pair<int, QString>> &items)
{
    std::vector<std::pair<int, qint64>> rows;
    for (const auto &item : items) {
        if (item.second.trimmed().isEmpty())
            continue;
        const std::optional<qint64> v = ParseAmount(item.second);
        if (!v) {
            const QString name = c.scalar(QStringLiteral("SELECT MazayaName FROM Mazaya WHERE MazayaId = ?"), {item.first}).toString();
            throw DbError(DbError::Kind::Procedure,
                          QStringLiteral("مبلغ «%1» براي «%2» عدد صحيح نيست.").arg(item.second.trimmed(), name));
        }
        if (*v != 0)
            rows.emplace_back(item.first, *v);
    }
    Transaction t(c);
    c.exec(QStringLiteral("DELETE FROM MazayaAhkam WHERE AhkamId = ?"), {decreeId});
    for (const auto &row : rows)
        c.exec(QStringLiteral("INSERT INTO MazayaAhkam (AhkamId, MazayaId, RiyalMazaya) VALUES (?, ?, ?)"), {decreeId, row.first, row.second});
    t.commit();
}

DecreeTotals DecreeTotalsOf(Connection &c, qint64 decreeId)
{
    DecreeTotals t;
    t.baseWage = FormatThousands(c.scalar(QStringLiteral("SELECT SUM(RiyalMazaya) FROM MazayaAhkam WHERE MazayaId IN "
                                                         "(SELECT MazayaId FROM Mazaya WHERE ISmazaya = 1 AND isactive = 1 AND typem = 1) "
                                                         "AND AhkamId = ?"),
                                          {decreeId}));
    t.total = FormatThousands(c.scalar(QStringLiteral("SELECT SUM(RiyalMazaya) FROM MazayaAhkam WHERE AhkamId = ?"), {decreeId}));
    return t;
}

PostPermanenceFacts QueryPostPermanence(Connection &c, qint64 person, int postItem, int permanenceItem, const QString &today)
{
    PostPermanenceFacts f;
    const RowSet latest = c.rows(QStringLiteral("SELECT a.AhkamId, m.RiyalMazaya FROM Ahkam a INNER JOIN MazayaAhkam m ON a.AhkamId = m.AhkamId "
                                                "WHERE a.PersonelID = ? AND a.IsPersonel = 0 AND m.MazayaId = ? "
                                                "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1"),
                                 {person, postItem});
    if (latest.isEmpty())
        return f;
    f.found = true;
    f.postAllowance = latest.value(0, 1).toLongLong();
    f.permanence = c.scalar(QStringLiteral("SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = ?"),
                            {latest.value(0, 0), permanenceItem})
                       .toLongLong();
    const QString first = c.scalar(QStringLiteral("SELECT MIN(a.DateStart) FROM Ahkam a INNER JOIN MazayaAhkam m ON a.AhkamId = m.AhkamId "
                                                  "WHERE m.MazayaId = ? AND m.RiyalMazaya > 0 AND a.PersonelID = ?"),
                                   {postItem, person})
                              .toString();
    f.days = ShamsiDaysBetween(first, today).value_or(0);
    return f;
}

bool PostPermanenceDue(const PostPermanenceFacts &f) { return f.found && f.postAllowance > 0 && f.permanence == 0 && f.days > 335; }

std::optional<DecreeValues> LatestDecreeValues(Connection &c, qint64 person)
{
    const RowSet r = c.rows(QStringLiteral("SELECT DepID, SectionID, ActivityID, StekhdamID, JobID, Rotbeh, Rotbeh_New, Paye, MamorID, PK_Rastemaliat "
                                           "FROM Ahkam WHERE PersonelID = ? ORDER BY DateStart DESC, AhkamId DESC LIMIT 1"),
                            {person});
    if (r.isEmpty())
        return std::nullopt;
    auto v = [&](int col) { return r.value(0, col).isNull() ? QVariant(0) : r.value(0, col); };
    DecreeValues d;
    d.unit = v(0);
    d.section = v(1);
    d.activity = v(2);
    d.employment = v(3);
    d.post = v(4);
    d.group = v(5);
    d.rank = v(6);
    d.step = v(7);
    d.secondment = v(8);
    d.taxCategory = v(9);
    return d;
}
