/*
 * Holds the built-in fee kinds and fee parameters and writes the parameters into a table for a new
 * fee rate file. Both lists depend on their order: a kind is found by its position, and a
 * parameter's serial number is its position counted from 1. The caption of the fee standard is
 * taken from the standards library where that has the standard.
 */
#include "libraries/fee_rates/fee_defaults.h"

#include "libraries/fees/fee_std_lib.h"

#include <algorithm>

namespace kovalt {
namespace {

// Row n must hold code n, without gaps, since LookupFeeKindTable indexes by code. That is why 15
// to 18 stand at the end although their display codes sort them further up: 15, with "04.1",
// belongs right after 4, with "04.0".
constexpr DefaultFeeKind kFeeKinds[] = {
    {1, u"01", u"土方"},
    {2, u"02", u"石方"},
    {3, u"03", u"运输"},
    {4, u"04.0", u"路面"},
    {5, u"05", u"隧道"},
    {6, u"06.0", u"构造物Ⅰ"},
    {7, u"06.1", u"构造物Ⅰ(绿化不计冬)"},
    {8, u"07", u"构造物Ⅱ"},
    {9, u"08.0", u"构造物Ⅲ(桥梁)"},
    {10, u"08.1", u"构造物Ⅲ(设备不计雨夜)"},
    {11, u"09", u"技术复杂大桥"},
    {12, u"10.0", u"钢材及钢结构(桥梁)"},
    {13, u"10.1", u"钢材及钢结构(金属标志牌不计夜)"},
    {14, u"11", kZeroRateKindName},
    {15, u"04.1", u"路面(隧道不计雨)"},
    {16, u"06.2", u"构造物Ⅰ(室内不计雨)"},
    {17, u"08.2", u"构造物Ⅲ(除桥以外)"},
    {18, u"10.2", u"钢材及钢结构(除桥以外)"},
};

// The starting row of a parameter. A minor ID above 0 marks a part of the parameter with the same
// ID, as with the four parts of Mileage.
struct DefaultParam
{
    int id;
    int minorId;
    QStringView name;
    QStringView caption;
    // For the fee standard this is the standard's ID, by which its caption is looked up.
    int param = 0;
};

// Serial numbers count from 1 in this order.
constexpr DefaultParam kParams[] = {
    {FeeItemID::Region, 0, u"工程所在地", u"广东", 27},
    {FeeItemID::Standard, 0, u"费率标准", u"部颁费率标准(2018)", 300},
    {FeeItemID::Winter, 0, u"冬季施工", kNotCharged},
    {FeeItemID::Rain, 0, u"雨季施工", kNotCharged},
    {FeeItemID::Night, 0, u"夜间施工", kNotCharged},
    {FeeItemID::Highland, 0, u"高原施工", kNotCharged},
    {FeeItemID::Sand, 0, u"风沙施工", kNotCharged},
    {FeeItemID::Coast, 0, u"沿海地区", kNotCharged},
    {FeeItemID::Traffic, 0, u"行车干扰", kNotCharged},
    {FeeItemID::Auxiliary, 0, u"施工辅助", kNotCharged},
    {FeeItemID::SiteTransfer, 0, u"工地转移(km)", u"0"},
    {FeeItemID::BasicManagement, 0, u"基本费用", kNotCharged},
    {FeeItemID::Mileage, 0, u"综合里程(km)", u"0"},
    {FeeItemID::Mileage, 1, u"粮食", u"0"},
    {FeeItemID::Mileage, 2, u"燃料", u"0"},
    {FeeItemID::Mileage, 3, u"蔬菜", u"0"},
    {FeeItemID::Mileage, 4, u"水", u"0"},
    {FeeItemID::HomeLeave, 0, u"职工探亲", kNotCharged},
    {FeeItemID::Heating, 0, u"职工取暖", kNotCharged},
    {FeeItemID::Finance, 0, u"财务费用", kNotCharged},
    {FeeItemID::Pension, 0, u"养老保险(%)", u"0"},
    {FeeItemID::Unemployment, 0, u"失业保险(%)", u"0"},
    {FeeItemID::Medical, 0, u"医疗保险(%)", u"0"},
    {FeeItemID::Injury, 0, u"工伤保险(%)", u"0"},
    {FeeItemID::Housing, 0, u"住房公积金(%)", u"0"},
};

} // namespace

std::span<const DefaultFeeKind> DefaultFeeKinds()
{
    return kFeeKinds;
}

const DefaultFeeKind* LookupFeeKindTable(int code)
{
    // The range check guards the index: code 15 reads element 14, while 0 and 19 give null.
    return IsStandardFeeKind(code) ? &kFeeKinds[code - 1] : nullptr;
}

void FillFeeParamDefaults(RecordTable<FeeParamRecord>& params)
{
    params.DeleteAll();
    // The counter lives across the loop and moves on once per added row, so the numbers agree with
    // GetDefaultParamSerialNo.
    for (int serialNo = 1; const DefaultParam& item : kParams) {
        params.AddRecord([&](FeeParamRecord& row) {
            row.SetID(item.id);
            row.SetMinorID(item.minorId);
            row.SetName(item.name.toString());
            row.SetParam(item.param);
            row.SetCaption(item.id == FeeItemID::Standard ? FeeStandardCaption(item.param, item.caption)
                                                          : item.caption.toString());
            row.SetSerialNo(serialNo++);
        });
    }
}

std::optional<int> GetDefaultParamSerialNo(int itemId)
{
    const auto found = std::ranges::find(kParams, itemId, &DefaultParam::id);
    if (found == std::end(kParams))
        return {};
    // The first match wins, so a parameter with parts gives the number of its main row: Mileage is
    // 13, its parts take 14 to 17, and HomeLeave follows with 18.
    return static_cast<int>(found - kParams) + 1;
}

QString FeeStandardCaption(int standardId, QStringView usualName)
{
    const std::vector<FeeStandard>& standards = GetFeeStdLibDM().StdFileList();
    const auto found = std::ranges::find(standards, standardId, &FeeStandard::id);
    // The usual name serves only when the library does not list the standard.
    return found == standards.end() ? usualName.toString() : found->name;
}

} // namespace kovalt
