#pragma once
// Prompts for tests: every message and question is recorded, questions are
// answered from a queue (then `answer`), file names from a queue (then
// empty: the user cancelled), texts, colours and fonts from their queues. A test
// may set any `on...` function to answer itself. Installed while the
// object lives; the prompts before it come back afterwards.

#include "ui/prompts.h"

#include <QList>
#include <QUrl>

#include <functional>

class RecordingPrompts : public Prompts {
public:
    RecordingPrompts();
    ~RecordingPrompts() override;
    RecordingPrompts(const RecordingPrompts &) = delete;
    RecordingPrompts &operator=(const RecordingPrompts &) = delete;

    struct Entry {
        QString text;
        QString title;
        int buttons = 0;
    };
    QList<Entry> messages;
    QList<Entry> questions;
    struct FileRequest {
        QString filter;
        QString suffix;
        bool open = false;
    };
    QList<FileRequest> fileRequests;
    QList<QUrl> openedUrls;

    // Answers waiting: taken first to last.
    QList<bool> answers;
    bool answer = false; // when the queue is empty
    QStringList fileNames;
    QList<std::optional<QString>> texts;
    QList<std::optional<QColor>> colors;
    QList<std::optional<QFont>> fonts;

    std::function<int(const QString &text, int buttons, const QString &title)> onMessage;
    std::function<bool(const QString &text, const QString &title)> onQuestion;
    std::function<QString(const QString &filter, const QString &suffix, bool open)> onFileName;
    std::function<bool(const QUrl &url)> onOpenUrl;

    // The texts of the messages so far ("title|text" with withTitles).
    QStringList messageTexts(bool withTitles = false) const;
    void clear();

    int message(const QString &text, int buttons, const QString &title, QWidget *parent = nullptr) override;
    bool question(const QString &text, const QString &title, QWidget *parent = nullptr) override;
    QString fileName(const QString &filter, const QString &defaultSuffix, bool open, QWidget *parent = nullptr) override;
    bool openUrl(const QUrl &url) override;
    std::optional<QString> text(const QString &title, const QString &label, QWidget *parent = nullptr) override;
    std::optional<QColor> color(const QColor &current, const QString &title, QWidget *parent = nullptr) override;
    std::optional<QFont> font(const QFont &current, const QString &title, QWidget *parent = nullptr) override;

private:
    Prompts *m_previous = nullptr;
};
