#pragma once
// The birthday report ("گزارش تاريخ تولد پرسنل"): active employees by birth
// year, birth month or a range of birth dates, narrowed by marital status,
// sex and location. Values are bound; years and months are compared as the
// stored texts (four-digit years, two-digit months).

#include "db/rowset.h"

#include <QList>
#include <QString>

class Connection;

struct BirthdaySelection {
    enum class Period { Year, Month, Range } period = Period::Year;
    QStringList years;   // "1370", ...
    QStringList months;  // "01" .. "12"
    QString from, to;    // yyyymmdd
    int married = -1;    // -1 all, 0 single, 1 married
    int sex = -1;        // -1 all, 0 men, 1 women
    bool bySection = false;
    QList<qint64> sections; // with bySection; none: nobody
};

// The lists of the screen, from the active employees' birth dates: years
// (newest first) and months (id "01".."12", text: name, a blank, number).
struct BirthdayListItem {
    QString id;
    QString text;
};
QList<BirthdayListItem> BirthdayYears(Connection &c);
QList<BirthdayListItem> BirthdayMonths(Connection &c);
QString ShamsiMonthName(int month);

// The message for a selection that cannot run (empty when it can).
QString CheckBirthdaySelection(const BirthdaySelection &s);
RowSet BirthdayRows(Connection &c, const BirthdaySelection &s);
