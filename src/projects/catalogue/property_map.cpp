/*
 * Keeps two constant tables that tie summary columns to their captions, one for sections and one
 * for construction projects, and hands them out as spans or looks up a single entry by key. The
 * tables live as long as the program, so the spans and pointers given out stay valid. The order of
 * the entries carries meaning in both.
 */
#include "projects/catalogue/property_map.h"

#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {
namespace {

// The three calculated columns must stay in front, because EditableSummaryCaptions cuts them off
// by count. The reading of replaced sections relies on that cut as well: it leaves the editable
// columns alone while the user's own changes wait.
constexpr SummaryCaption kSummaryCaptions[] = {
    {SummaryColumn::ProjectType, u"项目类型"},
    {SummaryColumn::Total, u"总金额"},
    {SummaryColumn::TenderTotal, u"最终报价金额"},
    {SummaryColumn::FeeRateFile, u"费率文件"},
    {SummaryColumn::UnitPriceFile, u"单价文件"},
    {SummaryColumn::BudgetProjectName, u"合同段"},
    {SummaryColumn::EditRange, u"编制范围"},
    {SummaryColumn::BuildUnit, u"建设单位"},
    {SummaryColumn::Bidder, u"编制单位"},
    {SummaryColumn::EditDate, u"编制日期"},
    {SummaryColumn::Author, u"编制"},
    {SummaryColumn::AuthorCertificate, u"编制人证号"},
    {SummaryColumn::Auditor, u"复核"},
    {SummaryColumn::AuditorCertificate, u"复核人证号"},
    {SummaryColumn::ProjectLocation, u"工程地点"},
    {SummaryColumn::DataFileNo, u"数据文件号"},
    {SummaryColumn::RoadLevel, u"公路技术等级"},
    {SummaryColumn::StartCode, u"起止桩号"},
    {SummaryColumn::RoadLength, u"路线长度(公路公里)"},
    {SummaryColumn::BridgeLength, u"桥梁长度(km)"},
    {SummaryColumn::RoadWidth, u"路基宽度(m)"},
    {SummaryColumn::ProfitRate, u"利润率(%)"},
    {SummaryColumn::TaxRate, u"增值税税率(%)"},
    {SummaryColumn::MachineBBFeeRate, u"机械不变费用系数"},
    {SummaryColumn::FZFeeRate, u"辅助生产间接费率(%)"},
};

// EditDate and Author use the same enumerators as the section table, while the other entries give
// their column by number. Entries are told apart by key, not by caption: the two CalendarDay keys
// share one caption. Keys must differ by more than case, since the search takes the first match.
constexpr TKvPropertyFieldNameMap kPropertyMap[] = {
    {SummaryColumn{41}, u"ProjectNo", u"项目编号"},
    {SummaryColumn{42}, u"BuildUnit", u"建设单位"},
    {SummaryColumn{43}, u"RoadLevel", u"公路技术等级"},
    {SummaryColumn{44}, u"StartCode", u"起始桩号"},
    {SummaryColumn{45}, u"EndCode", u"终点桩号"},
    {SummaryColumn{46}, u"ProjectLocation", u"建设地址"},
    {SummaryColumn{47}, u"ProjectSummary", u"项目概况"},
    {SummaryColumn{48}, u"RoadLength", u"道路里程(公里)"},
    {SummaryColumn{49}, u"DesignUnit", u"设计单位"},
    {SummaryColumn::EditDate, u"EditDate", u"编制日期"},
    {SummaryColumn{50}, u"ZhaoBiaoRen", u"招标人"},
    {SummaryColumn{51}, u"ZhaoBiaoRenRepresentative", u"招标法定代表人或其授权人"},
    {SummaryColumn::Author, u"Author", u"编制人"},
    {SummaryColumn{52}, u"AuthorCertificate", u"编制人资格证号"},
    {SummaryColumn{53}, u"ZhaoBiaoAgent", u"招标代理机构"},
    {SummaryColumn{54}, u"ZhaoBiaoRange", u"招标范围"},
    {SummaryColumn{55}, u"ZhaoBiaoCalendarDay", u"总工期日历天"},
    {SummaryColumn{56}, u"TouBiaoRen", u"投标人"},
    {SummaryColumn{57}, u"TouBiaoRenRepresentative", u"投标人法人或其授权人"},
    {SummaryColumn{58}, u"TouBiaoRenCertificate", u"投标人资质证号"},
    {SummaryColumn{59}, u"TouBiaoCalendarDay", u"总工期日历天"},
    {SummaryColumn{60}, u"TouBiaoDownRate", u"投标下浮率"},
    {SummaryColumn{61}, u"TouBiaoQuoteNote", u"投标报价说明"},
    {SummaryColumn{62}, u"TouBiaoQualityCommitment", u"质量承诺"},
    {SummaryColumn{63}, u"TouBiaoDeposit", u"投标保证金"},
    {SummaryColumn{64}, u"TouBiaoProjectManager", u"项目经理或项目负责人"},
    {SummaryColumn{65}, u"TouBiaoProjectManagerCertificate", u"项目经理或项目负责人资格证号"},
    {SummaryColumn{81}, u"StandardVersion", u"标准版本号"},
    {SummaryColumn{82}, u"GUID", u"GUID"},
};

} // namespace

std::span<const SummaryCaption> SectionSummaryCaptions()
{
    return kSummaryCaptions;
}

std::span<const SummaryCaption> EditableSummaryCaptions()
{
    // Must equal the number of leading entries that are not editable. With 25 captions it leaves
    // 22, beginning with FeeRateFile.
    constexpr int kCalculatedCaptions = 3;
    return SectionSummaryCaptions().subspan(kCalculatedCaptions);
}

SummaryColumn TitleColumn(RelatedFileType type)
{
    // Any type other than FeeRate gets the unit-price column, so a further file type would need a
    // case of its own.
    return type == RelatedFileType::FeeRate ? SummaryColumn::FeeRateFile : SummaryColumn::UnitPriceFile;
}

std::span<const TKvPropertyFieldNameMap> BuildProjectPropertyMap()
{
    return kPropertyMap;
}

const TKvPropertyFieldNameMap* FindBuildProjectProperty(QStringView key)
{
    // On an array the search yields a plain pointer into the table, which can be returned as it
    // is. A miss yields the end pointer, which must not be dereferenced and is therefore turned
    // into null.
    const auto found =
        std::ranges::find_if(kPropertyMap, [key](const auto& entry) { return SameText(entry.key, key); });
    return found != std::end(kPropertyMap) ? found : nullptr;
}

} // namespace kovalt
