/*
 * Gathers the sections of a construction project side by side in one table and turns that table
 * into the form that reports read. Prepare stores the run and the chosen sections and then builds
 * columns to suit them; RunGather hands the filling to the gather for the run's kind and attaches
 * the tree. FillReportDataset then unfolds the table: where a gathered row has a group of columns
 * for each section, the report form has a row for each section. The column lists and
 * ReportFormWriter depend on each other by name, so a column added to one must be matched in the
 * other. Gather runs all the steps in order.
 */
#include "gather/gather_data.h"

#include "data/dataset/guards.h"
#include "data/tree/id_tree.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "gather/bills/bills_gather.h"
#include "gather/bills/fixed_items.h"
#include "gather/bills/item_codes.h"
#include "gather/compare/project_compare.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

#include <QScopeGuard>

#include <numeric>

namespace kovalt {
namespace {

using Column = GatherTable::Column;
constexpr FieldType kInteger = FieldType::Integer;
constexpr FieldType kFloat = FieldType::Float;
constexpr FieldType kText = FieldType::String;
constexpr FieldType kWide = FieldType::WideString;
constexpr FieldType kCurrency = FieldType::Currency;

// The kinds told apart here and below decide the columns, the index and which gather runs.
bool IsUnitPriceKind(GatherKind kind)
{
    return kind == GatherKind::UnitPrices || kind == GatherKind::UnitPricesWithoutApportioned;
}

bool IsFixedItemKind(GatherKind kind)
{
    return kind == GatherKind::Dayworks || kind == GatherKind::GroundCompensation;
}

// Adds all the stems of section 0, then all those of section 1, and so on. FieldOf makes the name
// from stem and section, and the writer looks the columns up by the same call.
void AddSectionColumns(std::vector<Column>& columns, std::initializer_list<QStringView> stems, int sections,
                       FieldType type = kFloat)
{
    for (int i = 0; i < sections; ++i) {
        for (QStringView stem : stems)
            columns.push_back({TKvProjGatherDM::FieldOf(stem, i), type});
    }
}

/// Both the gathered rows and their report form carry these in this order.
void AddIndicatorAndLevelColumns(std::vector<Column>& columns)
{
    columns.insert(columns.end(), {{u"EcoLine"_s, kText, 50},
                                   {u"EcoLineOne"_s, kFloat},
                                   {u"EcoLineTwo"_s, kFloat},
                                   {u"Proportion"_s, kFloat},
                                   {u"Flag"_s, kInteger},
                                   {u"SerialNo"_s, kInteger},
                                   {u"Xiang"_s, kText, 20},
                                   {u"Mu"_s, kText, 20},
                                   {u"Jie"_s, kText, 20},
                                   {u"XiMu"_s, kText, 20}});
}

/// The shortest decimal form of a quantity to three decimals: 12, 3.5.
QString ShortQuantity(double quantity)
{
    return FloatToStr(RoundToDigits(quantity, 3));
}

/// Writes the report form of a bills gather, which repeats every gathered row once for each section, the copies of a
/// row one after the other section by section. Each gathered row is read once, for all its copies together, while it
/// is still in the cache: a project four times larger no longer keeps the whole gathered table there between one
/// section's pass and the next. What the copies share is worked out, and looked up in the table's texts, for the
/// first one and copied as held into the others. The columns are looked up once per run.
class ReportFormWriter
{
public:
    /// `bills` when the first section is a bills section: the form then carries the tender figures.
    ReportFormWriter(const GatherTable& from, GatherTable& to, const SectionList& sections,
                     const QHash<int, int>& preOrder, bool unitPrices, bool bills);

    void WriteCopies(const TlmDataRecord& source, int position);

private:
    using ColumnPairs = std::vector<std::pair<int, int>>;

    /// Where one section's copy takes its own figures from.
    struct SectionCopy
    {
        // Pairs of a source column and a target column, copied for this section from the gathered
        // row.
        ColumnPairs figures;
        ColumnPairs conversions; // the tender figures, which are money in the report form
        int amountOne = -1, amountTwo = -1;
        bool tender = false;
        // Points at the name in the caller's section list, which must outlive the writer.
        const QString* name = nullptr;
        // The name's cell as held by the first row written for this section, loaded into its later
        // rows.
        std::optional<CellContent> nameCell;
    };

    int From(const QString& name) const { return m_from.ColumnOf(name); }
    int To(const QString& name) const { return m_to.ColumnOf(name); }
    void PlanSection(int i, bool tender, const ColumnPairs& unitPriceSums, const ColumnPairs& tenderCopies);
    /// What a unit-price gather lists an item by: "PartID-OrderNum-SortCodeAlpha".
    QString ItemOf(const TlmDataRecord& source) const;
    void NumberItems();
    void WriteSharedCells(const TlmDataRecord& source, TlmDataRecord& row, bool tender) const;
    void CopySharedCells(const TlmDataRecord& first, TlmDataRecord& row, bool tender) const;
    void WriteQuantity(const TlmDataRecord& source, const SectionCopy& section, TlmDataRecord& row,
                       const TlmDataRecord* previous, QString& previousQuantity) const;

    // Held by reference: the tables and the map must outlive the writer, and the columns of both
    // tables must not be rebuilt while it is in use.
    const GatherTable& m_from;
    GatherTable& m_to;
    const QHash<int, int>& m_preOrder;
    const bool m_unitPrices;
    // Pairs of source and target columns that are the same for every section. Numbers are assigned
    // anew in each copy, texts are shared between the copies.
    ColumnPairs m_numbers, m_texts, m_tenderConversions;
    std::vector<SectionCopy> m_sections;
    int m_id, m_amount, m_projAmount, m_serialNo, m_projectId, m_projectName, m_amount1, m_amount2;
    // These stay at -1 unless the gather is by unit price, and are read only then.
    int m_partId = -1, m_orderNum = -1, m_sortCodeAlpha = -1, m_strSerialNo = -1, m_itemId = -1;
    /// The ID of every copy of each gathered row of a unit-price gather, by the row's position.
    std::vector<int> m_itemIds;
    // Set only when the form carries tender figures.
    int m_fromTenderBaseEcoLine = -1, m_tenderBaseEcoLine = -1;
};

// The column numbers are found through m_from and m_to, so those two must stay declared before
// them. Both tables need their final columns before a writer is made.
ReportFormWriter::ReportFormWriter(const GatherTable& from, GatherTable& to, const SectionList& sections,
                                   const QHash<int, int>& preOrder, bool unitPrices, bool bills)
    : m_from(from)
    , m_to(to)
    , m_preOrder(preOrder)
    , m_unitPrices(unitPrices)
    , m_id(From(u"ID"_s))
    , m_amount(From(u"Amount"_s))
    , m_projAmount(To(u"ProjAmount"_s))
    , m_serialNo(To(u"SerialNo"_s))
    , m_projectId(To(u"ProjectID"_s))
    , m_projectName(To(u"ProjectName"_s))
    , m_amount1(To(u"Amount1"_s))
    , m_amount2(To(u"Amount2"_s))
{
    static const QString kCopied[] = {u"ID"_s,         u"ParentID"_s,   u"Next"_s,        u"Num"_s,    u"Name"_s,
                                      u"Unit"_s,       u"Amount"_s,     u"BaseEcoLine"_s, u"Gather"_s, u"EcoLine"_s,
                                      u"EcoLineOne"_s, u"EcoLineTwo"_s, u"Proportion"_s,  u"Flag"_s,   u"Xiang"_s,
                                      u"Mu"_s,         u"Jie"_s,        u"XiMu"_s};
    for (const QString& name : kCopied) {
        if (unitPrices && name == u"ID")
            continue; // numbered by item
        // The type of the gathered field decides which way the value goes: texts are written once
        // and shared, others are assigned.
        const int at = From(name);
        (from.Table().Fields().GetField(at)->IsText() ? m_texts : m_numbers).emplace_back(at, To(name));
    }
    ColumnPairs unitPriceSums;
    if (unitPrices) {
        // SumGather is the same for all sections, but it is passed on to each section's figures,
        // as only a unit-price gather has it.
        unitPriceSums.emplace_back(From(u"SumGather"_s), To(u"SumGather"_s));
        m_partId = From(u"PartID"_s);
        m_orderNum = From(u"OrderNum"_s);
        m_sortCodeAlpha = From(u"SortCodeAlpha"_s);
        m_strSerialNo = To(u"StrSerialNo"_s);
        m_itemId = To(u"ID"_s);
        // Needs the three columns found just above, from which ItemOf builds its text.
        NumberItems();
    }
    ColumnPairs tenderCopies;
    if (bills) {
        // Converted instead of assigned because the two tables may hold them in different types:
        // TenderGather is a float in the gathered table and currency in the report form.
        for (const QString& name : {u"TenderGather"_s, u"TenderEcoLine"_s})
            m_tenderConversions.emplace_back(From(name), To(name));
        tenderCopies.emplace_back(From(u"TenderProportion"_s), To(u"TenderProportion"_s));
        m_fromTenderBaseEcoLine = From(u"TenderBaseEcoLine"_s);
        m_tenderBaseEcoLine = To(u"TenderBaseEcoLine"_s);
    }
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) {
        // The form has tender columns when the first section is a bills section, but a section of
        // another type among them leaves its tender cells unset.
        PlanSection(i, bills && sections[i].projectType == ProjectType::Bills, unitPriceSums, tenderCopies);
        m_sections.back().name = &sections[i].name;
    }
}

// Pairs the section's own columns, such as the one FieldOf makes for ProjPrice and section i, with
// the plain ProjPrice of the report form. In that form ProjectID tells the section, not the column
// name.
void ReportFormWriter::PlanSection(int i, bool tender, const ColumnPairs& unitPriceSums,
                                   const ColumnPairs& tenderCopies)
{
    static const QString kPerSection[] = {u"ProjAmountOne"_s,     u"ProjAmountTwo"_s, u"ProjEcoLine"_s,
                                          u"ProjDifferEcoLine"_s, u"ProjPrice"_s,     u"ProjProportion"_s};
    const auto of = [&](QStringView stem) { return From(TKvProjGatherDM::FieldOf(stem, i)); };
    SectionCopy& section = m_sections.emplace_back();
    for (const QString& stem : kPerSection)
        section.figures.emplace_back(of(stem), To(stem));
    section.figures.insert(section.figures.end(), unitPriceSums.begin(), unitPriceSums.end());
    if (m_unitPrices)
        section.figures.emplace_back(of(u"SumProjPrice"), To(u"SumProjPrice"_s));
    section.tender = tender;
    if (tender) {
        section.conversions = {{of(u"TenderProjEcoLine"), To(u"TenderProjEcoLine"_s)},
                               {of(u"TenderProjPrice"), To(u"TenderProjPrice"_s)}};
        section.figures.insert(section.figures.end(), tenderCopies.begin(), tenderCopies.end());
        // A float in both tables, so it goes with the plain copies and not with the conversions.
        section.figures.emplace_back(of(u"TenderProjDifferEcoLine"), To(u"TenderProjDifferEcoLine"_s));
    }
    section.amountOne = of(u"ProjAmountOne");
    section.amountTwo = of(u"ProjAmountTwo");
}

QString ReportFormWriter::ItemOf(const TlmDataRecord& source) const
{
    // Part 1, order number 2 and sort code 101 give "1-2-101". The text serves as sort key as well
    // as label, so 1-10 comes before 1-2.
    return u"%1-%2-%3"_s.arg(source.GetValue(m_partId).GetAsString())
        .arg(source.GetValue(m_orderNum).GetAsInteger())
        .arg(source.GetValue(m_sortCodeAlpha).GetAsString());
}

// The report form of a unit-price gather lists its rows by item, in the order of their texts that its index keeps,
// and the rows of one item share an ID, counted in that order. Two texts next to each other that differ only in case
// are one item. The IDs are worked out from the gathered rows before any copy is written, so that every copy is
// written once, as it stays: a renumbering afterwards would leave each of the many copies holding its former ID.
void ReportFormWriter::NumberItems()
{
    const int count = m_from.RowCount();
    std::vector<QString> items;
    items.reserve(count);
    for (int position = 0; position < count; ++position)
        items.push_back(ItemOf(m_from.Row(position)));
    std::vector<int> order(count);
    // Positions are sorted, not rows: the gathered table keeps its order, and m_itemIds can be
    // read by position afterwards.
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, OrdinalLess{}, [&items](int position) -> const QString& { return items[position]; });
    m_itemIds.assign(count, 0);
    // Starts below 0 so that the first item gets 0. Sorted texts 1-1-A, 1-1-a and 1-1-b get the
    // IDs 0, 0 and 1.
    int id = -1;
    const QString* previous = nullptr;
    for (const int position : order) {
        if (!previous || items[position].compare(*previous, Qt::CaseInsensitive) != 0)
            ++id;
        // Compared with the text just before it, not with the first one of its item.
        previous = &items[position];
        m_itemIds[position] = id;
    }
}

// The first section's copy is a tender copy whenever any is: it holds every shared cell that a later copy takes.
void ReportFormWriter::WriteCopies(const TlmDataRecord& source, int position)
{
    // A row whose ID is not in the map takes its position instead. After any gather but that of
    // bills the map is empty, so there every row is numbered by position.
    const int serialNo = m_preOrder.value(source.GetValue(m_id).GetAsInteger(), position);
    const auto [amount1, amount2] = SplitAmount(source.GetValue(m_amount).GetAsString());
    // Both pointers are kept while rows are appended, so they rely on the records of the target
    // staying where they are.
    const TlmDataRecord* first = nullptr;
    const TlmDataRecord* previous = nullptr;
    QString previousQuantity;
    for (int i = 0; i < static_cast<int>(m_sections.size()); ++i) {
        // Not const, since the section's name cell is filled in on its first use.
        SectionCopy& section = m_sections[i];
        TlmDataRecord& row = m_to.Append();
        // These are written from the gathered row into every copy, the first one as well as the
        // later ones.
        for (const ColumnPairs* pairs : {&m_numbers, &section.figures}) {
            for (const auto& [at, into] : *pairs)
                row.GetValue(into).Assign(source.GetValue(at));
        }
        // The first copy must be complete in its shared cells before a second is made, because the
        // later ones read them from it and not from the gathered row.
        if (first)
            CopySharedCells(*first, row, section.tender);
        else
            WriteSharedCells(source, row, section.tender);
        // The target columns are currency and the source columns are floats, so the value passes
        // through a variant.
        if (section.tender) {
            for (const auto& [at, into] : section.conversions)
                row.GetValue(into).SetAsVariant(source.GetValue(at).GetAsVariant());
        }
        WriteQuantity(source, section, row, previous, previousQuantity);
        // Every copy of the row gets the same ID, as do other rows of the same item.
        if (m_unitPrices)
            row.GetValue(m_itemId).SetAsInteger(m_itemIds[position]);
        row.GetValue(m_serialNo).SetAsInteger(serialNo);
        // The section's place in the list, counted from 0; it is the second part of both report
        // indexes.
        row.GetValue(m_projectId).SetAsInteger(i);
        // The name is set as text once for each section in a run; each later row of that section
        // loads the stored cell.
        if (section.nameCell) {
            row.LoadContent(m_projectName, *section.nameCell);
        } else {
            row.GetValue(m_projectName).SetAsString(*section.name);
            section.nameCell = row.Content(m_projectName);
        }
        row.GetValue(m_amount1).SetAsFloat(amount1);
        row.GetValue(m_amount2).SetAsFloat(amount2);
        if (!first)
            first = &row;
        previous = &row;
    }
}

// Fills the cells that do not depend on the section. CopySharedCells must cover the same cells, or
// the later copies would lack what is added here.
void ReportFormWriter::WriteSharedCells(const TlmDataRecord& source, TlmDataRecord& row, bool tender) const
{
    for (const auto& [at, into] : m_texts)
        row.GetValue(into).SetAsString(source.GetValue(at).GetAsString());
    if (m_unitPrices) {
        row.GetValue(m_strSerialNo).SetAsString(ItemOf(source));
    }
    if (!tender)
        return;
    for (const auto& [at, into] : m_tenderConversions)
        row.GetValue(into).SetAsVariant(source.GetValue(at).GetAsVariant());
    // A float in the gathered table but a text in the report form, written with two decimals.
    row.GetValue(m_tenderBaseEcoLine)
        .SetAsString(FormatFixed(source.GetValue(m_fromTenderBaseEcoLine).GetAsFloat(), 2));
}

// Reads the target columns of the first copy, so both the column read and the column written are
// the second one of the pair.
void ReportFormWriter::CopySharedCells(const TlmDataRecord& first, TlmDataRecord& row, bool tender) const
{
    for (const auto& [at, into] : m_texts)
        row.LoadContent(into, first.Content(into));
    if (m_unitPrices)
        row.LoadContent(m_strSerialNo, first.Content(m_strSerialNo));
    // A copy for a section without tender figures takes none, even when the first copy holds them.
    if (!tender)
        return;
    for (const auto& [at, into] : m_tenderConversions)
        row.LoadContent(into, first.Content(into));
    row.LoadContent(m_tenderBaseEcoLine, first.Content(m_tenderBaseEcoLine));
}

// The sections' quantities of one bill are mostly the same text.
void ReportFormWriter::WriteQuantity(const TlmDataRecord& source, const SectionCopy& section, TlmDataRecord& row,
                                     const TlmDataRecord* previous, QString& previousQuantity) const
{
    // The second quantity is shown only when it is not 0: 12 and 3.5 give "12/3.5", 12 and 0 give
    // "12".
    QString quantity = ShortQuantity(source.GetValue(section.amountOne).GetAsFloat());
    if (const double second = source.GetValue(section.amountTwo).GetAsFloat(); second != 0)
        quantity += u'/' + ShortQuantity(second);
    // Compares with the copy just before, not with all earlier ones. The caller starts each
    // gathered row with no previous copy, so nothing is carried over from another row.
    if (previous && quantity == previousQuantity)
        row.LoadContent(m_projAmount, previous->Content(m_projAmount));
    else
        row.GetValue(m_projAmount).SetAsString(quantity);
    // Moved only here, after the last use of the text in this call.
    previousQuantity = std::move(quantity);
}

} // namespace

TKvProjGatherDM::TKvProjGatherDM(TManageProjects& catalogue)
    : m_catalogue(catalogue)
    , m_gatherTree(std::make_unique<TlmIDTree>())
    , m_compare(std::make_unique<TKvProjectCompareDM>())
{
    m_gatherTree->SetFieldNames(u"ID"_s, u"ParentID"_s, u"Next"_s);
    m_gatherTree->SetExpandNewNodes(true);
    const Column header[] = {{u"BuildProjName"_s, kWide, 255},
                             {u"Author"_s, kWide, 50},
                             {u"Auditor"_s, kWide, 50},
                             {u"EditRange"_s, kWide, 255}};
    m_projData.Rebuild(header);
    // Takes the first three columns, leaving out EditRange.
    m_projDataDWF.Rebuild(std::span(header).first(3));
}

TKvProjGatherDM::~TKvProjGatherDM()
{
    // The tree works on the view of m_projGather, so it is detached before either is destroyed.
    m_gatherTree->SetActive(false);
}

SectionList TKvProjGatherDM::OfferedSections(int buildProjectId, std::optional<ProjectType> family)
{
    FamilySplit split = SplitByFamily(CollectSections(m_catalogue, buildProjectId), family);
    // A construction project may hold both families for good: gathering it again needs no second word.
    std::pair named{buildProjectId, split.leftOut};
    // Only the last pair of project and left-out sections is remembered: the same project again is
    // silent, but going to another one and back warns once more, as does a change in what is left
    // out.
    if (named != m_leftOutNamed)
        WarnOfOtherFamily(split.leftOut);
    m_leftOutNamed = std::move(named);
    // A member of a local variable is not moved on return by itself, so without std::move the list
    // would be copied.
    return std::move(split.kept);
}

SectionList TKvProjGatherDM::QuietSections(int buildProjectId)
{
    // Takes what a new selection has ticked from the start, without asking.
    return GatherSelection(OfferedSections(buildProjectId), SelectionMode::WithLevel).Ticked();
}

ProjectType TKvProjGatherDM::FirstSectionType() const
{
    // An empty list counts as bills, so the columns can be built before any section is chosen.
    return m_sections.empty() ? ProjectType::Bills : m_sections.front().projectType;
}

// A section's grand total after the tender calculation is 0 until it has been worked out.
QStringList TKvProjGatherDM::SectionsWithoutTender() const
{
    // Names the sections whose grand total has a price but a tender price of 0. A section whose
    // own price is 0 is not named, as a tender price of 0 tells nothing there. The result is empty
    // outside the bills family, without a grand total row or without tender columns.
    QStringList sections;
    if (!IsBillsFamily(FirstSectionType()))
        return sections;
    const std::vector<TlmDataRecord*> rows = m_projGather.Rows();
    const auto grand = std::ranges::find_if(rows, [this](const TlmDataRecord* row) {
        return m_projGather.Get(*row, u"ID"_s).ToInt() == FixedBill::GrandTotal;
    });
    // Testing section 0 is enough, because the tender columns are added for all sections together.
    // The test for a missing row must stand before the loop, which dereferences it.
    if (grand == rows.end() || !m_projGather.HasColumn(FieldOf(u"TenderProjPrice", 0)))
        return sections;
    for (int i = 0; i < SectionCount(); ++i) {
        if (m_projGather.Number(**grand, FieldOf(u"TenderProjPrice", i)) == 0 &&
            m_projGather.Number(**grand, FieldOf(u"ProjPrice", i)) != 0)
            sections << m_sections[i].name;
    }
    return sections;
}

bool TKvProjGatherDM::Prepare(int buildProjectId, const SectionList& sections, const GatherRun& run, Families families)
{
    const auto* node = m_catalogue.FindNode(buildProjectId);
    // Leaves before anything is changed, so a wrong ID keeps the former gather as it was.
    if (!node || !node->IsBuildProject())
        return false;
    m_buildProjectId = buildProjectId;
    m_run = run;
    // The tree must let go of the view before the columns under it are rebuilt; RunGather attaches
    // it again.
    m_gatherTree->SetActive(false);
    m_sections = TickedSections(sections);
    // Narrowed down before the columns are built, since their number and the tender columns depend
    // on the sections that remain.
    if (families == Families::One)
        m_sections = KeepOneFamily(std::move(m_sections));
    RebuildGatherFields();
    const Column properties[] = {
        {u"SerialNo"_s, kInteger}, {u"TenderName"_s, kWide, 255}, {u"TenderType"_s, kWide, 255}, {u"Peg"_s, kWide, 255},
        {u"RoadLength"_s, kFloat}, {u"EditRange"_s, kWide, 255},  {u"MemoStr"_s, kWide, 255}};
    m_projProperty.Rebuild(properties);
    return true;
}

// Reads m_run and m_sections, so both must be set beforehand. The table is wide: each section adds
// its own group of columns.
void TKvProjGatherDM::RebuildGatherFields()
{
    const int n = SectionCount();
    const GatherKind kind = m_run.kind;
    std::vector<Column> columns{
        {u"ID"_s, kInteger}, {u"ParentID"_s, kInteger}, {u"Next"_s, kInteger}, {u"Num"_s, kText, 50}};
    if (IsUnitPriceKind(kind) || IsFixedItemKind(kind))
        columns.push_back({u"B_Code"_s, kText, 20});
    columns.insert(columns.end(), {{u"Name"_s, kText, 255}, {u"Unit"_s, kText, 12}, {u"Amount"_s, kText, 50}});
    if (IsUnitPriceKind(kind))
        columns.insert(columns.end(), {{u"Gather"_s, kFloat}, {u"SumGather"_s, kFloat}});
    columns.push_back({u"BaseEcoLine"_s, kText, 50});
    // Six columns for each section: three sections give 18.
    AddSectionColumns(
        columns,
        {u"ProjAmountOne", u"ProjAmountTwo", u"ProjEcoLine", u"ProjDifferEcoLine", u"ProjPrice", u"ProjProportion"}, n);
    if (!IsUnitPriceKind(kind))
        columns.push_back({u"Gather"_s, kFloat});
    AddIndicatorAndLevelColumns(columns);
    columns.push_back({u"Comment"_s, kText, 50});
    // The first section decides for the whole table, and all sections get the columns.
    // RebuildReportFields and the writer use the same test and must stay in step with it.
    if (FirstSectionType() == ProjectType::Bills) {
        AddSectionColumns(columns, {u"TenderProjEcoLine", u"TenderProjDifferEcoLine", u"TenderProjPrice"}, n);
        columns.insert(columns.end(), {{u"TenderGather"_s, kFloat},
                                       {u"TenderEcoLine"_s, kText, 50},
                                       {u"TenderBaseEcoLine"_s, kFloat},
                                       {u"TenderProportion"_s, kFloat}});
    }
    columns.insert(columns.end(),
                   {{u"PartID"_s, kText, 10}, {u"OrderNum"_s, kInteger}, {u"SortCodeAlpha"_s, kText, 255}});
    if (IsUnitPriceKind(kind)) {
        AddSectionColumns(columns, {u"SumProjPrice", u"TenderProjPrice", u"SumTenderProjPrice"}, n);
        columns.insert(columns.end(), {{u"TenderGather"_s, kFloat},
                                       {u"SumTenderGather"_s, kFloat},
                                       {u"TenderBaseEcoLine"_s, kFloat},
                                       {u"TenderProportion"_s, kFloat}});
    }
    // Each kind has its own order: fixed items by code, unit prices by the three parts that ItemOf
    // joins and then by code, bills by ID.
    if (IsFixedItemKind(kind))
        m_projGather.Rebuild(columns, u"idxBillsCode"_s, u"B_Code"_s);
    else if (IsUnitPriceKind(kind))
        m_projGather.Rebuild(columns, u"idxUnitPrice"_s, u"PartID;OrderNum;SortCodeAlpha;B_Code"_s);
    else
        m_projGather.Rebuild(columns, u"idxSortByID"_s, u"ID"_s);
}

// Has one set of section columns where the gathered table has one for each section; ProjectID and
// ProjectName tell which section a row belongs to.
void TKvProjGatherDM::RebuildReportFields()
{
    const GatherKind kind = m_run.kind;
    std::vector<Column> columns{{u"ID"_s, kInteger},
                                {u"ParentID"_s, kInteger},
                                {u"Next"_s, kInteger},
                                {u"Num"_s, kText, 50},
                                {u"Name"_s, kText, 255},
                                {u"Unit"_s, kText, 12},
                                {u"Amount"_s, kText, 50},
                                {u"BaseEcoLine"_s, kText, 50},
                                {u"ProjAmount"_s, kText, 50},
                                {u"ProjAmountOne"_s, kFloat},
                                {u"ProjAmountTwo"_s, kFloat},
                                {u"ProjEcoLine"_s, kFloat},
                                {u"ProjDifferEcoLine"_s, kFloat},
                                {u"ProjPrice"_s, kFloat},
                                {u"ProjProportion"_s, kFloat},
                                {u"Gather"_s, kFloat}};
    if (IsUnitPriceKind(kind))
        columns.push_back({u"SumGather"_s, kFloat});
    AddIndicatorAndLevelColumns(columns);
    columns.insert(columns.end(), {{u"ProjectID"_s, kInteger}, {u"ProjectName"_s, kText, 255}});
    if (FirstSectionType() == ProjectType::Bills) {
        // Some types differ from the gathered table on purpose: prices become currency and
        // TenderBaseEcoLine becomes text. The writer has to convert these columns and cannot just
        // assign them.
        columns.insert(columns.end(), {{u"TenderProjEcoLine"_s, kCurrency},
                                       {u"TenderProjDifferEcoLine"_s, kFloat},
                                       {u"TenderProjPrice"_s, kCurrency},
                                       {u"TenderGather"_s, kCurrency},
                                       {u"TenderEcoLine"_s, kText, 50},
                                       {u"TenderBaseEcoLine"_s, kText, 50},
                                       {u"TenderProportion"_s, kFloat}});
    }
    // StrSerialNo is present for every kind but is filled, and used as sort key, only for unit
    // prices.
    columns.insert(columns.end(), {{u"StrSerialNo"_s, kText, 255}, {u"Amount1"_s, kFloat}, {u"Amount2"_s, kFloat}});
    // The copies of a row are written one after another; rows that share a place (uncoded items do) are still listed
    // a section at a time, since the section decides before the order of writing.
    if (IsUnitPriceKind(kind)) {
        columns.push_back({u"SumProjPrice"_s, kFloat});
        m_projGatherForReport.Rebuild(columns, u"idxStrSort"_s, u"StrSerialNo;ProjectID"_s);
    } else {
        m_projGatherForReport.Rebuild(columns, u"idxSort"_s, u"SerialNo;ProjectID"_s);
    }
}

bool TKvProjGatherDM::GatherSections(int buildProjectId, const SectionList& sections, const GatherRun& run)
{
    // Stops before the report form, for callers that need only the gathered table and its tree.
    if (!Prepare(buildProjectId, sections, run, Families::One))
        return false;
    RunGather();
    return true;
}

bool TKvProjGatherDM::Gather(int buildProjectId, const SectionList& sections, const GatherRun& run)
{
    if (!GatherSections(buildProjectId, sections, run))
        return false;
    // Reads the gathered rows and m_preOrder, so it must come after the gather and before
    // ReleaseGatheredRows.
    FillReportDataset();
    WriteHeaderRow();
    return true;
}

// Gives up the gathered rows once the report form has been written; the form and the header row
// are not touched. The tree goes first because it works on the view being emptied.
void TKvProjGatherDM::ReleaseGatheredRows()
{
    m_gatherTree->SetActive(false);
    // Assigning an empty map also lets go of its storage.
    m_preOrder = {};
    m_projGather.Rebuild({});
    m_projGatherDWF.Rebuild({});
}

void TKvProjGatherDM::RunGather()
{
    const ProgressScope progress(SectionCount(), u"正在处理，请稍候>>>"_s);
    // Only the bills gather numbers its rows by their place in a tree; no other kind may read a former one's.
    m_preOrder.clear();
    if (IsFixedItemKind(m_run.kind))
        FixedItemsGather(*this).Run();
    else if (IsUnitPriceKind(m_run.kind))
        GatherUnitPrices();
    else
        BillsGather(*this).Run();
    // Attached only after the rows are in, so the tree is not kept up to date row by row while
    // they are written.
    ActivateGatherTree();
}

void TKvProjGatherDM::ActivateGatherTree()
{
    m_gatherTree->SetDataView(&m_projGather.View());
    m_gatherTree->SetActive(true);
}

void TKvProjGatherDM::AddSectionPropertyRow(const TKvProject& section, const TProjChapterSum& /*entry*/)
{
    const TKvProjProperty& properties = section.Property();
    TlmDataRecord& row = m_projProperty.Append();
    // Read after Append, so the count includes the new row and numbering starts at 1.
    m_projProperty.Set(row, u"SerialNo"_s, m_projProperty.RowCount());
    m_projProperty.Set(row, u"TenderName"_s, section.BaseData().GetProjectName());
    m_projProperty.Set(row, u"TenderType"_s, properties.GetString(u"TenderType"));
    m_projProperty.Set(row, u"Peg"_s, properties.GetStartCode());
    m_projProperty.Set(row, u"RoadLength"_s, properties.GetRoadLength());
    m_projProperty.Set(row, u"EditRange"_s, properties.GetEditRange());
    m_projProperty.Set(row, u"MemoStr"_s, QString());
}

void TKvProjGatherDM::FillReportDataset()
{
    // Must come before the writer is made, which looks up its target columns in the constructor.
    RebuildReportFields();
    // The last argument is the same test that decides whether the tender columns exist; the writer
    // looks them up by name when it is true.
    ReportFormWriter writer(m_projGather, m_projGatherForReport, m_sections, m_preOrder, IsUnitPriceKind(m_run.kind),
                            FirstSectionType() == ProjectType::Bills);
    TlmDataSet& table = m_projGatherForReport.Table();
    // The copies take the gathered texts, and each gathered row adds the text of its tender base price.
    table.ReserveTexts(m_projGather.Table().TextCount() + m_projGather.RowCount());
    table.BeginUpdate();
    // Declared before the load scope, so it runs after it: locals are destroyed in reverse order,
    // and the update ends when loading is over.
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    // The rows are written once and read, never edited: filled like a load, without a change event per value.
    const LoadScope filling(table);
    // 100 gathered rows and 3 sections give 300 report rows.
    for (int position = 0; position < m_projGather.RowCount(); ++position)
        writer.WriteCopies(m_projGather.Row(position), position);
}

void TKvProjGatherDM::WriteHeaderRow()
{
    // The qualified name is needed: inside the class, the member of the same name hides the free
    // function.
    kovalt::WriteHeaderRow(m_projData, m_sections);
}

void TKvProjGatherDM::ReadEachSection(const ReadSection& read)
{
    // One opener serves all the sections of the run.
    SectionOpener opener(m_buildProjectId, &m_catalogue);
    for (int i = 0; i < SectionCount(); ++i) {
        TProjChapterSum& entry = m_sections[i];
        // Comes before the opening, so a section that cannot be opened still counts as a step.
        StepToSection(i, entry);
        // A section that does not open is skipped but keeps its index, so the columns of the later
        // ones do not shift. The opened section lasts only for this call, and the callback must
        // not keep the project it is given.
        if (const std::optional<BackgroundSection> opened = opener.Open(entry))
            read(i, entry, opened->Project());
    }
}

} // namespace kovalt
