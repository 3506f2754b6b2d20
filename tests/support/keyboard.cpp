#include "tests/support/keyboard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QWidget>

void TypeText(QWidget *target, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void TypeIntoFocus(const QString &text)
{
    for (QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, "nothing has the focus");
        if (c.unicode() < 0x80)
            QTest::keyClick(target, c.toLatin1());
        else
            TypeText(target, QString(c));
    }
}

void PressInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target, "nothing has the focus");
    QTest::keyClick(target, key, modifiers);
}

int GridColumnOf(QTableView *view, const QString &field)
{
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (view->model()->headerData(c, Qt::Horizontal, Qt::UserRole).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void ClickGridCell(QTableView *view, int row, const QString &field)
{
    const int column = GridColumnOf(view, field);
    QVERIFY2(column >= 0, qPrintable(field));
    const QRect r = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

void TypeInGridCell(QTableView *view, int row, const QString &field, const QString &text)
{
    ClickGridCell(view, row, field);
    PressInFocus(Qt::Key_A, Qt::ControlModifier);
    TypeIntoFocus(text);
    PressInFocus(Qt::Key_Return);
}

void ChooseInCombo(QComboBox *combo, int downs)
{
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list && list->isVisible());
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
}
