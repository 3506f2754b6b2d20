/*
 * Stores, lists and edits contract layouts in the PersonelContractFormats table. It also builds a
 * starter layout from a list of items, and checks and prints a stored layout over rows of
 * v_gharardad. Layouts travel as JSON bytes: NewContractLayout writes them, the new-page helpers
 * and the checker read them, and LoadReportLayout turns them into a Report.
 * MakeDesignedContractReport works in a fixed order: it checks the layout against the view's
 * current columns, then loads it, then gives it the rows picked by scope and key.
 */
#include "contracts/contractformats.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "report/layoutformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A layout is a page of fields and labels: far below this.
constexpr qsizetype kMaxLayoutBytes = 4 * 1024 * 1024;

// New and copied formats get their creation date here, as the "LONG" Shamsi text of the current
// day.
QString today() { return TodayShamsi(QStringLiteral("LONG")); }

// Every item of every section of a layout document (sub-report layouts
// included).
void collectItems(const QJsonObject &layout, QList<QJsonObject> &out)
{
    // Items are appended depth-first: each item goes in before the items of a nested "layout" it
    // carries, so a sub-report's own fields are checked too. A missing key reads as an empty
    // object or array, so absent parts add nothing.
    const QJsonObject sections = layout.value(QStringLiteral("sections")).toObject();
    auto section = [&](const QJsonObject &s) {
        for (const QJsonValue &v : s.value(QStringLiteral("items")).toArray()) {
            const QJsonObject item = v.toObject();
            out << item;
            if (item.contains(QStringLiteral("layout")))
                collectItems(item.value(QStringLiteral("layout")).toObject(), out);
        }
    };
    for (auto it = sections.begin(); it != sections.end(); ++it)
        section(it.value().toObject());
    // Group headers and footers are walked after all named sections.
    for (const QJsonValue &g : layout.value(QStringLiteral("groups")).toArray()) {
        section(g.toObject().value(QStringLiteral("header")).toObject());
        section(g.toObject().value(QStringLiteral("footer")).toObject());
    }
}

} // namespace

QList<ContractFormat> ContractFormats(Connection &personnel)
{
    // Rows come back in ascending FormatID.
    const RowSet r = personnel.rows(QStringLiteral("SELECT FormatID, FormatName, CreateDate FROM PersonelContractFormats ORDER BY FormatID"));
    QList<ContractFormat> out;
    for (int i = 0; i < r.size(); ++i)
        out.append({r.value(i, 0).toLongLong(), r.value(i, 1).toString(), r.value(i, 2).toString()});
    return out;
}

std::optional<QByteArray> ContractFormatLayout(Connection &personnel, qint64 formatId)
{
    // An empty RowSet means no such FormatID and becomes nullopt; a row whose ImageFormat is null
    // still returns a byte array.
    const RowSet r = personnel.rows(QStringLiteral("SELECT ImageFormat FROM PersonelContractFormats WHERE FormatID = ?"), {formatId});
    if (r.isEmpty())
        return std::nullopt;
    return r.value(0, 0).toByteArray();
}

qint64 InsertContractFormat(Connection &personnel, const QString &name, const QByteArray &layout)
{
    // The name is stored with one leading blank after trimming, e.g. "  Sales " becomes " Sales".
    // RETURNING hands back the new key in the same statement.
    return personnel
        .scalar(QStringLiteral("INSERT INTO PersonelContractFormats (FormatName, CreateDate, ImageFormat) VALUES (?, ?, ?) RETURNING FormatID"),
                {QStringLiteral(" ") + name.trimmed(), today(), layout})
        .toLongLong();
}

qint64 CopyContractFormat(Connection &personnel, const QString &name, qint64 fromId)
{
    // ImageFormat is read inside the INSERT, so the layout bytes never pass through the client.
    // When fromId matches no row nothing is inserted, and a scalar without a value converts to 0.
    return personnel
        .scalar(QStringLiteral("INSERT INTO PersonelContractFormats (FormatName, CreateDate, ImageFormat) "
                               "SELECT ?, ?, ImageFormat FROM PersonelContractFormats WHERE FormatID = ? RETURNING FormatID"),
                {QStringLiteral(" ") + name.trimmed(), today(), fromId})
        .toLongLong();
}

bool UpdateContractFormat(Connection &personnel, qint64 formatId, const QByteArray &layout)
{
    // Success is judged by affected rows, so an unknown formatId gives false.
    return personnel.exec(QStringLiteral("UPDATE PersonelContractFormats SET ImageFormat = ? WHERE FormatID = ?"), {layout, formatId})
               .numRowsAffected()
        > 0;
}

bool DeleteContractFormat(Connection &personnel, qint64 formatId)
{
    return personnel.exec(QStringLiteral("DELETE FROM PersonelContractFormats WHERE FormatID = ?"), {formatId}).numRowsAffected() > 0;
}

QList<ContractItem> ContractItems(Connection &personnel)
{
    const RowSet r = personnel.rows(QStringLiteral("SELECT FieldLatinName, FieldName FROM PersonelContractItems"));
    QList<ContractItem> out;
    for (int i = 0; i < r.size(); ++i)
        out.append({r.value(i, 0).toString().trimmed(), r.value(i, 1).toString().trimmed()});
    return out;
}

QStringList ContractColumns(Connection &personnel)
{
    // WHERE 1 = 0 fetches no rows but still yields the view's column names, which is all the
    // checker needs.
    return personnel.rows(QStringLiteral("SELECT * FROM v_gharardad WHERE 1 = 0")).columns;
}

QByteArray NewContractLayout(const QList<ContractItem> &items)
{
    // Positions are in points and a twip is 1/20 point. The first field sits at 21 twips = 1.05 pt
    // and each next one 300 twips = 15 pt lower. Every field is 3000 twips = 150 pt wide and 15 pt
    // high.
    const qreal twip = 1.0 / 20.0;
    QJsonArray fields;
    qreal top = 21 * twip;
    for (const ContractItem &item : items) {
        // "name" and "field" both carry the column, so the control name and its binding start out
        // equal.
        QJsonObject f{{QStringLiteral("kind"), QStringLiteral("field")},
                      {QStringLiteral("name"), item.column},
                      {QStringLiteral("field"), item.column},
                      {QStringLiteral("right"), 20 * twip},
                      {QStringLiteral("top"), top},
                      {QStringLiteral("width"), 3000 * twip},
                      {QStringLiteral("height"), 300 * twip},
                      {QStringLiteral("align"), QStringLiteral("leading")},
                      {QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), QStringLiteral("Zar")},
                                                           {QStringLiteral("size"), 8},
                                                           {QStringLiteral("bold"), true}}}};
        fields.append(f);
        top += 300 * twip;
    }
    // The height grows with the fields but never drops below 20 pt. No items give max(1.05 + 6,
    // 20) = 20; three items give 1.05 + 45 + 6 = 52.05.
    QJsonObject detail{{QStringLiteral("name"), QStringLiteral("Detail")},
                       {QStringLiteral("height"), std::max<qreal>(top + 6, 20)},
                       {QStringLiteral("newPage"), QStringLiteral("after")},
                       {QStringLiteral("items"), fields}};
    // Page header and footer exist with zero height. The detail's "newPage": "after" is what
    // LayoutNewPagePerRecord reads as true.
    QJsonObject doc{{QStringLiteral("format"), QStringLiteral("personnel-report-layout")},
                    {QStringLiteral("version"), kReportLayoutVersion},
                    {QStringLiteral("title"), QStringLiteral("قرارداد")},
                    {QStringLiteral("sections"), QJsonObject{{QStringLiteral("detail"), detail},
                                                             {QStringLiteral("pageHeader"), QJsonObject{{QStringLiteral("height"), 0}}},
                                                             {QStringLiteral("pageFooter"), QJsonObject{{QStringLiteral("height"), 0}}}}}};
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

bool LayoutNewPagePerRecord(const QByteArray &layout)
{
    // Read straight from the JSON without loading a Report; unreadable bytes or a missing key give
    // an empty string and so false.
    const QString v = QJsonDocument::fromJson(layout)
                          .object()
                          .value(QStringLiteral("sections"))
                          .toObject()
                          .value(QStringLiteral("detail"))
                          .toObject()
                          .value(QStringLiteral("newPage"))
                          .toString();
    // "both" counts because it also breaks after each record.
    return v == QLatin1String("after") || v == QLatin1String("both");
}

QByteArray WithNewPagePerRecord(const QByteArray &layout, bool on)
{
    std::unique_ptr<Report> r = LoadReportLayout(layout);
    if (!r)
        return layout;
    // Only the PageBreakAfter bit is set or cleared; any other break bits in newPage are kept.
    int &np = r->detail().newPage;
    np = on ? (np | PageBreakAfter) : (np & ~PageBreakAfter);
    QByteArray out;
    // If loading or writing fails, the input comes back unchanged. On success the bytes are the
    // writer's rendering of the whole report, not the input with one key edited.
    return WriteReportLayout(*r, out) ? out : layout;
}

QString CheckContractLayout(const QByteArray &layout, const QStringList &columns)
{
    // Checks run cheapest first and stop at the first refusal: empty, oversized, unreadable, then
    // item by item.
    if (layout.isEmpty())
        return QStringLiteral("فرمت ذخيره شده خالي است.");
    if (layout.size() > kMaxLayoutBytes)
        return QStringLiteral("فرمت ذخيره شده بيش از اندازه بزرگ است.");
    QString error;
    // LoadReportLayout proves the bytes form a valid layout; the items are then walked on the raw
    // JSON, which is parsed a second time.
    if (!LoadReportLayout(layout, &error))
        return QStringLiteral("فرمت ذخيره شده قابل خواندن نيست: ") + error;
    QList<QJsonObject> items;
    collectItems(QJsonDocument::fromJson(layout).object(), items);
    for (const QJsonObject &item : items) {
        const QString kind = item.value(QStringLiteral("kind")).toString();
        if (kind == QLatin1String("subReport"))
            return QStringLiteral("فرمت قرارداد نمي تواند زير گزارش داشته باشد.");
        const QString field = item.value(QStringLiteral("field")).toString();
        // Items without a "field" pass. A bound name must match a view column ignoring case, e.g.
        // "PersonelID" passes against "personelid".
        if (!field.isEmpty() && !columns.contains(field, Qt::CaseInsensitive))
            return QStringLiteral("فيلد \"%1\" در اطلاعات قرارداد وجود ندارد.").arg(field);
    }
    return QString();
}

RowSet DesignedContractRows(Connection &personnel, ContractScope scope, std::optional<qint64> key)
{
    const QString select = QStringLiteral("SELECT * FROM v_gharardad WHERE ");
    const QString order = QStringLiteral(" ORDER BY personelid");
    switch (scope) {
    case ContractScope::Employee:
        // For Employee, an absent or zero key means no filter, so every row of the view comes
        // back.
        if (!key || *key == 0)
            return personnel.rows(QStringLiteral("SELECT * FROM v_gharardad") + order);
        return personnel.rows(select + QStringLiteral("personelid = ?") + order, {*key});
    case ContractScope::Unit:
        // The other scopes always filter, and an absent key binds 0.
        return personnel.rows(select + QStringLiteral("dep = ?") + order, {key.value_or(0)});
    case ContractScope::Section:
        return personnel.rows(select + QStringLiteral("secid = ?") + order, {key.value_or(0)});
    case ContractScope::EmploymentType:
        return personnel.rows(select + QStringLiteral("StekhdamId = ?") + order, {key.value_or(0)});
    }
    // Reached only for a value outside the enumerators, and yields an empty RowSet.
    return {};
}

std::unique_ptr<Report> MakeDesignedContractReport(Connection &personnel, const QByteArray &layout, ContractScope scope,
                                                   std::optional<qint64> key, QString *error)
{
    // Columns are read from the live view on every call, so a layout binding a column the view has
    // lost is refused.
    const QString check = CheckContractLayout(layout, ContractColumns(personnel));
    if (!check.isEmpty()) {
        if (error)
            *error = check;
        return nullptr;
    }
    // This second load produces the Report itself; on failure LoadReportLayout fills error.
    std::unique_ptr<Report> r = LoadReportLayout(layout, error);
    if (!r)
        return nullptr;
    r->emptyText = QStringLiteral("قراردادي براي چاپ پيدا نشد.");
    // Rows are fetched only after the layout passed, so a refused layout costs no data query.
    r->setRecordset(DesignedContractRows(personnel, scope, key));
    return r;
}
