/*
 * Keeps one process-wide table of procedures, guarded by a mutex and keyed by lower-cased name,
 * and gives a running procedure bounds-checked access to the caller's argument list through
 * ProcedureCall. Registering a name again replaces the earlier entry, and FindProcedure hands back
 * a copy of the entry.
 */
#include "db/procedures.h"

#include <QHash>
#include <QMutex>

namespace {

struct Registry {
    QMutex mutex;
    QHash<QString, ProcedureInfo> byName; // lower-case name
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

QVariant ProcedureCall::in(int position) const
{
    // Positions run from 1, so position 1 is m_args[0]; 0, negative or past-the-end positions give
    // a null QVariant.
    return position >= 1 && position <= m_args.size() ? m_args.at(position - 1) : QVariant();
}

void ProcedureCall::out(int position, const QVariant &value)
{
    if (position >= 1 && position <= m_args.size())
        m_args[position - 1] = value;
}

void ProcedureCall::setRows(RowSet rows)
{
    if (m_result)
        *m_result = std::move(rows);
}

void RegisterProcedure(const QString &name, int arguments, ProcedureFn run)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // Keying on the lower-cased name makes "Foo" and "FOO" one entry, while ProcedureInfo keeps
    // the name as registered.
    r.byName.insert(name.toLower(), ProcedureInfo{name, arguments, std::move(run)});
}

std::optional<ProcedureInfo> FindProcedure(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.byName.constFind(name.toLower());
    if (it == r.byName.constEnd())
        return std::nullopt;
    return it.value();
}

QStringList RegisteredProcedures()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList names;
    for (const ProcedureInfo &p : r.byName)
        names << p.name;
    // Hash order is arbitrary, so the list is sorted to make it stable.
    names.sort(Qt::CaseInsensitive);
    return names;
}
