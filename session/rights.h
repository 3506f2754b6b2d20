#pragma once
// The user's rights read from the common database at login.

#include "security/access.h"

class Connection;

// Reads the list for a user at a system location (false on a database
// error; the list is then empty).
bool RefreshAccess(AccessList &list, Connection &common, int systemNumber, int userId, qint64 systemLocationSerial);
