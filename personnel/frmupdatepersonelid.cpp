/*
 * Gives an employee a new personnel number. The employee is picked in DCbpid and the new number
 * typed in Txtnewpid. Cmdok runs Renumber, which asks RenumberCheck for a plan and passes it to
 * RenumberEmployee with a stamp of the current user's id and name. After success the employee list
 * is reloaded, so it shows the new number. The form handles keys itself: Escape closes, Enter
 * moves on or presses the focused button, and F1 without Shift opens the topic in the helpTopic
 * property.
 */
#include "personnel/frmupdatepersonelid.h"

#include "db/connection.h"
#include "personnel/personnelrules.h"
#include "personnel/renumber.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/help.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kFormName = QStringLiteral("frmupdatepersonelid");

} // namespace

frmupdatepersonelid::frmupdatepersonelid(Connection &personnel, QWidget *parent) : QWidget(parent), m_c(personnel)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("تغيير کد پرسنلي"));
    setLayoutDirection(Qt::RightToLeft);
    setProperty("helpTopic", QStringLiteral("Html\\Change Code Personeli.htm"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral(" : انتخاب کد پرسنلي "), this), 0, 0);
    DCbpid = new QComboBox(this);
    DCbpid->setObjectName(QStringLiteral("DCbpid"));
    DCbpid->setEditable(true);
    DCbpid->setInsertPolicy(QComboBox::NoInsert);
    DCbpid->setMinimumWidth(300);
    grid->addWidget(DCbpid, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral(" : کد پرسنلي جديد "), this), 1, 0);
    Txtnewpid = new QLineEdit(this);
    Txtnewpid->setObjectName(QStringLiteral("Txtnewpid"));
    // The length limit applies to what is typed. normaliseNewNumber then drops everything but
    // digits.
    Txtnewpid->setMaxLength(kMaxPersonnelNumberDigits);
    Txtnewpid->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(Txtnewpid, 1, 1);
    auto *buttons = new QHBoxLayout;
    Cmdok = new QPushButton(QStringLiteral("تاييد"), this);
    Cmdok->setObjectName(QStringLiteral("Cmdok"));
    Cmdunload = new QPushButton(QStringLiteral(" انصراف "), this);
    Cmdunload->setObjectName(QStringLiteral("Cmdunload"));
    buttons->addStretch();
    buttons->addWidget(Cmdok);
    buttons->addWidget(Cmdunload);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // textEdited fires only for user edits, so the text rewritten by normaliseNewNumber does not
    // start it again.
    connect(Txtnewpid, &QLineEdit::textEdited, this, [this] { normaliseNewNumber(); });
    // Enter in the employee box goes on to the new number.
    connect(DCbpid->lineEdit(), &QLineEdit::returnPressed, this, [this] { Txtnewpid->setFocus(); });
    connect(Cmdok, &QPushButton::clicked, this, [this] { Renumber(); });
    connect(Cmdunload, &QPushButton::clicked, this, [this] { closeScreen(); });
    setTabOrder(DCbpid, Txtnewpid);
    setTabOrder(Txtnewpid, Cmdok);
    setTabOrder(Cmdok, Cmdunload);
    fillEmployees();
    SetupChildForm(this);
    DCbpid->setFocus();
}

void frmupdatepersonelid::fillEmployees()
{
    DCbpid->clear();
    const RowSet rows = m_c.rows(QStringLiteral("SELECT Personelid, PersonelFamily, PersOnelName FROM personel ORDER BY Personelid"));
    for (const QVariantList &r : rows.rows)
        DCbpid->addItem(r.value(0).toString() + QStringLiteral("  _  ") + r.value(1).toString() + QStringLiteral("   ") + r.value(2).toString(),
                        r.value(0));
    // Both the selection and the edit text are cleared, so after a renumbering the old choice is
    // not left in the box.
    DCbpid->setCurrentIndex(-1);
    DCbpid->setEditText(QString());
}

// Only digits (Persian ones read as digits), no leading zeros; 0 is empty.
void frmupdatepersonelid::normaliseNewNumber()
{
    // Example: "a0120" keeps "0120" after the digit filter and becomes "120" once the leading zero
    // is stripped. "000" ends up empty.
    const QString typed = AsciiDigits(Txtnewpid->text());
    QString digits;
    for (QChar c : typed)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // The text is only rewritten when something was actually removed.
    if (digits != Txtnewpid->text()) {
        const QSignalBlocker block(Txtnewpid);
        Txtnewpid->setText(digits);
    }
}

QString frmupdatepersonelid::chosenNumber() const
{
    const QString text = DCbpid->currentText().trimmed();
    if (text.isEmpty())
        return QString();
    // An exact item text returns that item's data, which is the Personelid, as text.
    const int i = DCbpid->findText(text, Qt::MatchExactly);
    if (i >= 0)
        return DCbpid->itemData(i).toString();
    // The number typed alone (or the start of an entry: its number).
    const QString head = AsciiDigits(text.section(QLatin1Char('_'), 0, 0).trimmed());
    bool numeric = false;
    const qint64 key = head.toLongLong(&numeric);
    if (numeric && DCbpid->findData(key) >= 0)
        return QString::number(key);
    return QString();
}

bool frmupdatepersonelid::Renumber()
{
    try {
        const RenumberCheckResult check = RenumberCheck(m_c, chosenNumber(), Txtnewpid->text());
        if (!check.plan) {
            // The kind of box follows the refusal's title: the operator-error title gets a
            // critical box, and any other title an exclamation box.
            const bool error = check.refusal->title == QStringLiteral("خطاي اپراتور");
            ShowMessage(check.refusal->text, error ? MsgCritical : MsgExclamation, check.refusal->title);
            return false;
        }
        const ProcessGlobals &g = Globals();
        const QString stamp = QStringLiteral("%1 _ %2").arg(g.CurrentUserId).arg(g.CurrentUserName);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor is restored on both the failure and the success path before any message
        // box appears.
        try {
            RenumberEmployee(m_c, *check.plan, stamp);
        } catch (const DbError &e) {
            QApplication::restoreOverrideCursor();
            ShowMessage(RenumberFailedText() + QLatin1Char('\n') + e.userMessage(), MsgCritical, QStringLiteral("خطا سيستم"));
            return false;
        }
        QApplication::restoreOverrideCursor();
        ShowMessage(RenumberDoneText(), MsgInformation, TitleText(MessageTitle::System));
        Txtnewpid->clear();
        fillEmployees();
        DCbpid->setFocus();
        return true;
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return false;
    }
}

// Inside the main window the frame around the screen is closed.
void frmupdatepersonelid::closeScreen()
{
    if (QWidget *frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        close();
}

void frmupdatepersonelid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closeScreen();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on Cmdok or Cmdunload presses that button. Anywhere else it moves focus to the
        // next child, like Tab.
        if (focusWidget() == Cmdok || focusWidget() == Cmdunload) {
            static_cast<QPushButton *>(focusWidget())->click();
            return;
        }
        focusNextChild();
        return;
    case Qt::Key_F1:
        // Shift+F1 falls through to the base class.
        if (!(event->modifiers() & Qt::ShiftModifier)) {
            ShowHelpTopic(property("helpTopic").toString());
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void RegisterRenumberScreen()
{
    // The renumbering procedure is registered each time the screen is, before the factory is
    // added.
    RegisterRenumberProcedure();
    RegisterScreen(kFormName, [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        if (!g.MainConnection)
            return nullptr;
        return new frmupdatepersonelid(*g.MainConnection);
    });
}
