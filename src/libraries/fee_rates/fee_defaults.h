#pragma once

#include "libraries/fee_rates/fee_records.h"

#include <QString>

#include <optional>
#include <span>

namespace kovalt {

/// The fee parameters. Each from 101 on fills the rate column of its number.
namespace FeeItemID {

inline constexpr int Region = 1;
inline constexpr int Standard = 2;
inline constexpr int Winter = 101;
inline constexpr int Rain = 102;
inline constexpr int Night = 103;
inline constexpr int Highland = 104;
inline constexpr int Sand = 105;
inline constexpr int Coast = 106;
inline constexpr int Traffic = 107;
inline constexpr int Auxiliary = 110;
inline constexpr int SiteTransfer = 111;
inline constexpr int Pension = 201;
inline constexpr int Unemployment = 202;
inline constexpr int Medical = 203;
inline constexpr int Housing = 204;
inline constexpr int Injury = 205;
inline constexpr int BasicManagement = 301;
inline constexpr int Mileage = 302; // its parts 1 to 4 are grain, fuel, vegetables and water
inline constexpr int HomeLeave = 303;
inline constexpr int Heating = 304;
inline constexpr int Finance = 305;

} // namespace FeeItemID

inline constexpr QStringView kNotCharged = u"不计";
inline constexpr QStringView kZeroRateKindName = u"费率为0";
/// The fee standards have rates for the kinds from 1 to this.
inline constexpr int kStandardFeeKindCount = 18;

constexpr bool IsStandardFeeKind(int code)
{
    return code >= 1 && code <= kStandardFeeKindCount;
}

struct DefaultFeeKind
{
    int code;
    QStringView displayCode; // orders the kinds in lists
    QStringView name;
};

std::span<const DefaultFeeKind> DefaultFeeKinds();
/// Null for a kind that the user has added.
const DefaultFeeKind* LookupFeeKindTable(int code);

/// Replaces every row.
void FillFeeParamDefaults(RecordTable<FeeParamRecord>& params);
std::optional<int> GetDefaultParamSerialNo(int itemId);

/// The library's own name for the standard when it has one, so that no rates appear under a name that is not theirs.
QString FeeStandardCaption(int standardId, QStringView usualName);

} // namespace kovalt
