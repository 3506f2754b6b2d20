/*
 * Drives the ShamsiD date control the way a user would. Three line edits for day, month and year
 * are filled by typing into whatever has the focus, and the focus moves on by itself. The date is
 * taken over or refused when the user leaves or presses Enter. Other tests assign values through
 * the setters, the user property and a QDataWidgetMapper. They check which signals fire:
 * dateTextChanged for any change of the stored value, dateEdited for user changes only, and
 * dateRefused for an invalid date.
 */
#include "calendar/shamsid.h"

#include <QDataWidgetMapper>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A window with a line edit on each side of the date control, so the focus
// has somewhere to go when the user leaves the control.
struct Screen {
    // Declared first: the members below are created with &window as parent, so the window must
    // already be built; it deletes them when it goes.
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    // The control sits between the two line edits, so the Tab chain runs before, then its boxes,
    // then after.
    ShamsiD *date = new ShamsiD(&window);
    QLineEdit *after = new QLineEdit(&window);

    Screen()
    {
        // focusName reports object names, so both neighbours get names the tests compare against.
        before->setObjectName(QStringLiteral("before"));
        after->setObjectName(QStringLiteral("after"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(date);
        layout->addWidget(after);
    }

    // The box texts joined in year/month/day order; an empty control shows "//".
    QString boxes() const
    {
        return date->yearBox()->text() + u'/' + date->monthBox()->text() + u'/' + date->dayBox()->text();
    }
};

std::unique_ptr<Screen> openScreen()
{
    auto s = std::make_unique<Screen>();
    s->window.show();
    s->window.activateWindow();
    // Without an active window, QApplication::focusWidget stays null and typeKeys has nowhere to
    // send keys. The null result makes the caller's QVERIFY fail.
    if (!QTest::qWaitForWindowActive(&s->window))
        return nullptr;
    return s;
}

// Types each character into whatever holds the focus at that moment, so the
// control's own focus moves decide where the next key lands. Persian and
// Arabic-Indic digits arrive as a Persian keyboard sends them.
void typeKeys(const QString &keys)
{
    for (QChar c : keys) {
        // The target is looked up again for each character, so after a focus move the next key
        // goes to the new box.
        QWidget *target = QApplication::focusWidget();
        // QVERIFY2 returns only from this helper; callers check QTest::currentTestFailed
        // afterwards.
        QVERIFY2(target, "nothing has the focus");
        // ASCII goes through keyClicks. Any other character gets a key event whose key code is its
        // code point and whose text is the character itself.
        if (c.unicode() < 0x80)
            QTest::keyClicks(target, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
    }
}

QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    // Empty when no widget has the focus.
    return w ? w->objectName() : QString();
}

} // namespace

class TestShamsiD : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typingAndLeaving_data();
    void typingAndLeaving();
    void focusMovesOn_data();
    void focusMovesOn();
    void typingOverADateReplacesEachBox();
    void assigning_data();
    void assigning();
    void assignmentNotifiesOnlyRealChanges();
    void userChangesNotifyOnce_data();
    void userChangesNotifyOnce();
    void refusedDateKeepsTheUserInTheControl();
    void enterTakesOverOrRefuses();
    void checkingWithoutLeaving();
    void lockedRefusesTyping();
    void disabledControlIsSkipped();
    void bindsThroughItsUserProperty();
    void rightToLeftLayoutAndTabOrder();
};

// The user clicks into the control, types, and moves on to the next field.
void TestShamsiD::typingAndLeaving_data()
{
    // Columns: the value assigned before typing, the keys typed from the day box, the stored value
    // after leaving, whether leaving was accepted, and the boxes afterwards.
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown"); // year/month/day boxes afterwards

    // Keys go day, month, year: 12, 05 and 1403 fill the three boxes, and the value is stored as
    // yyyymmdd.
    QTest::newRow("eight digits run through the boxes") << "" << "12051403" << "14030512" << true << "1403/05/12";
    // A blank after one digit closes that box and pads it: "5 " gives day 05 and "7 " gives month
    // 07.
    QTest::newRow("single digit and blank, padded") << "" << "5 7 1403" << "14030705" << true << "1403/07/05";
    QTest::newRow("Persian digits") << "" << u"۱۲۰۵۱۴۰۳"_qs << "14030512" << true << "1403/05/12";
    QTest::newRow("Arabic-Indic digits, year 1400") << "" << u"٠١٠١١٤٠٠"_qs << "14000101" << true << "1400/01/01";
    QTest::newRow("letters and signs dropped") << "" << "1a2/0-5x1403" << "14030512" << true << "1403/05/12";
    // The year box takes four digits, and a fifth is dropped.
    QTest::newRow("fifth year digit ignored") << "" << "120514035" << "14030512" << true << "1403/05/12";
    QTest::newRow("30 Esfand of leap 1403") << "" << "30121403" << "14031230" << true << "1403/12/30";
    // A refused date leaves the boxes as typed but the stored value empty.
    QTest::newRow("30 Esfand of common 1402") << "" << "30121402" << "" << false << "1402/12/30";
    QTest::newRow("29 Esfand of common 1402") << "" << "29121402" << "14021229" << true << "1402/12/29";
    QTest::newRow("31 Shahrivar") << "" << "31061403" << "14030631" << true << "1403/06/31";
    QTest::newRow("31 Mehr") << "" << "31071403" << "" << false << "1403/07/31";
    QTest::newRow("month 13") << "" << "01131403" << "" << false << "1403/13/01";
    QTest::newRow("month 00") << "" << "01001403" << "" << false << "1403/00/01";
    QTest::newRow("day 32") << "" << "32011403" << "" << false << "1403/01/32";
    // Typing does not read a two-digit year as 13yy, unlike assignment, and years below 1000 are
    // refused too.
    QTest::newRow("two-digit year") << "" << "120503" << "" << false << "03/05/12";
    QTest::newRow("year before 1000") << "" << "12050999" << "" << false << "0999/05/12";
    QTest::newRow("year missing") << "" << "1205" << "" << false << "/05/12";
    // Leaving with nothing, with only blanks or with a zero day is accepted as no date, and all
    // three boxes are cleared.
    QTest::newRow("nothing typed: no date") << "" << "" << "" << true << "//";
    QTest::newRow("blanks only: no date") << "" << "  " << "" << true << "//";
    QTest::newRow("day 00 clears the date") << "" << "00" << "" << true << "//";
    // A single 0 typed over a whole date clears all three boxes, not only the day.
    QTest::newRow("day 0 clears a whole date") << "14030512" << "0" << "" << true << "//";
    // The day box comes up selected, so 5 replaces 12 and is padded to 05 on leaving.
    QTest::newRow("day 5 over a whole date") << "14030512" << "5" << "14030505" << true << "1403/05/05";
}

void TestShamsiD::typingAndLeaving()
{
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);

    auto s = openScreen();
    QVERIFY(s);
    s->date->setDateString(initial);
    // The spy starts after the initial assignment, so only refusals caused by typing count.
    QSignalSpy refused(s->date, &ShamsiD::dateRefused);
    s->date->setFocus();
    QCOMPARE(focusName(), QStringLiteral("dayBox"));
    typeKeys(keys);
    // typeKeys may have failed on a missing focus widget; stopping here avoids reporting the
    // mismatches that follow from it.
    if (QTest::currentTestFailed())
        return;
    // Moving the focus out is what takes the date over or refuses it.
    s->after->setFocus();

    QCOMPARE(s->date->dateText(), stored);
    // DateString must give the same value as dateText.
    QCOMPARE(s->date->DateString(), stored);
    QCOMPARE(s->boxes(), shown);
    QCOMPARE(refused.count(), accepted ? 0 : 1);
    // A refused date pulls the focus back into the day box.
    QCOMPARE(focusName(), accepted ? QStringLiteral("after") : QStringLiteral("dayBox"));
}

// Where the focus is and what the boxes hold while the user is still typing.
void TestShamsiD::focusMovesOn_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("shown");

    // A box moves on once full, with two digits for day and month; the year box keeps the focus.
    QTest::newRow("one day digit stays") << "1" << "dayBox" << "//1";
    QTest::newRow("second day digit moves on") << "12" << "monthBox" << "//12";
    QTest::newRow("second month digit moves on") << "1205" << "yearBox" << "/05/12";
    QTest::newRow("year box keeps the focus") << "12051403" << "yearBox" << "1403/05/12";
    QTest::newRow("blank after a digit moves on, day padded") << "5 " << "monthBox" << "//05";
    // A blank before any digit counts as content: the day box holds " 5" and keeps the focus.
    QTest::newRow("leading blank holds nothing") << " 5" << "dayBox" << "// 5";
    QTest::newRow("dropped letter does not count") << "1x" << "dayBox" << "//1";
    // Persian 31 fills the day box and moves on; 6 waits unpadded in the month box.
    QTest::newRow("Persian digits move on") << u"۳۱۶"_qs << "monthBox" << "/6/31";
}

void TestShamsiD::focusMovesOn()
{
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    QFETCH(QString, shown);

    auto s = openScreen();
    QVERIFY(s);
    s->date->setFocus();
    typeKeys(keys);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(focusName(), focus);
    QCOMPARE(s->boxes(), shown);
    // Moving between boxes inside the control stores nothing yet.
    QCOMPARE(s->date->dateText(), QString()); // nothing taken over yet
}

// Entering a box selects it, so typing a whole new date over an old one
// needs no deleting, also in boxes reached by moving on.
void TestShamsiD::typingOverADateReplacesEachBox()
{
    auto s = openScreen();
    QVERIFY(s);
    s->date->setDateString(QStringLiteral("14030512"));
    s->date->setFocus();
    // Entering the control selects the day text, so the typed digits replace it.
    QCOMPARE(s->date->dayBox()->selectedText(), QStringLiteral("12"));
    typeKeys(QStringLiteral("0107"));
    // After 01 and 07 the focus has moved on twice, and the year box also comes up selected with
    // 1403.
    QCOMPARE(focusName(), QStringLiteral("yearBox"));
    QCOMPARE(s->date->yearBox()->selectedText(), QStringLiteral("1403"));
    typeKeys(QStringLiteral("1404"));
    s->after->setFocus();
    QCOMPARE(s->date->dateText(), QStringLiteral("14040701"));
}

void TestShamsiD::assigning_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    QTest::newRow("yyyymmdd") << "14030512" << "14030512";
    // Assignment reads six digits, compact or slashed, as 13yy, and pads a one-digit month or day.
    QTest::newRow("yymmdd read as 13yy") << "790101" << "13790101";
    QTest::newRow("yymmdd 010101") << "010101" << "13010101";
    QTest::newRow("yyyy/mm/dd") << "1403/05/12" << "14030512";
    QTest::newRow("yyyy/m/d") << "1403/5/2" << "14030502";
    QTest::newRow("yy/mm/dd read as 13yy") << "79/12/29" << "13791229";
    QTest::newRow("Persian digits") << u"۱۴۰۳/۱۲/۳۰"_qs << "14031230";
    QTest::newRow("surrounding blanks") << " 14030512 " << "14030512";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("six blanks") << "      " << "";
    // Zeros, blanks and invalid dates are stored as no date rather than refused.
    QTest::newRow("000000") << "000000" << "";
    QTest::newRow("00000000") << "00000000" << "";
    QTest::newRow("30 Esfand of common 1402") << "14021230" << "";
    QTest::newRow("30 Esfand of leap 1403") << "14031230" << "14031230";
    QTest::newRow("month 13") << "14031301" << "";
    QTest::newRow("day 32") << "14030132" << "";
    QTest::newRow("too short") << "0512" << "";
    QTest::newRow("seven characters") << "1403051" << "";
    QTest::newRow("letters") << "1403ab12" << "";
    QTest::newRow("year before 1000") << "09990101" << "";
}

void TestShamsiD::assigning()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    // Expected boxes: the stored date split 4/2/2, or "//" when there is no date.
    const QString shown = stored.isEmpty() ? QStringLiteral("//")
                                           : stored.left(4) + u'/' + stored.mid(4, 2) + u'/' + stored.mid(6, 2);

    // A screen assigning a stored value (not a user typing: typing is tested
    // in typingAndLeaving and by the data views' Save tests). The old name, the
    // binding name and the meta-object's user property all take the same forms.
    const std::function<void(ShamsiD &)> setters[] = {
        [&](ShamsiD &d) { d.setDateString(text); },
        [&](ShamsiD &d) { d.setDateText(text); },
        [&](ShamsiD &d) { QVERIFY(d.metaObject()->userProperty().write(&d, text)); },
    };
    // Each setter runs on a fresh control that already holds 1399/01/01, so an empty result shows
    // the old value was replaced. A failing QVERIFY inside a setter returns only from the lambda,
    // and the checks below still run.
    for (const auto &set : setters) {
        ShamsiD d;
        d.setDateString(QStringLiteral("13990101")); // something to replace
        set(d);
        QCOMPARE(d.dateText(), stored);
        // DateString is also readable as a property and must match dateText.
        QCOMPARE(d.property("DateString").toString(), stored);
        QCOMPARE(d.yearBox()->text() + u'/' + d.monthBox()->text() + u'/' + d.dayBox()->text(), shown);
        // What the boxes show is what the value says.
        QVERIFY(d.ISDataOK());
        // ISDataOK succeeds after every assignment, even from invalid text, and leaves the stored
        // value as it was.
        QCOMPARE(d.dateText(), stored);
    }
}

void TestShamsiD::assignmentNotifiesOnlyRealChanges()
{
    ShamsiD d;
    // dateEdited is for user changes, and no step here may emit it.
    QSignalSpy changed(&d, &ShamsiD::dateTextChanged);
    QSignalSpy edited(&d, &ShamsiD::dateEdited);

    // The steps run in order on one control, and changes is the running total of dateTextChanged.
    // The same date in another form adds none, while 030512, read as 1303/05/12, adds one.
    // Clearing adds one, and later texts that also mean no date add none.
    const struct {
        const char *text;
        const char *stored;
        int changes; // signals so far
    } steps[] = {
        {"14030512", "14030512", 1},
        {"1403/05/12", "14030512", 1}, // the same date in another form
        {"14030512", "14030512", 1},
        {"030512", "13030512", 2},
        {"", "", 3},
        {"000000", "", 3},
        {"14021230", "", 3}, // not a date: still no date
    };
    for (const auto &step : steps) {
        d.setDateString(QString::fromLatin1(step.text));
        QCOMPARE(d.dateText(), QString::fromLatin1(step.stored));
        QCOMPARE(changed.count(), step.changes);
        // The last signal carries the eight-digit form even when a slashed or short text was
        // assigned.
        QCOMPARE(changed.last().at(0).toString(), QString::fromLatin1(step.stored));
    }
    QCOMPARE(edited.count(), 0);
}

void TestShamsiD::userChangesNotifyOnce_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("notices");

    // notices counts both signals: one for a change the user makes, and none for a retyped date,
    // for passing through or for letters that leave nothing.
    QTest::newRow("new date typed") << "" << "12051403" << "14030512" << 1;
    QTest::newRow("same date retyped") << "14030512" << "12051403" << "14030512" << 0;
    QTest::newRow("passing through") << "14030512" << "" << "14030512" << 0;
    QTest::newRow("day changed only") << "14030512" << "13" << "14030513" << 1;
    QTest::newRow("day cleared") << "14030512" << "0" << "" << 1;
    // An invalid typed date is refused but still empties the stored value, which counts as one
    // change.
    QTest::newRow("invalid date empties the value") << "14030512" << "30121402" << "" << 1;
    QTest::newRow("letters only") << "" << "abc" << "" << 0;
}

void TestShamsiD::userChangesNotifyOnce()
{
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    QFETCH(int, notices);

    auto s = openScreen();
    QVERIFY(s);
    s->date->setDateString(initial);
    QSignalSpy changed(s->date, &ShamsiD::dateTextChanged);
    QSignalSpy edited(s->date, &ShamsiD::dateEdited);

    s->date->setFocus();
    typeKeys(keys);
    if (QTest::currentTestFailed())
        return;
    // Leave, leave once more in case a refusal pulled the focus back, then come back and leave
    // without typing. Each user change must still notify exactly once.
    s->after->setFocus();
    // A refused date holds the focus in the control; go through once more.
    s->after->setFocus();
    // Coming back and leaving without typing changes nothing.
    s->date->setFocus();
    s->after->setFocus();

    QCOMPARE(s->date->dateText(), stored);
    QCOMPARE(changed.count(), notices);
    QCOMPARE(edited.count(), notices);
    if (notices) {
        // Both signals carry the stored form.
        QCOMPARE(changed.last().at(0).toString(), stored);
        QCOMPARE(edited.last().at(0).toString(), stored);
    }
}

void TestShamsiD::refusedDateKeepsTheUserInTheControl()
{
    auto s = openScreen();
    QVERIFY(s);
    QSignalSpy refused(s->date, &ShamsiD::dateRefused);
    s->date->setFocus();
    // Month 7 has only 30 days, so day 31 is refused.
    typeKeys(QStringLiteral("31071403"));
    // Tab from the year box tries to leave, and the refusal pulls the focus back to the day box.
    QTest::keyClick(s->date->yearBox(), Qt::Key_Tab);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(focusName(), QStringLiteral("dayBox"));
    QCOMPARE(s->date->dateText(), QString());

    // The day comes back selected: typing 30 fixes the date.
    typeKeys(QStringLiteral("30"));
    // 30 replaces the selected day, and the focus moves on to the month box.
    QCOMPARE(focusName(), QStringLiteral("monthBox"));
    QTest::keyClick(s->date->monthBox(), Qt::Key_Tab);
    QTest::keyClick(s->date->yearBox(), Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("after"));
    QCOMPARE(s->date->dateText(), QStringLiteral("14030730"));
    // No second refusal: the corrected date is accepted on leaving.
    QCOMPARE(refused.count(), 1);
}

// Enter takes the date over without leaving; an invalid date keeps Enter
// from reaching the dialog's default button.
void TestShamsiD::enterTakesOverOrRefuses()
{
    QDialog dialog;
    auto *date = new ShamsiD(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // OK is the dialog's default button, so an Enter key that reached the dialog would click it.
    ok->setDefault(true);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(date);
    layout->addWidget(ok);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy clicked(ok, &QPushButton::clicked);
    QSignalSpy refused(date, &ShamsiD::dateRefused);

    date->setFocus();
    typeKeys(QStringLiteral("30121402"));
    // Return on 30 Esfand of common 1402 refuses the date and does not reach the dialog. The focus
    // goes back to the day box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(date->dateText(), QString());
    QCOMPARE(focusName(), QStringLiteral("dayBox"));

    // 29 replaces the selected day and moves on to the month box. Key_Enter there takes the date
    // over, then lets the dialog click OK.
    typeKeys(QStringLiteral("29"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(date->dateText(), QStringLiteral("14021229"));
}

// A screen may check the control while the user is still in it.
void TestShamsiD::checkingWithoutLeaving()
{
    auto s = openScreen();
    QVERIFY(s);
    QSignalSpy changed(s->date, &ShamsiD::dateTextChanged);
    s->date->setFocus();
    // Day 5, month 5 and only 14 in the year box: not a date yet, so checking stores nothing.
    typeKeys(QStringLiteral("5 5 14"));
    QVERIFY(!s->date->ISDataOK());
    QCOMPARE(s->date->dateText(), QString());
    typeKeys(QStringLiteral("03"));
    // Once the year reads 1403, ISDataOK takes the date over while the focus stays in the year
    // box. This emits one dateTextChanged.
    QVERIFY(s->date->ISDataOK());
    QCOMPARE(s->date->dateText(), QStringLiteral("14030505"));
    QCOMPARE(focusName(), QStringLiteral("yearBox"));
    QCOMPARE(changed.count(), 1);
}

void TestShamsiD::lockedRefusesTyping()
{
    auto s = openScreen();
    QVERIFY(s);
    s->date->setDateString(QStringLiteral("14030512"));
    QSignalSpy lockedSpy(s->date, &ShamsiD::lockedChanged);
    // setProperty returns true only for a declared property, so "Locked" must be a real property
    // of the control; setting it emits lockedChanged once.
    QVERIFY(s->date->setProperty("Locked", true));
    QCOMPARE(lockedSpy.count(), 1);
    QSignalSpy changed(s->date, &ShamsiD::dateTextChanged);

    s->date->setFocus();
    // While the control is locked, digits change nothing and the focus does not move on. Delete
    // leaves the day, and after Tab a 0 is ignored as well.
    typeKeys(QStringLiteral("0101"));
    QCOMPARE(focusName(), QStringLiteral("dayBox"));
    QTest::keyClick(s->date->dayBox(), Qt::Key_Delete);
    QTest::keyClick(s->date->dayBox(), Qt::Key_Tab);
    typeKeys(QStringLiteral("0"));
    s->after->setFocus();
    QCOMPARE(s->boxes(), QStringLiteral("1403/05/12"));
    QCOMPARE(s->date->dateText(), QStringLiteral("14030512"));
    QCOMPARE(changed.count(), 0);

    // The screen can still set the date, and unlocking allows typing again.
    s->date->setDateString(QStringLiteral("14040101"));
    // Assignment still works while locked.
    QCOMPARE(s->boxes(), QStringLiteral("1404/01/01"));
    // setLocked(false) lets typing take effect again.
    s->date->setLocked(false);
    s->date->setFocus();
    typeKeys(QStringLiteral("0202"));
    s->after->setFocus();
    QCOMPARE(s->date->dateText(), QStringLiteral("14040202"));
}

void TestShamsiD::disabledControlIsSkipped()
{
    auto s = openScreen();
    QVERIFY(s);
    // "Enabled" must be a declared property too, and turning it off disables the boxes.
    QVERIFY(s->date->setProperty("Enabled", false));
    QVERIFY(!s->date->dayBox()->isEnabled());
    s->before->setFocus();
    // Tab from the first line edit skips the disabled control.
    QTest::keyClick(s->before, Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("after"));
    QVERIFY(s->date->setProperty("Enabled", true));
    s->before->setFocus();
    QTest::keyClick(s->before, Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("dayBox"));
}

// A data-binding engine sees the control like a line edit: it writes and
// reads the stored form through the user property.
void TestShamsiD::bindsThroughItsUserProperty()
{
    auto s = openScreen();
    QVERIFY(s);
    // Row 0 holds a date and row 1 none.
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QStringLiteral("14030512"));
    model.setData(model.index(1, 0), QString());
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    // With manual submit, the model changes only when submit is called.
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    // The mapper writes and reads the control's user property.
    mapper.addMapping(s->date, 0);

    mapper.toFirst();
    QCOMPARE(s->boxes(), QStringLiteral("1403/05/12"));
    mapper.toNext();
    // An empty model value clears the control.
    QCOMPARE(s->boxes(), QStringLiteral("//"));

    s->date->setFocus();
    typeKeys(u"۰۱۰۱۱۴۰۴"_qs);
    s->after->setFocus();
    QVERIFY(mapper.submit());
    // The typed Persian digits reach the current row as the ASCII eight-digit form, and row 0
    // keeps its value.
    QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("14040101"));
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("14030512"));
}

// Day on the right, year on the left, even in a left-to-right window; the
// keyboard still goes day, month, year.
void TestShamsiD::rightToLeftLayoutAndTabOrder()
{
    auto s = openScreen();
    QVERIFY(s);
    QCOMPARE(s->window.layoutDirection(), Qt::LeftToRight);
    // x of a box's top-left corner in window coordinates; a larger value lies further right.
    const auto left = [&](QWidget *box) { return box->mapTo(&s->window, QPoint(0, 0)).x(); };
    QVERIFY(left(s->date->dayBox()) > left(s->date->monthBox()));
    QVERIFY(left(s->date->monthBox()) > left(s->date->yearBox()));

    s->before->setFocus();
    // From the line edit before the control, Tab visits day, month and year, then the line edit
    // after it.
    const QString expected[] = {QStringLiteral("dayBox"), QStringLiteral("monthBox"), QStringLiteral("yearBox"),
                                QStringLiteral("after")};
    for (const QString &name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), name);
    }
}

// QTEST_MAIN creates the application object that widgets, focus and key events need.
QTEST_MAIN(TestShamsiD)
#include "tst_shamsid.moc"
