#pragma once
// Group decrees without widgets: a new salary decree for every active
// employee (or those of one place of work), with the raise per pay item,
// all in one transaction, and the withdrawal of such a batch.
//
// Each employee's new decree follows the employee's latest salary decree:
// its post, unit, group, rank, step and employment type are kept; it starts
// on the batch's start date, is issued today, gets the next decree number
// and the batch's kind and description, and is written with its companion
// personnel decree. Its pay items are those the decree editor proposes for
// the same inputs on the start date (SpCalMazaya: items computed from the
// base tables, the others carried over from the followed decree), then
// raised:
//     amount + amount x percent / 100 (half to even) + fixed amount
// for each item of the raise list the employee draws (amount > 0); an item
// the employee does not draw is not granted by a raise.
//
// Employees not given a decree are listed with the reason: no salary decree
// yet, a decree starting on or after the start date (the latest decree is
// not the one the batch would follow), pay already computed for the start
// month or later, or an employment type outside the payroll.
//
// The employees are read in slices by personnel number and the statements
// are prepared once, so memory does not grow with the number of employees.

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class Connection;

struct GroupDecreeRaise {
    int item = 0;        // Mazaya.MazayaId
    double percent = 0;  // IncPercent (three decimals are kept)
    qint64 amount = 0;   // IncPrice, rials
};

struct GroupDecreeSkip {
    qint64 person = 0;
    QString name;
    QString reason;
};

struct GroupDecreeOptions {
    QString start;        // the decrees' start date (any date form)
    int kind = 1;         // KindHokm.pkid
    int section = 0;      // place of work; 0: every employee
    QString description;  // HokmDes
    QString stamp;        // who ran the batch and when (GroupDecreeStamp)
    // The raises; when not given, those of MazayaInAutoHokm.
    bool raisesGiven = false;
    std::vector<GroupDecreeRaise> raises;
    // This year's seniority pay: when a rate is given (the monthly rate typed
    // on the screen, used without the job classification plan), the
    // seniority item is step x rate instead of the wage table's; with
    // `seniorityIntoBase` it is added to the base wage instead of standing
    // as an item of its own.
    qint64 seniorityRate = 0;
    bool seniorityIntoBase = false;
    // Compute and count, then take everything back.
    bool dryRun = false;
    // Called after each slice of employees with the employees done so far
    // and their number; returning false cancels the batch (nothing stays).
    std::function<bool(int done, int total)> progress;
    // Called after each employee's decree is written (a failure thrown here
    // takes the whole batch back).
    std::function<void(int done)> afterEmployee;
};

struct GroupDecreeResult {
    qint64 batchId = 0;  // 0 for a dry run or a cancelled batch
    int considered = 0;  // employees looked at
    int count = 0;       // decrees issued
    qint64 totalBefore = 0, totalAfter = 0;
    QString firstNumber, lastNumber;
    std::vector<GroupDecreeSkip> skipped;
    bool cancelled = false;
};

// The batch stamp: " SYSTEM :  " id " - " name " _ " time " _ " yy/mm/dd.
QString GroupDecreeStamp(int userId, const QString &userName, const QString &time, const QString &todayShamsi);

// The raise as the batch applies it.
qint64 RaisedAmount(qint64 amount, const GroupDecreeRaise &raise);

// Runs a batch in one transaction (throws DbError; a failure, including one
// of `afterEmployee`, or a cancel leaves nothing behind: no decree, item,
// batch row or decree number).
GroupDecreeResult RunGroupDecree(Connection &c, const GroupDecreeOptions &options);

struct GroupDecreeWithdrawal {
    int removed = 0;     // decrees removed (salary decrees)
    int kept = 0;        // kept because pay has been computed with them
};
// Withdraws the batch in one transaction: its decrees for which no pay has
// been computed, their companion personnel decrees and pay items; when
// nothing is kept and the batch's numbers are the last ones handed out,
// the number counter goes back to where it was. Throws DbError for a batch
// that does not exist or was withdrawn already.
GroupDecreeWithdrawal WithdrawGroupDecree(Connection &c, qint64 batchId);

// The batches not withdrawn yet that start on `start` with this kind (0:
// any) and place of work (0: every employee), newest first.
std::vector<qint64> OpenGroupDecreeBatches(Connection &c, const QString &start, int kind, int section);
