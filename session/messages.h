#pragma once
// Messages to the user from any layer, and the titles and icons they share.

#include <QString>

#include <functional>

// The titles the screens share.
enum class MessageTitle {
    Error,         // "خطا"
    UserError,     // "خطاي كاربر"
    SystemWarning, // "هشدار سيستم"
    System,        // "سيستم پرسنلي"
    SystemMessage, // "پيام سيستم"
    Warning,       // "اخطار"
    Delete,        // "حذف"
};
QString TitleText(MessageTitle title);

// The old button numbering of ShowMessage: the low nibble chooses the
// buttons (0 OK, 1 OK/Cancel, 4 Yes/No), 16 critical, 32 question,
// 48 exclamation, 64 information.
enum class MessageIcon { None, Critical, Question, Warning, Information };
MessageIcon IconOfButtons(int buttons);
inline constexpr int MsgCritical = 16;
inline constexpr int MsgQuestion = 32;
inline constexpr int MsgExclamation = 48;
inline constexpr int MsgInformation = 64;
// Answers in the old numbering.
inline constexpr int AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7;

// Messages of the non-UI routines go through here; the program installs a
// handler that shows right-to-left message boxes. Returns the button pressed
// (0 when there is no handler). `buttons` uses the old numbering (0 OK,
// 16 critical, 48 exclamation, ...).
using MessageHandler = std::function<int(const QString &text, int buttons, const QString &title)>;
void SetMessageHandler(MessageHandler handler);
int ShowMessage(const QString &text, int buttons = 0, const QString &title = QString());
int ShowMessage(const QString &text, int buttons, MessageTitle title);
