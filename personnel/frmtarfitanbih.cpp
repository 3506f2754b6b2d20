/*
 * Builds a screen that lists and edits rows of the TarfiTanbih table through one CXDataView. The
 * constructor lays out four empty panels and hands them to the view's Init, declares the table's
 * fields, and loads the rows with Refresh. The destructor calls the view's Done.
 * RegisterCommendationScreen registers a factory that builds the screen on the process's main
 * connection, or returns nullptr when there is none.
 */
#include "personnel/frmtarfitanbih.h"

#include "db/connection.h"
#include "security/access.h"
#include "session/globals.h"
#include "ui/appearance.h"
#include "ui/screenhost.h"

#include <QVBoxLayout>

frmTarfiTanbih::frmTarfiTanbih(Connection &personnel, QWidget *parent) : QWidget(parent), m_c(personnel)
{
    setObjectName(QStringLiteral("frmTarfiTanbih"));
    setWindowTitle(QStringLiteral("ترفيع و تنبيه"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QWidget(this);
    auto *grid = new QWidget(this);
    auto *details = new QWidget(this);
    auto *nav = new QWidget(this);
    layout->addWidget(bar);
    layout->addWidget(grid, 1);
    layout->addWidget(details);
    layout->addWidget(nav);
    // The view is created and given its panels first, every field is declared next, and Refresh
    // comes last, so the first load already knows every column.
    m_dv = std::make_unique<CXDataView>(m_c);
    CXDataView &dv = *m_dv;
    dv.Init(grid, details, bar, nav, 223);
    dv.setTableName(QStringLiteral("TarfiTanbih"));
    dv.setAccessRight(GetAccessRight(QStringLiteral("TarfiTanbih")));
    dv.addField(QStringLiteral("TARfID"), QString(), kAttrNotInGrid);
    dv.addField(QStringLiteral("Personelid->{PersonelFamily || ' _ ' || PersOnelName}"), QStringLiteral("DataCombo")).Caption =
        QStringLiteral("نام خانوادگي و نام");
    dv.addField(QStringLiteral("TarfiTanbih.Date"), QStringLiteral("TextBox"), kAttrShamsiDate).Caption = QStringLiteral("تاريخ");
    // OptionBase and DefaultValue are both 0, so a new row starts with FlagTaTOb holding 0.
    DvField &kind = dv.addField(QStringLiteral("FlagTaTOb"), QStringLiteral("Frame(ترفيع و تشويق,توبيـــخ )"));
    kind.Caption = QStringLiteral("تنبيه / تشويق");
    kind.OptionBase = 0;
    kind.DefaultValue = 0;
    dv.addField(QStringLiteral("MOzoea"), QStringLiteral("TextBox")).Caption = QStringLiteral("موضوع");
    dv.addField(QStringLiteral("Description"), QStringLiteral("TextBox")).Caption = QStringLiteral("توضيحات");
    dv.Refresh();
    resize(780, 520);
    SetupChildForm(this);
}

frmTarfiTanbih::~frmTarfiTanbih()
{
    // Done runs on the view before the unique_ptr destroys it.
    if (m_dv)
        m_dv->Done();
}

void RegisterCommendationScreen()
{
    RegisterScreen(QStringLiteral("frmTarfiTanbih"), [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        // Without a main connection no screen is built and the host gets nullptr.
        if (!g.MainConnection)
            return nullptr;
        return new frmTarfiTanbih(*g.MainConnection);
    });
}
