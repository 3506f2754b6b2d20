#pragma once
// The exports of a report's pages: PDF (fonts embedded, text extractable),
// plain text (UTF-8), RTF and the spreadsheet (xlsx).
//
// Text, RTF and spreadsheet read the pages as printed lines: the text boxes
// whose middles share a height form one line, read from the right edge in a
// right-to-left report, so every line keeps its logical order.

#include "report/reportpages.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The text boxes of a page, line by line, each line in reading order.
QList<QList<const ReportItem *>> ReportPageLines(const ReportPage &page, bool rightToLeft);

bool ExportReportPdf(const ReportDocument &doc, const QString &path, QString *error = nullptr);

// One string per printed line; texts start at their distance from the
// reading edge (in characters of 6 points). Pages are separated by a line
// holding a form feed.
QStringList ReportTextLines(const ReportDocument &doc);
bool ExportReportText(const ReportDocument &doc, const QString &path, QString *error = nullptr);

QByteArray ReportRtf(const ReportDocument &doc);
bool ExportReportRtf(const ReportDocument &doc, const QString &path, QString *error = nullptr);

// The pages as one table: a row per printed line, a column per distinct
// edge of the layout's framed cells (of every text when it has none; the
// first column the rightmost edge in a right-to-left report); other texts
// go into the column they start in.
struct ReportSheetCell {
    QVariant value; // numbers stay numbers
    bool bold = false;
    QColor background;
    Qt::Alignment align = Qt::AlignRight;
};
struct ReportSheet {
    QList<QList<ReportSheetCell>> rows;
    QList<double> columnWidths; // in characters
    bool rightToLeft = true;
};
ReportSheet ReportSheetOf(const ReportDocument &doc);
// Written by the spreadsheet writer of the data views; false with a reason
// when it is not part of this build.
bool ExportReportXlsx(const ReportDocument &doc, const QString &path, QString *error = nullptr);
