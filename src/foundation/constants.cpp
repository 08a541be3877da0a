/*
 * Supplies shared name tables, small translations from stored keys or numbers to display text, and
 * the choice of the web base address. The tables are plain arrays read by position, and some pair
 * up so that one index serves both, as with a property's caption and its field. The functions keep
 * no state and answer unmatched input with a fallback, not an error.
 */
#include "foundation/constants.h"

#include "platform/text_encoding.h"

#include <QFileInfo>

namespace kovalt {

// New entries belong at the end, since an insertion would shift the stored positions behind it.
// "Null" at 12 keeps 清单阶段 at 13.
const std::array<QString, 14> ProjectStageNames = {
    u"初步设计阶段"_s,
    u"变更阶段(概预算形式)"_s,
    u"施工图设计阶段"_s,
    u"招投标阶段(招标清单预算)"_s,
    u"招投标阶段(招标清单)"_s,
    u"招投标阶段(投标清单预算)"_s,
    u"招投标阶段(合同清单)"_s,
    u"变更阶段(工程量清单形式)"_s,
    u"工程结算阶段"_s,
    u"施工图预算阶段"_s,
    u"可行性估算阶段"_s,
    u"建议估算阶段"_s,
    u"Null"_s,
    u"清单阶段"_s,
};

const std::array<QString, 11> ProjectTypeKeys = {
    u"Bills"_s,       u"Budget"_s, u"BudgetEstimate"_s, u"FeasibilityEstimate"_s, u"ProposalEstimate"_s,
    u"BillsBudget"_s, u"Final"_s,  u"Estimate2"_s,      u"Estimate1"_s,           u"Reserve"_s,
    u"BudgetAll"_s,
};

const std::array<QString, 11> ProjectTypeNames = {
    u"工程量清单"_s, u"预算"_s,         u"概算"_s,       u"可行性估算"_s, u"建议估算"_s, u"三级清单预算"_s,
    u"决算"_s,       u"旧可行性估算"_s, u"旧建议估算"_s, u""_s,           u"估概预算"_s,
};

const std::array<QString, 25> ProjectPropertyNames = {
    u"项目类型"_s,    u"总金额"_s,       u"最终报价金额"_s,  u"费率文件"_s,           u"单价文件"_s,
    u"合同段"_s,      u"编制范围"_s,     u"建设单位"_s,      u"编制单位"_s,           u"编制日期"_s,
    u"编制"_s,        u"编制人证号"_s,   u"复核"_s,          u"复核人证号"_s,         u"工程地点"_s,
    u"数据文件号"_s,  u"公路技术等级"_s, u"起止桩号"_s,      u"路线长度(公路公里)"_s, u"桥梁长度(km)"_s,
    u"路基宽度(m)"_s, u"利润率(%)"_s,    u"增值税税率(%)"_s, u"机械不变费用系数"_s,   u"辅助生产间接费率(%)"_s,
};

// The field numbers do not follow the positions: Value25 and Value26 sit at 2 and 5, so 编制范围 at
// position 6 is held in Value5.
const std::array<QString, 25> ProjectPropertyFields = {
    u"Value1"_s,  u"Value2"_s,  u"Value25"_s, u"Value3"_s,  u"Value4"_s,  u"Value26"_s, u"Value5"_s,
    u"Value6"_s,  u"Value7"_s,  u"Value8"_s,  u"Value9"_s,  u"Value10"_s, u"Value11"_s, u"Value12"_s,
    u"Value13"_s, u"Value14"_s, u"Value15"_s, u"Value16"_s, u"Value17"_s, u"Value18"_s, u"Value19"_s,
    u"Value20"_s, u"Value21"_s, u"Value22"_s, u"Value23"_s,
};

QString GetBillPartName(BillPart part)
{
    switch (part) {
    case BillPart::Other:
        return u"其它部分清单"_s;
    case BillPart::First:
        return u"第一部分清单"_s;
    case BillPart::Second:
        return u"第二部分清单"_s;
    case BillPart::Third:
        return u"第三部分清单"_s;
    case BillPart::Fourth:
        return u"第四部分清单"_s;
    case BillPart::LandCompensation:
        return u"土地补偿"_s;
    case BillPart::SurveyAndDesign:
        return u"勘察设计"_s;
    case BillPart::Supervision:
        return u"监理服务"_s;
    case BillPart::Demolition:
        return u"土地拆迁"_s;
    case BillPart::TemporaryLand:
        return u"临时用地"_s;
    }
    // Reached by a number cast to BillPart that matches no enumerator, such as 7.
    return u"正常项目或清单"_s;
}

QString RegionNameOfKey(const QString& key)
{
    if (key == u"_KvQuanGuo")
        return GetNationwideRegionName();
    if (key == u"_KvGuangDong")
        return u"广东"_s;
    return key == u"_KvChongQing" ? u"重庆"_s : key;
}

QString GetNationwideRegionName()
{
    return u"全国"_s;
}

bool IsRegionCompatible(const QString& programRegion, const QString& fileRegion)
{
    // 全国 has no special standing here: a file marked with it suits only a program of that same
    // region.
    return fileRegion.isEmpty() || SameText(programRegion, fileRegion);
}

QString ParseServerArgument(const QString& argument, const QString& webBase)
{
    // Takes everything after the first '&', so a&b&c gives b&c; without an '&' the host is empty
    // and webBase is used. The file test covers a path that itself contains an '&'.
    const QString host = argument.section(u'&', 1).trimmed();
    return host.isEmpty() || QFileInfo::exists(argument) ? webBase : u"http://%1/"_s.arg(host);
}

} // namespace kovalt
