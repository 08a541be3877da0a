#include "gather/gather_data.h"

#include "data/dataset/guards.h"
#include "data/tree/id_tree.h"
#include "foundation/numbers/rounding.h"
#include "gather/bills/bills_gather.h"
#include "gather/bills/fixed_items.h"
#include "gather/bills/item_codes.h"
#include "gather/compare/project_compare.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/number_format.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

using Column = GatherTable::Column;
constexpr FieldType kInteger = FieldType::Integer;
constexpr FieldType kFloat = FieldType::Float;
constexpr FieldType kText = FieldType::String;
constexpr FieldType kWide = FieldType::WideString;
constexpr FieldType kCurrency = FieldType::Currency;

bool IsUnitPriceKind(GatherKind kind)
{
    return kind == GatherKind::UnitPrices || kind == GatherKind::UnitPricesWithoutApportioned;
}

bool IsFixedItemKind(GatherKind kind)
{
    return kind == GatherKind::Dayworks || kind == GatherKind::GroundCompensation;
}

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
    m_projDataDWF.Rebuild(std::span(header).first(3));
}

TKvProjGatherDM::~TKvProjGatherDM()
{
    m_gatherTree->SetActive(false);
}

SectionList TKvProjGatherDM::OfferedSections(int buildProjectId) const
{
    return KeepFirstFamily(CollectSections(m_catalogue, buildProjectId));
}

SectionList TKvProjGatherDM::QuietSections(int buildProjectId) const
{
    return GatherSelection(OfferedSections(buildProjectId), SelectionMode::WithLevel).Ticked();
}

ProjectType TKvProjGatherDM::FirstSectionType() const
{
    return m_sections.empty() ? ProjectType::Bills : m_sections.front().projectType;
}

bool TKvProjGatherDM::Prepare(int buildProjectId, const SectionList& sections, const GatherRun& run)
{
    const auto* node = m_catalogue.FindNode(buildProjectId);
    if (!node || !node->IsBuildProject())
        return false;
    m_buildProjectId = buildProjectId;
    m_run = run;
    m_gatherTree->SetActive(false);
    m_sections = KeepFirstFamily(TickedSections(sections));
    RebuildGatherFields();
    const Column properties[] = {
        {u"SerialNo"_s, kInteger}, {u"TenderName"_s, kWide, 255}, {u"TenderType"_s, kWide, 255}, {u"Peg"_s, kWide, 255},
        {u"RoadLength"_s, kFloat}, {u"EditRange"_s, kWide, 255},  {u"MemoStr"_s, kWide, 255}};
    m_projProperty.Rebuild(properties);
    return true;
}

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
    AddSectionColumns(
        columns,
        {u"ProjAmountOne", u"ProjAmountTwo", u"ProjEcoLine", u"ProjDifferEcoLine", u"ProjPrice", u"ProjProportion"}, n);
    if (!IsUnitPriceKind(kind))
        columns.push_back({u"Gather"_s, kFloat});
    AddIndicatorAndLevelColumns(columns);
    columns.push_back({u"Comment"_s, kText, 50});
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
    if (IsFixedItemKind(kind))
        m_projGather.Rebuild(columns, u"idxBillsCode"_s, u"B_Code"_s);
    else if (IsUnitPriceKind(kind))
        m_projGather.Rebuild(columns, u"idxUnitPrice"_s, u"PartID;OrderNum;SortCodeAlpha;B_Code"_s);
    else
        m_projGather.Rebuild(columns, u"idxSortByID"_s, u"ID"_s);
}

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
        columns.insert(columns.end(), {{u"TenderProjEcoLine"_s, kCurrency},
                                       {u"TenderProjDifferEcoLine"_s, kFloat},
                                       {u"TenderProjPrice"_s, kCurrency},
                                       {u"TenderGather"_s, kCurrency},
                                       {u"TenderEcoLine"_s, kText, 50},
                                       {u"TenderBaseEcoLine"_s, kText, 50},
                                       {u"TenderProportion"_s, kFloat}});
    }
    columns.insert(columns.end(), {{u"StrSerialNo"_s, kText, 255}, {u"Amount1"_s, kFloat}, {u"Amount2"_s, kFloat}});
    if (IsUnitPriceKind(kind)) {
        columns.push_back({u"SumProjPrice"_s, kFloat});
        m_projGatherForReport.Rebuild(columns, u"idxStrSort"_s, u"StrSerialNo"_s);
    } else {
        m_projGatherForReport.Rebuild(columns, u"idxSort"_s, u"SerialNo"_s);
    }
}

bool TKvProjGatherDM::GatherSections(int buildProjectId, const SectionList& sections, const GatherRun& run)
{
    if (!Prepare(buildProjectId, sections, run))
        return false;
    RunGather();
    return true;
}

bool TKvProjGatherDM::Gather(int buildProjectId, const SectionList& sections, const GatherRun& run)
{
    if (!GatherSections(buildProjectId, sections, run))
        return false;
    FillReportDataset();
    if (IsUnitPriceKind(m_run.kind))
        RenumberByItem(m_projGatherForReport);
    WriteHeaderRow();
    return true;
}

void TKvProjGatherDM::RunGather()
{
    // Only the bills gather numbers its rows by their place in a tree; no other kind may read a former one's.
    m_preOrder.clear();
    if (IsFixedItemKind(m_run.kind))
        FixedItemsGather(*this).Run();
    else if (IsUnitPriceKind(m_run.kind))
        GatherUnitPrices();
    else
        BillsGather(*this).Run();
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
    m_projProperty.Set(row, u"SerialNo"_s, m_projProperty.RowCount());
    m_projProperty.Set(row, u"TenderName"_s, section.BaseData().GetProjectName());
    m_projProperty.Set(row, u"TenderType"_s, properties.GetString(u"TenderType"));
    m_projProperty.Set(row, u"Peg"_s, properties.GetStartCode());
    m_projProperty.Set(row, u"RoadLength"_s, properties.GetRoadLength());
    m_projProperty.Set(row, u"EditRange"_s, properties.GetEditRange());
    m_projProperty.Set(row, u"MemoStr"_s, QString());
}

// The report form repeats every gathered row once for each section. What the sections share is worked out once per
// gathered row; the columns are looked up once per run.
void TKvProjGatherDM::FillReportDataset()
{
    RebuildReportFields();
    const bool unitPrices = IsUnitPriceKind(m_run.kind);
    const bool bills = FirstSectionType() == ProjectType::Bills;
    const GatherTable& from = m_projGather;
    GatherTable& to = m_projGatherForReport;
    static const QString kCopied[] = {u"ID"_s,         u"ParentID"_s,   u"Next"_s,        u"Num"_s,    u"Name"_s,
                                      u"Unit"_s,       u"Amount"_s,     u"BaseEcoLine"_s, u"Gather"_s, u"EcoLine"_s,
                                      u"EcoLineOne"_s, u"EcoLineTwo"_s, u"Proportion"_s,  u"Flag"_s,   u"Xiang"_s,
                                      u"Mu"_s,         u"Jie"_s,        u"XiMu"_s};
    static const QString kPerSection[] = {u"ProjAmountOne"_s,     u"ProjAmountTwo"_s, u"ProjEcoLine"_s,
                                          u"ProjDifferEcoLine"_s, u"ProjPrice"_s,     u"ProjProportion"_s};
    using ColumnPairs = std::vector<std::pair<int, int>>;
    ColumnPairs numbers, texts;
    for (const QString& name : kCopied) {
        const int at = from.ColumnOf(name);
        (m_projGather.Table().Fields().GetField(at)->IsText() ? texts : numbers).emplace_back(at, to.ColumnOf(name));
    }

    struct Shared
    {
        int serialNo = 0;
        std::pair<double, double> amounts;
        QString strSerialNo;
        QString tenderBaseEcoLine;
    };
    const int idColumn = from.ColumnOf(u"ID"_s);
    std::vector<Shared> shared(from.RowCount());
    for (int position = 0; position < from.RowCount(); ++position) {
        const TlmDataRecord& source = from.Row(position);
        Shared& values = shared[position];
        values.serialNo = m_preOrder.value(source.GetValue(idColumn).GetAsInteger(), position);
        values.amounts = SplitAmount(from.Text(source, u"Amount"_s));
        if (unitPrices) {
            values.strSerialNo = u"%1-%2-%3"_s.arg(from.Text(source, u"PartID"_s))
                                     .arg(source.GetValue(from.ColumnOf(u"OrderNum"_s)).GetAsInteger())
                                     .arg(from.Text(source, u"SortCodeAlpha"_s));
        }
        if (bills)
            values.tenderBaseEcoLine = FormatFixed(from.Number(source, u"TenderBaseEcoLine"_s), 2);
    }

    const auto column = [&to](QStringView name) { return to.ColumnOf(name.toString()); };
    const int projAmount = column(u"ProjAmount"), serialNo = column(u"SerialNo"), projectId = column(u"ProjectID");
    const int projectName = column(u"ProjectName"), amount1 = column(u"Amount1"), amount2 = column(u"Amount2");
    ColumnPairs unitPriceSums, tenderCopies, tenderConversions;
    if (unitPrices)
        unitPriceSums.emplace_back(from.ColumnOf(u"SumGather"_s), column(u"SumGather"));
    if (bills) {
        for (const QString& name : {u"TenderGather"_s, u"TenderEcoLine"_s})
            tenderConversions.emplace_back(from.ColumnOf(name), column(name));
        tenderCopies.emplace_back(from.ColumnOf(u"TenderProportion"_s), column(u"TenderProportion"));
    }
    const int strSerialNo = unitPrices ? column(u"StrSerialNo") : -1;
    const int tenderBaseEcoLine = bills ? column(u"TenderBaseEcoLine") : -1;

    TlmDataSet& table = to.Table();
    table.BeginUpdate();
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    // The rows are written once and read, never edited: filled like a load, without a change event per value.
    const LoadScope filling(table);
    // The texts that every section's copy of a row shares are looked up in the table's texts once, for the first
    // section, and then copied as they are held: the look-ups are what grows fastest with the project.
    std::vector<const TlmDataRecord*> firstCopies;
    firstCopies.reserve(from.RowCount());
    for (int i = 0; i < SectionCount(); ++i) {
        ColumnPairs perSection;
        for (const QString& stem : kPerSection)
            perSection.emplace_back(from.ColumnOf(FieldOf(stem, i)), to.ColumnOf(stem));
        ColumnPairs copies = unitPriceSums, conversions;
        if (unitPrices)
            copies.emplace_back(from.ColumnOf(FieldOf(u"SumProjPrice", i)), column(u"SumProjPrice"));
        const bool tender = bills && m_sections[i].projectType == ProjectType::Bills;
        if (tender) {
            conversions = tenderConversions;
            conversions.emplace_back(from.ColumnOf(FieldOf(u"TenderProjEcoLine", i)), column(u"TenderProjEcoLine"));
            conversions.emplace_back(from.ColumnOf(FieldOf(u"TenderProjPrice", i)), column(u"TenderProjPrice"));
            copies.insert(copies.end(), tenderCopies.begin(), tenderCopies.end());
            copies.emplace_back(from.ColumnOf(FieldOf(u"TenderProjDifferEcoLine", i)),
                                column(u"TenderProjDifferEcoLine"));
        }
        const int amountOne = from.ColumnOf(FieldOf(u"ProjAmountOne", i));
        const int amountTwo = from.ColumnOf(FieldOf(u"ProjAmountTwo", i));
        const QString& name = m_sections[i].name;
        std::optional<CellContent> nameCell;
        for (int position = 0; position < from.RowCount(); ++position) {
            const TlmDataRecord& source = from.Row(position);
            const Shared& values = shared[position];
            TlmDataRecord& row = to.Append();
            for (const ColumnPairs* pairs : {&numbers, &perSection, &copies}) {
                for (const auto& [at, into] : *pairs)
                    row.GetValue(into).Assign(source.GetValue(at));
            }
            if (i == 0) {
                for (const auto& [at, into] : texts)
                    row.GetValue(into).SetAsString(source.GetValue(at).GetAsString());
                firstCopies.push_back(&row);
            } else {
                for (const auto& [at, into] : texts)
                    row.LoadContent(into, firstCopies[position]->Content(into));
            }
            // The tender figures are money in the report form.
            for (const auto& [at, into] : conversions)
                row.GetValue(into).SetAsVariant(source.GetValue(at).GetAsVariant());

            QString quantity = ShortQuantity(source.GetValue(amountOne).GetAsFloat());
            if (const double second = source.GetValue(amountTwo).GetAsFloat(); second != 0)
                quantity += u'/' + ShortQuantity(second);
            row.GetValue(projAmount).SetAsString(quantity);
            row.GetValue(serialNo).SetAsInteger(values.serialNo);
            if (unitPrices)
                row.GetValue(strSerialNo).SetAsString(values.strSerialNo);
            row.GetValue(projectId).SetAsInteger(i);
            if (nameCell) {
                row.LoadContent(projectName, *nameCell);
            } else {
                row.GetValue(projectName).SetAsString(name);
                nameCell = row.Content(projectName);
            }
            if (tender)
                row.GetValue(tenderBaseEcoLine).SetAsString(values.tenderBaseEcoLine);
            row.GetValue(amount1).SetAsFloat(values.amounts.first);
            row.GetValue(amount2).SetAsFloat(values.amounts.second);
        }
    }
}

// A row for each item and section: the rows of one item share an ID, counted in the order of the items.
void TKvProjGatherDM::RenumberByItem(GatherTable& report)
{
    int id = -1;
    QString previous;
    for (TlmDataRecord* row : report.Rows()) {
        const QString item = report.Text(*row, u"StrSerialNo"_s);
        if (id < 0 || item.compare(previous, Qt::CaseInsensitive) != 0)
            ++id;
        previous = item;
        report.Set(*row, u"ID"_s, id);
    }
}

void TKvProjGatherDM::WriteHeaderRow()
{
    kovalt::WriteHeaderRow(m_projData, m_sections);
}

void TKvProjGatherDM::ReadEachSection(const ReadSection& read)
{
    SectionOpener opener(m_buildProjectId, &m_catalogue);
    for (int i = 0; i < SectionCount(); ++i) {
        TProjChapterSum& entry = m_sections[i];
        if (const std::optional<BackgroundSection> opened = opener.Open(entry))
            read(i, entry, opened->Project());
    }
}

} // namespace kovalt
