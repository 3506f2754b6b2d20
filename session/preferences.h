#pragma once
// Site preferences: the active rows of the personnel database's Preferences
// table, loaded once after login into process-wide values.

#include "db/connection.h"

#include <QString>

struct SitePreferences {
    QString ManagingDirectorName;      // NameModirAmel
    QString AdministrativeManagerName; // NameModirEdari
    int NewDecreeAlertDays = 0;        // ModateHoshdargharardad
    QString SiteCode;                  // AppName_personnel
    QString SignatureName1, SignatureName2, SignatureName3;    // NameEmza1..3
    QString SignatureTitle1, SignatureTitle2, SignatureTitle3; // NameEmza1Cap..3Cap
    QString ContractNoDate = QStringLiteral("0");              // NoDate, "0" or "1"
    int ContractLayout = 0;            // rptGharardad
    int PostPermanencePayItem = 0;     // PkMazForMandegariPost
    int PostAllowancePayItem = 0;      // PkMazForHaghPost
};

SitePreferences &Preferences();
// Reads the active rows on the main connection. Keys match without regard
// to letter case; with a key in several active rows the last row (by key
// order) wins. Integer values keep their full range.
void LoadPreferences();
SitePreferences ReadPreferences(Connection &connection);

// One key read directly, for the settings not loaded at login.
QVariant PreferenceText(Connection &connection, const QString &key, const QVariant &fallback = QVariant());
QVariant PreferenceNumber(Connection &connection, const QString &key, const QVariant &fallback = QVariant());
