/*
 * Builds a fixed pair of employees, with hand-set pay and contracts, on a database already filled
 * with demo data; the contract tests check against them. build takes the first two active
 * employees that have a latest salary decree, renames them and replaces the first one's pay items.
 * It then inserts a new unit, moves both latest decrees into it and gives each employee exactly
 * one contract. The ids recorded in the fields are what the tests pass back to the code under
 * test. build must run once, after the demo data is filled and before any test reads the fields.
 */
#pragma once
// A small contract fixture over the sample data: two active employees with
// names, pay items and contracts set by hand, in a unit of their own.
//
//   A  "مریم کاظمی"  fixed-term contract 9001, 1402/01/01..1402/12/29 (365 days
//      both ends counted), issued 1401/12/20, amount 98,765,432; latest salary
//      decree: base wage 12,345,000, job allowance 1,500,000, housing
//      2,000,000, child allowance 700,000 (total 16,545,000; daily 411,500)
//   B  "رضا نادری"   probationary contract 9002, 1402/02/01..1402/04/31

#include "db/connection.h"

#include <QString>

struct ContractFixture {
    // Personelid of the first and second employees picked by build; 0 until build runs.
    qint64 a = 0, b = 0;
    // depid of the unit inserted by build, which both employees' latest decrees point at
    // afterwards.
    qint64 unit = 0;
    // Lowest pkid in Post, used as the post of both contracts.
    qint64 post = 0;

    void build(Connection &c)
    {
        // Column 0 is Personelid, 1 the latest salary decree, 2 the latest decree. ORDER BY with
        // LIMIT keeps the pick the same from run to run, and build relies on two rows coming back.
        const RowSet people = c.rows(QStringLiteral(
            "SELECT p.Personelid, l.LastSalaryAhkamID, l.LastAhkamID FROM personel p INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid "
            "WHERE p.Status = 1 AND l.LastSalaryAhkamID IS NOT NULL ORDER BY p.Personelid LIMIT 2"));
        a = people.value(0, 0).toLongLong();
        b = people.value(1, 0).toLongLong();
        c.exec(QStringLiteral("UPDATE personel SET PersOnelName = ?, PersonelFamily = ? WHERE Personelid = ?"),
               {QStringLiteral("مریم"), QStringLiteral("کاظمی"), a});
        c.exec(QStringLiteral("UPDATE personel SET PersOnelName = ?, PersonelFamily = ? WHERE Personelid = ?"),
               {QStringLiteral("رضا"), QStringLiteral("نادری"), b});
        const qint64 salaryA = people.value(0, 1).toLongLong();
        // Clearing the salary decree's items first leaves only the four inserted below, so their
        // sum, 12,345,000 + 1,500,000 + 2,000,000 + 700,000 = 16,545,000, is exact.
        c.exec(QStringLiteral("DELETE FROM MazayaAhkam WHERE AhkamId = ?"), {salaryA});
        // Each pair is a MazayaId and its amount in rials for the salary decree of A.
        for (const auto &item : {std::pair<int, qint64>{1, 12345000}, {7, 1500000}, {3, 2000000}, {2, 700000}})
            c.exec(QStringLiteral("INSERT INTO MazayaAhkam (AhkamId, MazayaId, RiyalMazaya) VALUES (?, ?, ?)"), {salaryA, item.first, item.second});
        // RETURNING hands back the new depid in the same statement.
        unit = c.scalar(QStringLiteral("INSERT INTO Departeman (depname, flaglife) VALUES (?, 1) RETURNING depid"),
                        {QStringLiteral("واحد قراردادهاي آزمون")})
                   .toLongLong();
        // Points each employee's latest decree (column 2 of people) at the new unit, so a
        // unit-scoped selection finds these two contracts.
        for (int i = 0; i < 2; ++i)
            c.exec(QStringLiteral("UPDATE Ahkam SET DepID = ? WHERE AhkamId = ?"), {unit, people.value(i, 2)});
        post = c.scalar(QStringLiteral("SELECT MIN(pkid) FROM Post")).toLongLong();
        // Removing the demo contracts of both employees makes each row inserted below that
        // employee's only contract.
        c.exec(QStringLiteral("DELETE FROM Garardad WHERE personelid IN (?, ?)"), {a, b});
        // Type 10, which the fixed-term layouts take, with dates as eight-digit yyyymmdd strings
        // and signflag 1.
        c.exec(QStringLiteral("INSERT INTO Garardad (gararid, personelid, stekhdamid, pkid, Sdate, edate, datesodoor, titel, minhozoor, maxhozoor, "
                              "Grial, isbime, signflag) VALUES (9001, ?, 10, ?, '14020101', '14021229', '14011220', ?, 0, 0, 98765432, 0, 1)"),
               {a, post, QStringLiteral("موضوع آزمون")});
        // Type 11 with an empty title, a different amount and signflag 0.
        c.exec(QStringLiteral("INSERT INTO Garardad (gararid, personelid, stekhdamid, pkid, Sdate, edate, datesodoor, titel, minhozoor, maxhozoor, "
                              "Grial, isbime, signflag) VALUES (9002, ?, 11, ?, '14020201', '14020431', '14020125', '', 0, 0, 50000000, 0, 0)"),
               {b, post});
    }
};
