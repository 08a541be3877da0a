#include "gather/bills/item_codes.h"
#include "gather/compare/project_compare.h"
#include "gather/gather_data.h"
#include "model/bills/bills_item.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/date_time.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"

#include <QScopeGuard>

#include <cmath>
#include <vector>

namespace kovalt {
namespace {

using Column = GatherTable::Column;

/// The grand total of a section in both sides: bill 9 of a bills project, bill 8 of any other.
std::pair<Variant, Variant> FileTotals(TKvProject& section)
{
    const int grandTotal = section.IsBillsProject() ? FixedBill::GrandTotal : FixedBill::BudgetGrandTotal;
    SqlStatement totals =
        section.GetConnection().Prepare(u"SELECT TotalPrice, TenderTotalPrice FROM Bills WHERE ID = ?", {grandTotal});
    if (!totals.Step())
        return {Currency(), Currency()};
    return {totals.CurrencyAt(0), totals.CurrencyAt(1)};
}

/// The full codes of a bills gather's rows by their IDs. A sub-item keeps the code of its section, relative to its
/// item ("-a" under 203-1), and a comparison pairs it by its code in full (see PairingCode); an uncoded row has none.
QHash<int, QString> FullCodesOf(const GatherTable& sheet)
{
    struct Link
    {
        int parent = -1;
        QString code;
    };
    QHash<int, Link> links;
    for (const TlmDataRecord* row : sheet.Rows())
        links.insert(sheet.Get(*row, u"ID"_s).ToInt(),
                     {sheet.Get(*row, u"ParentID"_s).ToInt(), sheet.Text(*row, u"Num"_s).trimmed()});
    QHash<int, QString> above; // what a row's children continue: its full code, or its parent's without a code
    std::vector<int> chain;
    for (auto link = links.cbegin(); link != links.cend(); ++link) {
        // Up to the first row whose code is known; a damaged file's cycle ends once every row has been passed.
        chain.clear();
        for (int id = link.key(); links.contains(id) && !above.contains(id) && std::ssize(chain) <= links.size();
             id = links[id].parent)
            chain.push_back(id);
        for (auto id = chain.crbegin(); id != chain.crend(); ++id)
            above.insert(*id, JoinCodes(above.value(links[*id].parent), links[*id].code));
    }
    QHash<int, QString> fullCodes;
    for (auto link = links.cbegin(); link != links.cend(); ++link) {
        if (!link->code.isEmpty())
            fullCodes.insert(link.key(), above.value(link.key()));
    }
    return fullCodes;
}

} // namespace

bool TKvProjGatherDM::GatherTenderList(int buildProjectId, const SectionList& sections)
{
    if (!Prepare(buildProjectId, sections, GatherRun{.kind = m_run.kind}, Families::Both))
        return false;
    std::vector<Column> columns{{u"ID"_s, FieldType::Integer}, {u"SerialNo"_s, FieldType::Integer}};
    for (const QString& name : {u"Name"_s, u"TenderType"_s, u"StartCode"_s, u"RoadLength"_s, u"BidContent"_s,
                                u"BidMethod"_s, u"ContractPricingMethod"_s})
        columns.push_back({name, FieldType::String, 255});
    columns.push_back({u"BidDate"_s, FieldType::DateTime});
    m_projGather.Rebuild(columns);
    int serialNo = 0;
    ReadEachSection([&](int i, TProjChapterSum&, TKvProject& section) {
        const TKvProjProperty& properties = section.Property();
        TlmDataRecord& row = m_projGather.Append();
        m_projGather.Set(row, u"ID"_s, i);
        m_projGather.Set(row, u"SerialNo"_s, ++serialNo);
        m_projGather.Set(row, u"Name"_s, section.BaseData().GetProjectName());
        for (const QString& name :
             {u"TenderType"_s, u"StartCode"_s, u"BidContent"_s, u"BidMethod"_s, u"ContractPricingMethod"_s})
            m_projGather.Set(row, name, properties.GetString(name));
        m_projGather.Set(row, u"RoadLength"_s, FloatToStr(properties.GetRoadLength()));
        const Variant bidDate = properties.GetValue(u"BidDate");
        m_projGather.Set(row, u"BidDate"_s, DateTime(bidDate.IsNull() ? 0.0 : std::floor(bidDate.ToDouble())));
    });
    WriteHeaderRow();
    return true;
}

bool TKvProjGatherDM::GatherFileTotals(int buildProjectId, bool noTotals)
{
    const auto* node = m_catalogue.FindNode(buildProjectId);
    if (!node || !node->IsBuildProject())
        return false;
    const Column columns[] = {{u"No"_s, FieldType::Integer},
                              {u"Name"_s, FieldType::WideString, 255},
                              {u"TotalPrice"_s, FieldType::BCD},
                              {u"TenderTotalPrice"_s, FieldType::BCD}};
    m_wqGather.Rebuild(columns, u"idxNo"_s, u"No"_s);
    const Column header[] = {{u"Name"_s, FieldType::WideString, 255}};
    m_wqProjData.Rebuild(header);
    m_buildProjectId = buildProjectId;
    m_sections = m_catalogue.ListSectionSums(buildProjectId);
    for (TProjChapterSum& section : m_sections)
        section.selected = true;
    ReadEachSection([&](int i, TProjChapterSum&, TKvProject& section) {
        TlmDataRecord& row = m_wqGather.Append();
        m_wqGather.Set(row, u"No"_s, i + 1);
        m_wqGather.Set(row, u"Name"_s, section.BaseData().GetProjectName());
        if (noTotals)
            return;
        const auto [total, tenderTotal] = FileTotals(section);
        m_wqGather.Set(row, u"TotalPrice"_s, total);
        m_wqGather.Set(row, u"TenderTotalPrice"_s, tenderTotal);
    });
    TlmDataRecord& name = m_wqProjData.Append();
    m_wqProjData.Set(name, u"Name"_s, node->GetRecord()->Name());
    return true;
}

bool TKvProjGatherDM::GatherForCompare(int buildProjectId, const SectionList& sections, const GatherRun& run,
                                       GatherSide side)
{
    if (!GatherSections(buildProjectId, sections, run))
        return false;
    // Only the whole bills and the unit prices have a side to compare.
    const GatherKind kind = run.kind;
    if (kind != GatherKind::Whole && kind != GatherKind::UnitPrices && kind != GatherKind::UnitPricesWithoutApportioned)
        return true;
    const ProjectType type = FirstSectionType();
    m_compare->SetGatherProjectType(type);
    CopyGatherToCompare(side == GatherSide::Audited ? m_compare->GatherCompare() : m_compare->GatherSource(), type);
    if (side == GatherSide::Audited)
        WriteHeaderRow();
    return true;
}

void TKvProjGatherDM::CopyGatherToCompare(GatherTable& side, ProjectType type) const
{
    const GatherTable& from = m_projGather;
    const bool tenderTotals =
        (type == ProjectType::Bills || type == ProjectType::BillsBudget) && from.HasColumn(u"TenderGather"_s);
    const bool tenderUnitPrices = type == ProjectType::BillsBudget && from.HasColumn(u"TenderBaseEcoLine"_s);
    const QHash<int, QString> fullCodes = type == ProjectType::Bills ? FullCodesOf(from) : QHash<int, QString>();
    side.Clear();
    TlmDataSet& table = side.Table();
    table.BeginUpdate();
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    for (const TlmDataRecord* row : from.Rows()) {
        TlmDataRecord& bill = side.Append();
        side.Set(bill, u"ID"_s, from.Get(*row, u"ID"_s));
        side.Set(bill, u"ParentID"_s, from.Get(*row, u"ParentID"_s));
        side.Set(bill, u"NextSiblingID"_s, from.Get(*row, u"Next"_s));
        side.Set(bill, u"Code"_s, from.Get(*row, u"Num"_s));
        if (const auto fullCode = fullCodes.constFind(from.Get(*row, u"ID"_s).ToInt()); fullCode != fullCodes.cend())
            side.Set(bill, u"FullCode"_s, *fullCode);
        side.Set(bill, u"Name"_s, from.Get(*row, u"Name"_s));
        side.Set(bill, u"Units"_s, from.Get(*row, u"Unit"_s));
        side.Set(bill, u"TotalPrice"_s, from.Get(*row, u"Gather"_s));
        if (tenderTotals)
            side.Set(bill, u"TenderTotalPrice"_s, from.Get(*row, u"TenderGather"_s));
        side.Set(bill, u"UnitPrice"_s, static_cast<double>(StrToFloatDef(from.Text(*row, u"BaseEcoLine"_s), 0)));
        if (tenderUnitPrices)
            side.Set(bill, u"TenderUnitPrice"_s, from.Get(*row, u"TenderBaseEcoLine"_s));
        side.Set(bill, u"PartID"_s, from.Get(*row, u"PartID"_s));
        side.Set(bill, u"OrderNum"_s, from.Get(*row, u"OrderNum"_s));
        const auto [quantity, quantity2] = SplitAmount(from.Text(*row, u"Amount"_s));
        for (const auto& [field, value] :
             {std::pair{u"Quantity"_s, quantity}, std::pair{u"DesignQuantity"_s, quantity},
              std::pair{u"Quantity2"_s, quantity2}, std::pair{u"DesignQuantity2"_s, quantity2}})
            side.Set(bill, field, value);
    }
}

} // namespace kovalt
