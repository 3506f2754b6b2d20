#pragma once
// The sample database the benchmarks run on: BENCH_DATA=<folder made by
// personnel-admin init + demo> as it is, or one made once with
// BENCH_EMPLOYEES employees (default 100000) and kept in the user's cache
// folder (personnel-bench/demo-<employees>) for later runs.

#include "db/provision.h"
#include "tools/demo.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

inline int benchEmployees()
{
    const int given = qEnvironmentVariableIntValue("BENCH_EMPLOYEES");
    return given > 0 ? given : 100000;
}

inline DatabaseTarget benchDatabase()
{
    const QString given = qEnvironmentVariable("BENCH_DATA");
    if (!given.isEmpty())
        return DatabaseTarget::sqlite(given);
    const int employees = benchEmployees();
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/personnel-bench");
    const QString folder = root + QStringLiteral("/demo-%1").arg(employees);
    const QString done = folder + QStringLiteral("/.complete");
    if (!QFile::exists(done)) {
        // Made beside the final folder and moved in when complete, so that
        // an interrupted run leaves nothing that looks finished.
        const QString partial = folder + QStringLiteral(".partial");
        QDir(partial).removeRecursively();
        QDir(folder).removeRecursively();
        QDir().mkpath(partial);
        std::fprintf(stderr, "making a demo database of %d employees in %s (once)...\n", employees, qPrintable(folder));
        const DatabaseTarget t = DatabaseTarget::sqlite(partial);
        InitOptions init;
        init.adminPassword = QStringLiteral("bench");
        provisioning::init(t, init);
        DemoOptions demo;
        demo.employees = employees;
        FillDemoData(t, demo);
        QFile marker(partial + QStringLiteral("/.complete"));
        if (!marker.open(QIODevice::WriteOnly) || !QDir().rename(partial, folder)) {
            std::fprintf(stderr, "cannot keep the database in %s\n", qPrintable(folder));
            return t;
        }
    }
    return DatabaseTarget::sqlite(folder);
}
