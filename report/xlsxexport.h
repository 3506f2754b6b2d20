#pragma once
// Spreadsheet output (.xlsx through libxlsxwriter), without widgets: the grid
// export, the report window's spreadsheet export and the headless report
// runner all hand their cells to WriteXlsx.
//
// Values keep their type: int, qlonglong, double (and the other numeric
// QVariant types) become number cells, texts stay text cells even when they
// look like numbers (a personnel number handed over as a number stays a
// number; a text such as "0123" or "۱۲۳" keeps its digits as written). Texts
// are never read as formulas. Integers beyond 2^53 and NaN/infinity, which a
// spreadsheet number cannot hold, are written as text so no digit is lost.
// Booleans become boolean cells, QDate/QDateTime/QTime date cells.
//
// Sheets are right-to-left unless told otherwise. Cell formats are shared
// through the whole workbook: one format per distinct look, not per cell.

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>

struct XlsxCell {
    QVariant value;            // invalid/null: an empty cell (still coloured/bordered)
    QColor background;         // invalid: none
    QColor foreground;         // invalid: the default text colour
    bool bold = false;
    Qt::Alignment align = {};  // empty: the spreadsheet's general alignment
};

struct XlsxSheet {
    QString name;              // cleaned to a legal, unique sheet name; empty: "Sheet<n>"
    QList<QList<XlsxCell>> rows;   // rows[r][c], 0-based; rows may differ in length
    // Column widths in spreadsheet character units; missing or <= 0: default.
    // Ignored for columns sized by autoFit.
    QList<double> columnWidths;
    // Merged ranges in cell coordinates (x = column, y = row, 0-based). The
    // top-left cell's value and look are shown over the range. Ranges must
    // not overlap; a 1x1 range is ignored.
    QList<QRect> merges;
    bool rightToLeft = true;
    bool autoFit = false;      // widths estimated from the longest text of each column
    bool borders = false;      // thin borders on every cell of the used range
};

// Writes the workbook to path (replacing an existing file only when the new
// one was written completely). Returns false and a readable reason in *error
// (may be null) when anything fails; no partial file is left at path.
bool WriteXlsx(const QString &path, const QList<XlsxSheet> &sheets, QString *error);

// Spreadsheet column letters of a 0-based column: 0 -> "A", 25 -> "Z", 26 -> "AA".
QString XlsxColumnName(int column);

// The auto-fit width estimate (character units) for a text shown in a cell.
double XlsxEstimateWidth(const QString &text, bool bold);
