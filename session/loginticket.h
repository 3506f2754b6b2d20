#pragma once
// One-time tickets for a command-line login (personnel CODE TICKET).
//
// A ticket is minted for one user after his password was checked, is random
// (32 bytes), valid once and for a few minutes, and is kept in the security
// database only as a BLAKE2b hash keyed with this installation's own random
// key: the ticket itself is never stored or logged, and a ticket minted for
// another installation matches nothing here.
//
// The older form, the transformed password as the second word, is a lasting
// password equivalent; it is refused unless the site turns it on in
// StartInfo.ini ([personnel] CommandLinePasswordLogin=1).

#include <QString>

class Connection;

inline constexpr int kLoginTicketSeconds = 120;

// Mints a ticket for the user, valid for `seconds` from `now` (seconds since
// 1970, UTC; the clock by default). Throws DbError when it cannot be stored.
QString MintLoginTicket(Connection &security, int userCode, int seconds = kLoginTicketSeconds, qint64 now = -1);

enum class TicketCheck {
    Accepted,   // the user's, unused, in time: now used
    NotATicket, // the word does not have a ticket's form
    Refused,    // unknown here, used already, expired, another user's or an inactive user's
};

// Uses the ticket for the user in one step: accepted at most once, however
// many logins try it at the same time. `why` gets the reason of a refusal
// (for the log; it never holds the ticket).
TicketCheck UseLoginTicket(Connection &security, const QString &userCode, const QString &word, QString *why = nullptr, qint64 now = -1);

// Whether the site lets the old transformed-password form log in from the
// command line ([personnel] CommandLinePasswordLogin=1 in the start-up file).
bool TransformedPasswordLoginAllowed(const QString &startInfoFile);
// The warning shown and logged while that is on.
QString TransformedPasswordLoginWarning();
