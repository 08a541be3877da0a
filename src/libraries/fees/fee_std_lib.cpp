#include "libraries/fees/fee_std_lib.h"

#include "data/archive/database_archivers.h"
#include "data/archive/file_probes.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/config_info.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "platform/log.h"
#include "platform/strings.h"

#include <QFileInfo>

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kEstimateRateDigits = 3;
constexpr int kSandOptionsPerTip = 3;

QHash<int, QString> ReadTips(SqlDatabase& database, QStringView sql)
{
    QHash<int, QString> tips;
    ForEachRow(database, sql, [&](const SqlStatement& row) { tips.insert(row.IntAt(0), row.TextAt(1)); });
    return tips;
}

} // namespace

void TKvFeeStdLibDM::Open()
{
    const QString fileName = GetConfigInfo().GetFeeStdLib();
    if (!QFileInfo::exists(fileName)) {
        ShowWarningMessage(u"找不到费率标准[%1]"_s.arg(fileName));
        return;
    }
    if (m_open)
        return;

    if (IsFeeRateFile(fileName)) {
        try {
            TKvFeeRateFileArchiver file;
            if (!file.SetFileName(fileName) || !file.Open())
                return;
            LoadStandards(file.GetConnection());
            LoadTips(file.GetConnection());
            LoadEstimateRates(file.GetConnection());
            m_open = true;
            return;
        } catch (const SqlError& error) {
            LogError(error.Message());
            *this = {};
        }
    }
    ShowWarningMessage(u"费率标准文件损坏"_s);
}

void TKvFeeStdLibDM::LoadStandards(SqlDatabase& database)
{
    ForEachRow(database, u"SELECT ID, Region, Name, ShortName FROM RegionList ORDER BY ID",
               [this](const SqlStatement& row) {
                   m_regions.push_back({row.IntAt(0), row.IntAt(1), row.TextAt(2), row.TextAt(3)});
               });
    ForEachRow(database, u"SELECT ID, Name FROM StdFileList ORDER BY ID", [this](const SqlStatement& row) {
        m_standards.push_back({row.IntAt(0), row.TextAt(1)});
    });

    QString columns = u"StdID, CategoryID, Param, Name"_s;
    for (std::size_t kind = 1; kind <= FeeStandardRow().values.size(); ++kind)
        columns += u", Value%1"_s.arg(kind);
    ForEachRow(database, u"SELECT %1 FROM StdList ORDER BY StdID, CategoryID, Param"_s.arg(columns),
               [this](const SqlStatement& row) {
                   m_rows.push_back({row.IntAt(0), row.IntAt(1), row.IntAt(2), row.TextAt(3), {}});
                   for (int column = 4; double& rate : m_rows.back().values)
                       rate = row.DoubleAt(column++);
               });
}

void TKvFeeStdLibDM::LoadTips(SqlDatabase& database)
{
    m_feeTypeTips = ReadTips(database, u"SELECT Code, Memo FROM FeeTypeTips ORDER BY Code");
    m_winterTips = ReadTips(database, u"SELECT ID, DJQ FROM FeeRateTips ORDER BY ID");
    m_rainTips = ReadTips(database, u"SELECT ID, YJQ FROM FeeRateTips ORDER BY ID");
    m_sandTips = ReadTips(database, u"SELECT Code, Tips FROM SandTips ORDER BY Code");
}

void TKvFeeStdLibDM::LoadEstimateRates(SqlDatabase& database)
{
    constexpr QStringView sql = u"SELECT ProjectKind, RoadLevel, Terrain, RegionID, EquipmentFeeRate, RemoveFeeRate, "
                                u"ResearchFeeRate, PreWorkFeeRate, SpecialAssessFeeRate FROM Appendix8 ORDER BY rowid";
    ForEachRow(database, sql, [this](const SqlStatement& row) {
        const auto rateAt = [&](int column) { return RoundToDigits(row.DoubleAt(column), kEstimateRateDigits); };
        const EstimateRates rates{rateAt(4), rateAt(5), rateAt(6), rateAt(7), rateAt(8)};
        m_estimateRows.push_back({row.TextAt(0), row.TextAt(1), row.TextAt(2), row.IntAt(3), rates});
    });
}

std::span<const FeeStandardRow> TKvFeeStdLibDM::StdList(int stdId) const
{
    const auto [first, last] = std::ranges::equal_range(m_rows, stdId, {}, &FeeStandardRow::stdId);
    return {first, last};
}

QStringList TKvFeeStdLibDM::GetRegionNames() const
{
    QStringList names;
    for (const FeeRegion& region : m_regions)
        names << region.name;
    return names;
}

QString TKvFeeStdLibDM::GetFeeRateTip(int regionId, FeeRateTipKind kind) const
{
    if (regionId != 0 && kind == FeeRateTipKind::WinterZone)
        return m_winterTips.value(regionId);
    if (regionId != 0 && kind == FeeRateTipKind::RainZone)
        return m_rainTips.value(regionId);
    return {};
}

QString TKvFeeStdLibDM::GetSandTip(int option) const
{
    return option == 0 ? QString() : m_sandTips.value((option + kSandOptionsPerTip - 1) / kSandOptionsPerTip);
}

EstimateRates TKvFeeStdLibDM::GetEstimateRates(const QString& projectKind, const QString& roadLevel,
                                               const QString& terrain, int regionId) const
{
    const auto found = std::ranges::find_if(m_estimateRows, [&](const EstimateRow& row) {
        return row.projectKind == projectKind && row.roadLevel == roadLevel && row.terrain == terrain &&
               row.regionId == regionId;
    });
    return found == m_estimateRows.end() ? EstimateRates{} : found->rates;
}

TKvFeeStdLibDM& GetFeeStdLibDM()
{
    return Libraries::Current().Shared<TKvFeeStdLibDM>([](TKvFeeStdLibDM& standards) { standards.Open(); });
}

} // namespace kovalt
