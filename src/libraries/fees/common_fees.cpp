#include "libraries/fees/common_fees.h"

#include "foundation/settings/config_info.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kBandUnit = 10000;

// The scale for minor roads in Gansu charges its first fee at a fixed share.
constexpr int kGansuReducedType = 1;
constexpr Currency kGansuFactor = 0.6_yuan;

} // namespace

void TKvCommonFeesDM::Open()
{
    Close();
    const QString fileName = WithTrailingSlash(GetConfigInfo().DataFilePath()) + u"CommonFees.dat"_s;
    if (!QFileInfo::exists(fileName))
        return;

    const std::unique_ptr<SqlDatabase> database = ReadDatabaseFile(fileName);
    TKvCommonFeesDM loaded;
    ForEachRow(*database, u"SELECT FileID, Type, Name, RangeStart, RangeEnd, FeeRate FROM ProgressiveFees ORDER BY ID",
               [&](const SqlStatement& row) {
                   loaded.m_bands.push_back({row.IntAt(0), row.IntAt(1), row.TextAt(2), row.CurrencyAt(3),
                                             row.CurrencyAt(4), row.CurrencyAt(5)});
               });
    ForEachRow(*database, u"SELECT FileID, Type, Fee FROM MinProgressiveFees ORDER BY rowid",
               [&](const SqlStatement& row) {
                   loaded.m_minimums.push_back({row.IntAt(0), row.IntAt(1), row.CurrencyAt(2)});
               });
    loaded.m_open = true;
    *this = std::move(loaded);
}

std::vector<FeeScale> TKvCommonFeesDM::GetScaleList() const
{
    std::vector<FeeScale> scales;
    for (const Band& band : m_bands) {
        if (scales.empty() || scales.back().fileId != band.fileId)
            scales.push_back({band.fileId, band.name});
    }
    return scales;
}

QString TKvCommonFeesDM::GetScaleName(int fileId) const
{
    const auto band = std::ranges::find(m_bands, fileId, &Band::fileId);
    return band == m_bands.end() ? QString() : band->name;
}

int TKvCommonFeesDM::FindScaleByName(const QString& name) const
{
    const auto band = std::ranges::find_if(m_bands, [&](const Band& other) { return SameText(other.name, name); });
    return name.isEmpty() || band == m_bands.end() ? kNoFeeScale : band->fileId;
}

int TKvCommonFeesDM::GetDefaultScaleID() const
{
    const auto band = std::ranges::find_if(m_bands, [](const Band& other) { return other.name.contains(u"部颁"); });
    return band == m_bands.end() ? kNoFeeScale : band->fileId;
}

Currency TKvCommonFeesDM::GetMinFee(int fileId, int type) const
{
    const auto minimum = std::ranges::find_if(
        m_minimums, [&](const Minimum& other) { return other.fileId == fileId && other.type == type; });
    return minimum == m_minimums.end() ? Currency{} : minimum->fee;
}

std::vector<const TKvCommonFeesDM::Band*> TKvCommonFeesDM::BandsOf(int fileId, int type) const
{
    std::vector<const Band*> bands;
    for (const Band& band : m_bands) {
        if (band.fileId == fileId && band.type == type && band.start >= Currency{})
            bands.push_back(&band);
    }
    std::ranges::stable_sort(bands, {}, &Band::start);
    return bands;
}

Currency TKvCommonFeesDM::CalcProgressiveFee(int fileId, int type, Currency amount, Currency total,
                                             Currency factor) const
{
    if ((amount.IsZero() && total.IsZero()) || fileId == kNoFeeScale)
        return {};

    const Currency base = (total.IsZero() && amount > Currency{} ? amount : total) / kBandUnit;
    const std::vector<const Band*> bands = BandsOf(fileId, type);
    if (type == kGansuReducedType && !bands.empty() && SameText(bands.front()->name, kGansuMinorRoadsScale))
        factor = kGansuFactor;

    Currency charged;
    for (const Band* band : bands) {
        const bool isFilled = band->end > Currency{} && band->end <= base;
        charged += ((isFilled ? band->end : base) - band->start) * band->percent / 100;
        if (!isFilled)
            break;
    }

    Currency fee = charged * factor * kBandUnit;
    // On a large project the product alone is more than an amount can hold.
    if (!total.IsZero())
        fee = Currency::FromFloat(fee.ToExtended() * amount.ToExtended() / total.ToExtended());
    return std::max(fee, GetMinFee(fileId, type));
}

TKvCommonFeesDM& GetCommonFeesDM()
{
    return Libraries::Current().Shared<TKvCommonFeesDM>([](TKvCommonFeesDM& fees) { fees.Open(); });
}

} // namespace kovalt
