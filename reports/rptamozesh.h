#pragma once
// The training and document reports without widgets: the training record
// (RPTAmozeshPersonel with its four sub-reports per employee), the courses
// taken (ArAmozesh by employee, Aramozesh2 by course), the course list
// (actrptDoreh), documents by kind (ActrptMadrak, ActrptMadrak2) and missing
// documents (ActrptKasr). Every value is bound. Also run by personnel-admin
// report NAME.

#include "db/rowset.h"
#include "report/report.h"

#include <QList>
#include <QString>

#include <memory>

class Connection;

// All employees, those of a unit (of their latest decree) or one.
struct StaffRange {
    enum class Kind { All, Unit, Employee } kind = Kind::All;
    qint64 id = -1;
};
// "شما هيچ واحدي را انتخاب نکرده ايد." and the employee's message.
QString CheckStaffRange(const StaffRange &r);

// Training record; status 1 active, 0 inactive (not for one employee).
RowSet AmozeshPersonelRows(Connection &c, const StaffRange &r, int status);
std::unique_ptr<Report> MakeAmozeshPersonelReport(Connection &c, const StaffRange &r, int status, const QString &userName = QString());
// The four sub-reports' statements for one employee (their rows).
RowSet AmozeshInCompanyRows(Connection &c, qint64 employee);
RowSet AmozeshBeforeCompanyRows(Connection &c, qint64 employee);
RowSet AmozeshMadrakRows(Connection &c, qint64 employee);
RowSet AmozeshTeachingRows(Connection &c, qint64 employee);

// Missing documents.
std::unique_ptr<Report> MakeKasrReport(Connection &c, const StaffRange &r, const QString &userName = QString());

// Documents by kind: status 1, 0 or -1 (both); byKind with the chosen kinds
// (none chosen: an empty report).
struct MadarekSelection {
    int status = 1;
    StaffRange range;
    bool byKind = false;
    QList<qint64> kinds;
};
QString CheckMadarekSelection(const MadarekSelection &s);
std::unique_ptr<Report> MakeMadarekReport(Connection &c, const MadarekSelection &s, const QString &userName = QString());

// Courses taken.
struct CoursesSelection {
    bool dateRange = false;
    QString from, to;       // yyyymmdd
    StaffRange range;       // All, Employee or Unit
    int place = -1;         // 1 inside the company, 0 outside, -1 both; -2 none chosen
    int result = -1;        // 1 passed, 0 failed, -1 both; -2 none chosen
    enum class Courses { None, All, OneByList, OneByName } courses = Courses::All;
    bool byListTicked = false, byNameTicked = false;
    qint64 course = -1;
    QString courseName;
    enum class Grouping { None, Employee, Course } grouping = Grouping::Employee;
    int organiser = -1;     // 1 by the company, 0 before joining, -1 both
    int status = -1;        // 1 active, 0 inactive, -1 both
};
QString CheckCoursesSelection(const CoursesSelection &s);
// True when the selection prints by course (Aramozesh2).
bool CoursesByCourse(const CoursesSelection &s);
RowSet CoursesRows(Connection &c, const CoursesSelection &s);
std::unique_ptr<Report> MakeCoursesReport(Connection &c, const CoursesSelection &s, const QString &userName = QString());

// The course list, by name or by number.
std::unique_ptr<Report> MakeDorehListReport(Connection &c, bool byName, const QString &userName = QString());
