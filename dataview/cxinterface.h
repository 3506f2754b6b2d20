#pragma once
// What the data views ask the program for: how a command button looks, and
// how a data view is printed and its printout designed (installed by the
// report module).

#include <QString>
#include <QToolButton>

#include <functional>

class CXDataView;

class CXInterface {
public:
    static CXInterface &instance();

    // Dresses one command button by its command name ("New", "Edit",
    // "Delete", "Save", "Abort", "Refresh", "Find", "Filter", "Print",
    // "Close", "Next", "Prev", "First", "Last"): our own icon, the Persian
    // tooltip with its key, and no caption. Other names: nothing changes.
    void SetCommandProperties(QToolButton *button, const QString &commandName) const;
    // The Persian tooltip of a command (empty for an unknown name).
    QString commandTip(const QString &commandName) const;

    // The generic printout of a data view, and its design form.
    std::function<void(CXDataView &)> GetReportForm;
    std::function<void(CXDataView &)> GetDesignForm;
};
