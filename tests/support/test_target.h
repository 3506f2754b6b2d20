#pragma once
// A throwaway installation for a test: SQLite files in a temporary folder,
// or databases with their own prefix on the PostgreSQL server the test
// command started (PERSONNEL_TEST_PG). Dropped again at the end.

#include "db/provision.h"

#include <QTemporaryDir>

#include <memory>

class TestTarget {
public:
    // "pg" when PERSONNEL_TEST_ENGINE=pg, else SQLite.
    static bool wantsPostgres();
    // Skips (or fails, when the server is required) without a server.
    // Returns false when the test cannot go on.
    static bool available(QString *why);

    TestTarget();
    // On the engine given, whatever the test run asks for (a copy from one
    // engine to the other needs both).
    explicit TestTarget(Engine engine);
    ~TestTarget();
    const DatabaseTarget &target() const { return m_target; }
    // init with administrator 1, password "admin-pass"; the access items
    // given are registered first (the administrator gets every right on them).
    void init(const QString &password = QStringLiteral("admin-pass"), const QList<AccessItemDef> &accessItems = {});
    std::unique_ptr<Connection> open(DatabaseKind kind) const;
    // Drops the databases (also done by the destructor).
    void drop();

private:
    DatabaseTarget m_target;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// In a test function: QSKIP/QFAIL when no server is there for a PG run.
#define REQUIRE_TEST_TARGET()                                                                                          \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        if (!TestTarget::available(&why_)) {                                                                           \
            if (qEnvironmentVariableIsSet("PERSONNEL_REQUIRE_PG"))                                                     \
                QFAIL(qPrintable(why_));                                                                               \
            QSKIP(qPrintable(why_));                                                                                   \
        }                                                                                                              \
    } while (0)
