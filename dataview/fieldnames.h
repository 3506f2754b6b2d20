#pragma once
// How a data view's column is named and edited, as screens write it in
// Fields.Add(name, control, attributes):
//
//   name     "cityCode"                          a column of the view's table
//            "TarfiTanbih.Date"                  a table-qualified column
//            "CityCode->Cityname"                a key shown through a joined table
//            "TaminJobId->TaminJobs.JobDesc"     ... naming the joined table
//            "Personelid->{PersonelFamily || ' _ ' || PersOnelName}"
//                                                ... an expression over the joined table
//            "{expression} as alias"             a computed, read-only column
//            any of the above + " as alias"
//   control  "TextBox", "DataCombo", "CheckBox", "Disable" / "TextBox <disable>",
//            "Frame(a,b,c)" (option buttons for OptionBase, OptionBase + 1, ...),
//            "" (no control: the column travels with the record only)
//
// Parsing is pure text work; the engine resolves the names against the
// database afterwards.

#include <QString>
#include <QStringList>

struct FieldName {
    enum class Kind {
        Column,    // a column of the view's own table (possibly qualified)
        Lookup,    // key -> column of a joined table
        LookupExpr,// key -> {expression over the joined table}
        Computed,  // {expression} as alias
    };
    Kind kind = Kind::Column;
    QString table;       // qualifier of the own column ("TarfiTanbih" in TarfiTanbih.Date), if any
    QString column;      // the own column (the key for lookups); empty for computed columns
    QString lookupTable; // named joined table ("TaminJobs"), empty when the engine must find it
    QString lookupColumn;// shown column of the joined table
    QString expression;  // the braces' content for LookupExpr and Computed
    QString alias;       // " as alias", if any
    bool valid = false;
    QString error;

    // The name under which screens find the field: the alias, else the own
    // column, else the computed column's alias.
    QString key() const;
};

FieldName ParseFieldName(const QString &text);

struct ControlSpec {
    enum class Kind { None, TextBox, ReadOnlyText, DataCombo, CheckBox, OptionFrame, Unknown };
    Kind kind = Kind::None;
    QStringList options; // captions of an option frame, in order
};

ControlSpec ParseControlSpec(const QString &text);

// Field attributes.
inline constexpr int kAttrNotInGrid = 1; // carried with the record, no grid column
inline constexpr int kAttrShamsiDate = 2;
