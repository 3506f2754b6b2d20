#pragma once
// The usual arrangement of a screen built on one main data view: its grid at
// the top of a vertical splitter, and under it the command bar and the
// navigator above a tab control that holds the details and the sub-records.

#include <QString>

class QSplitter;
class QTabWidget;
class QWidget;

struct ListAndTabs {
    QSplitter *splitter = nullptr;
    QWidget *grid = nullptr;       // container for the view's grid
    QWidget *commands = nullptr;   // container for the command bar
    QWidget *navigation = nullptr; // container for the navigator
    QTabWidget *tabs = nullptr;
};

// Made as children of `parent`; the containers carry the given object
// names ("picCommand" and "picNavigation" for the bars).
ListAndTabs MakeListAndTabs(QWidget *parent, const QString &gridName, int minimumGridHeight, const QString &tabsName);
