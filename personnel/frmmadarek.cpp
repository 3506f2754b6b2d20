#include "personnel/frmmadarek.h"

#include "db/connection.h"
#include "personnel/scans.h"
#include "personnel/scanviewer.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/prompts.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct ViewParts {
    QWidget *grid = nullptr, *commands = nullptr, *navigation = nullptr;
};

ViewParts parts(QWidget *page, bool commands)
{
    auto *l = qobject_cast<QVBoxLayout *>(page->layout());
    if (!l)
        l = new QVBoxLayout(page);
    ViewParts p;
    if (commands) {
        p.commands = new QWidget(page);
        l->addWidget(p.commands);
    }
    p.grid = new QWidget(page);
    l->addWidget(p.grid, 1);
    p.navigation = new QWidget(page);
    l->addWidget(p.navigation);
    return p;
}

std::unique_ptr<CXDataView> makeView(Connection &c, QWidget *page, bool commands, int options)
{
    const ViewParts p = parts(page, commands);
    auto dv = std::make_unique<CXDataView>(c);
    dv->Init(p.grid, nullptr, p.commands, p.navigation, options);
    return dv;
}

} // namespace

// ---- the catalogue ----

frmmadarek::frmmadarek(Connection &personnel, QWidget *parent) : QWidget(parent), m_c(personnel)
{
    setObjectName(QStringLiteral("frmmadarek"));
    setWindowTitle(QStringLiteral("مدارك مورد نياز"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QWidget(this);
    auto *bottom = new QWidget(this);
    layout->addWidget(top, 1);
    layout->addWidget(bottom, 1);
    m_kinds = makeView(m_c, top, true, 223);
    CXDataView &k = *m_kinds;
    k.setTableName(QStringLiteral("KindMadarek"));
    k.setAccessRight(GetAccessRight(QStringLiteral("KindMadarek")));
    k.addField(QStringLiteral("KMID"), QStringLiteral("Disable")).Caption = QStringLiteral("كد ");
    k.addField(QStringLiteral("MadrakName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام مدارك ");
    DvField &ks = k.addField(QStringLiteral("Status"), QStringLiteral("Frame(غيرفعال,فعال)"));
    ks.Caption = QStringLiteral("وضعيت  ");
    ks.OptionBase = 0;
    ks.DefaultValue = 1;
    k.setSQLOrderBy(QStringLiteral("KMID"));
    k.setEditInGrid(true);

    m_properties = makeView(m_c, bottom, true, 223);
    CXDataView &p = *m_properties;
    p.setTableName(QStringLiteral("MadarekDetails"));
    p.setAccessRight(GetAccessRight(QStringLiteral("MadarekDetails")));
    p.addField(QStringLiteral("MDID"), QString(), kAttrNotInGrid);
    p.addField(QStringLiteral("PkMadarek"), QString(), kAttrNotInGrid);
    p.addField(QStringLiteral("MdetailsDSC"), QStringLiteral("TextBox")).Caption = QStringLiteral("شـرح  ");
    DvField &ps = p.addField(QStringLiteral("Status"), QStringLiteral("Frame(غيرفعال,فعال)"));
    ps.Caption = QStringLiteral("وضعيت  ");
    ps.OptionBase = 0;
    ps.DefaultValue = 1;
    p.setParent(&k);
    p.setEditInGrid(true);
    k.Refresh();
    resize(760, 560);
    SetupChildForm(this);
}

frmmadarek::~frmmadarek()
{
    m_properties->Done();
    m_kinds->Done();
}

// ---- the employees' documents ----

std::function<QStringList(QWidget *)> &frmPidMadarek::chooseFiles()
{
    static std::function<QStringList(QWidget *)> choose = [](QWidget *parent) {
        QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (start.isEmpty() || !QDir(start).exists())
            start = QDir::homePath();
        return QFileDialog::getOpenFileNames(parent, QStringLiteral("انتخاب تصوير مدرك"), start,
                                             QStringLiteral("تصوير يا PDF (*.jpg *.jpeg *.png *.bmp *.tif *.tiff *.pdf);;همه فايلها (*)"));
    };
    return choose;
}

frmPidMadarek::frmPidMadarek(Connection &personnel, QWidget *parent) : QWidget(parent), m_c(personnel)
{
    setObjectName(QStringLiteral("frmPidMadarek"));
    setWindowTitle(QStringLiteral("اطلاعات مدارك پرسنل"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame3"));
    auto *fl = new QHBoxLayout(frame);
    OptActive = new QRadioButton(QStringLiteral("نمايش پرسنل فعال"), frame);
    Optunactive = new QRadioButton(QStringLiteral("نمايش پرسنل غير فعال "), frame);
    OptALL = new QRadioButton(QStringLiteral("هر دو "), frame);
    OptActive->setObjectName(QStringLiteral("OptActive"));
    Optunactive->setObjectName(QStringLiteral("Optunactive"));
    OptALL->setObjectName(QStringLiteral("OptALL"));
    fl->addWidget(OptActive);
    fl->addWidget(Optunactive);
    fl->addWidget(OptALL);
    fl->addStretch();
    layout->addWidget(frame);

    auto *master = new QWidget(this);
    layout->addWidget(master, 1);
    m_employees = makeView(m_c, master, false, 127);
    CXDataView &e = *m_employees;
    e.setTableName(QStringLiteral("personel"));
    e.setAccessRight(GetAccessRight(QStringLiteral("personel")));
    e.addField(QStringLiteral("Personelid"), QStringLiteral("TextBox")).Caption = QStringLiteral("کد پرسنلي");
    e.addField(QStringLiteral("KartId"), QStringLiteral("TextBox")).Caption = QStringLiteral("شماره كارت");
    e.addField(QStringLiteral("PersOnelName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام");
    e.addField(QStringLiteral("PersonelFamily"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام خانوادگي");
    e.addField(QStringLiteral("CodeMelli"), QStringLiteral("TextBox")).Caption = QStringLiteral(" كد ملي");
    e.setSQLOrderBy(QStringLiteral("Personelid"));
    e.setSQLWhere(QStringLiteral("Status = ?"), {1});

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1, 2);
    auto *scanPage = new QWidget;
    auto *docPage = new QWidget;
    SSTab1->addTab(scanPage, QStringLiteral("مشاهده مدرك"));
    SSTab1->addTab(docPage, QStringLiteral("اطلاعات مدارك"));

    // Documents and their properties.
    auto *docLayout = new QVBoxLayout(docPage);
    auto *docBox = new QWidget(docPage);
    auto *propBox = new QWidget(docPage);
    docLayout->addWidget(docBox, 3);
    docLayout->addWidget(new QLabel(QStringLiteral("اطلاعات ضمانت:"), docPage));
    docLayout->addWidget(propBox, 2);
    m_documents = makeView(m_c, docBox, true, 223);
    CXDataView &d = *m_documents;
    d.setTableName(QStringLiteral("PersonelMadarek"));
    d.setAccessRight(GetAccessRight(QStringLiteral("PersonelMadarek")));
    d.addField(QStringLiteral("PMID"), QString(), kAttrNotInGrid);
    d.addField(QStringLiteral("PersonelID"), QString(), kAttrNotInGrid);
    DvField &kind = d.addField(QStringLiteral("KindMadrakid->KindMadarek.MadrakName"), QStringLiteral("DataCombo"));
    kind.Caption = QStringLiteral("نام مدرك");
    kind.ComboWhereCondition = QStringLiteral("Status = 1");
    d.addField(QStringLiteral("StatusCode->MadarekStatus.StatusName"), QStringLiteral("DataCombo")).Caption = QStringLiteral("وضعيت");
    d.addField(QStringLiteral("TahvilDate"), QStringLiteral("TextBox"), kAttrShamsiDate).Caption = QStringLiteral("تاريخ تحويل");
    d.addField(QStringLiteral("Tozihat"), QStringLiteral("TextBox")).Caption = QStringLiteral("توضيحات");
    d.setParent(&e);
    d.setEditInGrid(true);

    m_properties = makeView(m_c, propBox, true, 223);
    CXDataView &p = *m_properties;
    p.setTableName(QStringLiteral("MadarekProperties"));
    p.setAccessRight(GetAccessRight(QStringLiteral("MadarekProperties")));
    p.addField(QStringLiteral("MPID"), QString(), kAttrNotInGrid);
    p.addField(QStringLiteral("personelMadrakId"), QString(), kAttrNotInGrid);
    DvField &detail = p.addField(QStringLiteral("PersonelDetailsId->MadarekDetails.MdetailsDSC"), QStringLiteral("DataCombo"));
    detail.Caption = QStringLiteral("ويژگيهاي نوع مدرك");
    detail.ComboWhereCondition = QStringLiteral("1 = 2");
    p.addField(QStringLiteral("Description"), QStringLiteral("TextBox")).Caption = QStringLiteral("شرح");
    p.setParent(&d);
    p.setEditInGrid(true);

    // Scans of the current document.
    auto *scanLayout = new QVBoxLayout(scanPage);
    auto *scanBox = new QWidget(scanPage);
    scanLayout->addWidget(scanBox, 1);
    m_scans = makeView(m_c, scanBox, false, 127);
    CXDataView &s = *m_scans;
    s.setTableName(QStringLiteral("Vw_PersonelMadarekScan"));
    s.setAccessRight(GetAccessRight(QStringLiteral("PersonelMadarekScan")) & 8);
    s.addField(QStringLiteral("PersonelMadarekScanID"), QString(), kAttrNotInGrid);
    s.addField(QStringLiteral("PersonelMadarekID"), QString(), kAttrNotInGrid);
    s.addField(QStringLiteral("FileName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام فايل");
    s.addField(QStringLiteral("FileExtension"), QStringLiteral("TextBox")).Caption = QStringLiteral("نوع فايل");
    s.setSQLOrderBy(QStringLiteral("PersonelMadarekScanID"));
    s.engine().setLink({QStringLiteral("PersonelMadarekID")}, {QStringLiteral("PMID")});
    s.setParent(&d);
    auto *buttons = new QHBoxLayout;
    cmdSave = new QPushButton(QStringLiteral("ذخيره تصوير جديد"), scanPage);
    cmdDelete = new QPushButton(QStringLiteral("حذف تصوير"), scanPage);
    cmdRefresh = new QPushButton(QStringLiteral("بازخواني"), scanPage);
    cmdPrint = new QPushButton(QStringLiteral("نمايش و چاپ"), scanPage);
    cmdOpen = new QPushButton(QStringLiteral("باز كردن با برنامه ديگر"), scanPage);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    for (QPushButton *b : {cmdSave, cmdDelete, cmdRefresh, cmdPrint, cmdOpen})
        buttons->addWidget(b);
    buttons->addStretch();
    ProgressBar1 = new QProgressBar(scanPage);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    buttons->addWidget(ProgressBar1);
    scanLayout->addLayout(buttons);
    const int scanRight = GetAccessRight(QStringLiteral("PersonelMadarekScan"));
    cmdSave->setEnabled(scanRight & 1);
    cmdDelete->setEnabled(scanRight & 4);

    connect(OptActive, &QRadioButton::clicked, this, [this] { filter(1); });
    connect(Optunactive, &QRadioButton::clicked, this, [this] { filter(0); });
    connect(OptALL, &QRadioButton::clicked, this, [this] { filter(-1); });
    connect(&d, &CXDataView::FillDetailsWithData, this, [this](const DvClip &, bool) { documentFetched(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveScans(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { deleteScan(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { m_scans->Refresh(true); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        if (ScanViewer *v = showScan())
            v->show();
    });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { openScanOutside(); });

    e.Refresh();
    OptActive->setChecked(true);
    SSTab1->setCurrentIndex(1);
    resize(900, 680);
    SetupChildForm(this);
}

frmPidMadarek::~frmPidMadarek()
{
    m_scans->Done();
    m_properties->Done();
    m_documents->Done();
    m_employees->Done();
}

void frmPidMadarek::filter(int status)
{
    if (status < 0)
        m_employees->setSQLWhere(QString());
    else
        m_employees->setSQLWhere(QStringLiteral("Status = ?"), {status});
    m_employees->Refresh(true);
}

void frmPidMadarek::documentFetched()
{
    CXDataView &d = *m_documents;
    const PropertyListCondition c = DocumentPropertyCondition(d.Fields(QStringLiteral("StatusCode"))->Value(),
                                                              d.Fields(QStringLiteral("KindMadrakid"))->Value());
    DvField *f = m_properties->Fields(QStringLiteral("PersonelDetailsId"));
    if (f->ComboWhereCondition != c.condition || f->ComboWhereValues != c.values) {
        f->ComboWhereCondition = c.condition;
        f->ComboWhereValues = c.values;
        m_properties->RefreshCombo(QStringLiteral("PersonelDetailsId"));
    }
}

qint64 frmPidMadarek::currentDocument()
{
    if (m_documents->DataRows() == 0 || m_documents->State() == StateAdd)
        return 0;
    return m_documents->Fields(QStringLiteral("PMID"))->Value().toLongLong();
}

qint64 frmPidMadarek::currentScanKey()
{
    if (m_scans->DataRows() == 0)
        return 0;
    return m_scans->Fields(QStringLiteral("PersonelMadarekScanID"))->Value().toLongLong();
}

bool frmPidMadarek::saveScans()
{
    const qint64 pmid = currentDocument();
    if (pmid == 0) {
        ShowMessage(QStringLiteral("ابتدا مدرك مورد نظر را انتخاب يا ثبت نماييد"), MsgExclamation, QStringLiteral("هشدار"));
        return false;
    }
    const QStringList files = chooseFiles()(this);
    if (files.isEmpty()) {
        ShowMessage(QStringLiteral("شما بايد حداقل يك فايل را انتخاب نماييد"), MsgExclamation, QStringLiteral("هشدار"));
        return false;
    }
    if (!CurrentPrompts().question(QString::number(files.size()) + QStringLiteral(" فايل انتخاب شده است") + QLatin1Char('\n')
                                       + QStringLiteral("آيا عمليات ثبت انجام گردد؟"),
                                   QStringLiteral("هشدار"), this))
        return false;
    ProgressBar1->setRange(0, int(files.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    ScanUploadResult r;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        r = UploadScans(m_c, pmid, files, [this](int done, int) {
            ProgressBar1->setValue(done);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        ProgressBar1->hide();
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return false;
    }
    QApplication::restoreOverrideCursor();
    ProgressBar1->hide();
    if (!r.refusal.isEmpty()) {
        ShowMessage(r.refusal + QLatin1Char('\n') + QStringLiteral("هيچ فايلي ذخيره نشد."), MsgExclamation, QStringLiteral("هشدار"));
        return false;
    }
    m_scans->Refresh(true);
    return true;
}

bool frmPidMadarek::deleteScan()
{
    const qint64 key = currentScanKey();
    if (key == 0)
        return false;
    if (!CurrentPrompts().question(QStringLiteral("آيا مطمئن هستيد؟"), QStringLiteral("هشدار"), this))
        return false;
    try {
        DeleteScan(m_c, key);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return false;
    }
    m_scans->Refresh(true);
    return true;
}

ScanViewer *frmPidMadarek::showScan()
{
    const qint64 key = currentScanKey();
    if (key == 0)
        return nullptr;
    try {
        auto *viewer = new ScanViewer(m_c, ScanKeysOf(m_c, currentDocument()), key, this);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        return viewer;
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

QString frmPidMadarek::tempFolder() const { return m_temp ? m_temp->path() : QString(); }

bool frmPidMadarek::openScanOutside()
{
    const qint64 key = currentScanKey();
    if (key == 0)
        return false;
    std::optional<StoredScan> s;
    try {
        s = ReadScan(m_c, key);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return false;
    }
    // Only an image or a PDF by its content, under the name its kind gives.
    if (!s || s->kind == ScanKind::None) {
        ShowMessage(QStringLiteral("فايل مورد نظر وجود ندارد"), MsgExclamation, QStringLiteral("هشدار"));
        return false;
    }
    if (!m_temp) {
        m_temp = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/personnel-scans-XXXXXX"));
        if (!m_temp->isValid()) {
            m_temp.reset();
            ShowMessage(QStringLiteral("پوشه موقت ساخته نمي شود."), MsgCritical, MessageTitle::Error);
            return false;
        }
    }
    const QString path = QDir(m_temp->path()).filePath(QStringLiteral("Pic%1.%2").arg(key).arg(ScanKindExtension(s->kind)));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(s->bytes) != s->bytes.size()) {
        ShowMessage(QStringLiteral("فايل مورد نظر وجود ندارد"), MsgExclamation, QStringLiteral("هشدار"));
        return false;
    }
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return CurrentPrompts().openUrl(QUrl::fromLocalFile(path));
}

void RegisterDocumentScreens()
{
    RegisterScreen(QStringLiteral("frmmadarek"), [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        return g.MainConnection ? new frmmadarek(*g.MainConnection) : nullptr;
    });
    RegisterScreen(QStringLiteral("frmPidMadarek"), [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        return g.MainConnection ? new frmPidMadarek(*g.MainConnection) : nullptr;
    });
}
