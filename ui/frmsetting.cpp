/*
 * Settings screen with a colour swatch and a font line, both showing StoredAppearance. The colour
 * and font dialogs change that shared record in memory at once, and only Save writes its three
 * values to the settings store.
 */
#include "ui/frmsetting.h"

#include "ui/appearance.h"
#include "ui/prompts.h"
#include "ui/screenhost.h"

#include <QFormLayout>
#include <QHBoxLayout>

frmSetting::frmSetting(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSetting"));
    setWindowTitle(QStringLiteral("تنظيمات"));
    setLayoutDirection(Qt::RightToLeft);
    auto *form = new QFormLayout;
    auto *colorRow = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Without its own background fill the label would not show the swatch colour.
    Label1->setAutoFillBackground(true);
    Label1->setMinimumSize(120, 22);
    Command1 = new QPushButton(QStringLiteral("..."), this);
    colorRow->addWidget(Label1, 1);
    colorRow->addWidget(Command1);
    auto *fontRow = new QHBoxLayout;
    lbFontName = new QLabel(this);
    lbFontName->setObjectName(QStringLiteral("lbFontName"));
    cmdFount = new QPushButton(QStringLiteral("..."), this);
    fontRow->addWidget(lbFontName, 1);
    fontRow->addWidget(cmdFount);
    form->addRow(QStringLiteral("رنگ زمينه صفحات"), colorRow);
    form->addRow(QStringLiteral("فونت"), fontRow);
    cmdSave = new QPushButton(QStringLiteral("ذخيره"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(cmdSave, 0, Qt::AlignLeading);
    connect(Command1, &QPushButton::clicked, this, &frmSetting::chooseColor);
    connect(cmdFount, &QPushButton::clicked, this, &frmSetting::chooseFont);
    connect(cmdSave, &QPushButton::clicked, this, &frmSetting::save);
    // Standard fonts and the stored background come first; the swatch palette set afterwards by
    // showStored belongs to the label alone.
    SetupChildForm(this);
    showStored();
}

void frmSetting::showStored()
{
    const StoredLook &look = StoredAppearance();
    QPalette p = Label1->palette();
    // The stored value is a Windows colour number with red in the lowest byte: 255 shows pure red.
    p.setColor(QPalette::Window, ColorFromNumber(look.backColor));
    Label1->setPalette(p);
    // Face, then size, with two spaces between: "Tahoma  8".
    lbFontName->setText(look.fontName + QStringLiteral("  ") + QString::number(look.fontSize));
}

void frmSetting::chooseColor()
{
    const QColor current = ColorFromNumber(StoredAppearance().backColor);
    const std::optional<QColor> chosen = CurrentPrompts().color(current, QStringLiteral("رنگ زمينه صفحات"), this);
    if (!chosen)
        return;
    // Only the in-memory record changes here; save() persists it.
    StoredAppearance().backColor = NumberFromColor(*chosen);
    showStored();
}

void frmSetting::chooseFont()
{
    QFont current(StoredAppearance().fontName, StoredAppearance().fontSize);
    const std::optional<QFont> chosen = CurrentPrompts().font(current, QStringLiteral("فونت"), this);
    if (!chosen)
        return;
    StoredAppearance().fontName = chosen->family();
    // QFont::pointSize is -1 for a font sized in pixels; the floor keeps the stored size at least
    // 1.
    StoredAppearance().fontSize = qMax(1, chosen->pointSize());
    showStored();
    lbFontName->setText(chosen->family());
}

void frmSetting::save()
{
    const StoredLook &look = StoredAppearance();
    // The colour is stored as its decimal Windows number, the size as decimal text.
    WriteSetting(QStringLiteral("FormBackColor"), QString::number(look.backColor));
    WriteSetting(QStringLiteral("gFontName"), look.fontName);
    WriteSetting(QStringLiteral("gFontSize"), QString::number(look.fontSize));
}

void RegisterSettingScreen()
{
    // The host is not used; RegisterScreen stores the name lowercased.
    RegisterScreen(QStringLiteral("frmSetting"), [](ScreenHost &) { return new frmSetting; });
}
