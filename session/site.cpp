#include "session/site.h"

#include "db/textkey.h"
#include "session/preferences.h"

namespace {

struct Known {
    Site site;
    const char16_t *code;
};
constexpr Known kSites[] = {
    {Site::Wo, u"WOPERSONNEL"},       {Site::Qu, u"QUPERRSONEL"},   {Site::Ye, u"YEPERSONNEL"}, {Site::Miro, u"MIROPERSONNEL"},
    {Site::Morvan, u"MORVANPERSONNEL"}, {Site::Brune, u"BRUNEPERSONNEL"}, {Site::Xi, u"XIPERSONNEL"}, {Site::Ov, u"OVPERSONNEL"},
    {Site::Elm, u"ELM_PERSONNEL"},    {Site::Z, u"ZPERSONAL"},      {Site::Personal, u"PERSONAL"},
};

} // namespace

Site SiteOf(const QString &code)
{
    const QString key = SearchKey(code).trimmed().toUpper();
    for (const Known &k : kSites)
        if (key == QStringView(k.code))
            return k.site;
    return Site::Other;
}

QString SiteCode(Site site)
{
    for (const Known &k : kSites)
        if (k.site == site)
            return QString::fromUtf16(k.code);
    return QString();
}

Site SiteOfDatabase(Connection &connection)
{
    return SiteOf(PreferenceText(connection, QStringLiteral("AppName_personnel"), QString()).toString());
}
