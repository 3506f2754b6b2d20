#pragma once
// The three connections: security and common at start-up, the firm's
// personnel database after login (MakeConnection from the connection data of
// the chosen system location).

#include "db/connection.h"

#include <QString>

#include <memory>

// Start-up settings beside the program ("StartInfo.ini"): section
// ExeBaseName, keys ServerPassword (scrambled), Login, and the site table of
// DeriveServerAddress in section [ServerBySubnet] (keys: third octets, value:
// the server's host number; key Default for any other subnet).
QString StartInfoFile();
// The site's super-user codes from it: [Access] SuperUsers=1,7.
QList<int> SuperUserCodes();

// The server of the security and common databases: this workstation's
// address with the fourth octet from the site table; the fifth command-line
// word wins. Empty when the workstation has no IPv4 address.
QString DeriveServerAddress();
// The same from a given address (tests, and a workstation with several).
QString DeriveServerAddressFrom(const QString &workstationAddress, const QString &startInfoFile, const QString &fifthWord);

// Open the start-up connections; false (with a message) when they cannot.
bool OpenSecurityConnection();
bool OpenCommonConnection();

// Makes or keeps `connection` for the location's connection of that name
// ("Main" for the personnel database). An open connection with unchanged
// data is kept; changed data give a new connection, which replaces the old
// one only once it is open.
bool MakeConnection(std::unique_ptr<Connection> &connection, const QString &connectionName);
// MainConnection for SystemLocationSerial (nothing when the serial is 0 or less).
bool ConnectMain();
void CloseConnection(std::unique_ptr<Connection> &connection);
// The company name from the personnel database ("CompanyName" procedure).
QString GetCompanyName();
