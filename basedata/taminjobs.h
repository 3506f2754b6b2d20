#pragma once
// The social-security agency's job codes (TaminJobs): reading the agency's
// DBF file (columns Job_Code and Job_Desc, Persian text in the Iran System
// code page) and adding the codes the database does not have yet.
//
// The file is read directly (shapelib's DBF reader), after its header has
// been checked against the file's size, so a damaged, cut-off or foreign
// file is refused with a message instead of being read half-way.

#include <QList>
#include <QString>

#include <functional>

class Connection;

struct TaminJob {
    QString code;        // digits as ASCII, trimmed
    QString description; // in Unicode, logical order
};

struct TaminJobFile {
    bool ok = false;
    QString error;       // the message for the user when not ok
    QList<TaminJob> jobs; // in file order; rows without a code left out
};

// Reads the agency's file. A file whose header, record length or column
// types are not the job table's, or with a record whose code is not digits
// or whose text holds characters no job name has, is refused whole (the
// message names the record), before anything is written.
TaminJobFile ReadTaminJobFile(const QString &path);

// A job code: 1..20 digits (ASCII, after the Persian digits were read).
bool TaminJobCodeValid(const QString &code);
// A job's name: no control, box-drawing or unknown characters.
bool TaminJobTextValid(const QString &text);

// Adds the jobs whose code is not in TaminJobs yet (existing codes are left
// as they are; a code standing twice in the list is added once), all in one
// transaction. Returns how many rows were added; throws DbError (nothing
// added) when the database refuses.
// `progress` hears the index of each job done.
int ImportTaminJobs(Connection &c, const QList<TaminJob> &jobs, const std::function<void(int)> &progress = {});

// What the user is told after an import of `added` new rows.
QString TaminImportMessage(int added);

// The messages of the import.
namespace tamin {
QString noNewData();  // "اطلاعات جديدي وجود نداشت"
}
