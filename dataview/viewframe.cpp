/*
 * Builds the splitter layout of a data-view screen and returns its pieces. Every widget is a child
 * of parent, directly or through the splitter. The upper pane is the grid's container, and the
 * lower pane stacks the two bars over the tab widget.
 */
#include "dataview/viewframe.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

ListAndTabs MakeListAndTabs(QWidget *parent, const QString &gridName, int minimumGridHeight, const QString &tabsName)
{
    ListAndTabs f;
    f.splitter = new QSplitter(Qt::Vertical, parent);
    f.grid = new QWidget(f.splitter);
    f.grid->setObjectName(gridName);
    f.grid->setMinimumHeight(minimumGridHeight);
    auto *lower = new QWidget(f.splitter);
    auto *ll = new QVBoxLayout(lower);
    auto *bar = new QHBoxLayout;
    f.commands = new QWidget(lower);
    f.commands->setObjectName(QStringLiteral("picCommand"));
    f.navigation = new QWidget(lower);
    f.navigation->setObjectName(QStringLiteral("picNavigation"));
    // Stretch 1 gives the command bar all spare width, and the navigator keeps its own size.
    bar->addWidget(f.commands, 1);
    bar->addWidget(f.navigation);
    ll->addLayout(bar);
    f.tabs = new QTabWidget(lower);
    f.tabs->setObjectName(tabsName);
    ll->addWidget(f.tabs, 1);
    f.splitter->addWidget(f.grid);
    f.splitter->addWidget(lower);
    return f;
}
