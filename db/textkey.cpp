#include "db/textkey.h"

#include <array>
#include <utility>

namespace {

// (from, to); an empty `to` removes the character.
const std::array<std::pair<char16_t, char16_t>, 24> &replacements()
{
    static const std::array<std::pair<char16_t, char16_t>, 24> table = [] {
        std::array<std::pair<char16_t, char16_t>, 24> t{};
        size_t i = 0;
        t[i++] = {0x064A, 0x06CC}; // Arabic yeh -> Persian yeh
        t[i++] = {0x0649, 0x06CC}; // alef maksura -> Persian yeh
        t[i++] = {0x0643, 0x06A9}; // Arabic kaf -> Persian kaf
        t[i++] = {0x200C, 0};      // zero-width non-joiner
        for (char16_t d = 0; d < 10; ++d)
            t[i++] = {char16_t(0x06F0 + d), char16_t(u'0' + d)};
        for (char16_t d = 0; d < 10; ++d)
            t[i++] = {char16_t(0x0660 + d), char16_t(u'0' + d)};
        return t;
    }();
    return table;
}

} // namespace

QString SearchKey(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        bool replaced = false;
        for (const auto &[from, to] : replacements()) {
            if (u == from) {
                if (to)
                    out.append(QChar(to));
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out.append(c);
    }
    return out;
}

QString SearchKeySql(const QString &expr)
{
    QString sql = expr;
    for (const auto &[from, to] : replacements()) {
        const QString f = QString(QChar(from));
        const QString t = to ? QString(QChar(to)) : QString();
        sql = QStringLiteral("REPLACE(%1, '%2', '%3')").arg(sql, f, t);
    }
    return sql;
}
