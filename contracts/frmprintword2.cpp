/*
 * Keeps the contract types in k_p_ContractTypes through a CXDataView grid where only the title is
 * edited. A .docx template can be attached to the current type, and a contract for the chosen
 * employee can be built from it. onCommandClick stamps the insert (I*) or update (U*) audit
 * columns with the user, the Shamsi date and the workstation before a save. assignFile checks
 * state, rights, size and content before writing the template and its U* stamp straight to the
 * table. showContract passes the employee and the current type to MakeWordContract, writes the
 * document with WriteContractFile and opens it.
 */
#include "contracts/frmprintword2.h"

#include "calendar/shamsi.h"
#include "contracts/contractdocx.h"
#include "dataview/fieldnames.h"
#include "dataview/fieldtable.h"
#include "db/connection.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/workstation.h"
#include "ui/appearance.h"
#include "ui/prompts.h"
#include "ui/screenhost.h"
#include "ui/searchcombo.h"

#include <QMdiArea>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The hourglass while something runs; restored on every way out.
struct WaitCursor {
    // Used only around building the document, so the cursor is normal again before any message
    // box.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The trimmed workstation address goes into the IHostName and UHostName columns.
QString hostName() { return Globals().WorkstationAddress.trimmed(); }

} // namespace

// A null connection falls back to the session's main connection.
FrmPrintWord2::FrmPrintWord2(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connection ? *connection : *Globals().MainConnection), m_host(host)
{
    setObjectName(QStringLiteral("FrmPrintWord2"));
    setWindowTitle(QStringLiteral("چاپ قرارداد با Word"));
    setLayoutDirection(Qt::RightToLeft);
    auto *root = new QVBoxLayout(this);
    auto *picM = new QWidget(this);
    picM->setObjectName(QStringLiteral("picM"));
    picM->setMinimumHeight(160);
    root->addWidget(picM, 1);
    auto *bars = new QHBoxLayout;
    auto *picC = new QWidget(this);
    picC->setObjectName(QStringLiteral("picC"));
    auto *picN = new QWidget(this);
    picN->setObjectName(QStringLiteral("picN"));
    bars->addWidget(picC);
    bars->addStretch();
    bars->addWidget(picN);
    root->addLayout(bars);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("شماره پرسنلي"), this));
    dcbPersonel = new QComboBox(this);
    dcbPersonel->setObjectName(QStringLiteral("dcbPersonel"));
    dcbPersonel->setEditable(true);
    dcbPersonel->setInsertPolicy(QComboBox::NoInsert);
    dcbPersonel->setMinimumWidth(300);
    new SearchCompleter(dcbPersonel);
    row->addWidget(dcbPersonel, 1);
    cmdAssign = new QPushButton(QStringLiteral("اختصاص فايل Word"), this);
    cmdAssign->setObjectName(QStringLiteral("cmdAssign"));
    cmdAssign->setToolTip(QStringLiteral("ويرايش"));
    cmdShow = new QPushButton(QStringLiteral("نمايش قرارداد"), this);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    cmdShow->setToolTip(QStringLiteral("ويرايش"));
    row->addWidget(cmdAssign);
    row->addWidget(cmdShow);
    root->addLayout(row);
    connect(cmdAssign, &QPushButton::clicked, this, [this] { assignFile(); });
    connect(cmdShow, &QPushButton::clicked, this, [this] { showContract(); });

    m_dv = std::make_unique<CXDataView>(m_c);
    CXDataView &dv = *m_dv;
    dv.Init(picM, nullptr, picC, picN, 79);
    dv.setTableName(QStringLiteral("k_p_ContractTypes"));
    dv.setAccessRight(GetAccessRight(QStringLiteral("k_p_ContractTypes")));
    // The audit columns are hidden from the grid and filled only by onCommandClick, which leaves
    // CT_Name as the one column edited in the grid.
    AddFields(dv, {
        {u"CT_ID", u"", kAttrNotInGrid, nullptr},
        {u"CT_Name", u"TextBox", 0, u"عنوان"},
        {u"IUserId", u"", kAttrNotInGrid, nullptr},
        {u"IDate", u"", kAttrNotInGrid, nullptr},
        {u"IHostName", u"", kAttrNotInGrid, nullptr},
        {u"UUserId", u"", kAttrNotInGrid, nullptr},
        {u"UDate", u"", kAttrNotInGrid, nullptr},
        {u"UHostName", u"", kAttrNotInGrid, nullptr},
    });
    dv.setEditInGrid(true);
    dv.setSQLOrderBy(QStringLiteral("k_p_ContractTypes.CT_ID"));
    connect(&dv, &CXDataView::CommandClick, this, &FrmPrintWord2::onCommandClick);
    dv.Refresh(false, false);

    // Only employees with Status 1 are listed. The PersonelID is the item data and the name is the
    // shown text.
    const RowSet rows = m_c.rows(QStringLiteral("SELECT PersonelID, Name FROM V_PersName WHERE Status = 1 ORDER BY PersonelID"));
    for (int r = 0; r < rows.size(); ++r)
        dcbPersonel->addItem(rows.value(r, 1).toString(), rows.value(r, 0));
    dcbPersonel->setCurrentIndex(-1);
    dcbPersonel->setEditText(QString());
    if (m_host)
        SetupChildForm(this, m_host->mdiArea());
}

FrmPrintWord2::~FrmPrintWord2()
{
    // Done is called on the data view before the unique_ptr destroys it.
    if (m_dv)
        m_dv->Done();
}

// Typed text that no longer matches the selected item is looked up with FindEntry. The result is 0
// when nothing matches.
qint64 FrmPrintWord2::chosenEmployee() const
{
    int at = dcbPersonel->currentIndex();
    if (at < 0 || dcbPersonel->currentText().trimmed() != dcbPersonel->itemText(at).trimmed())
        at = SearchCompleter::FindEntry(dcbPersonel, dcbPersonel->currentText());
    return at < 0 ? 0 : dcbPersonel->itemData(at).toLongLong();
}

void FrmPrintWord2::onCommandClick(int command, bool &)
{
    // Only the save command is handled, and it is never cancelled here. In the add state the
    // prefix is "I", filling IUserId, IDate and IHostName. Otherwise it is "U".
    if (command != CmdSave)
        return;
    // Who added or last changed the row, when and where.
    const QString today = TodayShamsi(QStringLiteral("LONG"));
    const QString prefix = m_dv->State() == StateAdd ? QStringLiteral("I") : QStringLiteral("U");
    m_dv->Fields(prefix + QStringLiteral("UserId"))->setValue(Globals().CurrentUserId);
    m_dv->Fields(prefix + QStringLiteral("Date"))->setValue(today);
    m_dv->Fields(prefix + QStringLiteral("HostName"))->setValue(hostName());
}

void FrmPrintWord2::assignFile()
{
    // A key counts only while browsing. During an add or an edit the key is 0 and the type message
    // is shown.
    const qint64 key = m_dv->State() == StateBrowse ? m_dv->CurrentKey().toLongLong() : 0;
    if (key <= 0) {
        ShowMessage(QStringLiteral("انتخاب نوع اجباري ميباشد."), MsgExclamation, QStringLiteral("هشدار"));
        return;
    }
    // Bit 2 of the data view's access right is required to change a template.
    if (!(m_dv->AccessRight() & 2)) {
        ShowMessage(QStringLiteral("شما اجازه تغيير قالب قرارداد را نداريد."), MsgExclamation, QStringLiteral("هشدار"));
        return;
    }
    const QString path = CurrentPrompts().fileName(QStringLiteral("MicroSoftWord (*.docx)"), QStringLiteral("docx"), true, this);
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // The size is checked before the file is opened. The read below takes at most one byte past
    // the limit, so a larger file is never read whole.
    if (info.size() > kMaxContractTemplateBytes) {
        ShowMessage(ContractTemplateTooLarge(info.size()), MsgInformation, QStringLiteral("هشدار"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("فايل خوانده نشد: ") + file.errorString(), MsgCritical, QStringLiteral("اخطار"));
        return;
    }
    const QByteArray bytes = file.read(kMaxContractTemplateBytes + 1);
    const QString problem = CheckContractTemplate(bytes);
    if (!problem.isEmpty()) {
        ShowMessage(problem, MsgCritical, QStringLiteral("اخطار"));
        return;
    }
    try {
        // The template is written with its U* stamp by a direct update on the current type's key,
        // outside the data view.
        m_c.exec(QStringLiteral("UPDATE k_p_ContractTypes SET CT_WordImage = ?, UUserId = ?, UDate = ?, UHostName = ? WHERE CT_ID = ?"),
                 {bytes, Globals().CurrentUserId, TodayShamsi(QStringLiteral("LONG")), hostName(), key});
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, QStringLiteral("اخطار"));
        return;
    }
    ShowMessage(QStringLiteral("عمليات به روز رساني با موفقيت به اتمام رسيد."), MsgInformation, QStringLiteral("هشدار"));
}

void FrmPrintWord2::showContract()
{
    const qint64 person = chosenEmployee();
    // Both the employee and the type may be 0 here, and MakeWordContract decides what that means.
    const qint64 key = m_dv->CurrentKey().toLongLong();
    try {
        std::optional<WordContract> made;
        {
            WaitCursor wait;
            made = MakeWordContract(m_c, person, key);
        }
        if (!made->docx) {
            // Without a document, the builder's message is shown as critical when its title is the
            // user-error title and as information otherwise.
            ShowMessage(made->message, made->title == QLatin1String("خطاي کاربر") ? MsgCritical : MsgInformation, made->title);
            return;
        }
        QString error;
        const QString file = WriteContractFile(*made->docx, person, &error);
        if (file.isEmpty()) {
            ShowMessage(error, MsgInformation, QStringLiteral("اخطار"));
            return;
        }
        // The path is remembered even when no program opens it.
        m_lastFile = file;
        if (!CurrentPrompts().openUrl(QUrl::fromLocalFile(file)))
            ShowMessage(QStringLiteral("برنامه اي براي باز كردن فايل قرارداد پيدا نشد:\n") + file, MsgInformation, QStringLiteral("اخطار"));
    } catch (const DbError &e) {
        // Database errors from building or writing the contract are shown as information, not as
        // critical.
        ShowMessage(e.userMessage(), MsgInformation, QStringLiteral("اخطار"));
    }
}
