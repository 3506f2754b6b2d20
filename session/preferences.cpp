#include "session/preferences.h"

#include "session/globals.h"

SitePreferences &Preferences()
{
    static SitePreferences prefs;
    return prefs;
}

SitePreferences ReadPreferences(Connection &connection)
{
    SitePreferences p;
    const RowSet rows = connection.rows(QStringLiteral(
        "SELECT PrefrenceId, PreferenceKey, PreDesc, PrefVarCharValue, PrefInt1Value, PrefSerial, PrefState "
        "FROM Preferences WHERE PrefState = 1 ORDER BY PrefrenceId"));
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = rows.value(i, 1).toString().trimmed().toUpper();
        const QString text = rows.value(i, 3).toString();
        const int number = rows.value(i, 4).toInt();
        if (key == QLatin1String("NAMEMODIRAMEL"))
            p.ManagingDirectorName = text;
        else if (key == QLatin1String("NAMEMODIREDARI"))
            p.AdministrativeManagerName = text;
        else if (key == QLatin1String("MODATEHOSHDARGHARARDAD"))
            p.NewDecreeAlertDays = number;
        else if (key == QLatin1String("APPNAME_PERSONNEL"))
            p.SiteCode = text;
        else if (key == QLatin1String("NAMEEMZA1"))
            p.SignatureName1 = text;
        else if (key == QLatin1String("NAMEEMZA2"))
            p.SignatureName2 = text;
        else if (key == QLatin1String("NAMEEMZA3"))
            p.SignatureName3 = text;
        else if (key == QLatin1String("NAMEEMZA1CAP"))
            p.SignatureTitle1 = text;
        else if (key == QLatin1String("NAMEEMZA2CAP"))
            p.SignatureTitle2 = text;
        else if (key == QLatin1String("NAMEEMZA3CAP"))
            p.SignatureTitle3 = text;
        else if (key == QLatin1String("NODATE"))
            p.ContractNoDate = QString::number(number);
        else if (key == QLatin1String("RPTGHARARDAD"))
            p.ContractLayout = number;
        else if (key == QLatin1String("PKMAZFORMANDEGARIPOST"))
            p.PostPermanencePayItem = number;
        else if (key == QLatin1String("PKMAZFORHAGHPOST"))
            p.PostAllowancePayItem = number;
    }
    return p;
}

void LoadPreferences()
{
    ProcessGlobals &g = Globals();
    if (!g.MainConnection)
        return;
    try {
        Preferences() = ReadPreferences(*g.MainConnection);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
}

static QVariant preferenceColumn(Connection &connection, const QString &column, const QString &key, const QVariant &fallback)
{
    const RowSet r = connection.rows(QStringLiteral("SELECT %1 FROM Preferences WHERE %2 AND PrefState = 1 ORDER BY PrefrenceId DESC LIMIT 1")
                                         .arg(column, connection.dialect().ciEquals(QStringLiteral("PreferenceKey"))),
                                     {key});
    if (r.isEmpty() || r.value(0, 0).isNull())
        return fallback;
    return r.value(0, 0);
}

QVariant PreferenceText(Connection &connection, const QString &key, const QVariant &fallback)
{
    return preferenceColumn(connection, QStringLiteral("PrefVarCharValue"), key, fallback);
}

QVariant PreferenceNumber(Connection &connection, const QString &key, const QVariant &fallback)
{
    return preferenceColumn(connection, QStringLiteral("PrefInt1Value"), key, fallback);
}
