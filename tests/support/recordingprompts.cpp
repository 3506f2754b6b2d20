#include "tests/support/recordingprompts.h"

RecordingPrompts::RecordingPrompts() { m_previous = InstallPrompts(this); }

RecordingPrompts::~RecordingPrompts() { InstallPrompts(m_previous); }

QStringList RecordingPrompts::messageTexts(bool withTitles) const
{
    QStringList out;
    for (const Entry &e : messages)
        out << (withTitles ? e.title + QLatin1Char('|') + e.text : e.text);
    return out;
}

void RecordingPrompts::clear()
{
    messages.clear();
    questions.clear();
    fileRequests.clear();
    openedUrls.clear();
    answers.clear();
    fileNames.clear();
    texts.clear();
    colors.clear();
    fonts.clear();
}

int RecordingPrompts::message(const QString &text, int buttons, const QString &title, QWidget *)
{
    messages.append({text, title, buttons});
    if (onMessage)
        return onMessage(text, buttons, title);
    return (buttons & 0x0F) == 4 ? (answer ? AnswerYes : AnswerNo) : AnswerOk;
}

bool RecordingPrompts::question(const QString &text, const QString &title, QWidget *)
{
    questions.append({text, title, 4});
    if (onQuestion)
        return onQuestion(text, title);
    return answers.isEmpty() ? answer : answers.takeFirst();
}

QString RecordingPrompts::fileName(const QString &filter, const QString &defaultSuffix, bool open, QWidget *)
{
    fileRequests.append({filter, defaultSuffix, open});
    if (onFileName)
        return onFileName(filter, defaultSuffix, open);
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool RecordingPrompts::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    return onOpenUrl ? onOpenUrl(url) : true;
}

std::optional<QString> RecordingPrompts::text(const QString &, const QString &, QWidget *)
{
    return texts.isEmpty() ? std::nullopt : texts.takeFirst();
}

std::optional<QColor> RecordingPrompts::color(const QColor &, const QString &, QWidget *)
{
    return colors.isEmpty() ? std::nullopt : colors.takeFirst();
}

std::optional<QFont> RecordingPrompts::font(const QFont &, const QString &, QWidget *)
{
    return fonts.isEmpty() ? std::nullopt : fonts.takeFirst();
}
