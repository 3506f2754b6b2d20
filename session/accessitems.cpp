#include "session/accessitems.h"

#include "session/menutable.h"

namespace {

using K = ScreenAccessItem::Kind;

constexpr const char16_t *kPersonnel = u"frmPersonnel";
constexpr const char16_t *kPersonnelCaption = u"اطلاعات پرسنلي";
constexpr const char16_t *kDecree = u"FrmHokm";
constexpr const char16_t *kDecreeCaption = u"ثبت حكم";
constexpr const char16_t *kViewer = u"frmRptViewer";
constexpr const char16_t *kViewerCaption = u"گزارش اطلاعات پرسنل";

} // namespace

QString ScreenAccessItem::typeText() const
{
    switch (kind) {
    case Kind::Table:
        return QStringLiteral("Tbl");
    case Kind::Button:
        return QStringLiteral("Btn");
    case Kind::Alert:
        return QStringLiteral("Alr");
    }
    return QString();
}

const QList<ScreenAccessItem> &ScreenAccessItems()
{
    static const QList<ScreenAccessItem> items{
        // The employee file: its list, each tab's view (a tab shows when its
        // table may be viewed) and the photo buttons.
        {u"personel", u"مشخصات پرسنل", K::Table, kPersonnel, kPersonnelCaption},
        {u"KasrMadarek", u"كسري مدارك", K::Table, kPersonnel, kPersonnelCaption},
        {u"SavabeqTahsili", u"سوابق تحصيلي", K::Table, kPersonnel, kPersonnelCaption},
        {u"SabeqehKAreQabli", u"سابقه کار", K::Table, kPersonnel, kPersonnelCaption},
        {u"SabeqehRole", u"وظايف شغلي در سابقه کار", K::Table, kPersonnel, kPersonnelCaption},
        {u"Language", u"زبانهاي خارجي", K::Table, kPersonnel, kPersonnelCaption},
        {u"Family", u"افراد تحت تکفل", K::Table, kPersonnel, kPersonnelCaption},
        {u"Amozeshi", u"دوره هاي آموزشي", K::Table, kPersonnel, kPersonnelCaption},
        {u"Zamen", u"مشخصات ضامن", K::Table, kPersonnel, kPersonnelCaption},
        {u"Moaref", u"مشخصات معرف", K::Table, kPersonnel, kPersonnelCaption},
        {u"Personel_Nationalities", u"مليت", K::Table, kPersonnel, kPersonnelCaption},
        {u"cmdLoadPic", u"ارسال عكس", K::Button, kPersonnel, kPersonnelCaption},
        {u"cmdDelete", u"حذف عكس", K::Button, kPersonnel, kPersonnelCaption},
        // The decree editor.
        {u"Ahkam", u"احكام", K::Table, kDecree, kDecreeCaption},
        {u"MazayaAhkam", u"مزد و مزاياي حكم", K::Table, kDecree, kDecreeCaption},
        {u"cmdPerOld", u"حكم پرسنلي (قديم)", K::Button, kDecree, kDecreeCaption},
        // The personnel report viewer.
        {u"V_rptpersonel", u"گزارش اطلاعات پرسنل", K::Table, kViewer, kViewerCaption},
    };
    return items;
}

QList<AccessItemDef> AllAccessItems()
{
    QList<AccessItemDef> rows;
    for (const MenuItemSpec &item : MenuTable())
        rows.append({item.nameText(), item.captionText(), QStringLiteral("Mnu")});
    for (const ScreenAccessItem &item : ScreenAccessItems())
        rows.append({item.nameText(), item.captionText(), item.typeText()});
    return rows;
}
