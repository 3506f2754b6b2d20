#include "tests/support/test_target.h"

#include "db/connection.h"

#include <QAtomicInt>
#include <QCoreApplication>

namespace {
QAtomicInt counter;
}

bool TestTarget::wantsPostgres()
{
    return qEnvironmentVariable("PERSONNEL_TEST_ENGINE") == QLatin1String("pg");
}

bool TestTarget::available(QString *why)
{
    if (!wantsPostgres())
        return true;
    if (qEnvironmentVariable("PERSONNEL_TEST_PG").isEmpty()) {
        *why = QStringLiteral("no PostgreSQL server (PERSONNEL_TEST_PG is not set; run ./run-tests)");
        return false;
    }
    return true;
}

TestTarget::TestTarget() : TestTarget(wantsPostgres() ? Engine::Postgres : Engine::Sqlite) {}

TestTarget::TestTarget(Engine engine)
{
    if (engine == Engine::Postgres) {
        const QString prefix = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
        QString error;
        const auto t = DatabaseTarget::postgres(qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + prefix, &error);
        if (!t)
            qFatal("bad PERSONNEL_TEST_PG: %s", qPrintable(error));
        m_target = *t;
    } else {
        m_dir = std::make_unique<QTemporaryDir>();
        m_target = DatabaseTarget::sqlite(m_dir->path());
    }
}

TestTarget::~TestTarget()
{
    try {
        drop();
    } catch (...) {
    }
}

void TestTarget::init(const QString &password, const QList<AccessItemDef> &accessItems)
{
    InitOptions o;
    o.adminPassword = password;
    o.accessItems = accessItems;
    o.force = true;
    provisioning::init(m_target, o);
}

std::unique_ptr<Connection> TestTarget::open(DatabaseKind kind) const
{
    return provisioning::open(m_target, kind, false);
}

void TestTarget::drop()
{
    if (m_target.engine != Engine::Postgres)
        return;
    auto c = m_target.connection(DatabaseKind::Common);
    c->SQLDatabaseName = QStringLiteral("postgres");
    if (!c->OpenConnection())
        return;
    for (DatabaseKind kind : {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel})
        c->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_target.databaseName(kind)));
}
