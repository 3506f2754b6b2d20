#include "basedata/taminjobs.h"

#include "basedata/iransystem.h"
#include "calendar/shamsi.h"
#include "db/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <shapefil.h>

#include <algorithm>
#include <memory>

namespace {

QString damaged(const QString &path)
{
    return QStringLiteral("فايل «%1» يك فايل DBF سالم نيست و خوانده نشد.\nهيچ اطلاعاتي ثبت نشد.").arg(QFileInfo(path).fileName());
}

quint32 le32(const QByteArray &b, int at)
{
    return quint32(quint8(b.at(at))) | quint32(quint8(b.at(at + 1))) << 8 | quint32(quint8(b.at(at + 2))) << 16
        | quint32(quint8(b.at(at + 3))) << 24;
}

quint16 le16(const QByteArray &b, int at) { return quint16(quint8(b.at(at)) | quint8(b.at(at + 1)) << 8); }

// The header of a dBASE / FoxPro table: its version byte, the number of
// records, the header's and a record's length, and the field descriptors
// ending with 0x0D. A file whose records do not all fit in it is cut off.
bool headerSound(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    const QByteArray head = f.read(32);
    if (head.size() < 32)
        return false;
    const quint8 version = quint8(head.at(0));
    const bool known = (version & 0x07) == 0x03 || version == 0x02 || version == 0x30 || version == 0x31 || version == 0x32;
    if (!known)
        return false;
    const quint8 month = quint8(head.at(2)), day = quint8(head.at(3));
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    const qint64 records = le32(head, 4);
    const qint64 headerLength = le16(head, 8);
    const qint64 recordLength = le16(head, 10);
    if (headerLength < 65 || recordLength < 2 || headerLength > size)
        return false;
    if (headerLength + records * recordLength > size)
        return false;
    // The descriptors: 32 bytes each, ending with 0x0D before the records;
    // their lengths add up to the record's (plus the deletion mark).
    const QByteArray descriptors = f.read(headerLength - 32);
    qint64 fieldsLength = 1;
    int at = 0;
    for (; at + 32 <= descriptors.size() && quint8(descriptors.at(at)) != 0x0D; at += 32)
        fieldsLength += quint8(descriptors.at(at + 16));
    if (at >= descriptors.size() || quint8(descriptors.at(at)) != 0x0D)
        return false;
    return fieldsLength == recordLength;
}

struct DbfCloser {
    void operator()(DBFInfo *h) const
    {
        if (h)
            DBFClose(h);
    }
};

QString asciiDigits(QString s)
{
    for (QChar &c : s) {
        const int d = DigitValue(c);
        if (d >= 0)
            c = QChar(u'0' + d);
    }
    return s.trimmed();
}

} // namespace

bool TaminJobCodeValid(const QString &code)
{
    if (code.isEmpty() || code.size() > 20)
        return false;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool TaminJobTextValid(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters, the code page's box-drawing and shading
        // characters and unknown bytes never stand in a job's name.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || (u >= 0x2500 && u <= 0x25FF) || u == 0xFFFD)
            return false;
    }
    return true;
}

namespace tamin {
QString noNewData() { return QStringLiteral("اطلاعات جديدي وجود نداشت"); }
} // namespace tamin

TaminJobFile ReadTaminJobFile(const QString &path)
{
    TaminJobFile out;
    if (path.trimmed().isEmpty()) {
        out.error = QStringLiteral("لطفا آدرس فايل را دقيقا مشخص نماييد");
        return out;
    }
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        out.error = QStringLiteral("فايل «%1» پيدا نشد يا خواندني نيست.").arg(path);
        return out;
    }
    if (!headerSound(path)) {
        out.error = damaged(path);
        return out;
    }
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    // shapelib reports trouble through its hooks; the reader gives its own
    // message instead of printing to the terminal.
    hooks.Error = [](const char *) {};
    const QByteArray name = QFile::encodeName(path);
    std::unique_ptr<DBFInfo, DbfCloser> dbf(DBFOpenLL(name.constData(), "rb", &hooks));
    if (!dbf) {
        out.error = damaged(path);
        return out;
    }
    const int codeField = DBFGetFieldIndex(dbf.get(), "Job_Code");
    const int descField = DBFGetFieldIndex(dbf.get(), "Job_Desc");
    if (codeField < 0 || descField < 0) {
        out.error = QStringLiteral("در فايل «%1» ستون هاي Job_Code و Job_Desc وجود ندارد.\nهيچ اطلاعاتي ثبت نشد.").arg(info.fileName());
        return out;
    }
    // The job table's columns: the code as characters or a number of at
    // most 20 places, the description as characters.
    const char codeType = DBFGetNativeFieldType(dbf.get(), codeField);
    const char descType = DBFGetNativeFieldType(dbf.get(), descField);
    int codeWidth = 0, descWidth = 0;
    DBFGetFieldInfo(dbf.get(), codeField, nullptr, &codeWidth, nullptr);
    DBFGetFieldInfo(dbf.get(), descField, nullptr, &descWidth, nullptr);
    if ((codeType != 'C' && codeType != 'N') || descType != 'C' || codeWidth < 1 || codeWidth > 20 || descWidth < 1) {
        out.error = QStringLiteral("ستون هاي فايل «%1» از نوع جدول مشاغل تامين اجتماعي نيست (Job_Code نوع %2 طول %3، Job_Desc نوع %4).\n"
                                   "هيچ اطلاعاتي ثبت نشد.")
                        .arg(info.fileName(), QString(QLatin1Char(codeType)))
                        .arg(codeWidth)
                        .arg(QString(QLatin1Char(descType)));
        return out;
    }
    const auto badRecord = [&](int r, const QString &what) {
        out.error = QStringLiteral("ركورد %1 فايل «%2» درست نيست: %3\nهيچ اطلاعاتي ثبت نشد.").arg(r + 1).arg(info.fileName(), what);
        out.jobs.clear();
        return out;
    };
    const int records = DBFGetRecordCount(dbf.get());
    for (int r = 0; r < records; ++r) {
        // Every record starts with its deletion mark: a blank or '*'.
        const char *raw = DBFReadTuple(dbf.get(), r);
        if (!raw || (raw[0] != ' ' && raw[0] != '*'))
            return badRecord(r, QStringLiteral("نشانه حذف ركورد خراب است"));
        if (DBFIsRecordDeleted(dbf.get(), r))
            continue;
        // Each read reuses shapelib's one buffer: taken in turn.
        const char *code = DBFReadStringAttribute(dbf.get(), r, codeField);
        if (!code) {
            out.error = damaged(path);
            out.jobs.clear();
            return out;
        }
        TaminJob job;
        job.code = asciiDigits(IranSystemToUnicode(QByteArray(code)));
        const char *desc = DBFReadStringAttribute(dbf.get(), r, descField);
        if (!desc) {
            out.error = damaged(path);
            out.jobs.clear();
            return out;
        }
        job.description = IranSystemToUnicode(QByteArray(desc));
        if (job.code.isEmpty())
            continue;
        if (!TaminJobCodeValid(job.code))
            return badRecord(r, QStringLiteral("كد شغل «%1» فقط از رقم نيست").arg(job.code));
        if (!TaminJobTextValid(job.description))
            return badRecord(r, QStringLiteral("شرح شغل %1 نويسه هاي نامعتبر دارد").arg(job.code));
        out.jobs << job;
    }
    out.ok = true;
    return out;
}

int ImportTaminJobs(Connection &c, const QList<TaminJob> &jobs, const std::function<void(int)> &progress)
{
    int added = 0;
    Transaction t(c);
    for (int i = 0; i < jobs.size(); ++i) {
        const TaminJob &job = jobs.at(i);
        QSqlQuery q = c.exec(QStringLiteral("INSERT INTO TaminJobs (JobCode, JobDesc) SELECT ?, ? "
                                            "WHERE NOT EXISTS (SELECT 1 FROM TaminJobs WHERE JobCode = ?)"),
                             {job.code, job.description.left(200), job.code});
        added += std::max(0, q.numRowsAffected());
        if (progress)
            progress(i);
    }
    t.commit();
    return added;
}

QString TaminImportMessage(int added)
{
    if (added == 0)
        return tamin::noNewData();
    return QStringLiteral("تعداد ") + QString::number(added) + QStringLiteral("ركورد جديد در سيستم ثبت گرديد");
}
