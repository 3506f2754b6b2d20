/*
 * Gives the server's date by running the dialect's date query on a connection not owned here. A
 * null connection, a State other than 1, a DbError or unparsable text all yield no date.
 */
#pragma once
// Today's date as the database server sees it, for ServerDate.

#include "calendar/shamsi.h"
#include "db/connection.h"

class ConnectionServerDate : public ServerDateSource {
public:
    explicit ConnectionServerDate(Connection *connection) : m_connection(connection) {}
    std::optional<QDate> serverCurrentDate() override
    {
        if (!m_connection || m_connection->State() != 1)
            return std::nullopt;
        try {
            // Only the first ten characters are parsed as an ISO date, so a date-time result
            // parses by its date part.
            const QDate d = QDate::fromString(m_connection->scalar(m_connection->dialect().serverDateQuery()).toString().left(10), Qt::ISODate);
            if (d.isValid())
                return d;
        } catch (const DbError &) {
        }
        return std::nullopt;
    }

private:
    Connection *m_connection;
};
