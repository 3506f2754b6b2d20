#pragma once
// The --param KEY=VALUE values of a headless report, read the way every
// report reads them: keys in any letter case, the first problem kept in
// *error (later ones would only repeat it), the keys a report asked for
// remembered so that a key no report reads can be named.

#include "calendar/shamsi.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct HeadlessParams {
    const QHash<QString, QString> &values;
    QString *error;
    mutable QSet<QString> asked; // the keys the report reads (lower case)
    QString text(const QString &key, const QString &fallback = QString()) const
    {
        asked.insert(key.toLower());
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            if (it.key().compare(key, Qt::CaseInsensitive) == 0)
                return it.value().trimmed();
        return fallback;
    }
    bool has(const QString &key) const { return !text(key).isEmpty(); }
    // One of the words given; the first is the default.
    int choice(const QString &key, const QStringList &words) const
    {
        const QString v = text(key, words.first());
        const int i = static_cast<int>(words.indexOf(v.toLower()));
        if (i < 0 && error->isEmpty())
            *error = QStringLiteral("--param %1 is one of %2").arg(key, words.join(QLatin1Char('|')));
        return qMax(i, 0);
    }
    QList<qint64> ids(const QString &key) const
    {
        QList<qint64> out;
        for (const QString &part : text(key).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 id = part.trimmed().toLongLong(&ok);
            if (!ok && error->isEmpty())
                *error = QStringLiteral("--param %1 takes numbers separated by commas").arg(key);
            out << id;
        }
        return out;
    }
    std::optional<qint64> id(const QString &key) const
    {
        if (!has(key))
            return std::nullopt;
        const QList<qint64> list = ids(key);
        return list.isEmpty() ? std::nullopt : std::optional<qint64>(list.first());
    }
    int number(const QString &key, int fallback, int low, int high) const
    {
        const QString v = text(key);
        if (v.isEmpty())
            return fallback;
        bool ok = false;
        const int n = v.toInt(&ok);
        if ((!ok || n < low || n > high) && error->isEmpty())
            *error = QStringLiteral("--param %1 is a number from %2 to %3").arg(key).arg(low).arg(high);
        return n;
    }
    // A date given as yyyymmdd (or the older forms), kept as stored.
    QString date(const QString &key, const QString &fallback) const
    {
        const QString v = text(key, fallback);
        const auto d = ParseShamsiDate(v);
        if (!d) {
            if (error->isEmpty())
                *error = QStringLiteral("--param %1=%2 is not a date (yyyymmdd)").arg(key, v);
            return v;
        }
        return ShamsiStorageText(*d);
    }
};
