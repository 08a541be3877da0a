/*
 * Lays out the columns of a gathered table for the window's type. The constructor picks the
 * resource layout or the bills layout, and both build on Add, which keeps the texts and appends
 * one grid column that points to them. Columns that repeat per section take a field name made of a
 * stem and the section's position. In a title "|" parts the heading rows, and the across text
 * gives, row by row, how many columns a heading covers. Because the columns only point to their
 * texts, this object has to live as long as they are in use.
 */
#include "views/gather/gather_columns.h"

#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"

namespace kovalt {
namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
// The item numbers sit in the tree column, indented by their level: wide enough for "101-1-a" four levels down.
constexpr int kNumWidth = 170;

// Positions count from 0, so the stem "ProjPrice" for the third section gives "ProjPrice2".
QString FieldOf(QStringView stem, int section)
{
    return stem.toString() + QString::number(section);
}

/// The decimals of a figure, by the stem of its field; a text column has none.
std::optional<Digit> DigitsOf(const QString& field)
{
    struct Stem
    {
        QStringView stem;
        Digit digits;
    };
    // No stem here is the beginning of another, so the order of the entries does not matter.
    // "EcoLine", "BaseEcoLine" and "TenderEcoLine" match none of them and get no decimals, just
    // like the text columns.
    static constexpr Stem kStems[] = {
        {u"TenderProjPrice", Digit::TotalPrice}, {u"ProjPrice", Digit::TotalPrice},
        {u"TenderGather", Digit::TotalPrice},    {u"Gather", Digit::TotalPrice},
        {u"SumPrice", Digit::TotalPrice},        {u"ProjAmountOne", Digit::BillQuantity},
        {u"ProjEcoLine", Digit::UnitPrice},      {u"ProjDifferEcoLine", Digit::UnitPrice},
        {u"ProjProportion", Digit::UnitPrice},   {u"Proportion", Digit::UnitPrice},
        {u"TenderProportion", Digit::UnitPrice}, {u"BudgetPrice", Digit::BudgetPrice},
        {u"MatePercent", Digit::UnitPrice},      {u"BuildPercent", Digit::UnitPrice},
        {u"SumAmount", Digit::GLJQuantity},      {u"Amount", Digit::GLJQuantity},
    };
    for (const Stem& stem : kStems) {
        // After the stem there may be nothing or a digit: "Gather" and "ProjPrice0" match, but a
        // longer name that merely starts like a stem does not. The size is compared first so that
        // at() never reads past the end of the field.
        if (field.startsWith(stem.stem) && (field.size() == stem.stem.size() || field.at(stem.stem.size()).isDigit()))
            return stem.digits;
    }
    return std::nullopt;
}

} // namespace

GatherColumns::GatherColumns(GatherWindowType type, const std::vector<TProjChapterSum>& sections, bool bills,
                             const std::vector<QString>& resourceFees)
{
    // Set before any column is added, because Add reads it when it chooses the decimals.
    m_resources = type == GatherWindowType::Resources;
    if (m_resources)
        AddResourceColumns(sections, resourceFees);
    else
        AddBillsColumns(type, sections, bills);
}

void GatherColumns::Add(const QString& field, const QString& title, int width, Qt::Alignment align,
                        const QString& across)
{
    // Growing a deque at its end leaves references to earlier elements valid, so caption still
    // holds after spans is added to the same deque. A vector could move its elements there and
    // break the reference.
    const QByteArray& name = m_fields.emplace_back(field.toUtf8());
    const QString& caption = m_texts.emplace_back(title);
    const QString& spans = m_texts.emplace_back(across);
    // Outside the resource table the plain "Amount" gets no decimals, as a gathered quantity may
    // be two numbers joined by "/". Every column starts read-only; a layout that wants an editable
    // one changes it after the call.
    m_columns.push_back({.field = name.constData(),
                         .title = caption,
                         .width = width,
                         .align = align,
                         .digits = m_resources || field != u"Amount" ? DigitsOf(field) : std::nullopt,
                         .readOnly = true,
                         .acrossCols = spans});
}

void GatherColumns::AddGroup(const QString& caption, QStringView stem, const std::vector<TProjChapterSum>& sections,
                             int width, const QString& closingField)
{
    // The closing column counts towards the caption's span: three sections and a total give 4, so
    // the first column carries "4|1", four columns wide in the upper row and one in the lower.
    const int size = static_cast<int>(sections.size()) + (closingField.isEmpty() ? 0 : 1);
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        // Only the first column names the group. For sections A and B the titles run "caption|A",
        // "|B", and the empty upper part falls under the span set by the first.
        const QString first = i == 0 ? caption : QString();
        Add(FieldOf(stem, i), first + u'|' + sections[i].name, width, Qt::AlignRight,
            i == 0 ? u"%1|1"_s.arg(size) : QString());
    }
    // Without sections, as in the table before the first gather, the closing column is the whole
    // group and has to carry the caption itself.
    if (!closingField.isEmpty())
        Add(closingField, (sections.empty() ? caption : QString()) + u"|合计"_s, width);
}

void GatherColumns::AddBillsColumns(GatherWindowType type, const std::vector<TProjChapterSum>& sections, bool bills)
{
    const bool deviation = type == GatherWindowType::Deviation || type == GatherWindowType::DetailedDeviation;
    // This sheet is keyed by bill code instead of the item number in the tree column, so it builds
    // its full set here and returns before the shared leading columns are added. Its total stands
    // ahead of the section group, which therefore has no closing column.
    if (type == GatherWindowType::UnitPrices) {
        Add(u"B_Code"_s, u"清单编号"_s, 110, kLeft);
        Add(u"Name"_s, u"工程或费用名称"_s, 200, kLeft);
        Add(u"Unit"_s, u"单位"_s, 55, kCentre);
        Add(u"Amount"_s, u"总数量"_s, 85);
        Add(u"Gather"_s, u"合计"_s, 100);
        Add(u"BaseEcoLine"_s, u"单价"_s, 90);
        AddGroup(u"单价"_s, u"ProjEcoLine", sections, 100);
        return;
    }
    Add(u"Num"_s, u"项次"_s, kNumWidth, kLeft);
    Add(u"Name"_s, u"工程或费用名称"_s, deviation ? 160 : 200, kLeft);
    Add(u"Unit"_s, u"单位"_s, 55, kCentre);
    switch (type) {
    case GatherWindowType::Whole:
    case GatherWindowType::ProjectItems:
        Add(u"Amount"_s, u"总数量"_s, 85);
        AddGroup(u"金额（元）"_s, u"ProjPrice", sections, 100, u"Gather"_s);
        Add(u"EcoLine"_s, u"技术经济指标"_s, 90);
        Add(u"Proportion"_s, u"各项费用比例（%）"_s, 70);
        Add(u"Comment"_s, u"备注"_s, 100, kLeft);
        if (bills) {
            // The window asks ShowsTender before it lists the sections without a tender
            // calculation, so each branch that adds such columns must set this.
            m_tender = true;
            AddGroup(u"金额（元）（调价后）"_s, u"TenderProjPrice", sections, 100, u"TenderGather"_s);
            Add(u"TenderEcoLine"_s, u"技术经济指标（调价后）"_s, 90);
            Add(u"TenderProportion"_s, u"各项费用比例（%）（调价后）"_s, 115);
        }
        break;
    case GatherWindowType::UnitPriceTotals:
        Add(u"Amount"_s, u"总数量"_s, 85);
        Add(u"Gather"_s, u"合计"_s, 100);
        Add(u"EcoLine"_s, u"技术经济指标"_s, 90);
        if (bills) {
            m_tender = true;
            // Under a heading of their own: the same titles as the two before them would not tell them apart.
            Add(u"TenderGather"_s, u"调价后|合计"_s, 100, Qt::AlignRight, u"2|1"_s);
            Add(u"TenderEcoLine"_s, u"|技术经济指标"_s, 90);
        }
        break;
    case GatherWindowType::Deviation:
    case GatherWindowType::DetailedDeviation: {
        Add(u"BaseEcoLine"_s, u"基准单价"_s, 90);
        m_columns.back().readOnly = false; // the user may set a base of his own to read the prices against
        const bool detailed = type == GatherWindowType::DetailedDeviation;
        struct Member
        {
            QStringView stem, caption;
            int width;
        };
        // The caption's span below is taken from the size of this list, so a figure added or
        // removed here keeps the heading right.
        const std::vector<Member> members =
            detailed ? std::vector<Member>{{u"ProjAmountOne", u"数量", 80},
                                           {u"ProjEcoLine", u"单价", 80},
                                           {u"ProjDifferEcoLine", u"单价偏差", 80},
                                           {u"ProjPrice", u"金额", 100},
                                           {u"ProjProportion", u"权重", 50}}
                     : std::vector<Member>{{u"ProjEcoLine", u"单价", 80}, {u"ProjDifferEcoLine", u"单价偏差", 80}};
        // The outer loop runs over the sections, so the figures of one section stand side by side:
        // "ProjEcoLine0", "ProjDifferEcoLine0", then "ProjEcoLine1". The section's name goes on
        // its first figure only and, in the short form, spans two columns.
        for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
            for (size_t m = 0; m < members.size(); ++m) {
                const QString top = m == 0 ? sections[i].name : QString();
                Add(FieldOf(members[m].stem, i), top + u"|"_s + members[m].caption.toString(), members[m].width,
                    Qt::AlignRight, m == 0 ? u"%1|1"_s.arg(members.size()) : QString());
            }
        }
        break;
    }
    case GatherWindowType::Indicators:
        AddGroup(u"单价"_s, u"ProjEcoLine", sections, 100);
        break;
    // Neither type gets this far: the constructor sends resources to AddResourceColumns, and the
    // unit prices returned above.
    case GatherWindowType::Resources:
    case GatherWindowType::UnitPrices:
        break;
    }
}

void GatherColumns::AddResourceColumns(const std::vector<TProjChapterSum>& sections, const std::vector<QString>& fees)
{
    Add(u"CodeDis"_s, u"代号"_s, 70); // wide enough for a seven-digit code
    Add(u"Name"_s, u"工料机名称"_s, 140, kLeft);
    Add(u"Units"_s, u"单位"_s, 35, kCentre);
    Add(u"SumAmount"_s, u"总数量"_s, 70);
    struct Member
    {
        QStringView stem, caption;
        int width;
    };
    // Wide enough for a four-digit price and for the share captions in their single title row.
    constexpr Member kMembers[] = {{u"Amount", u"数量", 75},
                                   {u"BudgetPrice", u"预算价", 70},
                                   {u"SumPrice", u"总额", 75},
                                   {u"MatePercent", u"占材料费比重(%)", 110},
                                   {u"BuildPercent", u"占建安费比重(%)", 110}};
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        for (size_t m = 0; m < std::size(kMembers); ++m) {
            // There are three heading rows here: the section's name, its fees, then the figure's
            // caption. The later figures leave the upper two empty, as in "||预算价", and a section
            // without a fee text leaves just the middle one empty.
            const QString top =
                m == 0 ? sections[i].name + u'|' + (i < static_cast<int>(fees.size()) ? fees[i] : QString()) : u"|"_s;
            // Both upper rows cover the whole section, so the fives must equal the number of
            // entries in kMembers.
            Add(FieldOf(kMembers[m].stem, i), top + u"|"_s + kMembers[m].caption.toString(), kMembers[m].width,
                Qt::AlignRight, m == 0 ? u"5|5|1"_s : QString());
        }
    }
}

} // namespace kovalt
