// What choosing a fee parameter, or dividing the road into zones, does.

#include "model/fees/fee_calc.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"
#include "model/fees/fee_rates.h"
#include "model/fees/fee_standards.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <algorithm>
#include <cmath>

namespace kovalt {
namespace {

// The region id for which GetStdFileList returns the library's list unfiltered.
constexpr int kEveryRegion = -1;
constexpr Extended kLargestEntry = 1e9; // far beyond any distance or percentage, yet safe to round
const QString kWeightedByZones = u"跨区加权计算"_s;

// Returns a pointer into the rows themselves, or null when no name matches, so the rows must
// outlive it. ChooseStandard keeps its list in a local for that reason. Among equal names the
// first wins.
template <typename Rows>
auto FindByName(const Rows& rows, const QString& name) -> decltype(&*rows.begin())
{
    const auto found = std::ranges::find_if(rows, [&](const auto& row) { return row.name == name; });
    return found == rows.end() ? nullptr : &*found;
}

FeeItem With(FeeItem item, double param, const QString& caption)
{
    item.param = param;
    item.caption = caption;
    return item;
}

// The two bare options get 公里数 appended, so that beside a length they read as a number of
// kilometres: 计 becomes 计公里数. Other names pass unchanged.
QString ZoneName(const QString& option)
{
    return option == kNotCharged || option == u"计" ? option + u"公里数"_s : option;
}

} // namespace

bool FeeItem::VariesByZone() const
{
    return std::ranges::count(kCrossBlockItems, id) > 0;
}

std::vector<FeeStandard> TFeeCalc::GetStdFileList(const FeeRegion& region) const
{
    std::vector<FeeStandard> standards = GetFeeStdLibDM().StdFileList();
    if (region.id != kEveryRegion) {
        // The short name is tested for emptiness first, because contains() is true for an empty
        // string and would make each standard count as local.
        std::erase_if(standards, [&](const FeeStandard& standard) {
            const bool local = !region.shortName.isEmpty() && standard.name.contains(region.shortName);
            return !local && !standard.name.contains(u"部颁") && !standard.name.contains(u"全国");
        });
    }
    return standards;
}

// A region that the library does not know is offered the national standards.
std::vector<FeeStandard> TFeeCalc::OfferedStandards() const
{
    const std::optional<FeeItem> item = FindParam(FeeItemID::Region);
    const FeeRegion* region = item ? FindByName(GetFeeStdLibDM().RegionList(), item->caption) : nullptr;
    return GetStdFileList(region ? *region : FeeRegion{});
}

QStringList TFeeCalc::GetParamOptions(const FeeItem& item) const
{
    if (item.id == FeeItemID::Region)
        return GetFeeStdLibDM().GetRegionNames();

    QStringList options;
    if (item.id == FeeItemID::Standard) {
        for (const FeeStandard& standard : OfferedStandards())
            options << standard.name;
    } else if (item.minorId == 0) {
        // For distances and insurances these are only suggestions, since SetParamText sends their
        // text to EnterNumber, which takes other numbers too. For the remaining items the text
        // must equal a row name, or ChooseOption refuses it.
        for (const FeeStandardRow& row : StdRows(item.id))
            options << (item.IsDistance() ? QString::number(row.param) : row.name);
    }
    return options;
}

QString TFeeCalc::GetParamHint(const FeeItem& item) const
{
    // Without a region parameter there is no hint at all, not even for sand, whose hint does not
    // use the region.
    const std::optional<FeeItem> region = FindParam(FeeItemID::Region);
    if (!region)
        return {};
    switch (item.id) {
    case FeeItemID::Winter:
        return GetFeeStdLibDM().GetFeeRateTip(region->Option(), FeeRateTipKind::WinterZone);
    case FeeItemID::Rain:
        return GetFeeStdLibDM().GetFeeRateTip(region->Option(), FeeRateTipKind::RainZone);
    case FeeItemID::Sand:
        return GetFeeStdLibDM().GetSandTip(item.Option());
    default:
        return {};
    }
}

// Region and standard have their own paths because they also change other parameters and end in a
// full Calculate. The other items recalculate just the column that depends on them.
bool TFeeCalc::SetParamText(int itemId, int minorId, const QString& text)
{
    const std::optional<FeeItem> item = FindParam(itemId, minorId);
    if (!item)
        return false;
    if (itemId == FeeItemID::Region)
        return ChooseRegion(*item, text);
    if (itemId == FeeItemID::Standard)
        return ChooseStandard(*item, text);
    return item->IsNumber() ? EnterNumber(*item, text) : ChooseOption(*item, text);
}

bool TFeeCalc::ChooseRegion(const FeeItem& item, const QString& name)
{
    const FeeRegion* region = FindByName(GetFeeStdLibDM().RegionList(), name);
    if (!region)
        return false;
    StoreParam(With(item, region->id, region->name));

    std::vector<FeeStandard> standards = GetStdFileList(*region);
    if (UsesEstimateStandard(m_project.GetProjType()))
        standards = {{kEstimateStandard, FeeStandardCaption(kEstimateStandard, u"部颁估算-交办公路[2016]66号")}};
    // The first standard on the list replaces the current one. With an empty list the stored
    // standard stays.
    if (const std::optional<FeeItem> standard = FindParam(FeeItemID::Standard); standard && !standards.empty())
        StoreParam(With(*standard, standards.front().id, standards.front().name));

    // Runs after the new standard is stored, so that captions are matched against its rows. One
    // Calculate at the end then serves all the parameters stored above.
    RematchOptions();
    Calculate();
    return true;
}

bool TFeeCalc::ChooseStandard(const FeeItem& item, const QString& name)
{
    const std::vector<FeeStandard> standards = OfferedStandards();
    const FeeStandard* standard = FindByName(standards, name);
    if (!standard)
        return false;
    StoreParam(With(item, standard->id, standard->name));

    // A standard gives an insurance percentage as the name of its one option.
    for (const FeeItem& each : Params()) {
        if (!each.IsInsurance())
            continue;
        const FeeStandardRow* row = FindStdRow(each.id);
        // A row named "16" gives param 16 and caption "16". A missing row gives 0 for both, and a
        // name that is not a number gives param 0 but stays as the caption.
        const QString percent = row ? row->name : u"0"_s;
        StoreParam(With(each, static_cast<double>(StrToFloatDef(percent, 0)), percent));
    }
    // Must come before RematchOptions, which leaves an unmatched item alone while it has cross
    // blocks. With the lengths still there, an item would keep the caption kWeightedByZones under
    // the new standard.
    ClearBlockLengths();
    RematchOptions();
    Calculate();
    return true;
}

// Carries the zone items over by option name, since the same option may have another number in the
// new rows: if its row now has param 3, then 3 is stored under the old caption. A name that is
// gone falls back to kNotCharged with 0, unless the item is divided into zones. Params() returns
// copies, so storing inside the loop does not disturb it.
void TFeeCalc::RematchOptions()
{
    for (const FeeItem& item : Params()) {
        if (!item.VariesByZone())
            continue;
        if (const FeeStandardRow* row = FindByName(StdRows(item.id), item.caption))
            StoreParam(With(item, row->param, item.caption));
        else if (!HasCrossBlocks(item.id))
            StoreParam(With(item, 0, kNotCharged.toString()));
    }
}

bool TFeeCalc::ChooseOption(const FeeItem& item, const QString& name)
{
    const FeeStandardRow* row = FindByName(StdRows(item.id), name);
    // The name is checked before the question is asked, so an unknown option brings up no dialog.
    // A refusal leaves here before anything is cleared or stored.
    if (!row || (item.id == FeeItemID::Highland && !ConfirmHighlandEdit()))
        return false;
    // One option now holds for the whole road, so the item's division into zones has to be gone
    // before its rates are calculated.
    ClearBlockLengths(item.id);
    if (item.id == FeeItemID::Highland)
        Rates().ClearRationPriceRatio();
    Calculate(With(item, row->param, row->name));
    return true;
}

bool TFeeCalc::EnterNumber(const FeeItem& item, const QString& text)
{
    // Blank text counts as 0. The caption keeps the digits as typed: "2.50" is stored as param 2.5
    // with the caption "2.50".
    const QString caption = Trim(text).isEmpty() ? u"0"_s : Trim(text);
    const std::optional<Extended> number = TryStrToFloat(caption);
    if (!number || std::abs(*number) > kLargestEntry)
        return false;
    Calculate(With(item, static_cast<double>(*number), caption));
    return true;
}

bool TFeeCalc::ConfirmHighlandEdit()
{
    if (!Rates().GetColdHighRates())
        return true;
    if (!ConfirmOkCancel(u"选择“高原施工”将清除“高寒高海拔”计算结果，是否继续？"_s, u"询问"_s))
        return false;
    // Cleared first, so that RecalcColdHighItems works the rates out without the composite factor.
    Rates().SetColdHighRates(false);
    m_project.ProjectGLJ().ApplyLabourPriceProperty();
    RecalcColdHighItems();
    return true;
}

std::vector<CrossBlock> TFeeCalc::CrossBlocks() const
{
    std::vector<CrossBlock> blocks = StoredBlocks({});
    // A single length other than 0 is enough to return the stored rows, including those of length
    // 0. Otherwise the list is built from the current standard, and nothing is stored until
    // ApplyCrossBlocks.
    if (std::ranges::any_of(blocks, [](const CrossBlock& block) { return block.length != 0; }))
        return blocks;
    // Choosing a standard clears the lengths, but leaves the zones of the one before.
    blocks.clear();
    for (const int itemId : kCrossBlockItems) {
        for (const FeeStandardRow& row : StdRows(itemId))
            blocks.push_back({itemId, row.param, ZoneName(row.name)});
    }
    return blocks;
}

bool TFeeCalc::CheckBlockLength(double length)
{
    if (length < 0)
        ShowWarningMessage(u"公路公里不可输入负数，请确认后再输入。"_s);
    return length >= 0;
}

bool TFeeCalc::ApplyCrossBlocks(std::span<const CrossBlock> blocks)
{
    // All lengths are checked before the first write, so a refusal leaves the table untouched. The
    // check stops at the first negative length, and the user sees one warning.
    if (!std::ranges::all_of(blocks, CheckBlockLength, &CrossBlock::length))
        return false;

    RecordTable<CrossBlockRecord>& table = Rates().lmsFeeCrossBlock();
    for (const CrossBlock& block : blocks) {
        const auto fill = [&](CrossBlockRecord& row) {
            const RecordEdit edit(row);
            row.SetParamID(block.paramId);
            row.SetBlockID(block.blockId);
            row.SetBlockName(block.name);
            row.SetLength(block.length);
        };
        // ParamID and BlockID together identify a zone, so applying the same blocks again updates
        // their rows instead of adding duplicates. Rows that are not among the blocks stay as they
        // are.
        if (CrossBlockRecord* row = table.Locate(u"ParamID;BlockID", {block.paramId, block.blockId}))
            fill(*row);
        else
            table.AddRecord(fill);
    }

    for (const int itemId : kCrossBlockItems) {
        const std::optional<FeeItem> item = FindParam(itemId);
        if (!item)
            continue;
        // An item with lengths has no single option, so it gets param 0 and the weighted caption.
        // Without lengths, option 0 becomes kNotCharged, which also replaces a weighted caption
        // left from lengths now set to 0. Any other option is kept and recalculated.
        if (HasCrossBlocks(itemId))
            Calculate(With(*item, 0, kWeightedByZones));
        else
            Calculate(item->Option() == 0 ? With(*item, 0, kNotCharged.toString()) : *item);
    }
    return true;
}

void TFeeCalc::ClearBlockLengths(std::optional<int> itemId)
{
    for (CrossBlockRecord& row : Rates().lmsFeeCrossBlock().Records()) {
        // Without an itemId, value_or yields the row's own ParamID, so each row matches. The rows
        // stay in the table with length 0.
        if (itemId.value_or(row.ParamID()) == row.ParamID())
            row.SetLength(0);
    }
}

} // namespace kovalt
