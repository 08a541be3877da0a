#pragma once

#include "libraries/fee_rates/fee_defaults.h"
#include "libraries/fees/fee_std_lib.h"
#include "model/fees/standard_rates.h"

#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace kovalt {

class TKvFeeRates;
class TKvProject;

/// A copy of one fee parameter.
struct FeeItem
{
    int id = 0;
    int minorId = 0;
    QString name;
    double param = 0; // the number of the chosen option, or the distance or percentage that was entered
    QString caption;
    int serialNo = 0;

    bool IsInsurance() const { return id >= FeeItemID::Pension && id <= FeeItemID::Injury; }
    bool IsDistance() const { return id == FeeItemID::SiteTransfer || id == FeeItemID::Mileage; }
    /// Typed, and not chosen from a list.
    bool IsNumber() const { return IsInsurance() || IsDistance(); }
    bool VariesByZone() const;
    int Option() const;
    /// What its cell shows.
    QString Text() const;
};

/// The items that may vary along the route, in the order of their tabs.
inline constexpr std::array kCrossBlockItems{FeeItemID::Winter,  FeeItemID::Rain,  FeeItemID::Highland, FeeItemID::Sand,
                                             FeeItemID::Heating, FeeItemID::Coast, FeeItemID::Traffic};

/// Fills a project's rates from its fee standard and its fee parameters. It works on the project's tables as they are
/// at the time, so it is never out of step with them.
class TFeeCalc
{
public:
    explicit TFeeCalc(TKvProject& project);

    /// In the order in which they are shown.
    std::vector<FeeItem> Params() const;
    std::optional<FeeItem> FindParam(int itemId, int minorId = 0) const;
    /// -1 when the project names none.
    int StdID() const;
    /// Without an option, the item's first row.
    const FeeStandardRow* FindStdRow(int itemId, std::optional<int> option = {}) const;

    /// Every rate column.
    void Calculate();
    /// Stores the parameter, and fills the column that depends on it.
    void Calculate(const FeeItem& item);
    void RecalcAllSums();
    /// Works out from the highland parameter whether the road lies above 3000 m.
    void UpdateAltitude();

    // The parameter grid.

    /// Regions, the standards of the project's region, distances, or the names of options.
    QStringList GetParamOptions(const FeeItem& item) const;
    std::vector<FeeStandard> GetStdFileList(const FeeRegion& region) const;
    /// The zones of the region for winter and rain, and the kind of desert for sand; else empty.
    QString GetParamHint(const FeeItem& item) const;
    /// The whole edit of a parameter: takes one of its options, or a number. False, with nothing changed, for any other
    /// text, or when the user declines ConfirmHighlandEdit.
    bool SetParamText(int itemId, int minorId, const QString& text);
    /// A highland option excludes the cold and high-altitude result. Asks, if there is one, and clears it.
    bool ConfirmHighlandEdit();

    // Roads that cross zones.

    bool HasCrossBlocks(int itemId) const;
    /// The stored ones, or else one of length 0 for each zone of the standard.
    std::vector<CrossBlock> CrossBlocks() const;
    /// False, after a warning, for a negative one.
    static bool CheckBlockLength(double length);
    /// Stores them and recalculates their items. Changes nothing when a length is refused.
    bool ApplyCrossBlocks(std::span<const CrossBlock> blocks);
    /// Of that item, or of all.
    void ClearBlockLengths(std::optional<int> itemId = {});

    /// The items whose rates carry the composite factor of cold and high regions.
    void RecalcColdHighItems();

private:
    TKvFeeRates& Rates() const;
    std::span<const FeeStandardRow> StdRows(int itemId) const;
    std::vector<CrossBlock> StoredBlocks(std::optional<int> itemId) const;
    std::vector<FeeStandard> OfferedStandards() const;
    void StoreParam(const FeeItem& item);
    void CalcItem(const FeeItem& item);
    std::optional<KindRates> RatesOf(const FeeItem& item) const;
    bool HasHighBlocks() const;
    void RematchOptions();

    bool ChooseRegion(const FeeItem& item, const QString& name);
    bool ChooseStandard(const FeeItem& item, const QString& name);
    bool ChooseOption(const FeeItem& item, const QString& name);
    bool EnterNumber(const FeeItem& item, const QString& text);
    double CompositeMileage() const;

    TKvProject& m_project;
};

} // namespace kovalt
