#include "contracts/contractcommands.h"

#include "contracts/contractdocx.h"
#include "contracts/contractformats.h"
#include "contracts/contractlayouts.h"
#include "contracts/contractrules.h"
#include "db/connection.h"
#include "report/reportexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

ContractCommandResult failed(const QString &m) { return {1, m}; }

} // namespace

ContractCommandResult WriteContractDocx(Connection &personnel, qint64 personelId, qint64 templateId, const QString &out)
{
    const WordContract c = MakeWordContract(personnel, personelId, templateId);
    if (!c.docx)
        return failed(c.message);
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(*c.docx) != c.docx->size() || !file.commit())
        return failed(QStringLiteral("فايل قرارداد نوشته نشد: ") + out);
    QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner);
    return {0, QStringLiteral("contract of %1 written to %2").arg(personelId).arg(out)};
}

ContractCommandResult PrintContractPdf(Connection &personnel, qint64 personelId, const QString &layoutText, const QString &pdf)
{
    std::unique_ptr<Report> report;
    QString error;
    bool numeric = false;
    const qint64 formatId = layoutText.trimmed().toLongLong(&numeric);
    if (!layoutText.trimmed().isEmpty() && numeric) {
        const auto layout = ContractFormatLayout(personnel, formatId);
        if (!layout)
            return failed(QStringLiteral("فرمت قرارداد شماره %1 وجود ندارد").arg(formatId));
        report = MakeDesignedContractReport(personnel, *layout, ContractScope::Employee, personelId, &error);
        if (!report)
            return failed(error);
    } else {
        const auto values = LatestContractValues(personnel, personelId);
        if (!values)
            return failed(QStringLiteral("براي اين پرسنل قرارداد ثبت نشده است"));
        const ContractPrintSettings settings = ReadContractPrintSettings(personnel);
        ContractLayout layout = ContractLayout::None;
        if (layoutText.trimmed().isEmpty()) {
            const ContractLayoutChoice choice = ChooseContractLayout(values->type, settings.layoutChoice);
            if (choice.layout == ContractLayout::None)
                return failed(choice.message.trimmed().isEmpty() ? QStringLiteral("براي اين قرارداد در اين سايت فرمت ثابتي چاپ نمي شود")
                                                                 : choice.message.trimmed());
            layout = choice.layout;
        } else {
            layout = ContractLayoutByName(layoutText);
            if (layout == ContractLayout::None)
                return failed(QStringLiteral("فرم قرارداد «%1» شناخته نيست").arg(layoutText));
        }
        report = MakeContractReport(personnel, layout, *values, settings);
    }
    QString emptyMessage;
    auto saved = Report::messageHook();
    Report::messageHook() = [&emptyMessage](const QString &text, const QString &) { emptyMessage = text; };
    const bool ran = report->run();
    Report::messageHook() = saved;
    if (!ran)
        return failed(emptyMessage.isEmpty() ? QStringLiteral("گزارش لغو شد") : emptyMessage);
    const QFileInfo file(pdf);
    const QString part = file.absoluteDir().filePath(QStringLiteral(".%1.%2.part").arg(file.fileName()).arg(QCoreApplication::applicationPid()));
    if (!ExportReportPdf(report->pages(), part, &error)) {
        QFile::remove(part);
        return failed(error);
    }
    QFile::remove(file.absoluteFilePath());
    if (!QFile::rename(part, file.absoluteFilePath())) {
        QFile::remove(part);
        return failed(QStringLiteral("فايل PDF در جاي خود نوشته نشد: ") + pdf);
    }
    return {0, QStringLiteral("%1 page(s) written to %2").arg(report->pageCount()).arg(pdf)};
}
