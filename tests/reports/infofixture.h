/*
 * Builds a small personnel database with plain SQL and logs in an ordinary user, so that report
 * tests can run against known rows. build() first inserts the sections, units, jobs and areas and
 * keeps their generated keys in the fields. It then inserts employees, decrees, education,
 * dependants, contracts, work history, languages and work records, all of which point at those
 * keys, and last provisions the user. login() reads that user's rights from the common database,
 * so it has to run after build(). The free helpers drive list and option widgets by mouse and read
 * a written spreadsheet back as cell texts.
 */
#pragma once
// A small hand-made personnel database for the information, birthday,
// work-history and grid report tests, an ordinary user with view rights,
// and the helpers the screens are driven and read back with.
//
// Employees (section 801 "كارخانه آزمون", 802 "دفتر آزمون"; units U1
// "واحد مالي آزمون", U2 "واحد فني آزمون"):
//   5001 علي رضايي    active   man   married  801  hired 1395/03/01  born 1365/01/15  insurance 11122233
//        decrees: personnel 1395/03/01 U1 post J1 area A2; personnel 1402/01/01 U2 post J2 area A1
//        education: لیسانس (7) received 1388, فوق لیسانس (8) received 1392; dependants: wife, son
//        contract (type 10) ends 1405/06/30; work history: inside 1385/01/01-1387/06/15,
//        outside 1380/03/10-1384/03/09
//   5002 مريم احمدي   active   woman single   802  hired 1402/01/15  born 1403/12/26  no insurance number
//        decrees: personnel 1402/01/15 U1 J1 A2, salary 1402/01/15 U1; contract (type 2) ends 1405/12/29
//   5003 حسن كريمي    inactive man   married  801  hired 1388/07/01  born 1355/05/10  insurance 44455566
//        decrees: personnel 1388/07/01 U2 J2 A1; work history: outside 1380/01/01-1388/06/30
//   5004 زهرا موسوي   active   woman married  801  hired 1404/01/05  born 1404/01/04  insurance 77788899
//        decrees: personnel 1404/01/05 U1 J1 A1; contract (type 10) ends 1404/12/29
//   5005 رضا نوري     active   man   single   802  hired 1401/03/10  born 1404/01/10  insurance 12 (too short)
//        decrees: salary 1401/03/10 U2 only; no birth city

#include "db/connection.h"
#include "db/provision.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/rights.h"
#include "tests/support/keyboard.h"
#include "tests/support/pdftext.h"
#include "tests/support/test_target.h"

#include <QListWidget>
#include <QProcess>
#include <QAbstractButton>
#include <QRadioButton>
#include <QXmlStreamReader>
#include <QtTest>

// Holds the keys that build() creates, so tests can look up the units, jobs and areas of the
// fixture by field instead of by literal id.
struct InfoFixture {
    // Each stays 0 until build() assigns the key returned by its INSERT ... RETURNING or, for
    // english, by the Languages lookup. Read them only after build().
    qint64 u1 = 0, u2 = 0, j1 = 0, j2 = 0, a1 = 0, a2 = 0, english = 0;
    // Section ids are written explicitly rather than generated, so they are known before build()
    // runs and tests can use them as constants.
    int s1 = 801, s2 = 802;
    // The same code is passed to provisioning in build() and to the globals and RefreshAccess in
    // login(). Both places must agree for the login to find the user.
    static constexpr int kUser = 12;
    // Written into every Initial row by build(), so report headers that show the company name
    // print this text.
    const QString company = QStringLiteral("شركت آزمون گزارشها");

    // Returns the first column of the first row as an integer. Used both for INSERT ... RETURNING
    // keys and for MIN lookups; a value that does not convert becomes 0 through toLongLong.
    static qint64 key(Connection &c, const QString &sql, const QVariantList &binds)
    {
        return c.scalar(sql, binds).toLongLong();
    }

    // Dates are passed as eight-digit yyyymmdd strings without slashes, and an empty QString is
    // bound for a missing insurance number or wedding date. status, sex and married are the flags
    // listed per employee in the header (for example 5002: 1, 1, 0 = active woman single).
    static void employee(Connection &c, qint64 id, const QString &name, const QString &family, int status, int sex, int married, int section,
                         const QString &hired, const QString &born, const QString &insurance, const QString &wedding, bool city = true)
    {
        // With city the employee gets the smallest seeded city code. Without it a null QVariant is
        // bound, which is how 5005 ends up with no birth city.
        const QVariant cityCode = city ? c.scalar(QStringLiteral("SELECT MIN(cityCode) FROM city")) : QVariant();
        // The bind list follows the column list, not the parameter order of this function: status
        // is bound twelfth and the city code thirteenth. Every employee gets the same father name
        // and Semat text.
        c.exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, FatherName, BirthDate, Jensiat, VazeaitFamilly, "
                              "Sectionid, HireDate, NumBimeh, WeddingDate, Status, CityCode, Semat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, name, family, QStringLiteral("محمود"), born, sex, married, section, hired, insurance, wedding, status, cityCode,
                QStringLiteral("سمت ثبت شده")});
    }

    // Every decree is stored with HokmType 2. personnel goes to IsPersonel (1 for the personnel
    // decrees and 0 for the salary ones in the header), and a null area leaves ActivityID empty.
    static void decree(Connection &c, qint64 person, const QString &start, int personnel, qint64 unit, qint64 job, qint64 section, const QVariant &area)
    {
        c.exec(QStringLiteral("INSERT INTO Ahkam (PersonelID, DateStart, HokmType, DepID, JobID, SectionID, ActivityID, IsPersonel) "
                              "VALUES (?, ?, 2, ?, ?, ?, ?, ?)"),
               {person, start, unit, job, section, area, personnel});
    }

    // The order matters: the decrees reference u1, u2, j1, j2, a1 and a2, so those keys are filled
    // first. The language skills need the link ids returned by their own inserts.
    void build(const TestTarget &t)
    {
        auto cp = t.open(DatabaseKind::Personnel);
        Connection &c = *cp;
        // The UPDATE has no WHERE, so every row of Initial gets the company name.
        c.exec(QStringLiteral("UPDATE Initial SET CompanyName = ?"), {company});
        c.exec(QStringLiteral("INSERT INTO section (sectionid, sectionname) VALUES (?, ?)"), {s1, QStringLiteral("كارخانه آزمون")});
        c.exec(QStringLiteral("INSERT INTO section (sectionid, sectionname) VALUES (?, ?)"), {s2, QStringLiteral("دفتر آزمون")});
        u1 = key(c, QStringLiteral("INSERT INTO Departeman (depname, flaglife) VALUES (?, 1) RETURNING depid"), {QStringLiteral("واحد مالي آزمون")});
        u2 = key(c, QStringLiteral("INSERT INTO Departeman (depname, flaglife) VALUES (?, 1) RETURNING depid"), {QStringLiteral("واحد فني آزمون")});
        j1 = key(c, QStringLiteral("INSERT INTO jobs (ONVANjob, titeljob) VALUES (?, ?) RETURNING jobid"),
                 {QStringLiteral("كارشناس مالي"), QStringLiteral("كارشناس مالي")});
        j2 = key(c, QStringLiteral("INSERT INTO jobs (ONVANjob, titeljob) VALUES (?, ?) RETURNING jobid"),
                 {QStringLiteral("تكنسين فني"), QStringLiteral("تكنسين فني")});
        a1 = key(c, QStringLiteral("INSERT INTO tblActivity (ActivityName) VALUES (?) RETURNING ActivityID"), {QStringLiteral("حوزه توليد آزمون")});
        a2 = key(c, QStringLiteral("INSERT INTO tblActivity (ActivityName) VALUES (?) RETURNING ActivityID"), {QStringLiteral("حوزه اداري آزمون")});

        // Born 1365/01/15 and hired 1395/03/01. These dates drive the age and service bands of the
        // pyramid and budget reports.
        employee(c, 5001, QStringLiteral("علي"), QStringLiteral("رضايي"), 1, 0, 1, s1, QStringLiteral("13950301"), QStringLiteral("13650115"),
                 QStringLiteral("11122233"), QStringLiteral("13900610"));
        // Born after being hired, and with no insurance number and no wedding date. This employee
        // lands in the youngest age band.
        employee(c, 5002, QStringLiteral("مريم"), QStringLiteral("احمدي"), 1, 1, 0, s2, QStringLiteral("14020115"), QStringLiteral("14031226"),
                 QString(), QString());
        employee(c, 5003, QStringLiteral("حسن"), QStringLiteral("كريمي"), 0, 0, 1, s1, QStringLiteral("13880701"), QStringLiteral("13550510"),
                 QStringLiteral("44455566"), QStringLiteral("13800101"));
        employee(c, 5004, QStringLiteral("زهرا"), QStringLiteral("موسوي"), 1, 1, 1, s1, QStringLiteral("14040105"), QStringLiteral("14040104"),
                 QStringLiteral("77788899"), QStringLiteral("14030505"));
        employee(c, 5005, QStringLiteral("رضا"), QStringLiteral("نوري"), 1, 0, 0, s2, QStringLiteral("14010310"), QStringLiteral("14040110"),
                 QStringLiteral("12"), QString(), false);

        decree(c, 5001, QStringLiteral("13950301"), 1, u1, j1, s1, a2);
        decree(c, 5001, QStringLiteral("14020101"), 1, u2, j2, s1, a1);
        decree(c, 5002, QStringLiteral("14020115"), 1, u1, j1, s2, a2);
        // A second decree on the same day with IsPersonel 0 and no area, so 5002 has one personnel
        // decree and one salary decree in force together.
        decree(c, 5002, QStringLiteral("14020115"), 0, u1, j1, s2, QVariant());
        decree(c, 5003, QStringLiteral("13880701"), 1, u2, j2, s1, a1);
        decree(c, 5004, QStringLiteral("14040105"), 1, u1, j1, s1, a1);
        // 5005's only decree is a salary one without an area, so this employee has no personnel
        // decree at all.
        decree(c, 5005, QStringLiteral("14010310"), 0, u2, j2, s2, QVariant());

        // Two finished records for 5001 (certificates 7 and 8). The 5002 row has IsFinished 0.
        c.exec(QStringLiteral("INSERT INTO SavabeqTahsili (PersonelID, AkharinMadrak, ReciveDate, IsFinished, StudyType) VALUES (5001, 7, '13880401', 1, 0)"));
        c.exec(QStringLiteral("INSERT INTO SavabeqTahsili (PersonelID, AkharinMadrak, ReciveDate, IsFinished, StudyType) VALUES (5001, 8, '13920401', 1, 1)"));
        c.exec(QStringLiteral("INSERT INTO SavabeqTahsili (PersonelID, AkharinMadrak, ReciveDate, IsFinished, StudyType) VALUES (5002, 5, '13980401', 0, 0)"));

        // Relation 2 and 3 are the wife and son named in the header. Each gets a distinct Idnum.
        c.exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, familyTakafol, BirthDate, Relation, Idnum) VALUES (5001, ?, ?, '13680101', 2, '3344')"),
               {QStringLiteral("سارا"), QStringLiteral("محمدي")});
        c.exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, familyTakafol, BirthDate, Relation, Idnum) VALUES (5001, ?, ?, '13960505', 3, '5566')"),
               {QStringLiteral("امير"), QStringLiteral("رضايي")});

        // gararid is given explicitly as 1 to 3, and stekhdamid holds the contract type from the
        // header (10, 2, 10).
        c.exec(QStringLiteral("INSERT INTO Garardad (gararid, personelid, stekhdamid, Sdate, edate, titel) VALUES (1, 5001, 10, '14050101', '14050630', ?)"),
               {QStringLiteral("قرارداد شش ماهه")});
        c.exec(QStringLiteral("INSERT INTO Garardad (gararid, personelid, stekhdamid, Sdate, edate, titel) VALUES (2, 5002, 2, '14050101', '14051229', ?)"),
               {QStringLiteral("قرارداد دائم")});
        c.exec(QStringLiteral("INSERT INTO Garardad (gararid, personelid, stekhdamid, Sdate, edate, titel) VALUES (3, 5004, 10, '14040105', '14041229', ?)"),
               {QStringLiteral("قرارداد اول")});

        // MortabetBaSherkat 1 marks the row the header lists as inside work history. The other two
        // rows carry 0 and are the outside history.
        c.exec(QStringLiteral("INSERT INTO SabeqehKAreQabli (Personelid, ComPanyName, Semat, StartDate, EndDate, Sabeghe, MortabetBaSherkat, ResonLeave) "
                              "VALUES (5001, ?, ?, '13850101', '13870615', 886, 1, ?)"),
               {QStringLiteral("شركت خواهر آزمون"), QStringLiteral("حسابدار"), QStringLiteral("انتقال")});
        c.exec(QStringLiteral("INSERT INTO SabeqehKAreQabli (Personelid, ComPanyName, Semat, StartDate, EndDate, Sabeghe, MortabetBaSherkat, ResonLeave) "
                              "VALUES (5001, ?, ?, '13800310', '13840309', 1460, 0, ?)"),
               {QStringLiteral("كارگاه بيروني آزمون"), QStringLiteral("كارگر"), QStringLiteral("پايان كار")});
        c.exec(QStringLiteral("INSERT INTO SabeqehKAreQabli (Personelid, ComPanyName, Semat, StartDate, EndDate, Sabeghe, MortabetBaSherkat, ResonLeave) "
                              "VALUES (5003, ?, ?, '13800101', '13880630', 3060, 0, ?)"),
               {QStringLiteral("شركت قديمي آزمون"), QStringLiteral("تكنسين"), QStringLiteral("استعفا")});

        // Uses whichever seeded language has the smallest id, so the fixture does not depend on a
        // particular language key.
        english = key(c, QStringLiteral("SELECT MIN(L_ID) FROM Languages"), {});
        // The link ids are kept so the skill and certificate rows below attach to the right
        // person-language pair. 5001 gets a skill and a certificate, 5003 only a skill.
        const qint64 pl1 = key(c, QStringLiteral("INSERT INTO Personel_Language (PL_PersonelID, PL_LanguageID) VALUES (5001, ?) RETURNING PL_ID"), {english});
        const qint64 pl3 = key(c, QStringLiteral("INSERT INTO Personel_Language (PL_PersonelID, PL_LanguageID) VALUES (5003, ?) RETURNING PL_ID"), {english});
        c.exec(QStringLiteral("INSERT INTO Personel_Language_Skill (PLS_PLID, PLS_LSID, PLS_LSTIS) VALUES (?, 1, 1)"), {pl1});
        c.exec(QStringLiteral("INSERT INTO Personel_Language_Certificate (PLC_PLID, PLC_LCID, PLC_Date) VALUES (?, 1, '14010101')"), {pl1});
        c.exec(QStringLiteral("INSERT INTO Personel_Language_Skill (PLS_PLID, PLS_LSID, PLS_LSTIS) VALUES (?, 3, 2)"), {pl3});

        // Work records of 1404/07 and 1403/11.
        c.exec(QStringLiteral("INSERT INTO Karkard (PersonelID, DateK, S_Date, Sectionid) VALUES (5001, '140407', '14040701', ?)"), {s1});
        // DateK holds the year and month and S_Date the first day of that month. 5005 gets no work
        // record.
        c.exec(QStringLiteral("INSERT INTO Karkard (PersonelID, DateK, S_Date, Sectionid) VALUES (5004, '140407', '14040701', ?)"), {s1});
        c.exec(QStringLiteral("INSERT INTO Karkard (PersonelID, DateK, S_Date, Sectionid) VALUES (5002, '140407', '14040701', ?)"), {s2});
        c.exec(QStringLiteral("INSERT INTO Karkard (PersonelID, DateK, S_Date, Sectionid) VALUES (5003, '140311', '14031101', ?)"), {s1});

        // An ordinary user with the view right on every item.
        provisioning::UserOptions user;
        // Must be the same code that login() puts into the globals and passes to RefreshAccess.
        user.code = kUser;
        user.name = QStringLiteral("كاربر گزارش");
        user.password = QStringLiteral("user-pass");
        user.rights = QStringLiteral("1");
        // The user is provisioned through the target, not through the personnel connection opened
        // above.
        provisioning::addUser(t.target(), user);
    }

    // The user's rights as at login.
    bool login(const TestTarget &t)
    {
        // Rights are read from the common database, not from the personnel database that build()
        // filled.
        auto common = t.open(DatabaseKind::Common);
        ProcessGlobals &g = Globals();
        // The current user is set in the process globals before the access list is refreshed.
        // Screens read the user from these globals.
        g.CurrentUserId = kUser;
        g.CurrentUserName = QStringLiteral("كاربر گزارش");
        // The result of RefreshAccess is returned unchanged, so a caller can QVERIFY that the
        // login worked.
        return RefreshAccess(AccessList::instance(), *common, provisioning::kApplicationNumber, kUser, 1);
    }
};

// ---- driving the screens ----

inline void ClickItems(QListWidget *list, const QList<qint64> &ids)
{
    // Walks every row and clicks each one whose Qt::UserRole data is among ids. Ids that match no
    // row cause no click, and the list order decides the click order.
    for (int i = 0; i < list->count(); ++i)
        if (ids.contains(list->item(i)->data(Qt::UserRole).toLongLong())) {
            // The list scrolls first, so that the item's visual rect lies inside the viewport and
            // the click lands on it.
            list->scrollToItem(list->item(i));
            // visualItemRect is in viewport coordinates, so the click is sent to the viewport and
            // not to the list widget.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        }
}

// Clicks 8 pixels in from the indicator side at mid-height. For a 120 by 20 right-to-left button
// that is (112, 10); for a left-to-right one it is (8, 10).
inline void Choose(QAbstractButton *o)
{
    // On the caption, next to the indicator (on the right in a right-to-left
    // screen).
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(o->isRightToLeft() ? o->width() - 8 : 8, o->height() / 2));
}

// ---- the spreadsheet read back ----

// The cells of the first sheet by reference ("A1"), numbers and texts as
// written (shared strings resolved).
inline QHash<QString, QString> ReadXlsxCells(const QString &path)
{
    // unzip -p writes one archive member to standard output, so each XML part is read as text
    // without extracting files. The unzip program must be on the path.
    const QString strings = RunProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
    const QString sheet = RunProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    QStringList shared;
    QXmlStreamReader s(strings);
    QString current;
    bool inSi = false;
    // Shared strings are collected in document order, so an index stored in a cell equals the
    // position in the list. Several t runs inside one si are joined into one string.
    while (!s.atEnd()) {
        s.readNext();
        if (s.isStartElement() && s.name() == QLatin1String("si")) {
            inSi = true;
            current.clear();
        } else if (s.isStartElement() && s.name() == QLatin1String("t") && inSi) {
            current += s.readElementText();
        } else if (s.isEndElement() && s.name() == QLatin1String("si")) {
            shared << current;
            inSi = false;
        }
    }
    QHash<QString, QString> cells;
    QXmlStreamReader x(sheet);
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        // ref and type are taken from each c element and apply to the v or t read after it.
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            type = x.attributes().value(QStringLiteral("t")).toString();
        } else if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            const QString v = x.readElementText();
            // For t="s" the value is an index into the shared strings: v "3" yields shared[3]. An
            // index outside the list yields an empty string through value(); other types keep the
            // raw text.
            cells[ref] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

// Every text of the sheet, row by row, cells joined by tabs.
inline QStringList XlsxRows(const QHash<QString, QString> &cells)
{
    // Rows are keyed by their number, and columns by their letters right-aligned to three
    // characters. "B" becomes "  B", which sorts before " AA", so columns follow sheet order up to
    // three letters.
    QMap<int, QMap<QString, QString>> rows;
    // Splits a reference such as "AB12" into its letters and its row number. Keys that do not
    // match are skipped.
    static const QRegularExpression ref(QStringLiteral("^([A-Z]+)(\\d+)$"));
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it) {
        const auto m = ref.match(it.key());
        if (m.hasMatch())
            rows[m.captured(2).toInt()][QStringLiteral("%1").arg(m.captured(1), 3, QLatin1Char(' '))] = it.value();
    }
    QStringList out;
    // Only cells that exist are joined, so an empty cell in the middle of a row leaves no empty
    // field between the tabs.
    for (const auto &r : std::as_const(rows))
        out << QStringList(r.values()).join(QLatin1Char('\t'));
    return out;
}
