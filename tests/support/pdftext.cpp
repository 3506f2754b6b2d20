#include "tests/support/pdftext.h"

#include <QProcess>
#include <QRegularExpression>

QString PdfNormalised(const QString &text)
{
    const QString s = text.normalized(QString::NormalizationForm_KC);
    QString out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u == 0x200C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            continue;
        if (u == 0x064A || u == 0x0649)
            c = QChar(0x06CC);
        else if (u == 0x0643)
            c = QChar(0x06A9);
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

QString RunProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPageCount(const QString &pdf)
{
    const QString info = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfPageText(const QString &pdf, int page)
{
    return PdfNormalised(RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                                QString::number(page), pdf, QStringLiteral("-")}));
}

QStringList PdfPages(const QString &pdf)
{
    QStringList pages;
    const int n = PdfPageCount(pdf);
    for (int i = 1; i <= n; ++i)
        pages << PdfPageText(pdf, i);
    return pages;
}
