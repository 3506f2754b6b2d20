/*
 * Builds three windows, each an employee list filtered by status above child lists that are edited
 * in their grids. EmployeeListsWindow owns every data view in m_views in creation order. Each
 * constructor calls addEmployees first, so employees() (the front view) is the employee list, and
 * the header's accessors such as view(1) count from there. A constructor lays out its pages, adds
 * lists and fields, wires save checks and combo restrictions to view signals, then calls finish to
 * load the employees and hand the window to the host. RegisterSupplementaryScreens registers a
 * factory for each window that builds it on the process's main connection.
 */
#include "personnel/frmotherinfo.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "personnel/supplementaryrules.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/screenhost.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Today's Shamsi date in the "LONG" form, stamped as the default of every CreateDate and PLC_Date,
// and read as a number in the age expression of frmTalents.
QString today() { return TodayShamsi(QStringLiteral("LONG")); }

// Shows a rule's message and sets the handler's cancel flag so the view drops the command it was
// about to run; icon 0 is the default, and the teaching check passes MsgCritical.
void refuse(bool &cancel, const RuleMessage &m, int icon = 0)
{
    ShowMessage(m.text, icon, m.title);
    cancel = true;
}

} // namespace

// Builds only the status frame; subclasses add pages under it and then call finish. optActive
// starts checked to match the Status = 1 filter that addEmployees sets, and the three buttons pass
// 1, 0 and -1 to filter.
EmployeeListsWindow::EmployeeListsWindow(Connection &personnel, const QString &formName, const QString &title, QWidget *parent)
    : QWidget(parent), m_c(personnel)
{
    setObjectName(formName);
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(this);
    auto *fl = new QHBoxLayout(frame);
    optActive = new QRadioButton(QStringLiteral("نمايش پرسنل فعال"), frame);
    optInactive = new QRadioButton(QStringLiteral("نمايش پرسنل غير فعال "), frame);
    optBoth = new QRadioButton(QStringLiteral("هر دو "), frame);
    optActive->setObjectName(QStringLiteral("optActive"));
    optInactive->setObjectName(QStringLiteral("optInactive"));
    optBoth->setObjectName(QStringLiteral("optBoth"));
    fl->addWidget(optActive);
    fl->addWidget(optInactive);
    fl->addWidget(optBoth);
    fl->addStretch();
    layout->addWidget(frame);
    optActive->setChecked(true);
    connect(optActive, &QRadioButton::clicked, this, [this] { filter(1); });
    connect(optInactive, &QRadioButton::clicked, this, [this] { filter(0); });
    connect(optBoth, &QRadioButton::clicked, this, [this] { filter(-1); });
}

// Views are finished newest first, so each child list is done before the list it was attached to,
// and the employee list, created first, is done last.
EmployeeListsWindow::~EmployeeListsWindow()
{
    for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
        (*it)->Done();
}

// Reuses the page's vertical layout or creates one, then stacks the optional command bar, the grid
// with stretch 1 so it takes spare height, and the navigation bar. With commands false, *bar stays
// null and is passed to Init as such.
static void placeParts(QWidget *page, bool commands, QWidget **grid, QWidget **bar, QWidget **nav)
{
    auto *l = qobject_cast<QVBoxLayout *>(page->layout());
    if (!l)
        l = new QVBoxLayout(page);
    *bar = nullptr;
    if (commands) {
        *bar = new QWidget(page);
        l->addWidget(*bar);
    }
    *grid = new QWidget(page);
    l->addWidget(*grid, 1);
    *nav = new QWidget(page);
    l->addWidget(*nav);
}

// The employee list has no command bar, so it is browsed but not edited here. Its first filter is
// active staff (Status = 1), ordered by personnel code.
CXDataView &EmployeeListsWindow::addEmployees(QWidget *page)
{
    QWidget *grid, *bar, *nav;
    placeParts(page, false, &grid, &bar, &nav);
    // The view lives on the heap, so the returned reference stays valid when later push_backs move
    // the vector's pointers.
    m_views.push_back(std::make_unique<CXDataView>(m_c));
    CXDataView &e = *m_views.back();
    e.Init(grid, nullptr, nullptr, nav, 127);
    e.setTableName(QStringLiteral("personel"));
    e.setAccessRight(GetAccessRight(QStringLiteral("personel")));
    e.setSQLWhere(QStringLiteral("personel.Status = ?"), {1});
    e.setSQLOrderBy(QStringLiteral("personel.Personelid"));
    return e;
}

// A child list gets a command bar, is linked to its master through setParent and is edited in its
// grid; its rights come from the table's own access entry, and options default to 223 unless a
// caller passes another value.
CXDataView &EmployeeListsWindow::addList(QWidget *page, const QString &table, CXDataView &parent, int options)
{
    QWidget *grid, *bar, *nav;
    placeParts(page, true, &grid, &bar, &nav);
    m_views.push_back(std::make_unique<CXDataView>(m_c));
    CXDataView &v = *m_views.back();
    v.Init(grid, nullptr, bar, nav, options);
    v.setTableName(table);
    v.setAccessRight(GetAccessRight(table));
    v.setParent(&parent);
    v.setEditInGrid(true);
    return v;
}

// Runs after every list and field exists, so the first Refresh loads the employees with all child
// lists already attached.
void EmployeeListsWindow::finish()
{
    employees().Refresh();
    resize(980, 680);
    SetupChildForm(this);
}

// A negative status clears the filter and shows every employee; 0 or 1 is bound as a parameter.
// For example, optInactive gives "personel.Status = ?" with 0.
void EmployeeListsWindow::filter(int status)
{
    if (status < 0)
        employees().setSQLWhere(QString());
    else
        employees().setSQLWhere(QStringLiteral("personel.Status = ?"), {status});
    employees().Refresh(true);
}

// ---- e-mail addresses ----

FrmOtherInfo::FrmOtherInfo(Connection &personnel, QWidget *parent)
    : EmployeeListsWindow(personnel, QStringLiteral("FrmOtherInfo"), QStringLiteral("اطلاعات تكميلي پرسنلي"), parent)
{
    // The static_cast relies on the base constructor having installed a QVBoxLayout on this
    // window.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    auto *master = new QWidget(this);
    layout->addWidget(master, 1);
    CXDataView &e = addEmployees(master);
    e.addField(QStringLiteral("Personelid"), QStringLiteral("TextBox")).Caption = QStringLiteral("کد پرسنلي");
    e.addField(QStringLiteral("PersOnelName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام");
    e.addField(QStringLiteral("PersonelFamily"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام خانوادگي");
    e.addField(QStringLiteral("HireDate"), QStringLiteral("TextBox"), kAttrShamsiDate).Caption = QStringLiteral("تاريخ استخدام");
    auto *tabs = new QTabWidget(this);
    layout->addWidget(tabs, 1);
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("آدرس ايميل"));
    CXDataView &m = addList(page, QStringLiteral("Personel_Emails"), e);
    // Key and owner columns stay out of the grid, but the view keeps them as fields.
    m.addField(QStringLiteral("PE_ID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كليد اصلي");
    m.addField(QStringLiteral("PE_PersonelID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("نام پرسنل");
    m.addField(QStringLiteral("PE_Email"), QStringLiteral("TextBox")).Caption = QStringLiteral("آدرس ايميل");
    DvField &main = m.addField(QStringLiteral("PE_Default"), QStringLiteral("CheckBox"));
    main.Caption = QStringLiteral("اصلي");
    // A new address starts as not the main one.
    main.DefaultValue = 0;
    // Before a save, the typed address goes through EmailRefusal; any refusal is shown and cancels
    // the save. The lambda holds m by reference, which stays valid because m_views owns the view
    // for the window's lifetime.
    connect(&m, &CXDataView::CommandClick, this, [&m](int command, bool &cancel) {
        if (command != CmdSave)
            return;
        if (auto r = EmailRefusal(m.Fields(QStringLiteral("PE_Email"))->Value().toString()))
            refuse(cancel, *r);
    });
    finish();
}

// ---- talents ----

frmTalents::frmTalents(Connection &personnel, QWidget *parent)
    : EmployeeListsWindow(personnel, QStringLiteral("frmTalents"), QStringLiteral("استعداد ها و مهارت هاي پرسنل"), parent)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    auto *master = new QWidget(this);
    layout->addWidget(master, 1);
    CXDataView &e = addEmployees(master);
    e.addField(QStringLiteral("Personelid"), QStringLiteral("Disable")).Caption = QStringLiteral("کد پرسنلي");
    // A two-choice option field whose first choice is stored as 0 (OptionBase 0).
    DvField &sex = e.addField(QStringLiteral("Jensiat"), QStringLiteral("Frame(آقاي,خانم)"));
    sex.Caption = QStringLiteral("خانم / آقاي");
    sex.OptionBase = 0;
    e.addField(QStringLiteral("PersOnelName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام");
    e.addField(QStringLiteral("PersonelFamily"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام خانوادگي");
    e.addField(QStringLiteral("HireDate"), QStringLiteral("TextBox"), kAttrShamsiDate).Caption = QStringLiteral("تاريخ استخدام");
    e.addField(QStringLiteral("BirthDate"), QStringLiteral("TextBox"), kAttrShamsiDate).Caption = QStringLiteral("تاريخ تولد");
    // Age in whole years at today's date (yyyymmdd texts subtract as numbers;
    // today's date is the program's own value, not typed).
    e.addField(QStringLiteral("{(CASE WHEN LENGTH(personel.BirthDate) = 8 THEN (%1 - CAST(personel.BirthDate AS INTEGER)) / 10000 ELSE 0 END)} as sen")
                   .arg(today().toLongLong()),
               QStringLiteral("Disable"))
        .Caption = QStringLiteral("سن ");
    // A lookup column shown read-only ("Disable"), like the age column above it.
    e.addField(QStringLiteral("Body->tblBody.Body as BodyName"), QStringLiteral("Disable")).Caption = QStringLiteral("وضعيت جسماني");

    ssTabTalents = new QTabWidget(this);
    ssTabTalents->setObjectName(QStringLiteral("ssTabTalents"));
    layout->addWidget(ssTabTalents, 1);
    // The six tabs are created in this order, and the lists below are added to pages[0] to
    // pages[5] in the same order, so they become views 1 to 6, as the header's accessors expect.
    const QStringList captions{QStringLiteral("اهداف حرفه اي 5 ساله"), QStringLiteral("فعاليت هاي فرهنگي هنري و ورزشي"), QStringLiteral("سوابق تدريس"),
                               QStringLiteral("مهارت هاي پرسنل"), QStringLiteral("مقالات علمي پرسنل"), QStringLiteral("خصوصيات فردي")};
    QList<QWidget *> pages;
    for (const QString &c : captions) {
        pages << new QWidget;
        ssTabTalents->addTab(pages.last(), c);
    }
    // One caption shared by the CreateDate column of every list on this window.
    const QString created = QStringLiteral("تاريخ درج ركورد");

    // 0: five-year goals.
    CXDataView &v = addList(pages[0], QStringLiteral("Vision"), e);
    v.addField(QStringLiteral("VisionID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كليد اصلي");
    v.addField(QStringLiteral("PersonelID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كد پرسنل");
    v.addField(QStringLiteral("VisionName"), QStringLiteral("TextBox")).Caption = QStringLiteral("اهداف 5 ساله");
    v.addField(QStringLiteral("AchievementMethod"), QStringLiteral("TextBox")).Caption = QStringLiteral("نحوه دستيابي");
    DvField &vc = v.addField(QStringLiteral("CreateDate"), QStringLiteral("TextBox"), kAttrShamsiDate);
    vc.Caption = created;
    vc.DefaultValue = today();
    v.setControlLocked(QStringLiteral("CreateDate"), true); // stamped, never typed
    // Goals are listed newest first.
    v.setSQLOrderBy(QStringLiteral("Vision.CreateDate DESC"));

    // 1: cultural, artistic and sports activities.
    CXDataView &s = addList(pages[1], QStringLiteral("Sport"), e);
    // Joins the activity table to its type and on to the type's kind, so the read-only kind column
    // below can show tblFaaliatType.FaaliatName for the chosen activity.
    s.AddJoin(QStringLiteral("Sport"), 3, QStringLiteral("tblSportType"), QStringLiteral("SportTypeID"), QStringLiteral("SportTypeID"));
    s.AddJoin(QStringLiteral("tblSportType"), 3, QStringLiteral("tblFaaliatType"), QStringLiteral("FaaliatTypeID"), QStringLiteral("FaaliatTypeID"));
    s.addField(QStringLiteral("SportID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كليد اصلي");
    s.addField(QStringLiteral("PersonelID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("نام پرسنل");
    s.addField(QStringLiteral("SportTypeID->tblSportType.SportName as SportName"), QStringLiteral("DataCombo")).Caption = QStringLiteral("نام فعاليت");
    s.addField(QStringLiteral("{tblFaaliatType.FaaliatName} as FaaliatName"), QStringLiteral("Disable")).Caption = QStringLiteral("نوع فعاليت");
    s.addField(QStringLiteral("AttendTypeID->tblAttendType.AttendTypeName as AttendTypeName"), QStringLiteral("DataCombo")).Caption =
        QStringLiteral("نوع");
    s.addField(QStringLiteral("HoursAWeek"), QStringLiteral("TextBox")).Caption = QStringLiteral("ساعت در هفته");
    DvField &fav = s.addField(QStringLiteral("IsFavorite"), QStringLiteral("Frame(فعاليت فعلي,مورد علاقه)"));
    fav.Caption = QStringLiteral("وضعيت");
    fav.OptionBase = 0;
    // New activities default to the first choice, stored as 0.
    fav.DefaultValue = 0;
    DvField &sc = s.addField(QStringLiteral("CreateDate"), QStringLiteral("TextBox"), kAttrShamsiDate);
    sc.Caption = created;
    sc.DefaultValue = today();
    s.setControlLocked(QStringLiteral("CreateDate"), true);

    // 2: teaching.
    CXDataView &t = addList(pages[2], QStringLiteral("TeachingExperience"), e);
    // Same chain as the sports tab: course place, then the place's type, for the read-only place
    // type column.
    t.AddJoin(QStringLiteral("TeachingExperience"), 3, QStringLiteral("tblTeachingPlace"), QStringLiteral("TeachingPlaceID"),
              QStringLiteral("TeachingPlaceID"));
    t.AddJoin(QStringLiteral("tblTeachingPlace"), 3, QStringLiteral("tblTeachingPlaceType"), QStringLiteral("TPTID"), QStringLiteral("TPTID"));
    t.addField(QStringLiteral("TEID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كليد اصلي");
    t.addField(QStringLiteral("PersonelID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("نام پرسنل");
    t.addField(QStringLiteral("TeachingCourseID->tblTeachingCourse.CourseName as CourseName"), QStringLiteral("DataCombo")).Caption =
        QStringLiteral("نام دوره تدريس");
    t.addField(QStringLiteral("TeachingPlaceID->tblTeachingPlace.PalceName as PalceName"), QStringLiteral("DataCombo")).Caption =
        QStringLiteral("محل تدريس");
    t.addField(QStringLiteral("{tblTeachingPlaceType.TeachingPlaceTypeName} as PlaceTypeName"), QStringLiteral("Disable")).Caption =
        QStringLiteral("نوع محل تدريس");
    t.addField(QStringLiteral("TeachingHours"), QStringLiteral("TextBox")).Caption = QStringLiteral("ساعات تدريس");
    t.addField(QStringLiteral("BargozarCount"), QStringLiteral("TextBox")).Caption = QStringLiteral("دفعات برگزاري");
    t.addField(QStringLiteral("StartDate"), QStringLiteral("TextBox"), kAttrShamsiDate).Caption = QStringLiteral("تاريخ آغاز تدريس دوره");
    t.addField(QStringLiteral("EndDate"), QStringLiteral("TextBox"), kAttrShamsiDate).Caption = QStringLiteral("تاريخ پايان تدريس دوره");
    DvField &td = t.addField(QStringLiteral("Description"), QStringLiteral("TextBox"));
    td.Caption = QStringLiteral("توضيحات");
    // Description defaults to an empty string on new rows.
    td.DefaultValue = QString();
    DvField &tc = t.addField(QStringLiteral("CreateDate"), QStringLiteral("TextBox"), kAttrShamsiDate);
    tc.Caption = created;
    tc.DefaultValue = today();
    t.setControlLocked(QStringLiteral("CreateDate"), true);
    // Teaching records are ordered by course start date.
    t.setSQLOrderBy(QStringLiteral("TeachingExperience.StartDate"));
    // On save, the start and end dates go to TeachingDatesRefusal; a refusal is shown with the
    // critical icon and the save is cancelled.
    connect(&t, &CXDataView::CommandClick, this, [&t](int command, bool &cancel) {
        if (command != CmdSave)
            return;
        if (auto r = TeachingDatesRefusal(t.Fields(QStringLiteral("StartDate"))->Value().toString(),
                                          t.Fields(QStringLiteral("EndDate"))->Value().toString()))
            refuse(cancel, *r, MsgCritical);
    });

    // 3: skills.
    CXDataView &k = addList(pages[3], QStringLiteral("PersonelSkill"), e);
    k.addField(QStringLiteral("PersonelSkillID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كليد اصلي");
    k.addField(QStringLiteral("PersonelID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("نام پرسنل");
    k.addField(QStringLiteral("SkillID->tblSkill.SkillName as SkillName"), QStringLiteral("DataCombo")).Caption = QStringLiteral("مهارت");
    DvField &kc = k.addField(QStringLiteral("CreateDate"), QStringLiteral("TextBox"), kAttrShamsiDate);
    kc.Caption = created;
    kc.DefaultValue = today();
    k.setControlLocked(QStringLiteral("CreateDate"), true);

    // 4: papers.
    CXDataView &p = addList(pages[4], QStringLiteral("PersonelPaper"), e);
    p.addField(QStringLiteral("PaperID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كليد اصلي");
    p.addField(QStringLiteral("PersonelID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("نام پرسنل");
    p.addField(QStringLiteral("PaperTypeID->tblPaperType.PaperTypeName as PaperTypeName"), QStringLiteral("DataCombo")).Caption =
        QStringLiteral("نوع مقاله");
    p.addField(QStringLiteral("PaperName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام مقاله");
    DvField &pc = p.addField(QStringLiteral("CreateDate"), QStringLiteral("TextBox"), kAttrShamsiDate);
    pc.Caption = created;
    pc.DefaultValue = today();
    p.setControlLocked(QStringLiteral("CreateDate"), true);

    // 5: personal characteristics; the descriptions offered are those of
    // the chosen kind.
    CXDataView &c = addList(pages[5], QStringLiteral("Personel_Characteristics"), e, 15);
    c.addField(QStringLiteral("PC_ID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كليد اصلي");
    c.addField(QStringLiteral("PC_PersonelID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("نام پرسنل");
    c.addField(QStringLiteral("PC_PCMID->PersonelCharacteristicKind.PCM_Title as KindTitle"), QStringLiteral("DataCombo")).Caption =
        QStringLiteral("نوع");
    c.addField(QStringLiteral("PC_PCDID->PersonelCharacteristicDesc.PCD_Value as PCD_Value"), QStringLiteral("DataCombo")).Caption =
        QStringLiteral("شرح");
    // Recomputes which descriptions the PC_PCDID combo offers from the kind in PC_PCMID. The combo
    // is re-queried only when the condition or its values change, so repeated events with the same
    // kind cost nothing.
    const auto descriptionsOfKind = [&c] {
        const ChoiceCondition cc = CharacteristicChoices(c.Fields(QStringLiteral("PC_PCMID"))->Value());
        DvField *f = c.Fields(QStringLiteral("PC_PCDID"));
        if (f->ComboWhereCondition != cc.condition || f->ComboWhereValues != cc.values) {
            f->ComboWhereCondition = cc.condition;
            f->ComboWhereValues = cc.values;
            c.RefreshCombo(QStringLiteral("PC_PCDID"));
        }
    };
    // Runs after a cell edit and after every command, so the description list follows a changed
    // kind and the current row's kind after adding or moving.
    connect(&c, &CXDataView::CellEdited, this, [descriptionsOfKind](int) { descriptionsOfKind(); });
    connect(&c, &CXDataView::AfterCommandClick, this, [descriptionsOfKind](int) { descriptionsOfKind(); });
    // The window opens on the personal characteristics tab.
    ssTabTalents->setCurrentIndex(5);
    finish();
}

// ---- languages ----

frmPersonelLanguageSkill::frmPersonelLanguageSkill(Connection &personnel, QWidget *parent)
    : EmployeeListsWindow(personnel, QStringLiteral("frmPersonelLanguageSkill"), QStringLiteral("مهارت زبان هاي خارجي پرسنل"), parent)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    auto *master = new QWidget(this);
    layout->addWidget(master, 1);
    CXDataView &e = addEmployees(master);
    // Unlike the other windows, the employee list here has no date columns.
    e.addField(QStringLiteral("Personelid"), QStringLiteral("TextBox")).Caption = QStringLiteral("كد پرسنل");
    e.addField(QStringLiteral("PersOnelName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام");
    e.addField(QStringLiteral("PersonelFamily"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام خانوادگي");

    auto *langBox = new QWidget(this);
    layout->addWidget(new QLabel(QStringLiteral("زبان ها:"), this));
    layout->addWidget(langBox, 1);
    auto *lower = new QHBoxLayout;
    auto *skillBox = new QWidget(this);
    auto *certBox = new QWidget(this);
    lower->addWidget(skillBox, 1);
    lower->addWidget(certBox, 1);
    layout->addLayout(lower, 1);

    // Languages hang off the employee list; skills and certificates below hang off this list, so
    // they follow the chosen language row rather than the employee.
    CXDataView &l = addList(langBox, QStringLiteral("Personel_Language"), e, 15);
    l.addField(QStringLiteral("PL_ID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كد");
    l.addField(QStringLiteral("PL_PersonelID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("پرسنل");
    l.addField(QStringLiteral("PL_LanguageID->Languages.L_Name as L_Name"), QStringLiteral("DataCombo")).Caption = QStringLiteral("زبان");

    CXDataView &s = addList(skillBox, QStringLiteral("Personel_Language_Skill"), l, 15);
    s.addField(QStringLiteral("PLS_ID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كد");
    s.addField(QStringLiteral("PLS_PLID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كد زبان");
    s.addField(QStringLiteral("PLS_LSID->LanguageSkill.LS_Title as LS_Title"), QStringLiteral("DataCombo")).Caption = QStringLiteral("مهارت");
    s.addField(QStringLiteral("PLS_LSTIS->LanguageSkillType.LST_Title as LST_Title"), QStringLiteral("DataCombo")).Caption = QStringLiteral("سطح");

    CXDataView &c = addList(certBox, QStringLiteral("Personel_Language_Certificate"), l, 15);
    c.addField(QStringLiteral("PLC_ID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كد");
    c.addField(QStringLiteral("PLC_PLID"), QString(), kAttrNotInGrid).Caption = QStringLiteral("كد زبان");
    c.addField(QStringLiteral("PLC_LCID->LanguageCertificate.LC_Title as LC_Title"), QStringLiteral("DataCombo")).Caption = QStringLiteral("مدرك");
    c.addField(QStringLiteral("PLC_Rank"), QStringLiteral("TextBox")).Caption = QStringLiteral("رتبه/نمره");
    DvField &date = c.addField(QStringLiteral("PLC_Date"), QStringLiteral("TextBox"), kAttrShamsiDate);
    date.Caption = QStringLiteral("تاريخ اخذ");
    date.DefaultValue = today();
    c.addField(QStringLiteral("PLC_LIID->LanguageInstitute.LI_Title as LI_Title"), QStringLiteral("DataCombo")).Caption = QStringLiteral("موسسه اخذ مدرك");

    // A language, a skill of a language and a certificate of a language are
    // each recorded once: while adding or editing, the lists offer what the
    // owner does not have yet (the row's own value kept).
    const auto restrict = [](CXDataView &view, const QString &field, LanguageList list, const QVariant &owner) {
        // While browsing, an empty condition clears any restriction and the combo offers
        // everything. While editing, the row's current value is passed so it stays on offer; while
        // adding, a null is passed and only choices the owner lacks are offered.
        const bool editing = view.State() != StateBrowse;
        const ChoiceCondition cc = editing ? LanguageChoices(list, true, owner, view.State() == StateEdit ? view.Fields(field)->Value() : QVariant())
                                           : ChoiceCondition{};
        DvField *f = view.Fields(field);
        if (f->ComboWhereCondition != cc.condition || f->ComboWhereValues != cc.values) {
            f->ComboWhereCondition = cc.condition;
            f->ComboWhereValues = cc.values;
            // The combo's order is replaced only when the rules supply one; otherwise the previous
            // order stays.
            if (!cc.orderBy.isEmpty())
                f->ComboOrderBy = cc.orderBy;
            view.RefreshCombo(field);
        }
    };
    // For languages the owner is the current employee's Personelid; the condition is rebuilt after
    // every command, so starting an add or edit applies it and returning to browse clears it.
    connect(&l, &CXDataView::AfterCommandClick, this, [restrict, &l, &e](int) {
        restrict(l, QStringLiteral("PL_LanguageID"), LanguageList::Language, e.Fields(QStringLiteral("Personelid"))->Value());
    });
    // For skills and certificates the owner is the PL_ID of the current language row.
    connect(&s, &CXDataView::AfterCommandClick, this, [restrict, &s, &l](int) {
        restrict(s, QStringLiteral("PLS_LSID"), LanguageList::Skill, l.Fields(QStringLiteral("PL_ID"))->Value());
    });
    connect(&c, &CXDataView::AfterCommandClick, this, [restrict, &c, &l](int) {
        restrict(c, QStringLiteral("PLC_LCID"), LanguageList::Certificate, l.Fields(QStringLiteral("PL_ID"))->Value());
    });
    finish();
}

// Each factory returns nullptr when the process has no main connection, so no window is built
// without a database.
void RegisterSupplementaryScreens()
{
    RegisterScreen(QStringLiteral("FrmOtherInfo"), [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        // The window is built on the main connection, with no parent widget.
        return g.MainConnection ? new FrmOtherInfo(*g.MainConnection) : nullptr;
    });
    RegisterScreen(QStringLiteral("frmTalents"), [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        return g.MainConnection ? new frmTalents(*g.MainConnection) : nullptr;
    });
    RegisterScreen(QStringLiteral("frmPersonelLanguageSkill"), [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        return g.MainConnection ? new frmPersonelLanguageSkill(*g.MainConnection) : nullptr;
    });
}
