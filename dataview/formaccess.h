#pragma once
// Rights applied to a screen: its data view's right from the view's table,
// or its plain command buttons enabled by the screen's own right.

#include <QString>

class QWidget;
class CXDataView;

// kind 1: a screen with a data view; kind 0: a screen with the buttons
// cmdNewRecord, cmdEdit, cmdDelete, cmdSave and cmdabort (found by name;
// missing ones are skipped). skipLookup gives view-only.
void SetFormAccess(QWidget *screen, int kind, CXDataView *dataView, bool skipLookup);
