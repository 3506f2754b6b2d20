#pragma once
// Procedures: our own code in place of the stored procedures of a database
// server, registered by name and called with positional in/out arguments on
// either engine (Connection::CallSP / SPRecordset).
//
// Arguments are numbered from 1, as in the call tables. A procedure reads its
// inputs, writes its outputs, returns an integer and may fill a row set. It
// works on the connection it was called on, inside the transaction CallSP
// opened; to refuse the call it throws DbError (Kind::Procedure).

#include "db/rowset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

class Connection;

class ProcedureCall {
public:
    ProcedureCall(Connection &connection, QVariantList &args, RowSet *result)
        : m_connection(connection), m_args(args), m_result(result)
    {
    }
    Connection &connection() const { return m_connection; }
    QVariant in(int position) const;
    QString text(int position) const { return in(position).toString(); }
    qint64 number(int position) const { return in(position).toLongLong(); }
    void out(int position, const QVariant &value);
    // The rows of SPRecordset (ignored for CallSP).
    void setRows(RowSet rows);

private:
    Connection &m_connection;
    QVariantList &m_args;
    RowSet *m_result;
};

using ProcedureFn = std::function<int(ProcedureCall &)>;

struct ProcedureInfo {
    QString name;
    int arguments = 0;
    ProcedureFn run;
};

// Names are matched without regard to letter case.
void RegisterProcedure(const QString &name, int arguments, ProcedureFn run);
std::optional<ProcedureInfo> FindProcedure(const QString &name);
QStringList RegisteredProcedures();

// The procedures of the database layer itself (login, rights, connection
// data, user registrations, company name, action log). Called on first use.
void RegisterCoreProcedures();
