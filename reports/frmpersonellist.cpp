/*
 * Shows a screen with six mutually exclusive list options and OK/cancel buttons; OK builds the
 * chosen personnel list report and shows it in the shared report window. The constructor builds
 * the widgets and wires the buttons to Print and closeScreen. keyPressEvent maps Escape, Enter and
 * F1 onto these buttons and the help topic. RegisterPersonnelListScreen registers a factory that
 * ties each new screen to the process's main connection.
 */
#include "reports/frmpersonellist.h"

#include "db/connection.h"
#include "report/reportwindow.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/help.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Used both as the widget's object name and as the key under which RegisterPersonnelListScreen
// registers the screen, so the two stay in step.
const QString kFormName = QStringLiteral("frmPersonelList");

// All six options share the group box as parent, so Qt's auto-exclusive radio buttons let at most
// one of them be checked at a time.
QRadioButton *option(QWidget *parent, QVBoxLayout *layout, const QString &name, const QString &caption)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    layout->addWidget(o);
    return o;
}

} // namespace

frmPersonelList::frmPersonelList(Connection &personnel, QWidget *parent) : QWidget(parent), m_c(personnel)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("ليست پرسنل"));
    setLayoutDirection(Qt::RightToLeft);
    // keyPressEvent reads this property back when F1 is pressed.
    setProperty("helpTopic", QStringLiteral("Html\\Re List Personel System.htm"));
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("ليست پرسنـــل شركت"), this);
    auto *fl = new QVBoxLayout(frame);
    Optsec = option(frame, fl, QStringLiteral("Optsec"), QStringLiteral("به تفكيك مكان استقرار واحدها"));
    OptDep = option(frame, fl, QStringLiteral("OptDep"), QStringLiteral("بـه تفكيــك واحـــدها"));
    Optstekhdam = option(frame, fl, QStringLiteral("Optstekhdam"), QStringLiteral(" بـه تفكيــك  نوع استخدام"));
    OptPid = option(frame, fl, QStringLiteral("OptPid"), QStringLiteral("بـه تـرتيــب شمــاره پـرسنلـــي"));
    OptFamily = option(frame, fl, QStringLiteral("OptFamily"), QStringLiteral(" بـه تـرتيـب نـام خـانـوادگـــــي"));
    OptUnActive = option(frame, fl, QStringLiteral("OptUnActive"), QStringLiteral("ليســت پرسنـل غيــر فعــــال"));
    layout->addWidget(frame);
    auto *buttons = new QHBoxLayout;
    Cmdok = new QPushButton(QStringLiteral("تاييـد"), this);
    Cmdok->setObjectName(QStringLiteral("Cmdok"));
    // Enter is also routed to this button by keyPressEvent unless the cancel button has focus.
    Cmdok->setDefault(true);
    Cmdok->setAutoDefault(true);
    Cmdcancel = new QPushButton(QStringLiteral("انصـراف"), this);
    Cmdcancel->setObjectName(QStringLiteral("Cmdcancel"));
    buttons->addStretch();
    buttons->addWidget(Cmdok);
    buttons->addWidget(Cmdcancel);
    layout->addLayout(buttons);
    connect(Cmdok, &QPushButton::clicked, this, [this] { Print(); });
    connect(Cmdcancel, &QPushButton::clicked, this, [this] { closeScreen(); });
    SetupChildForm(this);
}

ReportWindow *frmPersonelList::Print()
{
    // The first checked option in this order decides the list kind; with auto-exclusive buttons at
    // most one can match.
    PersonnelListKind kind;
    if (Optsec->isChecked())
        kind = PersonnelListKind::BySection;
    else if (OptDep->isChecked())
        kind = PersonnelListKind::ByUnit;
    else if (Optstekhdam->isChecked())
        kind = PersonnelListKind::ByEmployment;
    else if (OptPid->isChecked())
        kind = PersonnelListKind::ByNumber;
    else if (OptFamily->isChecked())
        kind = PersonnelListKind::ByFamily;
    else if (OptUnActive->isChecked())
        kind = PersonnelListKind::Inactive;
    else {
        // The constructor checks no option, so pressing OK before choosing one lands here: the
        // screen closes and callers get nullptr, meaning no report was shown.
        closeScreen();
        return nullptr;
    }
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        std::unique_ptr<Report> report;
        // The inner catch restores the wait cursor before rethrowing, so a DbError reaches the
        // outer handler's message box with the normal cursor, and any other exception leaves Print
        // with the cursor already restored.
        try {
            report = MakePersonnelListsReport(m_c, kind, Globals().CurrentUserName);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        // Ownership of the report passes to ShowReport; its window is the return value, with this
        // screen's top-level window given as the second argument.
        return ShowReport(std::move(report), window());
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// Inside the main window the frame around the screen is closed.
void frmPersonelList::closeScreen()
{
    if (QWidget *frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        close();
}

void frmPersonelList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Cmdcancel->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks cancel only when cancel itself has focus; from any other widget, including
        // the radio buttons, it clicks OK.
        if (focusWidget() == Cmdcancel)
            Cmdcancel->click();
        else
            Cmdok->click();
        return;
    case Qt::Key_F1:
        // Plain F1 opens the help topic; Shift+F1 is not handled here and falls through to the
        // base class.
        if (!(event->modifiers() & Qt::ShiftModifier)) {
            ShowHelpTopic(property("helpTopic").toString());
            return;
        }
        break;
    default:
        break;
    }
    // Keys not consumed above keep their default QWidget handling.
    QWidget::keyPressEvent(event);
}

void RegisterPersonnelListScreen()
{
    // The factory returns nullptr when no main connection exists; otherwise the screen keeps a
    // reference to that connection, so the connection must outlive the screen.
    RegisterScreen(kFormName, [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        if (!g.MainConnection)
            return nullptr;
        return new frmPersonelList(*g.MainConnection);
    });
}
