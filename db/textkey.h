#pragma once
// The normalised search key of a Persian text: what searches, filters and
// comparisons of user data go through, so that a name typed with the Arabic
// yeh or kaf finds the one stored with the Persian letters (and the other way
// round), and Persian or Arabic digits match ASCII digits.
//
// The same rules exist twice: SearchKey for texts in C++, SearchKeySql for the
// generated key columns of the schema. They must stay equal (tested).

#include <QString>
#include <QStringView>

// Arabic yeh/alef maksura -> Persian yeh, Arabic kaf -> Persian kaf, Persian
// and Arabic-Indic digits -> ASCII digits, zero-width non-joiner removed.
QString SearchKey(QStringView text);

// The same as an SQL expression over `expr` (nested REPLACE calls that both
// engines understand).
QString SearchKeySql(const QString &expr);
