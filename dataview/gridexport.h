#pragma once
// A grid on screen leaves the program as a spreadsheet or an HTML table:
// ExportGridToExcel shows the export dialog (frmExportToExcel) over any grid
// of a data view (DvFlexGrid) or of a screen (a QTableView).
//
// What is exported is what the user sees: the caption row (unless the
// header is hidden) and the rows and columns that are neither hidden nor of
// zero size; merged cells (QTableView spans) stay merged; check-box cells
// read "Y" when ticked.
//
// File dialogs, the opening of files and folders and the message boxes go
// through replaceable hooks, so scripted runs and tests never block on a
// dialog or start another program.

#include "report/xlsxexport.h"

#include <QMessageBox>
#include <QString>
#include <QUrl>

#include <functional>

class DvFlexGrid;
class QTableView;
class QWidget;

// Through the program's prompts: used by the export dialog.
QString GridExportAskSaveFile(QWidget *parent, const QString &filter, const QString &defaultSuffix);
bool GridExportOpenUrl(const QUrl &url);
void GridExportMessage(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon);

// Shows the export dialog for the grid, modal over owner. rows counts the
// caption row, cols the marker column (as DvFlexGrid::rows()/Cols()); screens
// pass all rows and columns, style 1 (thin borders) and an empty sheet name.
void ExportGridToExcel(QWidget *owner, DvFlexGrid &grid, int rows, int cols, int gridStyle, const QString &sheetName);
void ExportGridToExcel(QWidget *owner, QTableView *grid, int rows, int cols, int gridStyle, const QString &sheetName);

// The grid as an HTML table in UTF-8 (right-to-left page, merged cells,
// colours, escaped texts, numbers right-aligned). Returns false, with the
// reason in *error, when the file cannot be written; an old file at path is
// then left as it was.
bool WriteGridAsHtml(QTableView *grid, const QString &path, QString *error = nullptr);
bool WriteGridAsHtml(DvFlexGrid &grid, const QString &path, QString *error = nullptr);

// The grid as a spreadsheet sheet. Plain: texts and numbers with the grid's
// column widths. Styled: also the cells' colours, borders when gridStyle is
// not 0, and columns fitted to their texts. A cell becomes a number only when
// the grid holds a number there and shows it unchanged (a personnel number,
// an amount); codes held as text ("0012345678") stay text.
XlsxSheet GridToXlsxSheet(QTableView *grid, int rows, int cols, bool styled, int gridStyle, const QString &sheetName);

// Whether a cell text counts as a number for alignment: digits (any script),
// "," and at most one "."; a sign only in the first place; at least one digit.
bool GridTextIsNumber(const QString &text);
