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
constexpr const char16_t *kSms = u"frmSms";
constexpr const char16_t *kSmsCaption = u"ارسال پيامك مناسبت هاي خاص";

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
        // Group decrees and the decree change log (looked at only).
        {u"MazayaInAutoHokm", u"نحوه افزايش پارامترهاي حكم حقوقي", K::Table, u"frmhokmAuto", u"ثبت حکم اتوماتيک"},
        {u"_LOG_Ahkam", u"بررسي کار با احکام", K::Table, u"FrmlogHokmHoghogh", u"بررسي کار با حکم حقوقي "},
        {u"_log_mazayaahkam", u"بررسي کار با مزاياي حکم", K::Table, u"FrmlogHokmHoghogh", u"بررسي کار با حکم حقوقي "},
        // The personnel report viewer.
        {u"V_rptpersonel", u"گزارش اطلاعات پرسنل", K::Table, kViewer, kViewerCaption},
        // The decree code tables and base pay.
        {u"Kindhokm", u"انواع حكم", K::Table, u"FrmKindHokm", u"انواع حكم"},
        {u"HaghEOlad", u"مبلغ مزايا به تفكيك نوع استخدام", K::Table, u"frmParameterHokm", u"پارامتر هاي حکم کارگزيني"},
        {u"Parameters", u"پارامترها", K::Table, u"frmParameterHokm", u"پارامتر هاي حکم کارگزيني"},
        {u"ParamValues", u"مقادير پارامترها", K::Table, u"frmParameterHokm", u"پارامتر هاي حکم کارگزيني"},
        {u"SHarhHokm", u"انواع شرح حکم", K::Table, u"frmsharhHokm", u"انواع شرح حکم"},
        {u"Preferences", u"تنظيمات امضاي ذيل حكم", K::Table, u"frmEmza", u"تنظيمات امضاي ذيل حكم كارگزيني"},
        {u"Mozd_E_Shoghl", u"مزد شغل گروه هاي شغلي", K::Table, u"frmMozd_e_shoghl", u"مزد شغل گروه هاي شغلي"},
        {u"mal_rastehtype", u"رسته هاي فايل ماليات", K::Table, u"frmBaseDataMaliat", u"اطلاعات پايه مورد نياز فايل ماليات"},
        {u"mal_stekhdamtype", u"انواع استخدام فايل ماليات", K::Table, u"frmBaseDataMaliat", u"اطلاعات پايه مورد نياز فايل ماليات"},
        {u"Mal_madrakTahsili", u"مدارك تحصيلي فايل ماليات", K::Table, u"frmBaseDataMaliat", u"اطلاعات پايه مورد نياز فايل ماليات"},
        // The code tables of the base-data menu, each list under its table.
        {u"city", u"شهرها", K::Table, u"frmcity", u"شهرها"},
        {u"Departeman", u"واحد ها", K::Table, u"frmDeparteman", u"واحد ها"},
        {u"Mamor", u"ماموران", K::Table, u"frmMamor", u"فرم ورود ماموران"},
        {u"Languages", u"زبانهاي خارجي", K::Table, u"frmLanguege", u"زبانهاي خارجي"},
        {u"tblMadrak", u"مدارك تحصيلي", K::Table, u"frmMadrakTahsili", u"فرم مدرك تحصيلي"},
        {u"tblReshtehType", u"گروه هاي رشته", K::Table, u"frmReshteTahsili", u"تعريف رشته هاي تحصيلي"},
        {u"tblReshteTahsili", u"رشته هاي تحصيلي", K::Table, u"frmReshteTahsili", u"تعريف رشته هاي تحصيلي"},
        {u"tblGerayesh", u"گرايشات", K::Table, u"frmReshteTahsili", u"تعريف رشته هاي تحصيلي"},
        {u"tblUniType", u"انواع دانشگاه", K::Table, u"frmUniversity", u"تعريف دانشگاه ها"},
        {u"tblUniversity", u"دانشگاه ها", K::Table, u"frmUniversity", u"تعريف دانشگاه ها"},
        {u"tblFaaliatType", u"انواع فعاليت", K::Table, u"frmSport", u"تعريف فعاليت هاي فرهنگي، هنري و ورزشي"},
        {u"tblSportType", u"فعاليت هاي فرهنگي، هنري و ورزشي", K::Table, u"frmSport", u"تعريف فعاليت هاي فرهنگي، هنري و ورزشي"},
        {u"tblAttendType", u"حد انجام فعاليت", K::Table, u"frmSport", u"تعريف فعاليت هاي فرهنگي، هنري و ورزشي"},
        {u"tblSkillType", u"انواع مهارت يا دوره هاي آموزش", K::Table, u"frmDoreh", u"دوره هاي آموزشي و تدريس و مقالات"},
        {u"tblSkill", u"مهارت ها", K::Table, u"frmDoreh", u"دوره هاي آموزشي و تدريس و مقالات"},
        {u"tblPaperType", u"انواع مقاله", K::Table, u"frmDoreh", u"دوره هاي آموزشي و تدريس و مقالات"},
        {u"CategoriesAmozesh", u"دوره هاي آموزشي", K::Table, u"frmDoreh", u"دوره هاي آموزشي و تدريس و مقالات"},
        {u"tblTeachingCourse", u"دوره هاي تدريسي", K::Table, u"frmDoreh", u"دوره هاي آموزشي و تدريس و مقالات"},
        {u"tblTeachingPlaceType", u"انواع محل تدريس", K::Table, u"frmDoreh", u"دوره هاي آموزشي و تدريس و مقالات"},
        {u"tblTeachingPlace", u"محل هاي تدريس", K::Table, u"frmDoreh", u"دوره هاي آموزشي و تدريس و مقالات"},
        {u"tblActivity", u"حوزه هاي فعاليت", K::Table, u"frmHozehFaaliat", u"حوزه هاي فعاليت"},
        {u"Stekhdam", u"انواع استخدام", K::Table, u"frmStekhdam", u"انواع استخدام"},
        {u"Sath_E_Sazemani", u"سطح سازماني", K::Table, u"frmSathesazmani", u"سطح سازماني"},
        {u"TaminJobs", u"مشاغل تامين اجتماعي", K::Table, u"frmTamin", u"دريافت اطلاعات مشاغل اداره تامين اجتماعي"},
        // The employee file's further screens: documents and their scans,
        // supplementary lists, talents, language skills, the status history
        // and commendations.
        {u"KindMadarek", u"انواع مدارك", K::Table, u"frmmadarek", u"مدارك مورد نياز"},
        {u"MadarekDetails", u"ويژگيهاي نوع مدرك", K::Table, u"frmmadarek", u"مدارك مورد نياز"},
        {u"PersonelMadarek", u"مدارك تحويلي پرسنل", K::Table, u"frmPidMadarek", u"اطلاعات مدارك پرسنل"},
        {u"MadarekProperties", u"ويژگيهاي مدارك تحويلي", K::Table, u"frmPidMadarek", u"اطلاعات مدارك پرسنل"},
        {u"PersonelMadarekScan", u"تصاوير مدارك", K::Table, u"frmPidMadarek", u"اطلاعات مدارك پرسنل"},
        {u"Personel_Emails", u"آدرس ايميل", K::Table, u"FrmOtherInfo", u"اطلاعات تكميلي پرسنلي"},
        {u"Vision", u"اهداف حرفه اي 5 ساله", K::Table, u"frmTalents", u"استعداد ها و مهارت هاي پرسنل"},
        {u"Sport", u"فعاليت هاي فرهنگي هنري و ورزشي", K::Table, u"frmTalents", u"استعداد ها و مهارت هاي پرسنل"},
        {u"TeachingExperience", u"سوابق تدريس", K::Table, u"frmTalents", u"استعداد ها و مهارت هاي پرسنل"},
        {u"PersonelSkill", u"مهارت هاي پرسنل", K::Table, u"frmTalents", u"استعداد ها و مهارت هاي پرسنل"},
        {u"PersonelPaper", u"مقالات علمي پرسنل", K::Table, u"frmTalents", u"استعداد ها و مهارت هاي پرسنل"},
        {u"Personel_Characteristics", u"خصوصيات فردي", K::Table, u"frmTalents", u"استعداد ها و مهارت هاي پرسنل"},
        {u"Personel_Language", u"زبان هاي پرسنل", K::Table, u"frmPersonelLanguageSkill", u"مهارت زبان هاي خارجي پرسنل"},
        {u"Personel_Language_Skill", u"مهارت هاي زبان", K::Table, u"frmPersonelLanguageSkill", u"مهارت زبان هاي خارجي پرسنل"},
        {u"Personel_Language_Certificate", u"مدارك زبان", K::Table, u"frmPersonelLanguageSkill", u"مهارت زبان هاي خارجي پرسنل"},
        {u"UnActive", u"سوابق فعال و غير فعال", K::Table, u"frmUnActiveNew", u"فعال و غير فعال كردن پرسنل"},
        {u"TarfiTanbih", u"ترفيع و تنبيه", K::Table, u"frmTarfiTanbih", u"ترفيع و تنبيه"},
        // The occasion messages: the two logs, the outside persons and the
        // ready texts (changing them is a right of its own).
        {u"smslog", u"گزارش پيامك پرسنل", K::Table, kSms, kSmsCaption},
        {u"SmsLogPersOut", u"گزارش پيامك افراد خارج از شركت", K::Table, kSms, kSmsCaption},
        {u"persOutOfCompany", u"افراد خارج از شركت", K::Table, kSms, kSmsCaption},
        {u"smsDefaults", u"متن هاي آماده پيامك", K::Table, kSms, kSmsCaption},
        // Contracts: the register, the word-processor templates and the
        // designed layouts.
        {u"Garardad", u"قراردادهاي كاركنان", K::Table, u"frmGharardad", u"ثبت قرارداد"},
        {u"k_p_ContractTypes", u"قالب هاي قرارداد Word", K::Table, u"FrmPrintWord2", u"چاپ قرارداد با Word"},
        // Grading: the plan, the organisation's posts, posts of units, job
        // categories, the grading base values and the right to issue the
        // grading decrees.
        {u"job", u"مشاغل طرح طبقه بندي", K::Table, u"frmNewjob", u"اطلاعات پايه مشاغل"},
        {u"jobattribute", u"ويژگيهاي شغل", K::Table, u"frmNewjob", u"اطلاعات پايه مشاغل"},
        {u"Post", u"پست هاي طرح طبقه بندي", K::Table, u"frmNewjob", u"اطلاعات پايه مشاغل"},
        {u"Post_madrak", u"مدارك تحصيلي پست", K::Table, u"frmNewjob", u"اطلاعات پايه مشاغل"},
        {u"jobs", u"پست هاي سازماني", K::Table, u"frmJobs", u"پست سازماني"},
        {u"DepJob", u"تخصيص پست به واحدها", K::Table, u"frmDjobMe", u"تخصيص مشاغــــل  به واحدها"},
        {u"tblJobcategories", u"رسته هاي شغلي", K::Table, u"FrmJobCategories", u"رسته هاي شغلي"},
        {u"PreferenceRotbeBandi", u"مقادير پايه رتبه بندي", K::Table, u"frmEditValueBAseRotbeBandi", u"تغيير مقادير پايه رتبه بندي"},
        {u"cmdHokm", u"صدور حكم اتوماتيك", K::Button, u"frmRotbeBandi", u"رتبه بندي پرسنل "},
        // The login-time checks: each warning window (or its alert key) is
        // granted like a screen.
        {u"FrmEtmamOlad", u"هشدار اتمام حق اولاد", K::Alert, u"FrmEtmamOlad", u"اتمام حق اولاد"},
        {u"FrmEtmamgarardad", u"هشدار پايان قرارداد", K::Alert, u"FrmEtmamgarardad", u"هشدار پرسنل فاقد قرارداد"},
        {u"FrmCheckNewHokm", u"هشدار احكام جديد", K::Alert, u"FrmCheckNewHokm", u"هشدار تغيير حکم پرسنلي"},
        {u"AlarmSanavat", u"هشدار حق اولاد و سنوات", K::Alert, u"frmCheckSanavat", u"هشدار پرسنل فاقد سنوات"},
        {u"AlarmBirthDay", u"هشدار تولد", K::Alert, u"frmCheckBirthdate", u"هشدار پرسنل داراي تاريخ تولد در 5 روز آينده"},
        {u"FrmCheckPersonelStatus", u"هشدار وضعيت پرسنل", K::Alert, u"FrmCheckPersonelStatus", u"هشدار وضعيت پرسنل"},
        {u"AlarmFamilyOld", u"هشدار پرسنل خانم با فرزند خردسال", K::Alert, u"frmCheckFamilyOld", u"پرسنل خانم با فرزند خردسال"},
        {u"AlarmMandegariPost", u"هشدار ماندگاري پست", K::Alert, u"frmcheckMandegariPost", u"هشدار ماندگاري پست"},
        // The pyramid's count table and its column chooser.
        {u"_THeramPids", u"گزارش كلي پرسنل", K::Table, u"frmResultheramkoli", u"گزارش كلي پرسنل"},
        {u"cmdShowHideCols", u"نمايش ستونها", K::Button, u"frmResultheramkoli", u"گزارش كلي پرسنل"},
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
