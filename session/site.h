#pragma once
// The site the program runs at: the preference AppName_personnel names it,
// and a few rules (ledger codes, decree layouts, the post-permanence offer)
// differ by site. One matching rule everywhere: blanks around the code,
// letter case and the letter forms of the search key do not matter.

#include <QString>

class Connection;

enum class Site {
    Other,
    Wo,       // WOPERSONNEL
    Qu,       // QUPERRSONEL
    Ye,       // YEPERSONNEL
    Miro,     // MIROPERSONNEL
    Morvan,   // MORVANPERSONNEL
    Brune,    // BRUNEPERSONNEL
    Xi,       // XIPERSONNEL
    Ov,       // OVPERSONNEL
    Elm,      // ELM_PERSONNEL
    Z,        // ZPERSONAL
    Personal, // PERSONAL
};

Site SiteOf(const QString &code);
// The code as the sites write it (empty for Other).
QString SiteCode(Site site);
// The site of a personnel database (its preference AppName_personnel).
Site SiteOfDatabase(Connection &connection);
