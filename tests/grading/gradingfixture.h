#pragma once
// A small plan and staff where each grading rule decides one employee's
// rank, as of 1405/01/01. Every expected value is worked by hand:
//
// The plan job J1's post requires, for group 5, a diploma (level 5,
// 16 points) and 2 years (4 points). The wage row of employment type 1,
// group 5 has Emtiaz 10 and Zarib 15,000: rank r earns r x 150,000 a month,
// r x 5,000 a day. Type 20 is not on the payroll.
//
//  no.  degree           hired       experience                      rank
//  101  diploma   16     1403/01/12  720 days = 24 months (boundary)  1
//  102  diploma   16     1403/01/13  719 days = 23 months: unmet      0
//  103  bachelor  26     1403/01/12  24 months; surplus 10            2
//  104  cycle      8     1390/01/01  degree below the post's: unmet   0
//  105  master's  32     1395/01/01  3,653 days = 121 months, 10 yrs; 5 (cap)
//                                    surplus 16 + 16 = 32
//  106  diploma   16     1404/01/01  365 days + related 2,000 days    1
//                                    at 50 % = 1,365 days = 45 months,
//                                    3 years = 6 points (the unrelated
//                                    3,000 days do not count); surplus 2
//  107  diploma          1403/01/12  group 6: the plan has no row     0
//  108  (inactive)                   not listed
//  109  diploma   16     1403/01/12  type 20, not on the payroll      1, wage 0
//
// (1403 is a leap year of 366 days, 1404 has 365; 1395, 1399 and 1403 are
// the leap years of 1395..1404.) Ranks held: 103 held 1, 105 held 5.

#include "db/connection.h"

#include <QString>
#include <QVariantList>

inline constexpr const char *kGradingDate = "14050101";

struct GradingFixtureIds {
    qint64 job = 0, post = 0, unit = 0;
};

inline GradingFixtureIds FillGradingFixture(Connection &c)
{
    GradingFixtureIds ids;
    ids.unit = c.scalar(QStringLiteral("SELECT MIN(depid) FROM Departeman")).toLongLong();
    c.exec(QStringLiteral("INSERT INTO job (jobcode, jobname, jobstatus, jobdes) VALUES ('J1', 'کارشناس اداری', 1, '')"));
    c.exec(QStringLiteral("INSERT INTO jobattribute (jobcode, Attrcode, jobgroup, tahsilid, tajrobe, Attrstatus, Attrdes) VALUES ('J1', 1, 5, 5, 2, 1, '')"));
    // An inactive row for the same group is not the requirement.
    c.exec(QStringLiteral("INSERT INTO jobattribute (jobcode, Attrcode, jobgroup, tahsilid, tajrobe, Attrstatus, Attrdes) VALUES ('J1', 2, 5, 9, 20, 0, '')"));
    ids.post = c.scalar(QStringLiteral("INSERT INTO Post (jobcode, postcode, postname, poststatus, postdes) VALUES ('J1', 'P1', 'کارشناس اداری', 1, '') "
                                       "RETURNING pkid"))
                   .toLongLong();
    ids.job = c.scalar(QStringLiteral("INSERT INTO jobs (ONVANjob, titeljob, anjobid, postid, groupjob, TajrobhJob, tahsil, Enabled) "
                                      "VALUES ('کارشناس', 'کارشناس اداری', '1001', ?, 5, 2, 'دیپلم', 1) RETURNING jobid"),
                       {ids.post})
                  .toLongLong();
    for (int type : {1, 20})
        for (int group : {5, 6})
            c.exec(QStringLiteral("INSERT INTO Mozd_E_Shoghl (StekhdamID, dateActive, Groupid, mozd, paye, Emtiaz, Zarib, userid_name) "
                                  "VALUES (?, '14040101', ?, 100000000, 100000, 10, 15000, '')"),
                   {type, group});

    struct Person {
        qint64 id;
        int degree;
        const char *hired;
        int group, type, held, status;
    };
    const Person people[] = {
        {101, 5, "14030112", 5, 1, 0, 1}, {102, 5, "14030113", 5, 1, 0, 1}, {103, 7, "14030112", 5, 1, 1, 1},
        {104, 3, "13900101", 5, 1, 0, 1}, {105, 8, "13950101", 5, 1, 5, 1}, {106, 5, "14040101", 5, 1, 0, 1},
        {107, 5, "14030112", 6, 1, 0, 1}, {108, 8, "13900101", 5, 1, 0, 0}, {109, 5, "14030112", 5, 20, 0, 1},
    };
    for (const Person &p : people) {
        c.exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, HireDate, Status) VALUES (?, ?, ?, ?, ?)"),
               {p.id, QStringLiteral("نام%1").arg(p.id), QStringLiteral("کریمی%1").arg(p.id), QString::fromLatin1(p.hired), p.status});
        c.exec(QStringLiteral("INSERT INTO SavabeqTahsili (PersonelID, AkharinMadrak, ReciveDate) VALUES (?, ?, '13980101')"), {p.id, p.degree});
        // A degree received after the date does not count yet.
        c.exec(QStringLiteral("INSERT INTO SavabeqTahsili (PersonelID, AkharinMadrak, ReciveDate) VALUES (?, 10, '14060101')"), {p.id});
        for (int isPersonel : {0, 1})
            c.exec(QStringLiteral("INSERT INTO Ahkam (PersonelID, DateStart, DateSodoor, Hokm_No, HokmType, DepID, JobID, StekhdamID, Rotbeh, "
                                  "Rotbeh_New, Paye, IsPersonel) VALUES (?, '14040101', '14040101', ?, 2, ?, ?, ?, ?, ?, 1, ?)"),
                   {p.id, QStringLiteral("1404/%1").arg(p.id), ids.unit, ids.job, p.type, p.group, p.held, isPersonel});
    }
    c.exec(QStringLiteral("INSERT INTO SabeqehKAreQabli (Personelid, ComPanyName, Sabeghe, MortabetBaSherkat, DarSadSabeghe) VALUES (106, 'الف', 2000, 1, 50)"));
    c.exec(QStringLiteral("INSERT INTO SabeqehKAreQabli (Personelid, ComPanyName, Sabeghe, MortabetBaSherkat, DarSadSabeghe) VALUES (106, 'ب', 3000, 0, 100)"));
    c.exec(QStringLiteral("UPDATE Initial SET CloseMonth = ''"));
    return ids;
}
