/*
 * Builds the built-in contract reports in code and binds them to rows of v_gharardad, widened with
 * computed r_ columns. Each layout lays titles, wrapped articles, caption-and-field rows and
 * signatures down one detail section. ReadContractPrintSettings gathers the company name, emblem
 * bytes, layout choice, no-date flag and a managing director name. ContractValuesOf or
 * LatestContractValues read one Garardad row, and MakeContractReport combines both. Flow carries a
 * running y through the section, so each block's place depends on every block built before it.
 */
#include "contracts/contractlayouts.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/rowset.h"
#include "db/textkey.h"
#include "report/reportpages.h"

#include <QFontMetricsF>

namespace {

// One family is used both to draw controls and to measure text in Flow, so the measured heights
// fit the printed text.
const QString kFamily = QStringLiteral("Tahoma");

// A stored, slashed or short date as the register shows it (yyyy/mm/dd).
QString shownDate(const QString &text)
{
    // A date that parses goes through storage text to display text, so stored, slashed and short
    // forms all print alike. Text that does not parse is only trimmed.
    const auto d = ParseShamsiDate(QStringView(text).trimmed());
    return d ? ShamsiDisplayText(ShamsiStorageText(*d)) : text.trimmed();
}

// The digits of an amount typed in either digit form; nullopt without any.
std::optional<qint64> amountOf(const QString &text)
{
    // Only digits are kept, as ASCII, so separators and words drop out: "1,250,000 rial" gives
    // 1250000. No digits, or a run too long for qint64 (toLongLong fails), gives nullopt.
    QString digits;
    for (QChar ch : text) {
        const int d = DigitValue(ch);
        if (d >= 0)
            digits += QChar(u'0' + d);
    }
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString titleOf(ContractLayout layout)
{
    // Layouts without their own case, None included, get the default fixed-term title.
    switch (layout) {
    case ContractLayout::MoayyamBelmo2:
        return QStringLiteral("<<   2  قرارداد کار مدت معين  >>");
    case ContractLayout::MoayyamRuv:
        return QStringLiteral("قرارداد كار براي مدت معين");
    case ContractLayout::AzmayeshiBelmo:
    case ContractLayout::Azmayeshinew:
        return QStringLiteral("<< قرارداد کار آزمايشي  >>");
    case ContractLayout::Saati:
        return QStringLiteral("قرارداد پاره وقت");
    default:
        return QStringLiteral("<< قرارداد کار مدت معين  >>");
    }
}

bool isProbation(ContractLayout l) { return l == ContractLayout::AzmayeshiBelmo || l == ContractLayout::Azmayeshinew; }

// Lays a contract out from the top of a section down: titles, paragraphs
// measured at build time, rows of captions and bound fields.
class Flow {
public:
    // The section is held by reference and must outlive the Flow; y starts at 0, the section's
    // top.
    Flow(ReportSection &section, qreal width) : m_s(section), m_width(width) {}
    qreal y() const { return m_y; }
    void skip(qreal points) { m_y += points; }

    ReportControl &title(const QString &text, qreal size, const QString &name = QString())
    {
        // The box is 1.9 × the point size high and the next block starts 2 pt lower: at size 14
        // that is 26.6 pt and 28.6 pt.
        ReportControl &c = m_s.label(text, 0, m_y, m_width, size * 1.9);
        c.aligned(RptAlign::Center).bold().pointSize(size).fontFamily(kFamily).named(name);
        m_y += size * 1.9 + 2;
        return c;
    }

    // A wrapped fixed text over the whole width.
    ReportControl &para(const QString &text, qreal size = 9, bool strong = false)
    {
        // Height is measured at build time with the report's font metrics, so a long article
        // pushes everything below it down.
        const qreal h = heightOf(text, size, strong, m_width);
        ReportControl &c = m_s.label(text, 0, m_y, m_width, h);
        c.pointSize(size).fontFamily(kFamily).bold(strong);
        c.wordWrap = true;
        m_y += h;
        return c;
    }

    // A wrapped bound text over the whole width, `lines` lines high.
    ReportControl &fieldPara(const QString &field, int lines, const QString &name, qreal size = 9)
    {
        // Bound text can't be measured at build time, so the box has a fixed number of lines: two
        // lines at size 9 are 2 × lineHeight(9) + 2.
        const qreal h = lineHeight(size) * lines + 2;
        ReportControl &c = m_s.field(field, 0, m_y, m_width, h);
        c.pointSize(size).fontFamily(kFamily).named(name);
        c.wordWrap = true;
        c.vAlign = Qt::AlignTop;
        m_y += h;
        return c;
    }

    // One row of captions each followed by its field, from the reading edge.
    struct Cell {
        QString caption;
        QString field;
        // The field's width; the caption's width is measured instead.
        qreal width;
        QString format;
        QString name;
    };
    // A cell with an empty caption draws only its field, and one with an empty field only its
    // caption; the unit labels after amounts are made this way. x starts at 0 and moves past each
    // caption by its bold width + 6 and past each field by its width + 8. Every part is lineHeight
    // + 3 high, and y then moves one point further. A field's name defaults to its column.
    QList<ReportControl *> row(const QList<Cell> &cells, qreal size = 9)
    {
        QList<ReportControl *> fields;
        qreal x = 0;
        const qreal h = lineHeight(size) + 3;
        for (const Cell &cell : cells) {
            if (!cell.caption.isEmpty()) {
                const qreal w = textWidth(cell.caption, size, true) + 6;
                m_s.label(cell.caption, x, m_y, w, h).pointSize(size).bold().fontFamily(kFamily);
                x += w;
            }
            if (!cell.field.isEmpty()) {
                ReportControl &f = m_s.field(cell.field, x, m_y, cell.width, h);
                f.pointSize(size).fontFamily(kFamily).named(cell.name.isEmpty() ? cell.field : cell.name).fmt(cell.format);
                fields << &f;
                x += cell.width + 8;
            }
        }
        m_y += h + 1;
        return fields;
    }

    static qreal lineHeight(qreal size) { return ReportFontMetrics(font(size, false)).height(); }
    static QFont font(qreal size, bool bold)
    {
        QFont f(kFamily);
        f.setPointSizeF(size);
        f.setBold(bold);
        return f;
    }
    static qreal textWidth(const QString &text, qreal size, bool bold) { return ReportFontMetrics(font(size, bold)).horizontalAdvance(text); }
    static qreal heightOf(const QString &text, qreal size, bool bold, qreal width)
    {
        const QFontMetricsF fm = ReportFontMetrics(font(size, bold));
        // The wrap box is 4 pt narrower than the label and 1e6 pt high, so only the width limits
        // the text; 3 pt are added on top.
        return fm.boundingRect(QRectF(0, 0, width - 4, 1e6), Qt::TextWordWrap, text).height() + 3;
    }

private:
    ReportSection &m_s;
    qreal m_width;
    qreal m_y = 0;
};

// Thousands-separated whole numbers, used for every amount field.
const QString kMoney = QStringLiteral("#,##0");

// The pay block of the fixed-term and probationary layouts.
void payRows(Flow &f, const QString &allowance)
{
    // Four rows of two amounts, each followed by a unit caption cell; every amount field is 110 pt
    // wide.
    const qreal w = 110;
    f.row({{QStringLiteral("حقوق اصلي (مزد شغل ماهيانه) :"), QStringLiteral("mozdeshoghl"), w, kMoney, {}},
           {QStringLiteral("ريال"), {}, 0, {}, {}},
           {QStringLiteral("مزد روزانه :"), QStringLiteral("mozd"), w, kMoney, {}},
           {QStringLiteral("ريال"), {}, 0, {}, {}}});
    // The allowance caption is trimmed here, so the padding returned by ContractAllowanceCaption
    // never reaches the page.
    f.row({{allowance.trimmed(), QStringLiteral("fogh"), w, kMoney, QStringLiteral("fogh")},
           {QStringLiteral("ريال"), {}, 0, {}, {}},
           {QStringLiteral("حق خواربار و مسکن :"), QStringLiteral("maskan"), w, kMoney, {}},
           {QStringLiteral("ريال"), {}, 0, {}, {}}});
    f.row({{QStringLiteral("حق اولاد :"), QStringLiteral("olad"), w, kMoney, {}},
           {QStringLiteral("ريال"), {}, 0, {}, {}},
           {QStringLiteral("جمع مزايا :"), QStringLiteral("mazaya"), w, kMoney, {}},
           {QStringLiteral("ريال"), {}, 0, {}, {}}});
    f.row({{QStringLiteral("جمع حقوق و مزاياي ماهيانه :"), QStringLiteral("sumhoghogh"), w, kMoney, {}},
           {QStringLiteral("ريال"), {}, 0, {}, {}},
           {QStringLiteral("مبلغ قرارداد :"), QStringLiteral("r_amount"), w, kMoney, QStringLiteral("txtrial")},
           {QStringLiteral("ريال"), {}, 0, {}, {}}});
}

void employeeRows(Flow &f)
{
    // Personal data rows shared by all three builders; widths are fixed points, e.g. the address
    // field spans 420 pt.
    f.row({{QStringLiteral("نام و نام خانوادگي :"), QStringLiteral("name"), 170, {}, QStringLiteral("name")},
           {QStringLiteral("نام پدر :"), QStringLiteral("fname"), 80, {}, {}},
           {QStringLiteral("شماره شناسنامه :"), QStringLiteral("no"), 70, {}, {}}});
    f.row({{QStringLiteral("تاريخ تولد :"), QStringLiteral("bdate"), 70, {}, {}},
           {QStringLiteral("محل صدور :"), QStringLiteral("c"), 80, {}, {}},
           {QStringLiteral("وضعيت تاهل :"), QStringLiteral("mo"), 50, {}, {}},
           {QStringLiteral("تعداد فرزندان :"), QStringLiteral("child"), 25, {}, {}}});
    f.row({{QStringLiteral("وضعيت نظام وظيفه :"), QStringLiteral("vk"), 90, {}, {}},
           {QStringLiteral("مدرک تحصيلي :"), QStringLiteral("tahsil"), 80, {}, {}},
           {QStringLiteral("رشته :"), QStringLiteral("reshteh"), 120, {}, {}}});
    f.row({{QStringLiteral("شماره پرسنلي :"), QStringLiteral("personelid"), 60, {}, {}},
           {QStringLiteral("شماره بيمه :"), QStringLiteral("numbimeh"), 80, {}, {}},
           {QStringLiteral("گروه شغلي :"), QStringLiteral("grooh"), 30, {}, {}},
           {QStringLiteral("تلفن :"), QStringLiteral("ptel"), 90, {}, {}}});
    f.row({{QStringLiteral("نشاني :"), QStringLiteral("padd"), 420, {}, {}}});
}

// Two signature labels on one line, at x 20 and at width − 170, each 150 pt wide. The y position
// then moves past the line plus 30 pt for signing.
void signatures(Flow &f, qreal width, ReportSection &s)
{
    f.skip(6);
    const qreal h = Flow::lineHeight(10) + 4;
    s.label(QStringLiteral("امضاء همکار"), 20, f.y(), 150, h).aligned(RptAlign::Center).bold().pointSize(10).fontFamily(kFamily);
    s.label(QStringLiteral("مهر و امضاء شرکت"), width - 170, f.y(), 150, h).aligned(RptAlign::Center).bold().pointSize(10).fontFamily(kFamily);
    f.skip(h + 30);
}

// Fixed-term and probationary contracts: eight articles.
void buildEightArticles(Report &r, ContractLayout layout, const ContractPrintSettings &st)
{
    ReportSection &d = r.detail();
    const qreal width = r.printableWidth();
    Flow f(d, width);
    // The emblem depends on the layout and the stored choice. The 62 pt are reserved whether or
    // not the emblem bytes decode into an image.
    const bool emblem = ContractShowsEmblem(layout, st.layoutChoice);
    if (emblem) {
        QImage logo = QImage::fromData(st.emblem);
        if (!logo.isNull())
            d.image(logo, (width - 60) / 2, 0, 60, 60).named(QStringLiteral("Arm"));
        f.skip(emblem ? 62 : 0);
    } else {
        // Without the emblem, a small title takes its place.
        f.title(QStringLiteral("بسمه تعالي"), 10, QStringLiteral("lblBesm"));
    }
    f.title(titleOf(layout), 14, QStringLiteral("lblTitle"));
    // Bound fields keep control names such as txtid, so a control can be found by name, as
    // onFormat does for "name".
    f.row({{QStringLiteral("شماره قرارداد :"), QStringLiteral("r_no"), 80, {}, QStringLiteral("txtid")},
           {QStringLiteral("تاريخ صدور :"), QStringLiteral("r_issue"), 80, {}, QStringLiteral("txtdatesodoor")}});
    f.fieldPara(QStringLiteral("r_party"), 2, QStringLiteral("txtParty"));
    employeeRows(f);
    f.para(QStringLiteral("ماده 1 - موضوع قرارداد :"), 9.5, true);
    f.row({{QStringLiteral("نوع كار :"), QStringLiteral("r_post"), 200, {}, QStringLiteral("DCbpost")},
           {QStringLiteral("محل خدمت :"), QStringLiteral("depname"), 170, {}, {}}});
    f.para(QStringLiteral("ماده 2 - مدت قرارداد :"), 9.5, true);
    f.row({{QStringLiteral("مدت قرارداد از تاريخ"), QStringLiteral("r_sdate"), 70, {}, QStringLiteral("txtsdate")},
           {QStringLiteral("تا تاريخ"), QStringLiteral("r_edate"), 70, {}, QStringLiteral("TxtEdate")},
           {QStringLiteral("به مدت"), QStringLiteral("r_days"), 40, {}, QStringLiteral("txtModat")},
           {QStringLiteral("روز"), {}, 0, {}, {}}});
    // Only the two probationary layouts get the extra paragraph after the duration row.
    if (isProbation(layout))
        f.para(QStringLiteral("اين مدت دوره آزمايشي كار است و هر يک از طرفين مي تواند در اين دوره بدون اخطار قبلي و بي آنكه الزام به پرداخت "
                              "خسارت داشته باشد رابطه كار را قطع كند؛ مزد مدت انجام كار به همکار پرداخت مي شود."));
    f.para(QStringLiteral("ماده 3 - ساعات كار : ساعات كار همکار 44 ساعت در هفته است و ترتيب آن را شرکت بر پايه مقررات قانون كار تعيين مي كند."));
    f.para(QStringLiteral("ماده 4 - حقوق و مزايا : حقوق و مزاياي ماهيانه همکار به شرح زير است و پس از كسر كسور قانوني پرداخت مي شود :"), 9, false);
    // The allowance caption depends on both the layout and the stored layout choice.
    payRows(f, ContractAllowanceCaption(layout, st.layoutChoice));
    f.para(QStringLiteral("ماده 5 - بيمه و قانون كار : همکار مشمول مقررات قانون تامين اجتماعي است و در آنچه در اين قرارداد نيامده است "
                          "قانون كار جمهوري اسلامي ايران و آيين نامه هاي آن حاكم است."));
    f.para(QStringLiteral("ماده 6 - وظايف : همکار وظايفي را كه شرکت در حدود موضوع قرارداد به او مي سپارد با دقت و امانت انجام مي دهد و "
                          "مقررات انضباطي و ايمني كارگاه را رعايت مي كند."));
    f.para(QStringLiteral("ماده 7 - رازداري : همکار اطلاعات و اسناد شرکت را كه در جريان كار به دست مي آورد در مدت قرارداد و پس از آن "
                          "در اختيار ديگران نمي گذارد."));
    f.para(QStringLiteral("ماده 8 - پايان قرارداد : قرارداد در پايان مدت خود يا به توافق طرفين پايان مي يابد و تمديد آن با قرارداد "
                          "جديد است."));
    f.para(QStringLiteral("اين قرارداد در 8 ماده و 5 نسخه تنظيم شده است كه هر نسخه حكم واحد دارد و پس از امضاي طرفين معتبر است. نسخه "
                          "سفيد : امور پرسنلي ، آبي : امور مالي ، صورتي : همکار ، سبز : واحد محل خدمت ، زرد : اداره كار."),
           8.5);
    signatures(f, width, d);
    // The section ends exactly where the last block ended, so each record is printed as one
    // measured block.
    d.height = f.y();
}

// The Ruv form: eleven articles and three notes between the company under
// its managing director and the employee.
void buildRuv(Report &r)
{
    ReportSection &d = r.detail();
    const qreal width = r.printableWidth();
    Flow f(d, width);
    // The company comes from the bound r_company row instead of a fixed heading line.
    f.title(titleOf(ContractLayout::MoayyamRuv), 14, QStringLiteral("lblTitle"));
    f.row({{QStringLiteral("شرکت :"), QStringLiteral("r_company"), 300, {}, QStringLiteral("txtCompany")}});
    f.fieldPara(QStringLiteral("r_party"), 2, QStringLiteral("txtParty"));
    employeeRows(f);
    const QStringList articles{
        QStringLiteral("ماده 1 - طرفين قرارداد : كارفرما و كارگر به مشخصات بالا."),
        QStringLiteral("ماده 2 - نوع كار يا حرفه يا وظيفه اي كه كارگر به آن اشتغال مي يابد : نوع كار زير."),
        QStringLiteral("ماده 3 - محل انجام كار : كارگاه هاي شرکت."),
        QStringLiteral("ماده 4 - تاريخ انعقاد و مدت قرارداد : از تاريخ و تا تاريخ زير."),
        QStringLiteral("ماده 5 - ساعات كار : 44 ساعت در هفته."),
        QStringLiteral("ماده 6 - حق السعي : مبلغ زير در ماه كه پس از كسر كسور قانوني پرداخت مي شود."),
        QStringLiteral("ماده 7 - حق بيمه : كارگر مشمول مقررات قانون تامين اجتماعي است."),
        QStringLiteral("ماده 8 - عيدي و پاداش سالانه و مرخصي بر پايه قانون كار است."),
        QStringLiteral("ماده 9 - حق سنوات در پايان كار بر پايه قانون كار پرداخت مي شود."),
        QStringLiteral("ماده 10 - خاتمه قرارداد : در پايان مدت يا بر پايه مواد قانون كار."),
        QStringLiteral("ماده 11 - اين قرارداد در سه نسخه تنظيم شده است كه هر سه حكم واحد دارند."),
    };
    // Bound rows follow the articles they complete: the post after index 1, the dates after 3, the
    // amount after 5 (articles 2, 4 and 6).
    for (int i = 0; i < articles.size(); ++i) {
        f.para(articles[i]);
        if (i == 1)
            f.row({{QStringLiteral("نوع كار :"), QStringLiteral("r_post"), 250, {}, QStringLiteral("DCbpost")}});
        if (i == 3)
            f.row({{QStringLiteral("از تاريخ"), QStringLiteral("r_sdate"), 70, {}, QStringLiteral("txtsdate")},
                   {QStringLiteral("تا تاريخ"), QStringLiteral("r_edate"), 70, {}, QStringLiteral("TxtEdate")}});
        if (i == 5)
            f.row({{QStringLiteral("مبلغ :"), QStringLiteral("r_amount"), 120, kMoney, QStringLiteral("txtrial")},
                   {QStringLiteral("ريال"), {}, 0, {}, {}}});
    }
    f.para(QStringLiteral("تبصره 1 - كارگر موظف است مقررات انضباطي كارگاه را رعايت كند."));
    f.para(QStringLiteral("تبصره 2 - تغيير محل كار در حدود شهر با اطلاع قبلي كارگر مجاز است."));
    f.para(QStringLiteral("تبصره 3 - در موارد پيش بيني نشده قانون كار جمهوري اسلامي ايران حاكم است."));
    signatures(f, width, d);
    // A second r_company field below the signatures, with an empty caption and its own name
    // txtCompany2.
    f.row({{QString(), QStringLiteral("r_company"), 300, {}, QStringLiteral("txtCompany2")}});
    d.height = f.y();
}

// The part-time contract: subject, duration, amount, termination.
void buildSaati(Report &r)
{
    ReportSection &d = r.detail();
    const qreal width = r.printableWidth();
    Flow f(d, width);
    f.title(titleOf(ContractLayout::Saati), 14, QStringLiteral("lblTitle"));
    f.row({{QStringLiteral("شرکت :"), QStringLiteral("r_company"), 300, {}, QStringLiteral("txtCompany")}});
    employeeRows(f);
    // The subject is bound text; for this layout MakeContractReport has already put the article 1
    // heading in front of it.
    f.fieldPara(QStringLiteral("r_subject"), 2, QStringLiteral("txtSubject"));
    f.para(QStringLiteral("ماده 2 - مدت قرارداد :"), 9.5, true);
    f.row({{QStringLiteral("از تاريخ"), QStringLiteral("r_sdate"), 70, {}, QStringLiteral("txtsdate")},
           {QStringLiteral("تا تاريخ"), QStringLiteral("r_edate"), 70, {}, QStringLiteral("TxtEdate")}});
    // MakeContractReport fills r_minh and r_maxh from Garardad, and only for the first row.
    f.row({{QStringLiteral("حداقل حضور (ساعت در ماه) :"), QStringLiteral("r_minh"), 40, {}, {}},
           {QStringLiteral("حداكثر حضور (ساعت در ماه) :"), QStringLiteral("r_maxh"), 40, {}, {}}});
    f.para(QStringLiteral("ماده 3 - مبلغ قرارداد : براي هر ماه مبلغ زير كه كسور قانوني از آن كسر مي شود."), 9, false);
    f.row({{QStringLiteral("مبلغ :"), QStringLiteral("r_amount"), 120, kMoney, QStringLiteral("txtrial")},
           {QStringLiteral("ريال"), {}, 0, {}, {}}});
    f.para(QStringLiteral("ماده 4 - فسخ قرارداد : هر يک از طرفين مي تواند با اطلاع كتبي يک ماه پيش از آن قرارداد را فسخ كند."));
    signatures(f, width, d);
    d.height = f.y();
}

} // namespace

// Three captions: the first for fixed-term layouts with choice 1, or with choice 3 on MoayyamNew1;
// the second for fixed-term with choice 2; the third otherwise. Example: MoayyamBelmo with choice
// 3 gets the third, while MoayyamNew1 with choice 3 gets the first.
QString ContractAllowanceCaption(ContractLayout layout, int choice)
{
    const bool fixedTerm = layout == ContractLayout::MoayyamNew1 || layout == ContractLayout::MoayyamBelmo
        || layout == ContractLayout::MoayyamBelmo2 || layout == ContractLayout::MoayyamKix;
    if (fixedTerm && (choice == 1 || (choice == 3 && layout == ContractLayout::MoayyamNew1)))
        return QStringLiteral("  : فوق العاده شغل  ");
    if (fixedTerm && choice == 2)
        return QStringLiteral("              : حق جذب ");
    return QStringLiteral("فوق العاده شغل :");
}

// Only MoayyamNew1 with choice 2 or 3, and the probationary layouts with choice 2, show the
// emblem.
bool ContractShowsEmblem(ContractLayout layout, int choice)
{
    if (layout == ContractLayout::MoayyamNew1)
        return choice == 2 || choice == 3;
    if (isProbation(layout))
        return choice == 2;
    return false;
}

QString ContractManagingDirector(Connection &personnel)
{
    // A set preference wins: the active row with the highest PrefrenceId whose key matches
    // ignoring case, trimmed. An empty value falls through to the employee search.
    const QString set = personnel
                            .scalar(QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE LOWER(PreferenceKey) = "
                                                   "'namemodiramel' AND PrefState = 1 ORDER BY PrefrenceId DESC"))
                            .toString()
                            .trimmed();
    if (!set.isEmpty())
        return set;
    // The latest decree of each active employee with its job title.
    const RowSet r = personnel.rows(QStringLiteral(
        "SELECT p.Personelid, p.Jensiat, p.PersOnelName, p.PersonelFamily, COALESCE(j.titeljob, ''), a.DateStart "
        "FROM personel p INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid "
        "INNER JOIN Ahkam a ON a.AhkamId = l.LastPersonelAhkamID LEFT JOIN jobs j ON j.jobid = a.JobID "
        "WHERE p.Status = 1 ORDER BY a.DateStart DESC, p.Personelid"));
    // Employees are tried newest decree first, with Personelid breaking ties. The first whose
    // normalised job title, with spaces removed, contains the normalised search title is taken.
    const QString key = SearchKey(QStringLiteral("مديرعامل"));
    for (int i = 0; i < r.size(); ++i) {
        if (!SearchKey(r.value(i, 4).toString()).remove(QLatin1Char(' ')).contains(key))
            continue;
        // Jensiat 1 picks one form of address and every other value the other; the result is that
        // prefix, the name, " - " and the family name.
        const QString title = r.value(i, 1).toInt() == 1 ? QStringLiteral("خانم ") : QStringLiteral("آقاي ");
        return title + r.value(i, 2).toString().trimmed() + QStringLiteral(" - ") + r.value(i, 3).toString().trimmed();
    }
    // With no preference and no match the name is empty, and so is its place in the Ruv party
    // text.
    return QString();
}

ContractPrintSettings ReadContractPrintSettings(Connection &personnel)
{
    ContractPrintSettings s;
    s.layoutChoice = ContractLayoutSetting(personnel);
    s.noDate = ContractNoDateSetting(personnel);
    // Only the first Initial row is read; without one the company name and emblem stay empty.
    const RowSet r = personnel.rows(QStringLiteral("SELECT CompanyName, Arm FROM Initial LIMIT 1"));
    if (!r.isEmpty()) {
        s.companyName = r.value(0, 0).toString().trimmed();
        s.emblem = r.value(0, 1).toByteArray();
    }
    s.managingDirector = ContractManagingDirector(personnel);
    return s;
}

namespace {

// Column positions follow kContractSelect one for one, so the two must change together. Dates
// become display text, and a null stekhdamid is kept as a null QString.
std::optional<ContractPrintValues> valuesFrom(const RowSet &r)
{
    if (r.isEmpty())
        return std::nullopt;
    ContractPrintValues v;
    v.contractNo = r.value(0, 0).toString();
    v.personelId = r.value(0, 1).toLongLong();
    v.type = r.value(0, 2).isNull() ? QString() : r.value(0, 2).toString();
    v.postText = r.value(0, 3).toString();
    v.startDate = ShamsiDisplayText(r.value(0, 4).toString());
    v.endDate = ShamsiDisplayText(r.value(0, 5).toString());
    v.issueDate = ShamsiDisplayText(r.value(0, 6).toString());
    v.subject = r.value(0, 7).toString();
    v.amount = r.value(0, 8).toString();
    return v;
}

// The left join keeps a contract without a post, and COALESCE turns its post text into an empty
// string. Callers append the WHERE, which is why the text ends in a space.
const QString kContractSelect = QStringLiteral(
    "SELECT g.gararid, g.personelid, g.stekhdamid, COALESCE(po.postname, ''), g.Sdate, g.edate, g.datesodoor, g.titel, g.Grial "
    "FROM Garardad g LEFT JOIN Post po ON po.pkid = g.pkid ");

} // namespace

std::optional<ContractPrintValues> ContractValuesOf(Connection &personnel, qint64 contractId)
{
    return valuesFrom(personnel.rows(kContractSelect + QStringLiteral("WHERE g.gararid = ?"), {contractId}));
}

std::optional<ContractPrintValues> LatestContractValues(Connection &personnel, qint64 personelId)
{
    // The latest contract is picked by start date; on equal dates the higher gararid wins.
    return valuesFrom(personnel.rows(kContractSelect + QStringLiteral("WHERE g.personelid = ? ORDER BY g.Sdate DESC, g.gararid DESC LIMIT 1"),
                                     {personelId}));
}

std::unique_ptr<Report> MakeContractReport(Connection &personnel, ContractLayout layout, const ContractPrintValues &v,
                                           const ContractPrintSettings &st)
{
    // None yields no report at all.
    if (layout == ContractLayout::None)
        return nullptr;
    auto report = std::make_unique<Report>();
    Report &r = *report;
    r.setPaperCode(9);
    r.title = titleOf(layout);
    r.font = QFont(kFamily, 9);
    // 28 pt left and right, 22 pt top and bottom.
    r.margins = QMarginsF(28, 22, 28, 22);
    r.emptyText = QStringLiteral("اطلاعات قرارداد اين پرسنل در دسترس نيست.");

    // Ruv and Saati read only view rows with status = 1; the other layouts take every row of the
    // employee. Each row becomes one printed record.
    const bool personnelQuery = layout == ContractLayout::MoayyamRuv || layout == ContractLayout::Saati;
    RowSet rows = personnel.rows(QStringLiteral("SELECT * FROM v_gharardad WHERE personelid = ?")
                                     + (personnelQuery ? QStringLiteral(" AND status = 1") : QString()),
                                 {v.personelId});
    // The contract as the register shows it, and what is computed from it.
    const bool dates = !st.noDate;
    const QString start = shownDate(v.startDate), end = shownDate(v.endDate);
    QString days;
    // MoayyamBelmo2 counts days from the first view row's sdate and Edate, the others from the
    // contract's shown dates. If ContractDays yields nothing, days stays empty.
    if (layout == ContractLayout::MoayyamBelmo2) {
        // From the view: the dates and length of the latest contract.
        if (!rows.isEmpty()) {
            const auto n = ContractDays(rows.value(0, QStringLiteral("sdate")).toString(), rows.value(0, QStringLiteral("Edate")).toString());
            days = n ? QString::number(*n) : QString();
        }
    } else {
        const auto n = ContractDays(start, end);
        days = n ? QString::number(*n) : QString();
    }
    // These names are appended to the view's columns, and each row gets the values in `add` in
    // exactly this order, so the two lists must stay aligned.
    const QStringList extra{QStringLiteral("r_no"),      QStringLiteral("r_issue"),   QStringLiteral("r_post"),
                            QStringLiteral("r_sdate"),   QStringLiteral("r_edate"),   QStringLiteral("r_days"),
                            QStringLiteral("r_subject"), QStringLiteral("r_amount"),  QStringLiteral("r_party"),
                            QStringLiteral("r_company"), QStringLiteral("r_minh"),    QStringLiteral("r_maxh")};
    rows.columns << extra;
    // Parsed once; without digits the column holds a null QVariant.
    const auto amount = amountOf(v.amount);
    for (QVariantList &row : rows.rows) {
        // Looks a column up by name in the current row; QList::value gives an empty variant for an
        // index outside the row.
        auto col = [&](const char *name) { return row.value(rows.column(QString::fromLatin1(name))).toString().trimmed(); };
        QString party;
        QString s = start, e = end;
        // For MoayyamBelmo2 each row shows its own dates from the view instead of the contract's.
        if (layout == ContractLayout::MoayyamBelmo2) {
            s = col("sdate");
            e = col("Edate");
        }
        // The Ruv party text joins the address, the managing director and the company name from
        // settings. The other layouts use a fixed preamble around the view's namecomp and addr.
        if (layout == ContractLayout::MoayyamRuv) {
            party = col("addr") + QStringLiteral("  به نشاني   ") + st.managingDirector + QStringLiteral("  با مديريت  ") + st.companyName;
        } else {
            party = QStringLiteral("اين قرارداد به موجب مواد9،10،11 و 24 قانون کار جمهوري اسلامي ايران بين شرکت ") + col("namecomp")
                + QStringLiteral(" به نشاني :  ") + col("addr") + QStringLiteral(" كه از اين پس «شرکت» ناميده مي شود و همکار زير كه "
                                                                                      "از اين پس «همکار» ناميده مي شود بسته مي شود.");
        }
        // Only Saati wraps the subject in the article 1 heading and closing words.
        const QString subject = layout == ContractLayout::Saati
            ? QStringLiteral("ماده 1 - موضوع قرارداد : ") + v.subject.trimmed() + QStringLiteral("  ") + QStringLiteral("در ساعات توافق شده")
                + QStringLiteral(" در محل كارگاه شرکت.")
            : v.subject.trimmed();
        QVariantList add{v.contractNo.trimmed(),
                         shownDate(v.issueDate),
                         v.postText.trimmed(),
                         dates ? s : QString(),
                         dates ? e : QString(),
                         dates ? days : QString(),
                         subject,
                         amount ? QVariant(*amount) : QVariant(),
                         party,
                         st.companyName,
                         QVariant(),
                         QVariant()};
        row << add;
    }
    if (layout == ContractLayout::Saati && !rows.isEmpty()) {
        // The Garardad key is the digits of the contract number, or -1 without any. Only the first
        // row receives the hours; the others keep null.
        const RowSet h = personnel.rows(QStringLiteral("SELECT minhozoor, maxhozoor FROM Garardad WHERE gararid = ?"),
                                        {amountOf(v.contractNo).value_or(-1)});
        if (!h.isEmpty()) {
            rows.rows[0][rows.column(QStringLiteral("r_minh"))] = h.value(0, 0);
            rows.rows[0][rows.column(QStringLiteral("r_maxh"))] = h.value(0, 1);
        }
    }

    if (layout == ContractLayout::MoayyamRuv)
        buildRuv(r);
    else if (layout == ContractLayout::Saati)
        buildSaati(r);
    else
        buildEightArticles(r, layout, st);
    // Set after the builders run, so every layout starts a new page after each record.
    r.detail().newPage = PageBreakAfter;
    // The name at size 9 when long.
    r.detail().onFormat = [](ReportSection &s) {
        if (ReportControl *name = s.control(QStringLiteral("name")))
            name->fontSize = s.report().value(QStringLiteral("name")).toString().trimmed().size() > 22 ? 9 : 10;
    };
    // The recordset is set last, after the columns were extended and the section built.
    r.setRecordset(rows);
    return report;
}
