#include "gather/gather_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/date_time.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"

#include <cmath>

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

} // namespace

bool TKvProjGatherDM::GatherTenderList(int buildProjectId, const SectionList& sections)
{
    if (!Prepare(buildProjectId, sections, GatherRun{.kind = m_run.kind}))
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

} // namespace kovalt
