#pragma once
// Writing files that hold the databases: a full disk told as such, in
// Persian and naming the folder (never taken for a damaged file), and the
// named points at which the crash drills stop a run.

#include "db/connection.h"

#include <QString>

DbError NoRoomIn(const QString &folder);
// Whether a failed system call's errno means the disk (or the quota) is full.
bool IsNoRoomError(int error);

// Crash drills: when PERSONNEL_DRILL_KILL_AT names this point (optionally
// "name:N" for its N-th passing), the process ends at once here as a kill
// would end it. Without the variable it does nothing.
void DrillPoint(const char *name);
