#include "decrees/frmdecreelog.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "dataview/fieldtable.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/help.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString kWarning = QStringLiteral("هشدار سيستم");

struct ViewBoxes {
    QWidget *bar = nullptr, *grid = nullptr, *details = nullptr, *nav = nullptr;
};

ViewBoxes boxes(QWidget *parent, QVBoxLayout *l, bool bar, bool details)
{
    ViewBoxes b;
    if (bar) {
        b.bar = new QWidget(parent);
        l->addWidget(b.bar);
    }
    b.grid = new QWidget(parent);
    l->addWidget(b.grid, 1);
    b.nav = new QWidget(parent);
    l->addWidget(b.nav);
    if (details) {
        b.details = new QWidget(parent);
        l->addWidget(b.details);
    }
    return b;
}

// The log's rights: looking only, whatever the table's rights say.
int viewOnly(const QString &table) { return GetAccessRight(table) & RightView; }

} // namespace

// ---- personnel decrees of one employee ----

FrmhokmPerView::FrmhokmPerView(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connection ? *connection : *Globals().MainConnection), m_host(host)
{
    setObjectName(QStringLiteral("FrmhokmPerView"));
    setWindowTitle(QStringLiteral("حکم پرسنلي"));
    setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("    لطفــا  پرسنل مورد نظر را  انتخــاب كنيد "), this));
    m_dcbpid = new QComboBox(this);
    m_dcbpid->setObjectName(QStringLiteral("dcbpid"));
    m_dcbpid->setEditable(true);
    m_dcbpid->setInsertPolicy(QComboBox::NoInsert);
    top->addWidget(m_dcbpid, 1);
    l->addLayout(top);
    try {
        const RowSet people = m_c.rows(QStringLiteral("SELECT * FROM V_PersName ORDER BY personelid"));
        for (int i = 0; i < people.size(); ++i)
            m_dcbpid->addItem(people.value(i, 1).toString(), people.value(i, 0));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
    m_dcbpid->setCurrentIndex(-1);
    m_dcbpid->setEditText(QString());

    // The command bar is kept: without it a personnel decree could not be
    // added or changed here at all.
    const ViewBoxes b = boxes(this, l, true, true);
    m_dv = std::make_unique<CXDataView>(m_c);
    CXDataView &dv = *m_dv;
    dv.Init(b.grid, b.details, b.bar, b.nav, 223);
    dv.setTableName(QStringLiteral("Ahkam"));
    dv.setAccessRight(GetAccessRight(QStringLiteral("Ahkam")));
    AddFields(dv, {
        {u"AhkamId", u"", kAttrNotInGrid, nullptr},
        {u"PersonelID", u"", kAttrNotInGrid, nullptr},
        {u"DateStart", u"TextBox", kAttrShamsiDate, u"تاريخ شروع"},
        {u"DateEnd", u"TextBox", kAttrShamsiDate, u"تاريخ پايان حكم"},
        {u"DateSodoor", u"TextBox", kAttrShamsiDate, u"تاريخ صدور"},
        {u"Hokm_No", u"TextBox", kAttrNotInGrid, u":شماره حكم"},
        {u"Rotbeh", u"TextBox", kAttrNotInGrid, u":رتبه"},
        {u"StekhdamID->stekhdamname", u"DataCombo", kAttrNotInGrid, u":نوع استخدام "},
        {u"HokmType->kindhokm", u"DataCombo", 0, u"نوع حكم"},
        {u"DepID->depname", u"DataCombo", 0, u"نـــام واحــــــد"},
        {u"JobID->TitelJob", u"DataCombo", 0, u"عنــــــــوان شغل"},
        {u"SectionID->sectionname", u"DataCombo", 0, u"مكان استقرار"},
        {u"HokmDes", u"TextBox", kAttrNotInGrid, u":شرح حكم"},
        {u"IsPersonel", u"", kAttrNotInGrid, nullptr},
        {u"counterLife", u"", kAttrNotInGrid, nullptr},
        {u"userid_name", u"", kAttrNotInGrid, nullptr},
    });
    dv.Fields(QStringLiteral("HokmType"))->ComboWhereCondition = QStringLiteral("KindHokm.Ispersonel = 0");
    dv.Fields(QStringLiteral("DepID"))->ComboWhereCondition = QStringLiteral("departeman.flaglife = 1");
    dv.Fields(QStringLiteral("SectionID"))->ComboWhereCondition = QStringLiteral("section.isavtive = 1");
    dv.Fields(QStringLiteral("DateSodoor"))->DefaultValue = TodayShamsi(QStringLiteral("LONG"));
    dv.Fields(QStringLiteral("IsPersonel"))->DefaultValue = 1;
    dv.Fields(QStringLiteral("userid_name"))->DefaultValue = CurrentUserStamp();
    dv.setEditInGrid(false);
    dv.setSQLOrderBy(QStringLiteral("Ahkam.DateStart DESC"));
    dv.setSQLWhere(QStringLiteral("Ahkam.IsPersonel = 1 AND Ahkam.PersonelID = ?"), {-1});
    connect(&dv, &CXDataView::CommandClick, this, &FrmhokmPerView::onCommand);
    dv.Refresh();
    connect(m_dcbpid, &QComboBox::activated, this, &FrmhokmPerView::employeeChosen);
    resize(820, 600);
    if (m_host)
        SetupChildForm(this, m_host->mdiArea());
}

FrmhokmPerView::~FrmhokmPerView()
{
    if (m_dv)
        m_dv->Done();
}

void FrmhokmPerView::showEmployee(qint64 person)
{
    const int at = m_dcbpid->findData(person);
    if (at >= 0)
        m_dcbpid->setCurrentIndex(at);
    employeeChosen();
}

void FrmhokmPerView::employeeChosen()
{
    if (m_dcbpid->currentText().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("لطفا پرسنل مورد نظر خود را وارد كنيد."), MsgExclamation, kWarning);
        return;
    }
    const int at = m_dcbpid->findText(m_dcbpid->currentText());
    const qint64 person = at >= 0 ? m_dcbpid->itemData(at).toLongLong() : 0;
    if (person == 0) {
        ShowMessage(QStringLiteral("کد يا نام پرسنل را درست انتخاب نکرده ايد"), MsgExclamation, MessageTitle::UserError);
        return;
    }
    m_person = person;
    m_dv->setSQLWhere(QStringLiteral("Ahkam.IsPersonel = 1 AND Ahkam.PersonelID = ?"), {person});
    m_dv->Refresh();
}

void FrmhokmPerView::onCommand(int command, bool &cancel)
{
    CXDataView &dv = *m_dv;
    if (command == CmdNew || command == CmdEdit) {
        if (command == CmdNew && m_person == 0) {
            ShowMessage(QStringLiteral("لطفا پرسنل مورد نظر خود را وارد كنيد."), MsgExclamation, kWarning);
            cancel = true;
            return;
        }
        return;
    }
    if (command != CmdSave)
        return;
    const auto text = [&dv](const char *name) { return dv.Fields(QString::fromLatin1(name))->Value().toString().trimmed(); };
    QStringList missing;
    if (text("DepID").isEmpty())
        missing << QStringLiteral("نام واحد");
    if (text("JobID").isEmpty())
        missing << QStringLiteral("عنوان شغل");
    if (text("SectionID").isEmpty())
        missing << QStringLiteral("مكان استقرار");
    if (text("StekhdamID").isEmpty())
        missing << QStringLiteral("نوع استخدام");
    if (text("DateStart").isEmpty())
        missing << QStringLiteral("تاريخ شروع");
    if (text("DateEnd").isEmpty())
        missing << QStringLiteral("تاريخ پايان");
    if (text("DateSodoor").isEmpty())
        missing << QStringLiteral("تاريخ صدور");
    try {
        if (missing.isEmpty()
            && m_c.scalar(QStringLiteral("SELECT flaglife FROM departeman WHERE depid = ?"), {dv.Fields(QStringLiteral("DepID"))->Value()}).toInt() != 1) {
            ShowMessage(QStringLiteral("واحد انتخابي شما غير فعال مي باشد. "), MsgExclamation, kWarning);
            cancel = true;
            return;
        }
        if (!missing.isEmpty()) {
            ShowMessage(QStringLiteral("لطفا اطلاعات زير را تكميل نماييد:") + QLatin1Char('\n') + missing.join(QLatin1Char('\n')), MsgExclamation, kWarning);
            cancel = true;
            return;
        }
        dv.Fields(QStringLiteral("PersonelID"))->setValue(m_person);
        dv.Fields(QStringLiteral("IsPersonel"))->setValue(1);
        dv.Fields(QStringLiteral("userid_name"))->setValue(CurrentUserStamp());
        const QString hire = m_c.scalar(QStringLiteral("SELECT HireDate FROM personel WHERE Personelid = ?"), {m_person}).toString();
        if (!hire.isEmpty() && hire > text("DateStart")) {
            ShowMessage(QStringLiteral("تاريخ شروع حکم پرسنلي کوچکتر از تاريخ استخدام پرسنل مي باشد") + QLatin1Char('\n')
                            + QStringLiteral("رکورد نمي تواند ذخيره گردد ."),
                        MsgExclamation, kWarning);
            cancel = true;
        }
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        cancel = true;
    }
}

void FrmhokmPerView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        ShowHelpTopic(QStringLiteral("Html\\Sabt Hokm Personeli.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- the salary-decree log ----

FrmlogHokmHoghogh::FrmlogHokmHoghogh(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connection ? *connection : *Globals().MainConnection)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("FrmlogHokmHoghogh"));
    setWindowTitle(QStringLiteral("بررسي کار با حکم حقوقي "));
    setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Vertical, this);
    l->addWidget(split);
    auto *upper = new QWidget(split);
    auto *lower = new QWidget(split);
    const ViewBoxes ub = boxes(upper, new QVBoxLayout(upper), true, false);
    const ViewBoxes lb = boxes(lower, new QVBoxLayout(lower), true, false);

    m_dvLog = std::make_unique<CXDataView>(m_c);
    CXDataView &dv = *m_dvLog;
    dv.Init(ub.grid, nullptr, ub.bar, ub.nav, 223);
    dv.setTableName(QStringLiteral("_LOG_Ahkam"));
    dv.setAccessRight(viewOnly(QStringLiteral("_LOG_Ahkam")));
    AddFields(dv, {
        {u"A_pk", u"", kAttrNotInGrid, nullptr},
        {u"personelid", u"TextBox", 0, u"كد پرسنلي"},
        {u"ahkamid", u"TextBox", 0, u"رديف حكم"},
        {u"datestart", u"TextBox", kAttrShamsiDate, u"تاريخ شروع"},
        {u"dateend", u"TextBox", kAttrShamsiDate, u"تاريخ پايان"},
        {u"datesodoor", u"TextBox", kAttrShamsiDate, u"تاريخ صدور"},
        {u"Depid", u"TextBox", kAttrNotInGrid, nullptr},
        {u"hokmdes", u"TextBox", 0, u"شرح حكم"},
        {u"hokmtype", u"TextBox", kAttrNotInGrid, nullptr},
        {u"ispersonel", u"TextBox", kAttrNotInGrid, nullptr},
        {u"jobid", u"TextBox", kAttrNotInGrid, nullptr},
        {u"userid_name", u"TextBox", 0, u"كاربر ثبت كننده"},
        {u"log_status", u"TextBox", 0, u"نوع تغيير"},
        {u"log_AppName", u"TextBox", 0, u"برنامه"},
        {u"log_datetime", u"TextBox", 0, u"زمان"},
        {u"log_hostname", u"TextBox", 0, u"ايستگاه كاري"},
        {u"log_username", u"TextBox", 0, u"كاربر"},
    });
    dv.setSQLWhere(QStringLiteral("_LOG_Ahkam.ispersonel = 0"));
    dv.setSQLOrderBy(QStringLiteral("_LOG_Ahkam.log_datetime DESC, _LOG_Ahkam.A_pk DESC"));
    dv.Refresh();

    m_dvItems = std::make_unique<CXDataView>(m_c);
    CXDataView &iv = *m_dvItems;
    iv.Init(lb.grid, nullptr, lb.bar, lb.nav, 31);
    iv.setTableName(QStringLiteral("_log_mazayaahkam"));
    iv.setAccessRight(viewOnly(QStringLiteral("_log_mazayaahkam")));
    AddFields(iv, {
        {u"LogID", u"", kAttrNotInGrid, nullptr},
        {u"Ahkamid", u"TextBox", 0, u"رديف حكم"},
        {u"MA_Pk", u"TextBox", 0, u"رديف مزايا"},
        {u"mazayaid", u"TextBox", 0, u"كد مزايا"},
        {u"mazayariyal", u"TextBox", 0, u"مبلغ"},
        {u"log_status", u"TextBox", 0, u"نوع تغيير"},
        {u"log_appName", u"TextBox", 0, u"برنامه"},
        {u"log_datetime", u"TextBox", 0, u"زمان"},
        {u"log_hostname", u"TextBox", 0, u"ايستگاه كاري"},
        {u"log_username", u"TextBox", 0, u"كاربر"},
    });
    iv.setSQLOrderBy(QStringLiteral("_log_mazayaahkam.mazayaid"));
    // The items logged with the decree of the first row, by the same user
    // and application; the grid keeps this selection while the screen is
    // open.
    const RowSet first = m_c.rows(QStringLiteral("SELECT ahkamid, log_username, log_AppName FROM _LOG_Ahkam WHERE ispersonel = 0 "
                                                 "ORDER BY log_datetime DESC, A_pk DESC LIMIT 1"));
    iv.setSQLWhere(QStringLiteral("_log_mazayaahkam.Ahkamid = ? AND _log_mazayaahkam.log_username = ? AND _log_mazayaahkam.log_appName = ?"),
                   {first.isEmpty() ? QVariant(-1) : first.value(0, 0), first.value(0, 1).toString(), first.value(0, 2).toString()});
    iv.Refresh();
    resize(900, 620);
    if (host)
        SetupChildForm(this, host->mdiArea());
    QApplication::restoreOverrideCursor();
}

FrmlogHokmHoghogh::~FrmlogHokmHoghogh()
{
    if (m_dvItems)
        m_dvItems->Done();
    if (m_dvLog)
        m_dvLog->Done();
}

// ---- the personnel-decree log ----

frmlogahkam::frmlogahkam(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connection ? *connection : *Globals().MainConnection)
{
    setObjectName(QStringLiteral("frmlogahkam"));
    setWindowTitle(QStringLiteral("بررسي کار با احکام"));
    setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(this);
    const ViewBoxes b = boxes(this, l, true, false);
    m_dvLog = std::make_unique<CXDataView>(m_c);
    CXDataView &dv = *m_dvLog;
    dv.Init(b.grid, nullptr, b.bar, b.nav, 223);
    dv.setTableName(QStringLiteral("_LOG_Ahkam"));
    dv.setAccessRight(viewOnly(QStringLiteral("_LOG_Ahkam")));
    AddFields(dv, {
        {u"A_pk", u"", kAttrNotInGrid, nullptr},
        {u"ahkamid", u"TextBox", 0, u"رديف حكم"},
        {u"dateend", u"TextBox", kAttrShamsiDate, u"تاريخ پايان"},
        {u"datesodoor", u"TextBox", kAttrShamsiDate, u"تاريخ صدور"},
        {u"datestart", u"TextBox", kAttrShamsiDate, u"تاريخ شروع"},
        {u"Depid->Departeman.depname", u"DataCombo", 0, u"واحد"},
        {u"jobid->jobs.TitelJob", u"DataCombo", 0, u"عنوان شغل"},
        {u"hokmdes", u"TextBox", 0, u"شرح حكم"},
        {u"hokmtype", u"TextBox", 0, u"نوع حكم"},
        {u"ispersonel", u"TextBox", kAttrNotInGrid, nullptr},
        {u"log_AppName", u"TextBox", 0, u"برنامه"},
        {u"log_datetime", u"TextBox", 0, u"زمان"},
        {u"log_hostname", u"TextBox", 0, u"ايستگاه كاري"},
        {u"log_status", u"TextBox", 0, u"نوع تغيير"},
        {u"log_username", u"TextBox", 0, u"كاربر"},
        {u"personelid", u"TextBox", 0, u"كد پرسنلي"},
        {u"userid_name", u"TextBox", 0, u"كاربر ثبت كننده"},
    });
    dv.setSQLWhere(QStringLiteral("_LOG_Ahkam.ispersonel = 1"));
    dv.setSQLOrderBy(QStringLiteral("_LOG_Ahkam.Depid"));
    dv.Refresh();
    resize(900, 560);
    if (host)
        SetupChildForm(this, host->mdiArea());
}

frmlogahkam::~frmlogahkam()
{
    if (m_dvLog)
        m_dvLog->Done();
}

void RegisterDecreeLogScreens()
{
    RegisterScreen(QStringLiteral("FrmhokmPerView"), [](ScreenHost &host) -> QWidget * { return new FrmhokmPerView(nullptr, &host); });
    RegisterScreen(QStringLiteral("FrmlogHokmHoghogh"), [](ScreenHost &host) -> QWidget * { return new FrmlogHokmHoghogh(nullptr, &host); });
    RegisterScreen(QStringLiteral("frmlogahkam"), [](ScreenHost &host) -> QWidget * { return new frmlogahkam(nullptr, &host); });
}
