#pragma once
// Realistic Persian sample data for demonstrations, manual testing and
// benchmarks: personnel-admin demo --employees N [--seed S].

#include "db/provision.h"

#include <QString>

struct DemoOptions {
    int employees = 500;
    quint32 seed = 1; // the same seed gives the same data
};

struct DemoReport {
    int employees = 0;
    int decrees = 0;
    int payItems = 0;
    int contracts = 0;
    int dependants = 0;
    int users = 0;
    QString summary; // one line for the terminal
};

// Fills the personnel database of an initialised target (and registers a few
// users with different rights in the security and common databases).
// Deterministic for a seed. The employee rows and everything under them are
// written in one transaction; progress is reported as it goes.
DemoReport FillDemoData(const DatabaseTarget &target, const DemoOptions &options, const ProgressFn &progress = {});
