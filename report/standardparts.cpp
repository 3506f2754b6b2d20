/*
 * Shared report parts kept as report data. SetupReportWindow appends eight tool captions and names
 * the first three engine tools. AddStandardPageHeader lays named labels into the page header and
 * chains an onFormat that refills them through FillStandardPageHeader on every page, before any
 * handler set earlier runs.
 */
#include "report/standardparts.h"

#include "calendar/shamsi.h"

#include <QTime>

void SetupReportWindow(Report &report)
{
    report.zoom = -1;
    const QStringList ours = {QStringLiteral("ذخيره"), QStringLiteral("بازيابي"), QStringLiteral("PDF"),
                              QStringLiteral("RTF"),   QStringLiteral("Excel"),   QStringLiteral("Text"),
                              QStringLiteral("توقف"),  QStringLiteral("بازگشت")};
    for (const QString &t : ours)
        report.toolbar.tools.append(t);
    report.toolbar.font = QFont(QStringLiteral("Tahoma"), 8);
    report.toolbar.font.setBold(false);
    report.toolbar.visible = true;
    report.Localize(0, QStringLiteral("فهرست"));
    report.Localize(1, QStringLiteral("عرض صفحه"));
    report.Localize(2, QStringLiteral("كل صفحه"));
}

void FillStandardPageHeader(ReportSection &header, const StandardHeader &info)
{
    // Each label is looked up and skipped when absent, so layouts that place only some of them
    // still work.
    if (ReportControl *c = header.control(QStringLiteral("lblCompany")))
        c->text = info.company;
    if (ReportControl *c = header.control(QStringLiteral("lblTitle")))
        c->text = info.title;
    if (ReportControl *c = header.control(QStringLiteral("lblUser")))
        c->text = QStringLiteral(" گزارش گيرنده فعال :") + info.user;
    // Runs on each page's formatting, so date and time are those of the moment the page is laid
    // out.
    const QString today = TodayShamsi(QStringLiteral("LONG"));
    if (ReportControl *c = header.control(QStringLiteral("lblDate")))
        c->text = WeekdayOfShamsi(today, QStringLiteral("LONG")) + QLatin1Char(' ') + InsertDateSlashes(today);
    if (ReportControl *c = header.control(QStringLiteral("lblTime")))
        c->text = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

qreal AddStandardPageHeader(Report &report, const StandardHeader &info, qreal top)
{
    ReportSection &h = report.pageHeader();
    const qreal w = report.printableWidth();
    // Two labels share a row with 8 points between them: for w = 500, side is 246 and the trailing
    // label starts at 254.
    const qreal side = w / 2 - 4;
    h.label(QString(), 0, top, w, 20).named(QStringLiteral("lblCompany")).aligned(RptAlign::Center).bold().pointSize(12);
    // Heights add up as 20 for the company, 18 for a title, 16 for the user and date row and 18
    // for the page and time row, so with a title and top 0 the header uses 72.
    qreal y = top + 20;
    if (!info.title.isEmpty()) {
        h.label(QString(), 0, y, w, 18).named(QStringLiteral("lblTitle")).aligned(RptAlign::Center).bold().pointSize(11);
        y += 18;
    }
    if (!info.user.isEmpty())
        h.label(QString(), 0, y, side, 16).named(QStringLiteral("lblUser"));
    h.label(QString(), w - side, y, side, 16).named(QStringLiteral("lblDate")).aligned(RptAlign::Trailing);
    y += 16;
    if (info.pageNumber)
        h.special(RptSpecial::PageNumber, 0, y, side, 16).named(QStringLiteral("lblPage")).withPattern(QStringLiteral("صفحه : %1"));
    h.label(QString(), w - side, y, side, 16).named(QStringLiteral("lblTime")).aligned(RptAlign::Trailing);
    y += 18;
    h.line(0, y - 1, w, y - 1, 0.8);
    // Keeps a taller height already given to the header.
    h.height = std::max(h.height, y);
    auto previous = h.onFormat;
    // The earlier handler runs after the fill, so it can still change the texts.
    h.onFormat = [info, previous](ReportSection &s) {
        FillStandardPageHeader(s, info);
        if (previous)
            previous(s);
    };
    return y - top;
}
