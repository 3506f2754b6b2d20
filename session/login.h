#pragma once
// Who the user is and where they work: the login verifier against the
// security database and the checks that follow a verified login (system
// location, the company's registration of this system, rights, the personnel
// connection).

#include <QString>

#include <functional>

class Connection;

// The verifier. PrepareVerifier readies it; VerifyUser compares a user's
// transformed password (TransformPassword of code + password) with the
// stored hash. An unknown or inactive code costs as much time as a wrong
// password.
void PrepareVerifier();
bool VerifyUser(Connection &security, const QString &userCode, const QString &transformedPassword);

enum class LoginOutcome {
    LoggedIn,   // location, company and connection are set
    EndProcess, // a refusal after which the program ends
};

struct LoginHooks {
    // Two or more locations: let the user choose. Returns false when the user
    // leaves the choice (the program ends); the serial stays 0 when the list
    // was empty.
    std::function<bool(const QString &userCode, qint64 &serial, QString &text)> chooseLocation;
};

// The user's registration for this system in the company lets them in now:
// it is active and the time of day (hh:mm:ss, the server's clock) lies
// between its start and end, both included.
bool RegistrationAllowsLogin(bool active, const QString &startTime, const QString &endTime, const QString &now);

// After a verified login: the checks in their order, with their messages
// (through ShowMessage). Sets the process-wide values on success.
LoginOutcome CheckSystemLocation(const QString &userCode, const LoginHooks &hooks);
// The user's name and personnel number from the registration (V_ZebUsers).
void GetPersonelID(int userCode);
// Hands the logged-in user, workstation and application to the personnel
// connection for the database's change logs.
void SetMainAuditIdentity();
