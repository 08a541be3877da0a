#include "libraries/fees/cold_high_lib.h"

#include "foundation/numbers/rounding.h"
#include "foundation/resources/resource_key.h"
#include "libraries/library_files.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kFactorDigits = 3;
constexpr int kMetresPerRise = 100;

double ToHundreds(int metres)
{
    return RoundToDigits(metres, -2);
}

} // namespace

ColdHighLibrary::ColdHighLibrary()
{
    const auto database = ReadDatabaseFile(GetAppPath() + u"Data/ColdHighRates.dat"_s);
    ForEachRow(*database, u"SELECT Code, Name, Specs, Unit, Ratio FROM CompositeGLJ ORDER BY ID",
               [this](const SqlStatement& row) {
                   m_basket.push_back(
                       {MakeGLJKey(row.TextAt(0), row.TextAt(1), row.TextAt(2), row.TextAt(3)), row.DoubleAt(4)});
               });
    ForEachRow(*database,
               u"SELECT AltitudeFrom, AltitudeTo, Step, AddRate FROM HighAltitudeRate WHERE Step <> 0 ORDER BY ID",
               [this](const SqlStatement& row) {
                   m_bands.push_back({row.IntAt(0), row.IntAt(1), row.IntAt(2), row.DoubleAt(3)});
               });

    QString columns = u"CategoryID, Param"_s;
    for (std::size_t kind = 1; kind <= Rates().size(); ++kind)
        columns += u", Value%1"_s.arg(kind);
    ForEachRow(*database, u"SELECT %1 FROM StdList ORDER BY rowid"_s.arg(columns), [this](const SqlStatement& row) {
        m_rates.push_back({.categoryId = row.IntAt(0), .param = row.IntAt(1)});
        for (int column = 2; double& rate : m_rates.back().values)
            rate = row.DoubleAt(column++);
    });
}

double ColdHighLibrary::LabourFactorAt(int altitude) const
{
    double factor = 1;
    for (const LabourBand& band : m_bands) {
        if (band.from > altitude)
            continue;
        const double top = band.to < altitude ? band.to : ToHundreds(altitude);
        factor += RoundToDigits((top - band.from + 1) * band.addRate / band.step, kFactorDigits);
    }
    return factor;
}

ColdHighLibrary::Rates ColdHighLibrary::RatesAtAltitude(int altitude) const
{
    if (m_rates.size() < 3 || altitude < m_rates[1].param)
        return {};
    const auto rise = m_rates.end() - 1;
    const auto upper =
        std::ranges::find_if(m_rates.begin() + 1, rise, [&](const auto& row) { return row.param > altitude; });
    const FeeStandardRow& lower = *(upper - 1);
    const double above = ToHundreds(altitude - lower.param);

    Rates rates = lower.values;
    for (std::size_t kind = 0; kind < rates.size(); ++kind) {
        rates[kind] += upper == rise
                           ? above * rise->values[kind] / kMetresPerRise
                           : above * (upper->values[kind] - lower.values[kind]) / (upper->param - lower.param);
    }
    return rates;
}

} // namespace kovalt
