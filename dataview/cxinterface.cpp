#include "dataview/cxinterface.h"

#include "dataview/dvengine.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

struct Look {
    QString glyph;
    QString tip;
    QColor tile;
};

const QHash<QString, Look> &looks()
{
    static const QColor grey(84, 110, 122);
    // "Next" points the other way from "Prev": the bar reads right to left.
    static const QHash<QString, Look> table{
        {QStringLiteral("new"), {QStringLiteral("+"), QStringLiteral("جديد (Insert)"), QColor(46, 125, 50)}},
        {QStringLiteral("edit"), {QStringLiteral("✎"), QStringLiteral("اصلاح (F2)"), QColor(21, 101, 192)}},
        {QStringLiteral("delete"), {QStringLiteral("✕"), QStringLiteral("حذف (Ctrl+Delete)"), QColor(198, 40, 40)}},
        {QStringLiteral("save"), {QStringLiteral("✔"), QStringLiteral("ذخيره (Ctrl+S)"), QColor(0, 121, 107)}},
        {QStringLiteral("abort"), {QStringLiteral("↶"), QStringLiteral("انصراف (Esc)"), QColor(239, 108, 0)}},
        {QStringLiteral("refresh"), {QStringLiteral("⟳"), QStringLiteral("بازخواني (F5)"), grey}},
        {QStringLiteral("find"), {QStringLiteral("⌕"), QStringLiteral("جستجو (Ctrl+F)"), grey}},
        {QStringLiteral("filter"), {QStringLiteral("⧩"), QStringLiteral("فيلتر"), grey}},
        {QStringLiteral("print"), {QStringLiteral("⎙"), QStringLiteral("چاپ (Ctrl+P)"), grey}},
        {QStringLiteral("close"), {QStringLiteral("⏏"), QStringLiteral("بستن"), grey}},
        {QStringLiteral("first"), {QStringLiteral("⏭"), QStringLiteral("اولين"), grey}},
        {QStringLiteral("prev"), {QStringLiteral("▶"), QStringLiteral("قبلي"), grey}},
        {QStringLiteral("next"), {QStringLiteral("◀"), QStringLiteral("بعدي"), grey}},
        {QStringLiteral("last"), {QStringLiteral("⏮"), QStringLiteral("آخرين"), grey}},
    };
    return table;
}

// Our own button pictures: a glyph on a soft tile, drawn in memory.
QIcon commandIcon(const Look &look)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look.tile);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, look.glyph);
    return QIcon(pm);
}

} // namespace

CXInterface &CXInterface::instance()
{
    static CXInterface i;
    return i;
}

void CXInterface::SetCommandProperties(QToolButton *button, const QString &commandName) const
{
    const auto it = looks().constFind(commandName.toLower());
    if (!button || it == looks().constEnd())
        return;
    // Drawn once a command: every data view's bar shows the same pictures.
    static QHash<QString, QIcon> drawn;
    auto icon = drawn.find(it.key());
    if (icon == drawn.end())
        icon = drawn.insert(it.key(), commandIcon(it.value()));
    button->setIcon(icon.value());
    button->setIconSize(QSize(24, 24));
    if (button->toolTip().isEmpty())
        button->setToolTip(it.value().tip);
    button->setText(QString());
    button->setAutoRaise(true);
}

QString CXInterface::commandTip(const QString &commandName) const
{
    return looks().value(commandName.toLower()).tip;
}
