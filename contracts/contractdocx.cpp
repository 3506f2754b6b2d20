#include "contracts/contractdocx.h"

#include "calendar/shamsi.h"
#include "contracts/contractrules.h"
#include "db/connection.h"
#include "db/rowset.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <zip.h>

#include <list>
#include <memory>

namespace {

const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kHyperlinkRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink");
const QString kMainDocType = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");

// Parts larger than this (unpacked) are refused: a template is a few
// hundred kilobytes, and a crafted package must not fill the memory.
constexpr zip_uint64_t kMaxPartBytes = 64ull * 1024 * 1024;
constexpr zip_uint64_t kMaxPackageBytes = 256ull * 1024 * 1024;

const QString kNotDocx = QStringLiteral("فايل قالب يك سند معتبر Word (docx) نيست و قابل استفاده نمي باشد.");

struct ZipCloser {
    void operator()(zip_t *z) const
    {
        if (z)
            zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// The parts of a package in their order; nullopt when it is no zip or a part
// cannot be read.
std::optional<QList<QPair<QString, QByteArray>>> readPackage(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    if (!src) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    ZipPtr z(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!z) {
        zip_source_free(src);
        return std::nullopt;
    }
    QList<QPair<QString, QByteArray>> parts;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_NAME))
            return std::nullopt;
        total += st.size;
        if (st.size > kMaxPartBytes || total > kMaxPackageBytes)
            return std::nullopt;
        const QString name = QString::fromUtf8(st.name);
        QByteArray data;
        if (!name.endsWith(QLatin1Char('/'))) {
            zip_file_t *f = zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0);
            if (!f)
                return std::nullopt;
            data.resize(static_cast<qsizetype>(st.size));
            const zip_int64_t got = st.size ? zip_fread(f, data.data(), st.size) : 0;
            zip_fclose(f);
            if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
                return std::nullopt;
        }
        parts.append({name, data});
    }
    return parts;
}

QByteArray writePackage(const QList<QPair<QString, QByteArray>> &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        zip_error_fini(&error);
        return {};
    }
    zip_t *z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!z) {
        zip_source_free(buffer);
        return {};
    }
    zip_source_keep(buffer);
    bool ok = true;
    for (const auto &part : parts) {
        if (part.first.endsWith(QLatin1Char('/')))
            continue;
        // The bytes stay alive in `parts` until zip_close.
        zip_source_t *s = zip_source_buffer(z, part.second.constData(), static_cast<zip_uint64_t>(part.second.size()), 0);
        if (!s) {
            ok = false;
            break;
        }
        if (zip_file_add(z, part.first.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(s);
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip_discard(z);
        zip_source_free(buffer);
        return {};
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(buffer);
        return {};
    }
    QByteArray out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(static_cast<qsizetype>(st.size));
        const zip_int64_t got = zip_source_read(buffer, out.data(), st.size);
        zip_source_close(buffer);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            out.clear();
    }
    zip_source_free(buffer);
    return out;
}

// QDom drops text nodes that are only blanks, and a run's text may be
// just that ("<w:t xml:space="preserve"> </w:t>"): such blanks are carried
// through as private-use characters and put back when written.
constexpr char16_t kShield = 0xF000;

QString shieldBlanks(const QString &xml)
{
    static const QRegularExpression re(
        QStringLiteral("(<(?:[A-Za-z0-9_]+:)?(?:t|delText|instrText)(?:\\s[^>]*?)?(?<!/)>)([ \\t\\r\\n]+)(?=</)"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(xml);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(xml).mid(last, m.capturedStart(2) - last);
        for (QChar ch : m.capturedView(2))
            out += QChar(static_cast<char16_t>(kShield + ch.unicode()));
        last = m.capturedEnd(2);
    }
    out += QStringView(xml).mid(last);
    return out;
}

QString unshieldBlanks(QString xml)
{
    for (char16_t c : {u' ', u'\t', u'\r', u'\n'})
        xml.replace(QChar(static_cast<char16_t>(kShield + c)), QChar(c));
    return xml;
}

// Parsed without namespace processing, so that every declaration and
// prefix is written back as it was (mc:Ignorable names prefixes that no
// element uses).
bool parseXml(const QByteArray &bytes, QDomDocument &doc)
{
    return doc.setContent(shieldBlanks(QString::fromUtf8(bytes)), false);
}

QByteArray xmlBytes(const QDomDocument &doc)
{
    QString text = unshieldBlanks(doc.toString(-1));
    if (text.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = text.indexOf(QLatin1String("?>"));
        text.remove(0, end + 2);
        while (text.startsWith(QLatin1Char('\n')))
            text.remove(0, 1);
    }
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + text.toUtf8();
}

// The prefix the WordprocessingML namespace has in a part ("w" as a rule;
// empty when it is the default namespace).
QString wordPrefix(const QDomDocument &doc)
{
    const QDomNamedNodeMap attrs = doc.documentElement().attributes();
    for (int i = 0; i < attrs.count(); ++i) {
        const QDomAttr a = attrs.item(i).toAttr();
        if (a.value() == kW) {
            if (a.name() == QLatin1String("xmlns"))
                return QString();
            if (a.name().startsWith(QLatin1String("xmlns:")))
                return a.name().mid(6);
        }
    }
    return QStringLiteral("w");
}

QString qname(const QString &prefix, const QString &local) { return prefix.isEmpty() ? local : prefix + QLatin1Char(':') + local; }

QString localOf(const QString &tag)
{
    const qsizetype colon = tag.indexOf(QLatin1Char(':'));
    return colon < 0 ? tag : tag.mid(colon + 1);
}

QList<QDomElement> elementsOf(const QDomNode &root, const QString &tag)
{
    QList<QDomElement> out;
    const QDomNodeList list = root.isDocument() ? root.toDocument().elementsByTagName(tag) : root.toElement().elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i)
        out << list.at(i).toElement();
    return out;
}

// The text parts a placeholder may stand in: the body, headers, footers,
// foot- and endnotes, comments.
bool isTextPart(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^word/(document|header\\d*|footer\\d*|footnotes|endnotes|comments)\\.xml$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

// Field codes: the instruction text and the field marks go, what the field
// showed last stays as plain text.
void dropFieldCodes(QDomDocument &doc, const QString &w)
{
    for (const QString &tag : {QStringLiteral("instrText"), QStringLiteral("delInstrText"), QStringLiteral("fldChar")})
        for (QDomElement e : elementsOf(doc, qname(w, tag)))
            e.parentNode().removeChild(e);
    // <w:fldSimple w:instr="..."><w:r>..</w:r></w:fldSimple>: its runs take its place.
    for (QDomElement f : elementsOf(doc, qname(w, QStringLiteral("fldSimple")))) {
        QDomNode parent = f.parentNode();
        while (!f.firstChild().isNull())
            parent.insertBefore(f.firstChild(), f);
        parent.removeChild(f);
    }
}

// One pass over a paragraph's text: every placeholder found in the joined
// text of its runs is replaced by its value, the value written into the
// run where the placeholder begins.
int replaceInParagraph(const QDomElement &p, const QString &w, const ContractValues &values)
{
    // The text elements of this paragraph (not of paragraphs nested in it,
    // such as text boxes: they are paragraphs of their own).
    QList<QDomElement> texts;
    const QString pTag = qname(w, QStringLiteral("p"));
    for (QDomElement t : elementsOf(p, qname(w, QStringLiteral("t")))) {
        QDomNode up = t.parentNode();
        while (!up.isNull() && up.nodeName() != pTag)
            up = up.parentNode();
        if (up == p)
            texts << t;
    }
    if (texts.isEmpty())
        return 0;
    QString joined;
    QList<int> owner, offset; // per character of `joined`
    for (int i = 0; i < texts.size(); ++i) {
        const QString s = texts[i].text();
        for (int k = 0; k < s.size(); ++k) {
            owner << i;
            offset << k;
        }
        joined += s;
    }
    if (!joined.contains(QLatin1Char('[')))
        return 0;
    struct Hit {
        int at, length;
        QString value;
    };
    QList<Hit> hits;
    for (int i = 0; i < joined.size(); ++i) {
        if (joined[i] != QLatin1Char('['))
            continue;
        int best = -1;
        for (int v = 0; v < values.size(); ++v) {
            const QString &ph = values[v].first;
            if (ph.size() > (best < 0 ? 0 : values[best].first.size())
                && QStringView(joined).mid(i, ph.size()).compare(ph, Qt::CaseInsensitive) == 0)
                best = v;
        }
        if (best >= 0) {
            hits.append({i, static_cast<int>(values[best].first.size()), values[best].second});
            i += static_cast<int>(values[best].first.size()) - 1;
        }
    }
    if (hits.isEmpty())
        return 0;
    // New texts per element, built from the end so that offsets hold.
    QStringList newText;
    for (const QDomElement &t : texts)
        newText << t.text();
    for (int h = static_cast<int>(hits.size()) - 1; h >= 0; --h) {
        const Hit &hit = hits[h];
        const int first = owner[hit.at], last = owner[hit.at + hit.length - 1];
        const int startOff = offset[hit.at], endOff = offset[hit.at + hit.length - 1] + 1;
        if (first == last) {
            newText[first].replace(startOff, endOff - startOff, hit.value);
        } else {
            newText[last].remove(0, endOff);
            for (int k = first + 1; k < last; ++k)
                newText[k].clear();
            newText[first] = newText[first].left(startOff) + hit.value;
        }
    }
    for (int i = 0; i < texts.size(); ++i) {
        if (newText[i] == texts[i].text())
            continue;
        QDomElement t = texts[i];
        while (!t.firstChild().isNull())
            t.removeChild(t.firstChild());
        t.appendChild(t.ownerDocument().createTextNode(newText[i]));
        t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    }
    return static_cast<int>(hits.size());
}

QString randomKey(int length)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString key;
    for (int i = 0; i < length; ++i)
        key += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]);
    return key;
}

// The protection element of settings.xml (replacing one already there).
void protect(QDomDocument &settings, const QString &key)
{
    QDomElement root = settings.documentElement();
    const QString w = wordPrefix(settings);
    for (const QString &tag : {QStringLiteral("documentProtection"), QStringLiteral("updateFields"), QStringLiteral("attachedTemplate")})
        for (QDomElement e : elementsOf(settings, qname(w, tag)))
            e.parentNode().removeChild(e);
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
    const int spin = 100000;
    QDomElement p = settings.createElement(qname(w, QStringLiteral("documentProtection")));
    p.setAttribute(qname(w, QStringLiteral("edit")), QStringLiteral("comments"));
    p.setAttribute(qname(w, QStringLiteral("enforcement")), QStringLiteral("1"));
    p.setAttribute(qname(w, QStringLiteral("cryptProviderType")), QStringLiteral("rsaAES"));
    p.setAttribute(qname(w, QStringLiteral("cryptAlgorithmClass")), QStringLiteral("hash"));
    p.setAttribute(qname(w, QStringLiteral("cryptAlgorithmType")), QStringLiteral("typeAny"));
    p.setAttribute(qname(w, QStringLiteral("cryptAlgorithmSid")), QStringLiteral("14"));
    p.setAttribute(qname(w, QStringLiteral("cryptSpinCount")), QString::number(spin));
    p.setAttribute(qname(w, QStringLiteral("hash")), QString::fromLatin1(ContractProtectionHash(key, salt, spin)));
    p.setAttribute(qname(w, QStringLiteral("salt")), QString::fromLatin1(salt.toBase64()));
    // Its place in the schema's sequence: after the elements that must come
    // before it (writeProtection ... documentType), before the rest.
    static const QStringList before{QStringLiteral("writeProtection"),     QStringLiteral("view"),
                                    QStringLiteral("zoom"),                QStringLiteral("removePersonalInformation"),
                                    QStringLiteral("removeDateAndTime"),   QStringLiteral("doNotDisplayPageBoundaries"),
                                    QStringLiteral("displayBackgroundShape"), QStringLiteral("printPostScriptOverText"),
                                    QStringLiteral("printFractionalCharacterWidth"), QStringLiteral("printFormsData"),
                                    QStringLiteral("embedTrueTypeFonts"),  QStringLiteral("embedSystemFonts"),
                                    QStringLiteral("saveSubsetFonts"),     QStringLiteral("saveFormsData"),
                                    QStringLiteral("mirrorMargins"),       QStringLiteral("alignBordersAndEdges"),
                                    QStringLiteral("bordersDoNotSurroundHeader"), QStringLiteral("bordersDoNotSurroundFooter"),
                                    QStringLiteral("gutterAtTop"),         QStringLiteral("hideSpellingErrors"),
                                    QStringLiteral("hideGrammaticalErrors"), QStringLiteral("activeWritingStyle"),
                                    QStringLiteral("proofState"),          QStringLiteral("formsDesign"),
                                    QStringLiteral("attachedTemplate"),    QStringLiteral("linkStyles"),
                                    QStringLiteral("stylePaneFormatFilter"), QStringLiteral("stylePaneSortMethod"),
                                    QStringLiteral("documentType"),        QStringLiteral("mailMerge"),
                                    QStringLiteral("revisionView"),        QStringLiteral("trackRevisions"),
                                    QStringLiteral("doNotTrackMoves"),     QStringLiteral("doNotTrackFormatting")};
    QDomNode after;
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement() && n.nodeName() == qname(w, localOf(n.nodeName())) && before.contains(localOf(n.nodeName())))
            after = n;
    if (after.isNull())
        root.insertBefore(p, root.firstChild());
    else
        root.insertAfter(p, after);
}

QByteArray minimalSettings()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"></w:settings>");
}

} // namespace

const QList<ContractPlaceholder> &ContractPlaceholders()
{
    static const QList<ContractPlaceholder> table = [] {
        const char *pairs[][2] = {
            {"[child]", "Child"},           {"[vk]", "vk"},           {"[tahsil]", "tahsil"},           {"[ptel]", "ptel"},
            {"[no_kargah]", "no_kargah"},   {"[personelid]", "PersonelId"}, {"[C]", "c"},               {"[dep]", "dep"},
            {"[depname]", "depname"},       {"[secname]", "secname"}, {"[secid]", "Secid"},             {"[numbimeh]", "numbimeh"},
            {"[reshteh]", "reshteh"},       {"[mozdeshoghl]", "mozdeshoghl"}, {"[mozd]", "mozd"},       {"[maskan]", "maskan"},
            {"[mazaya]", "mazaya"},         {"[sumhoghogh]", "sumhoghogh"},
            {"[olad]", "olad"},             {"[fogh]", "fogh"},       {"[mo]", "mo"},                   {"[fname]", "fName"},
            {"[bdate]", "bdate"},           {"[no]", "no"},           {"[namecomp]", "namecomp"},       {"[name]", "Name"},
            {"[grooh]", "grooh"},           {"[sdate]", "sdate"},     {"[Edate]", "Edate"},             {"[padd]", "padd"},
            {"[onvanshoghl]", "onvanshoghl"}, {"[diff]", "Diff"},     {"[datesodoor]", "datesodoor"},   {"[shomare]", "shomare"},
            {"[AccountNo]", "AccountNo"},   {"[CodeMelli]", "CodeMelli"},
        };
        QList<ContractPlaceholder> t;
        for (const auto &p : pairs)
            t.append({QString::fromLatin1(p[0]), QString::fromLatin1(p[1])});
        return t;
    }();
    return table;
}

QString ContractTemplateTooLarge(qint64 size)
{
    return QStringLiteral("حداكثر سايز مجاز براي نمايش 2097152 بايت (2 M) ميباشد.") + QStringLiteral("\n\n")
        + QStringLiteral("سايز فايل منتخب  : ") + QString::number(size);
}

QString CheckContractTemplate(const QByteArray &docx)
{
    if (docx.size() > kMaxContractTemplateBytes)
        return ContractTemplateTooLarge(docx.size());
    const auto parts = readPackage(docx);
    if (!parts)
        return kNotDocx;
    bool types = false, body = false;
    for (const auto &part : *parts) {
        if (part.first == QLatin1String("[Content_Types].xml")) {
            QDomDocument d;
            types = parseXml(part.second, d);
        } else if (part.first == QLatin1String("word/document.xml")) {
            QDomDocument d;
            body = parseXml(part.second, d) && localOf(d.documentElement().tagName()) == QLatin1String("document")
                && d.documentElement().tagName() == qname(wordPrefix(d), QStringLiteral("document"));
        }
    }
    return types && body ? QString() : kNotDocx;
}

std::optional<QByteArray> FillContractTemplate(const QByteArray &templateDocx, const ContractValues &values, const QString &protectionKey,
                                               QString *error)
{
    auto fail = [&](const QString &m) -> std::optional<QByteArray> {
        if (error)
            *error = m;
        return std::nullopt;
    };
    const QString check = CheckContractTemplate(templateDocx);
    if (!check.isEmpty())
        return fail(check);
    auto parts = *readPackage(templateDocx);

    // Parts that would run code: macros and ActiveX controls.
    auto dropped = [](const QString &name) {
        const QString n = name.toLower();
        return n.contains(QLatin1String("vbaproject")) || n.contains(QLatin1String("vbadata")) || n.startsWith(QLatin1String("word/activex/"))
            || n.startsWith(QLatin1String("customui/")) || n.contains(QLatin1String("/customui"));
    };
    QList<QPair<QString, QByteArray>> out;
    bool hasSettings = false;
    for (auto &part : parts) {
        const QString &name = part.first;
        if (dropped(name))
            continue;
        if (name == QLatin1String("[Content_Types].xml")) {
            QDomDocument d;
            if (!parseXml(part.second, d))
                return fail(kNotDocx);
            for (QDomElement o : elementsOf(d, QStringLiteral("Override"))) {
                const QString partName = o.attribute(QStringLiteral("PartName")).mid(1);
                const QString type = o.attribute(QStringLiteral("ContentType"));
                if (dropped(partName) || type.contains(QLatin1String("vbaProject")) || type.contains(QLatin1String("activeX")))
                    o.parentNode().removeChild(o);
                else if (partName == QLatin1String("word/document.xml") && type != kMainDocType)
                    o.setAttribute(QStringLiteral("ContentType"), kMainDocType);
            }
            for (QDomElement o : elementsOf(d, QStringLiteral("Default")))
                if (o.attribute(QStringLiteral("ContentType")).contains(QLatin1String("vbaProject")))
                    o.parentNode().removeChild(o);
            part.second = xmlBytes(d);
        } else if (name.endsWith(QLatin1String(".rels"))) {
            QDomDocument d;
            if (!parseXml(part.second, d))
                return fail(kNotDocx);
            for (QDomElement r : elementsOf(d, QStringLiteral("Relationship"))) {
                const QString target = r.attribute(QStringLiteral("Target"));
                const QString type = r.attribute(QStringLiteral("Type"));
                const bool outside = r.attribute(QStringLiteral("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0;
                if ((outside && type != kHyperlinkRel) || dropped(target) || dropped(QStringLiteral("word/") + target)
                    || type.contains(QLatin1String("vbaProject")) || type.contains(QLatin1String("control"))
                    || type.contains(QLatin1String("activeX")))
                    r.parentNode().removeChild(r);
            }
            part.second = xmlBytes(d);
        } else if (isTextPart(name)) {
            QDomDocument d;
            if (!parseXml(part.second, d))
                return fail(kNotDocx);
            const QString w = wordPrefix(d);
            dropFieldCodes(d, w);
            for (const QDomElement &p : elementsOf(d, qname(w, QStringLiteral("p"))))
                replaceInParagraph(p, w, values);
            part.second = xmlBytes(d);
        } else if (name == QLatin1String("word/settings.xml")) {
            QDomDocument d;
            if (!parseXml(part.second, d) || localOf(d.documentElement().tagName()) != QLatin1String("settings"))
                return fail(kNotDocx);
            protect(d, protectionKey);
            part.second = xmlBytes(d);
            hasSettings = true;
        }
        out.append(part);
    }
    if (!hasSettings) {
        // A package without settings gets them, with their relationship and type.
        QDomDocument d;
        parseXml(minimalSettings(), d);
        protect(d, protectionKey);
        out.append({QStringLiteral("word/settings.xml"), xmlBytes(d)});
        bool related = false;
        for (auto &part : out) {
            if (part.first == QLatin1String("[Content_Types].xml")) {
                QDomDocument ct;
                parseXml(part.second, ct);
                QDomElement o = ct.createElement(QStringLiteral("Override"));
                o.setAttribute(QStringLiteral("PartName"), QStringLiteral("/word/settings.xml"));
                o.setAttribute(QStringLiteral("ContentType"),
                               QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"));
                ct.documentElement().appendChild(o);
                part.second = xmlBytes(ct);
            } else if (part.first == QLatin1String("word/_rels/document.xml.rels")) {
                QDomDocument rels;
                parseXml(part.second, rels);
                QDomElement r = rels.createElement(QStringLiteral("Relationship"));
                r.setAttribute(QStringLiteral("Id"), QStringLiteral("rIdContractSettings"));
                r.setAttribute(QStringLiteral("Type"), QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings"));
                r.setAttribute(QStringLiteral("Target"), QStringLiteral("settings.xml"));
                rels.documentElement().appendChild(r);
                part.second = xmlBytes(rels);
                related = true;
            }
        }
        if (!related)
            out.append({QStringLiteral("word/_rels/document.xml.rels"),
                        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                          "<Relationship Id=\"rIdContractSettings\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                          "relationships/settings\" Target=\"settings.xml\"/></Relationships>")});
    }
    QByteArray docx = writePackage(out);
    if (docx.isEmpty())
        return fail(QStringLiteral("ساختن فايل قرارداد ممكن نشد."));
    return docx;
}

// ---- the protection hash ----

namespace {

const quint16 kInitialCode[15] = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                                  0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};
const quint16 kEncryptionMatrix[15][7] = {
    {0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09}, {0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF},
    {0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0}, {0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40},
    {0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5}, {0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A},
    {0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9}, {0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0},
    {0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC}, {0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10},
    {0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168}, {0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C},
    {0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD}, {0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC},
    {0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4},
};

} // namespace

QString LegacyWordKey(const QString &keyText)
{
    const QString key = keyText.left(15);
    if (key.isEmpty())
        return QStringLiteral("00000000");
    // One byte per character: its low byte, or its high byte when that is 0.
    QByteArray bytes;
    for (QChar ch : key) {
        const quint16 u = ch.unicode();
        bytes.append(static_cast<char>((u & 0xFF) ? (u & 0xFF) : (u >> 8)));
    }
    const int n = static_cast<int>(bytes.size());
    quint16 high = kInitialCode[n - 1];
    for (int i = 0; i < n; ++i) {
        const int row = 15 - n + i;
        const quint8 b = static_cast<quint8>(bytes[i]);
        for (int bit = 0; bit < 7; ++bit)
            if (b & (1 << bit))
                high ^= kEncryptionMatrix[row][bit];
    }
    auto rotate = [](quint16 v) -> quint16 { return static_cast<quint16>((((v & 0x4000) ? 1 : 0) | ((v << 1) & 0x7FFF))); };
    quint16 low = 0;
    for (int i = n - 1; i >= 0; --i) {
        low = rotate(low);
        low ^= static_cast<quint8>(bytes[i]);
    }
    low = rotate(low);
    low ^= static_cast<quint16>(n);
    low ^= 0xCE4B;
    const quint32 hash = (static_cast<quint32>(high) << 16) | low;
    // The key's bytes low first, as the format hashes it.
    return QStringLiteral("%1%2%3%4")
        .arg(hash & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((hash >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((hash >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((hash >> 24) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QByteArray ContractProtectionHash(const QString &key, const QByteArray &salt, int spinCount)
{
    const QString legacy = LegacyWordKey(key);
    QByteArray utf16le;
    for (QChar ch : legacy) {
        utf16le.append(static_cast<char>(ch.unicode() & 0xFF));
        utf16le.append(static_cast<char>(ch.unicode() >> 8));
    }
    QCryptographicHash h(QCryptographicHash::Sha512);
    h.addData(salt);
    h.addData(utf16le);
    QByteArray hash = h.result();
    for (int i = 0; i < spinCount; ++i) {
        const char it[4] = {static_cast<char>(i & 0xFF), static_cast<char>((i >> 8) & 0xFF), static_cast<char>((i >> 16) & 0xFF),
                            static_cast<char>((i >> 24) & 0xFF)};
        h.reset();
        h.addData(hash);
        h.addData(QByteArrayView(it, 4));
        hash = h.result();
    }
    return hash.toBase64();
}

QString ContractProtectionKey(Connection &personnel)
{
    const RowSet r = personnel.rows(QStringLiteral("SELECT PrefrenceId, PrefVarCharValue FROM Preferences "
                                                   "WHERE LOWER(PreferenceKey) = 'contractprotectkey' ORDER BY PrefrenceId DESC"));
    if (!r.isEmpty() && !r.value(0, 1).toString().trimmed().isEmpty())
        return r.value(0, 1).toString().trimmed();
    const QString key = randomKey(15);
    if (r.isEmpty()) {
        personnel.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue, PrefState) VALUES (?, ?, ?, 1)"),
                       {QStringLiteral("ContractProtectKey"), QStringLiteral("کلید حفاظت قراردادهای Word"), key});
        return key;
    }
    // Another workstation may draw a key at the same moment: only an empty
    // value is filled, and the stored one is read back.
    personnel.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PrefrenceId = ? "
                                  "AND (PrefVarCharValue IS NULL OR TRIM(PrefVarCharValue) = '')"),
                   {key, r.value(0, 0)});
    return personnel.scalar(QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PrefrenceId = ?"), {r.value(0, 0)})
        .toString()
        .trimmed();
}

ContractValues ContractWordValues(Connection &personnel, qint64 personelId)
{
    const RowSet r = personnel.rows(QStringLiteral("SELECT * FROM v_Gharardad_Word WHERE PersonelId = ?"), {personelId});
    ContractValues values;
    if (r.isEmpty())
        return values;
    QString diff;
    const auto days = ContractDays(r.value(0, QStringLiteral("sdate")).toString(), r.value(0, QStringLiteral("Edate")).toString());
    if (days)
        diff = QString::number(*days);
    for (const ContractPlaceholder &p : ContractPlaceholders()) {
        QString value;
        if (p.column.compare(QLatin1String("Diff"), Qt::CaseInsensitive) == 0) {
            value = diff;
        } else {
            const QVariant v = r.value(0, p.column);
            value = v.isNull() ? QString() : v.toString().trimmed();
        }
        values.append({p.placeholder, value});
    }
    return values;
}

WordContract MakeWordContract(Connection &personnel, qint64 personelId, qint64 templateId)
{
    WordContract out;
    if (personelId <= 0) {
        out.message = QStringLiteral("لطفا پرسنل مورد نظر خود را انتخاب نمائيد .");
        out.title = QStringLiteral("خطاي کاربر");
        return out;
    }
    if (personnel.scalar(QStringLiteral("SELECT COUNT(*) FROM Garardad WHERE personelid = ?"), {personelId}).toLongLong() == 0) {
        out.message = QStringLiteral("براي اين پرسنل قرارداد ثبت نشده است");
        return out;
    }
    const RowSet t = personnel.rows(QStringLiteral("SELECT CT_WordImage FROM k_p_ContractTypes WHERE CT_ID = ?"), {templateId});
    if (t.isEmpty()) {
        out.message = QStringLiteral("اطلاعات نوع قرارداد وجود ندارد ");
        return out;
    }
    const ContractValues values = ContractWordValues(personnel, personelId);
    if (personnel.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelContractItems")).toLongLong() == 0 || values.isEmpty()) {
        out.message = QStringLiteral("اطلاعاتي براي ساختن فايل وجود ندارد");
        return out;
    }
    const QByteArray bytes = t.value(0, 0).toByteArray();
    if (bytes.isEmpty()) {
        out.message = QStringLiteral("براي اين نوع قرارداد فايل Word اختصاص داده نشده است.");
        return out;
    }
    QString error;
    out.docx = FillContractTemplate(bytes, values, ContractProtectionKey(personnel), &error);
    if (!out.docx) {
        out.message = error;
        out.title = QStringLiteral("اخطار");
    }
    return out;
}

QString PrivateContractFolder(QString *error)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString dir = QDir(base).filePath(QStringLiteral("personnel-contracts"));
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        if (error)
            *error = QStringLiteral("پوشه خصوصي قراردادها ساخته نشد: ") + dir;
        return QString();
    }
    const QFileInfo info(dir);
    if (info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther)) {
        if (error)
            *error = QStringLiteral("پوشه قراردادها خصوصي نيست: ") + dir;
        return QString();
    }
    return dir;
}

QString WriteContractFile(const QByteArray &docx, qint64 personelId, QString *error)
{
    const QString dir = PrivateContractFolder(error);
    if (dir.isEmpty())
        return QString();
    // Contracts left from earlier days go.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo &f : QDir(dir).entryInfoList({QStringLiteral("Template*.docx")}, QDir::Files))
        if (f.lastModified() < old)
            QFile::remove(f.absoluteFilePath());
    const QString stamp = TodayShamsi(QStringLiteral("LONG")) + QTime::currentTime().toString(QStringLiteral("HHmmss"));
    QTemporaryFile file(QDir(dir).filePath(QStringLiteral("Template%1D%2-XXXXXX.docx").arg(personelId).arg(stamp)));
    file.setAutoRemove(false);
    if (!file.open() || file.write(docx) != docx.size() || !file.flush()) {
        if (error)
            *error = QStringLiteral("فايل قرارداد نوشته نشد: ") + file.errorString();
        file.remove();
        return QString();
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.fileName();
}

std::optional<QByteArray> DocxPart(const QByteArray &docx, const QString &name)
{
    const auto parts = readPackage(docx);
    if (!parts)
        return std::nullopt;
    for (const auto &p : *parts)
        if (p.first == name)
            return p.second;
    return std::nullopt;
}

QStringList DocxPartNames(const QByteArray &docx)
{
    QStringList names;
    if (const auto parts = readPackage(docx))
        for (const auto &p : *parts)
            names << p.first;
    return names;
}

QString DocxText(const QByteArray &docx)
{
    const auto body = DocxPart(docx, QStringLiteral("word/document.xml"));
    QDomDocument d;
    if (!body || !parseXml(*body, d))
        return QString();
    QStringList lines;
    const QString w = wordPrefix(d);
    for (const QDomElement &p : elementsOf(d, qname(w, QStringLiteral("p")))) {
        QString line;
        for (const QDomElement &t : elementsOf(p, qname(w, QStringLiteral("t"))))
            line += t.text();
        lines << unshieldBlanks(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QByteArray MakeDocxPackage(const QList<QPair<QString, QByteArray>> &parts) { return writePackage(parts); }

QByteArray MakeSampleContractTemplate()
{
    static const char *captions[][2] = {
        {"[child]", "تعداد فرزندان"},      {"[vk]", "وضعیت نظام وظیفه"},   {"[tahsil]", "مدرک تحصیلی"},
        {"[ptel]", "تلفن"},                {"[no_kargah]", "کد کارگاه"},   {"[personelid]", "شماره پرسنلی"},
        {"[C]", "محل صدور"},               {"[dep]", "کد واحد"},           {"[depname]", "واحد"},
        {"[secname]", "محل خدمت"},         {"[secid]", "کد محل خدمت"},     {"[numbimeh]", "شماره بیمه"},
        {"[reshteh]", "رشته تحصیلی"},      {"[mozdeshoghl]", "مزد شغل (ریال)"}, {"[mozd]", "مزد روزانه (ریال)"},
        {"[maskan]", "حق مسکن (ریال)"},    {"[mazaya]", "مزایا (ریال)"},   {"[sumhoghogh]", "جمع حقوق و مزایا (ریال)"},
        {"[olad]", "حق اولاد (ریال)"},     {"[fogh]", "فوق‌العاده شغل (ریال)"}, {"[mo]", "وضعیت تاهل"},
        {"[fname]", "نام پدر"},            {"[bdate]", "تاریخ تولد"},      {"[no]", "شماره شناسنامه"},
        {"[namecomp]", "نام شرکت"},        {"[name]", "نام و نام خانوادگی"}, {"[grooh]", "گروه شغلی"},
        {"[sdate]", "تاریخ شروع"},         {"[Edate]", "تاریخ پایان"},     {"[padd]", "نشانی"},
        {"[onvanshoghl]", "عنوان شغل"},    {"[diff]", "مدت قرارداد (روز)"}, {"[datesodoor]", "تاریخ صدور"},
        {"[shomare]", "شماره قرارداد"},    {"[AccountNo]", "شماره حساب"},  {"[CodeMelli]", "کد ملی"},
    };
    auto esc = [](const QString &s) { return s.toHtmlEscaped(); };
    auto run = [&](const QString &text, bool bold = false) {
        return QStringLiteral("<w:r><w:rPr>%1<w:rtl/></w:rPr><w:t xml:space=\"preserve\">%2</w:t></w:r>")
            .arg(bold ? QStringLiteral("<w:b/><w:bCs/>") : QString(), esc(text));
    };
    auto para = [](const QString &runs, bool center = false) {
        return QStringLiteral("<w:p><w:pPr><w:bidi/>%1</w:pPr>%2</w:p>").arg(center ? QStringLiteral("<w:jc w:val=\"center\"/>") : QString(), runs);
    };
    QString body;
    body += para(run(QStringLiteral("قرارداد کار"), true), true);
    body += para(run(QStringLiteral("این قرارداد میان شرکت ")) + run(QStringLiteral("[name")) + run(QStringLiteral("comp]"), true)
                 + run(QStringLiteral(" و همکار ")) + run(QStringLiteral("[na"), true) + run(QStringLiteral("me]"))
                 + run(QStringLiteral(" بسته می‌شود.")));
    int n = 0;
    for (const auto &c : captions) {
        const QString ph = QString::fromLatin1(c[0]);
        // Split as a word processor splits: a spelling mark between two
        // runs, the second run in another format.
        const int cut1 = 1 + (n % std::max<int>(1, ph.size() - 2));
        QString runs = run(QString::fromUtf8(c[1]) + QStringLiteral(" : "), true);
        runs += run(ph.left(cut1)) + QStringLiteral("<w:proofErr w:type=\"spellStart\"/>");
        if (n % 3 == 0 && ph.size() - cut1 > 2) {
            const int cut2 = cut1 + 1;
            runs += run(ph.mid(cut1, cut2 - cut1), true) + run(ph.mid(cut2));
        } else {
            runs += run(ph.mid(cut1), n % 2 == 1);
        }
        runs += QStringLiteral("<w:proofErr w:type=\"spellEnd\"/>");
        body += para(runs);
        ++n;
    }
    body += para(run(QStringLiteral("امضاء همکار")) + run(QStringLiteral("                    ")) + run(QStringLiteral("مهر و امضاء شرکت")));
    const QString document = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>%1"
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" "
        "w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/><w:bidi/></w:sectPr></w:body></w:document>")
                                 .arg(body);
    const QByteArray types = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        "</Types>");
    const QByteArray rels = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>");
    const QByteArray docRels = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
        "Target=\"settings.xml\"/></Relationships>");
    const QByteArray settings = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/><w:characterSpacingControl w:val=\"doNotCompress\"/>"
        "</w:settings>");
    return writePackage({{QStringLiteral("[Content_Types].xml"), types},
                         {QStringLiteral("_rels/.rels"), rels},
                         {QStringLiteral("word/document.xml"), document.toUtf8()},
                         {QStringLiteral("word/_rels/document.xml.rels"), docRels},
                         {QStringLiteral("word/settings.xml"), settings}});
}
