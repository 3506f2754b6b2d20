#pragma once
// The text of PDF files as a real reader (poppler's pdftotext) gives it
// back, folded so that tests compare what a person reads.

#include <QString>
#include <QStringList>

// Folds what a PDF reader may give back for the same text: presentation
// forms (NFKC), bidi marks, zero-width non-joiners, Arabic and Persian
// kaf/yeh, and spaces (a reader may drop or add one between a number and a
// word).
QString PdfNormalised(const QString &text);
// Standard output of a program (empty when it fails or takes over a minute).
QString RunProgram(const QString &program, const QStringList &args);
// The number of pages (-1 when the file is no PDF).
int PdfPageCount(const QString &pdf);
// The normalised text of one page (1-based) and of every page.
QString PdfPageText(const QString &pdf, int page);
QStringList PdfPages(const QString &pdf);
