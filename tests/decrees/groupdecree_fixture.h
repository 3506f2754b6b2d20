/*
 * Seeds a shared decree fixture through a Connection by issuing plain SQL for the reference rows,
 * then inserting each decree through the decree procedure and attaching pay items to the returned
 * ids. GroupFixtureArgs builds the positional input list, and GroupFixtureDecree appends one
 * output slot and reads the new id from it. FillGroupDecreeFixture calls RegisterDecreeProcedures
 * before any decree insert, so the procedure exists when GroupFixtureDecree calls it. Parameter
 * rows, personnel and sections are all inserted before the decrees that refer to them.
 */
#pragma once
// The small fixture of the group-decree tests (worked by hand in
// tst_groupdecree.cpp): employment type 78, wage table of group 5 from
// 1403/01/01, parameters for 1403, places of work 31 and 32, employees
// 98001..98006 and their decrees of 1402.

#include "db/connection.h"
#include "decrees/decreerules.h"

#include <QVariantList>

// The decree procedure's 21 values (kDecreeColumns order).
inline QVariantList GroupFixtureArgs(qint64 person, const QString &start, int group, int rank, int step, int section)
{
    // Twenty-one values are built. Only person, start (in slots two and four), group, rank, step
    // and section (slot fifteen) vary, and slot nine is always employment type 78, which matches
    // the seeded Stekhdam row.
    QVariantList v;
    v << person << start << QString() << start << QString() << group << rank << step << 78 << 1 << QVariant() << QVariant() << QVariant()
      << QStringLiteral("حکم قبلي") << section << QVariant() << 0 << QVariant() << QStringLiteral("1 _ مدير") << QVariant() << QVariant();
    return v;
}

inline qint64 GroupFixtureDecree(Connection &c, const QVariantList &values)
{
    // The null appended after the input values sits at index kDecreeColumnCount and is read back
    // as the new decree id. If that slot stays empty, toLongLong() gives 0.
    QVariantList args = values;
    args << QVariant();
    c.CallSP(QStringLiteral("Ahkam_Insert_WithIsPersonel"), args);
    return args.value(kDecreeColumnCount).toLongLong();
}

inline void FillGroupDecreeFixture(Connection &c)
{
    RegisterDecreeProcedures();
    c.exec(QStringLiteral("UPDATE Initial SET CloseMonth = ''"));
    c.exec(QStringLiteral("INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (78, 'آزمون', 1, 1)"));
    c.exec(QStringLiteral("INSERT INTO section (sectionid, sectionname, isavtive) VALUES (31, 'کارخانه', 1), (32, 'دفتر مرکزي', 1)"));
    c.exec(QStringLiteral("INSERT INTO Mozd_E_Shoghl (StekhdamID, dateActive, Groupid, mozd, darsad, FogholAdeShoghl, nerkhsanavat, paye, Rotbe, "
                          "nerkhrotbe, Emtiaz, Zarib, userid_name) VALUES (78, '14030101', 5, 50000000, 10, 0, 0, 1000000, 400000, 0, 0, 0, '')"));
    c.exec(QStringLiteral("INSERT INTO HaghEOlad (StekhdamID, Activedate, mazayaid, MyValue, userid_name) VALUES (78, '14030101', 2, 3000000, '')"));
    // Each parameter gets a name, one value over the whole of 1403, and a Preferences key pointing
    // at its id. The UPDATE only changes rows that already exist, so a missing key stays unmapped.
    const struct {
        int param;
        const char *pref;
        qint64 value;
    } params[] = {{81, "ParamidFormaskan1", 8000000}, {82, "ParamidFormaskan2", 5000000}, {83, "ParamidKalaBon", 10000000}, {84, "ParamidTaahol", 2000000}};
    for (const auto &p : params) {
        c.exec(QStringLiteral("INSERT INTO Parameters (ParamId, ParamName) VALUES (?, ?)"), {p.param, QStringLiteral("آزمون %1").arg(p.param)});
        c.exec(QStringLiteral("INSERT INTO ParamValues (ParamId, StartDate, EndDate, ParamValue) VALUES (?, '14030101', '14031230', ?)"), {p.param, p.value});
        c.exec(QStringLiteral("UPDATE Preferences SET PrefInt1Value = ? WHERE PreferenceKey = ?"), {p.param, QString::fromLatin1(p.pref)});
    }
    const struct {
        qint64 id;
        int marital;
        const char *wedding;
        int section;
        int status;
    } people[] = {{98001, 1, "14000101", 31, 1}, {98002, 0, "", 31, 1}, {98003, 0, "", 31, 1},
                  {98004, 0, "", 31, 1},         {98005, 0, "", 32, 1}, {98006, 0, "", 31, 0}};
    for (const auto &p : people)
        c.exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, HireDate, Status, VazeaitFamilly, WeddingDate, "
                              "flagBimehOlad, StekhdamId, Sectionid) VALUES (?, 'نام', ?, '14000101', ?, ?, ?, 1, 78, ?)"),
               {p.id, QStringLiteral("آزمون%1").arg(p.id), p.status, p.marital, QString::fromLatin1(p.wedding), p.section});
    c.exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, BirthDate, Relation, IsTakafol, govahi18, dategovahi18) VALUES "
                          "(98001, 'سارا', '13950101', 3, 1, 0, '')"));
    // Pay items are given as item code and amount text, so decree a carries three items.
    const qint64 a = GroupFixtureDecree(c, GroupFixtureArgs(98001, QStringLiteral("14020101"), 5, 1, 2, 31));
    WritePayItems(c, a, {{1, QStringLiteral("40000000")}, {10, QStringLiteral("3000000")}, {13, QStringLiteral("1000000")}});
    const qint64 b = GroupFixtureDecree(c, GroupFixtureArgs(98002, QStringLiteral("14020101"), 5, 0, 1, 31));
    WritePayItems(c, b, {{13, QStringLiteral("2000005")}});
    // 98003 gets two decrees with no pay items, the second one starting later. 98004 and 98006 get
    // no decree at all.
    GroupFixtureDecree(c, GroupFixtureArgs(98003, QStringLiteral("14020101"), 5, 0, 1, 31));
    GroupFixtureDecree(c, GroupFixtureArgs(98003, QStringLiteral("14030201"), 5, 0, 1, 31));
    const qint64 e = GroupFixtureDecree(c, GroupFixtureArgs(98005, QStringLiteral("14020101"), 5, 0, 1, 32));
    // 98002 and 98005 carry the same item 13 amount but sit in different sections.
    WritePayItems(c, e, {{13, QStringLiteral("2000005")}});
}
