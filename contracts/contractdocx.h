#pragma once
// Contracts as word-processor documents: a template kept in
// k_p_ContractTypes (an OOXML .docx package) filled by our own code with the
// employee's contract data and protected against editing. No word processor
// is driven: the package is unzipped (libzip), its XML parts edited (Qt XML)
// and zipped again, then handed to the desktop's default program.
//
// - The bracketed placeholders ("[name]", "[sdate]", ...) are replaced in one
//   pass over each paragraph's text, letter case ignored: a value is never
//   read again, so a value holding another placeholder's text stays as it
//   is. A placeholder the word processor split over several runs (spelling
//   marks, formatting changes) is found all the same; the value takes the
//   first run's formatting. Values are written as XML text (escaped).
// - Nothing of the template runs: macro parts (vbaProject, vbaData) and
//   ActiveX controls are dropped with their relationships, a macro-enabled
//   package becomes a plain document, links to outside templates and other
//   outside relationships but hyperlinks are dropped, and field codes are
//   removed (w:instrText, w:fldChar, w:fldSimple's instruction): each field
//   keeps the result last shown in the template as plain text, so no field
//   (DDE, INCLUDETEXT, ...) is ever updated. w:updateFields is removed.
// - The document is protected so that only comments can be added
//   (w:documentProtection, w:edit="comments", enforced), the key hashed as
//   the format requires (the legacy Word key of the text, then SHA-512 with
//   a random salt over 100000 rounds).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// A placeholder and the column of v_Gharardad_Word that fills it.
struct ContractPlaceholder {
    QString placeholder; // "[name]"
    QString column;      // "Name"
};
// Every placeholder, in the order of the form's table.
const QList<ContractPlaceholder> &ContractPlaceholders();

// The largest template accepted (2 MB).
inline constexpr qint64 kMaxContractTemplateBytes = 2097152;
// The message for a file over the limit.
QString ContractTemplateTooLarge(qint64 size);

// Empty when `docx` is a template we can fill (a zip package with
// [Content_Types].xml and a readable word/document.xml, within the size
// limit); else a message in Persian saying what is wrong.
QString CheckContractTemplate(const QByteArray &docx);

// One value per placeholder (placeholder text -> value; a missing
// placeholder is left in the document as it is).
using ContractValues = QList<QPair<QString, QString>>;

// The filled, protected document; nullopt with `error` (Persian) when the
// template cannot be read.
std::optional<QByteArray> FillContractTemplate(const QByteArray &templateDocx, const ContractValues &values,
                                               const QString &protectionKey, QString *error = nullptr);

// The values for an employee: the row of v_Gharardad_Word, and Diff (the
// length of the latest contract in days, both ends counted). Empty when the
// view has no row for the employee.
ContractValues ContractWordValues(Connection &personnel, qint64 personelId);

// The site's protection key (preference ContractProtectKey). When the site
// has none yet a random key is drawn and stored, so every document of the
// site carries the same key.
QString ContractProtectionKey(Connection &personnel);

// The protection hash of a key as w:documentProtection stores it (base64
// of the SHA-512 result), for a given salt and spin count.
QByteArray ContractProtectionHash(const QString &key, const QByteArray &salt, int spinCount);
// The legacy Word key of a text: 8 upper-case hex digits (the first step of
// the protection hash).
QString LegacyWordKey(const QString &key);

// The contract document of an employee from a template, with the checks of
// the print window in their order. `message` says why there is none.
struct WordContract {
    std::optional<QByteArray> docx;
    QString message;
    QString title;
};
WordContract MakeWordContract(Connection &personnel, qint64 personelId, qint64 templateId);

// The private folder generated contracts are written to: "contracts" under
// the user's runtime folder (else cache folder), mode 0700. Empty with
// `error` when it cannot be made private.
QString PrivateContractFolder(QString *error = nullptr);
// Writes a contract there under a new unique name (mode 0600) and removes
// contracts written there more than a day ago. The path, or empty with
// `error`.
QString WriteContractFile(const QByteArray &docx, qint64 personelId, QString *error = nullptr);

// ---- reading packages (checks, tests, the sample) ----

// A part of a package; nullopt when missing or the package is unreadable.
std::optional<QByteArray> DocxPart(const QByteArray &docx, const QString &name);
QStringList DocxPartNames(const QByteArray &docx);
// The text of the document's paragraphs (word/document.xml), one line each.
QString DocxText(const QByteArray &docx);

// A sample contract template holding every placeholder, each split over
// two or three runs as word processors split text.
QByteArray MakeSampleContractTemplate();
// A package from parts (name, bytes), in order.
QByteArray MakeDocxPackage(const QList<QPair<QString, QByteArray>> &parts);
