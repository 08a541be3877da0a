#pragma once

#include <QHash>
#include <QStringList>

#include <array>
#include <span>
#include <vector>

namespace kovalt {

class SqlDatabase;

struct FeeRegion
{
    int id = 0;
    int region = 0;
    QString name;
    QString shortName;
};

struct FeeStandard
{
    int id = 0;
    QString name;
};

/// One option of a fee item, with its rate for each fee kind.
struct FeeStandardRow
{
    int stdId = 0;
    int categoryId = 0;
    int param = 0; // the option's number, or a distance
    QString name;
    std::array<double, 18> values{}; // as stored; fee kind n is at n - 1
};

struct EstimateRates
{
    double equipmentFeeRate = 0;
    double removeFeeRate = 0;
    double researchFeeRate = 0;
    double preWorkFeeRate = 0;
    double specialAssessFeeRate = 0;

    bool operator==(const EstimateRates&) const = default;
};

enum class FeeRateTipKind { WinterZone = 0, RainZone = 1 };

/// The fee standards with their regions and hints. It is only read; while closed, every answer is empty or 0.
class TKvFeeStdLibDM
{
public:
    /// Stays closed, after a warning, when the configured file is missing or damaged.
    void Open();
    bool IsOpen() const { return m_open; }

    // Both by ID.
    const std::vector<FeeRegion>& RegionList() const { return m_regions; }
    const std::vector<FeeStandard>& StdFileList() const { return m_standards; }
    /// The rows of one standard, by CategoryID and then Param.
    std::span<const FeeStandardRow> StdList(int stdId) const;
    QStringList GetRegionNames() const;

    QString GetFeeTypeTip(int code) const { return m_feeTypeTips.value(code); }
    QString GetFeeRateTip(int regionId, FeeRateTipKind kind) const;
    QString GetSandTip(int option) const;
    /// Rounded to 3 decimals.
    EstimateRates GetEstimateRates(const QString& projectKind, const QString& roadLevel, const QString& terrain,
                                   int regionId) const;

private:
    struct EstimateRow
    {
        QString projectKind;
        QString roadLevel;
        QString terrain;
        int regionId = 0;
        EstimateRates rates;
    };

    void LoadStandards(SqlDatabase& database);
    void LoadTips(SqlDatabase& database);
    void LoadEstimateRates(SqlDatabase& database);

    bool m_open = false;
    std::vector<FeeRegion> m_regions;
    std::vector<FeeStandard> m_standards;
    std::vector<FeeStandardRow> m_rows;
    std::vector<EstimateRow> m_estimateRows;
    QHash<int, QString> m_feeTypeTips;
    QHash<int, QString> m_winterTips;
    QHash<int, QString> m_rainTips;
    QHash<int, QString> m_sandTips;
};

TKvFeeStdLibDM& GetFeeStdLibDM();

} // namespace kovalt
