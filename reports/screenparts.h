#pragma once
// What the report screens share: closing the screen (its frame inside the
// main window), reading a date control, multi-select lists with ids as item
// data, and the column captions of a data view's grid.

#include <QList>
#include <QListWidget>
#include <QString>

#include "db/rowset.h"

#include <functional>

class CXDataView;
class ShamsiD;
class QWidget;

void CloseReportScreen(QWidget *screen);
// The date typed or set (yyyymmdd; empty when it is not a date).
QString ReportDateOf(ShamsiD *date);
QListWidget *MakeIdList(QWidget *parent, const QString &name);
void AddIdItem(QListWidget *list, qint64 id, const QString &text);
QList<qint64> SelectedIds(const QListWidget *list);
void SelectAllItems(QListWidget *list, bool on);
// Hands rows to a read-only data view. Columns whose names are not plain
// identifiers (Persian captions, blanks) get keys of their own (col1,
// col2, ... by position); every caption is `caption` of the column's name
// (the name itself when none is given).
void ShowRows(CXDataView &dv, RowSet rows, const std::function<QString(const QString &name)> &caption = {});
// Hides the columns whose key starts with one of the prefixes.
void HideGridColumns(CXDataView &dv, const QStringList &prefixes);
