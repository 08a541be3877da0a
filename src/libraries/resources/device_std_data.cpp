#include "libraries/resources/device_std_data.h"

#include "foundation/settings/config_info.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFileInfo>

#include <cmath>

namespace kovalt {
namespace {

constexpr double kFarthestKilometres = 1e15;

} // namespace

void TKvDeviceStdData::LoadTable()
{
    m_bands.clear();
    m_loaded = false;
    const QString fileName = WithTrailingSlash(GetConfigInfo().DataFilePath()) + u"DeviceData.dat"_s;
    std::vector<Band> bands;
    if (QFileInfo::exists(fileName)) {
        const auto database = ReadDatabaseFile(fileName);
        ForEachRow(*database, u"SELECT MinLength, MaxLength, Step, Rate FROM YZFeeRate ORDER BY rowid",
                   [&bands](const SqlStatement& row) {
                       bands.push_back({row.IntAt(0), row.IntAt(1), row.IntAt(2), row.DoubleAt(3)});
                   });
    }
    SetBands(std::move(bands));
}

std::optional<double> TKvDeviceStdData::FreightRateByDistance(double distance) const
{
    if (distance == 0)
        return 0.0;
    if (m_bands.empty())
        return std::nullopt;

    const Band* top = &m_bands.front(); // the highest bounded band
    const Band* open = nullptr;
    for (const Band& band : m_bands) {
        if (band.minLength <= distance && distance <= band.maxLength)
            return band.rate;
        if (band.minLength > top->minLength && band.maxLength > top->maxLength)
            top = &band;
        if (band.IsOpen() && band.minLength <= distance)
            open = &band;
    }
    // Full steps are counted in whole kilometres, which a distance far beyond any road cannot be held in.
    if (!open || open->step <= 0 || !(distance < kFarthestKilometres))
        return std::nullopt;
    // Only full steps count, and a part of a kilometre counts as a whole one.
    const auto steps = (static_cast<long long>(std::ceil(distance)) - open->minLength) / open->step;
    return static_cast<double>(steps) * open->rate + top->rate;
}

TKvDeviceStdData& GetDeviceStdData()
{
    // A damaged file is no empty table: each ask tells the failure again, until the file is mended.
    TKvDeviceStdData& rates = Libraries::Current().Shared<TKvDeviceStdData>();
    if (!rates.IsLoaded())
        rates.LoadTable();
    return rates;
}

} // namespace kovalt
