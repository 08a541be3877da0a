#pragma once

#include "libraries/fees/fee_std_lib.h"
#include "model/fees/fee_data.h"

#include <QObject>
#include <QScopedValueRollback>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kovalt {

class TKvProject;
struct SharedFeeChange;

struct FeeKindEntry
{
    int code = 0;
    QString text; // (01)土方
};

/// The fee rates of a project. Its tables are not in the undo history.
///
/// An edit shows at once in the tables of every open project that uses the same fee-rate file. It reaches GetRate with
/// ReloadRates or the next full calculation; profit, tax and the equipment rate do so at once.
class TKvFeeRates : public QObject
{
    Q_OBJECT

public:
    explicit TKvFeeRates(TKvProject& project);
    ~TKvFeeRates() override;

    void SetActive(bool active);
    bool IsActive() const { return m_fees.Active(); }
    bool HasPendingChanges() const;
    void Save();
    /// Something that belongs to the rates was written straight to the working database.
    void MarkDatabaseChanged() { m_databaseChanged = true; }

    // For the calculation.

    /// A fraction; 0 for a kind that does not exist.
    double GetRate(RateType type, int feeKind = 0, Side side = Side::Budget) const
    {
        return m_data[static_cast<int>(side)].GetRate(type, feeKind);
    }
    /// What the base prices of rations are multiplied by. It reads properties, so ask once for many rations.
    double GetRationPriceCoef() const;
    bool UseHighAltitudeCoef() const;
    /// Percentages; all 0 while the project has none.
    EstimateRates GetEstimateRates() const;

    void LoadAllRateArrays();
    /// Loads the rates; if any has changed and the project calculates in real time, recalculates it.
    void ReloadRates();
    /// Loads the rates for a calculation of the whole project that is about to run.
    void TakeUpRates();
    /// Whether rates were edited, here or in another project, since either of those two ran.
    bool HasWaitingRates() const { return m_ratesWaiting; }
    void MarkRatesChanged() { m_ratesChanged = m_ratesWaiting = true; }
    /// That operation has been undone or redone. The rates keep no history, so one from before their last change has
    /// brought back figures that must be worked out again.
    void FollowHistory(int operationNumber);

    /// Derives every tender rate from its budget rate.
    void ApplyTenderCoefficient();
    double GetTenderCoefficient() const;

    // Fee kinds.

    int FeeKindCount() const { return m_fees.RecordCount(); }
    ProjectFeeRecord* FindFeeKind(int code) const { return m_byCode.FindRecord(code); }
    /// By code.
    RecordRange<ProjectFeeRecord> FeeKinds() const { return m_byCode.Records(); }
    /// In the order in which they are offered.
    std::vector<FeeKindEntry> GetFeeKindList() const;
    /// Empty for a kind that does not exist.
    QString GetFeeKindText(int code) const;

    // Rates of the whole project.

    /// For EquipmentFee, Profit and Tax; any other type does nothing.
    void SetOtherRate(RateType type, Currency percent);
    void SetDefaultProfitAndTax();
    void ResetTaxRate();
    void SetNewProjectStandard();
    /// The project's one row, which is added when there is none yet.
    void EditEstimateRates(const std::function<void(EstimateFeeRateRecord&)>& edit);

    /// Takes up profit, tax and the estimate's rates that were put back as they were, with the figures worked out
    /// from them.
    void TakeUpRestoredRates();

    bool GetColdHighRates() const;
    void SetColdHighRates(bool on);
    double GetCompositeRate() const;
    void SetCompositeRate(double rate);
    /// A base-price coefficient of the user's own, which holds over the one that the altitude gives.
    void SetRationPriceRatio(double ratio);
    void ClearRationPriceRatio();
    bool AboveAltitude3000() const;
    void SetAboveAltitude3000(bool above);
    /// By the first number in the text.
    static bool NamesHighAltitude(const QString& text);
    /// The factor for a cost of which that share follows the composite rate; 1 without a cold and high-altitude result.
    Extended ColdHighFactor(Extended share) const;

    // The fee page.

    /// For both grids. A typed rate is rounded and enters its sum; only kinds that the user added can be deleted.
    RecordView<ProjectFeeRecord>& lmvFees() { return m_view; }
    void ApplyDisplayFormats();
    /// Whether the cell, given by its field's position, differs from what the calculator last put there.
    bool DiffersFromStandard(const ProjectFeeRecord& kind, int field) const;
    /// For those rows and columns of the view. A hint says when some of the cells hold no rate.
    void MultiplyRates(int firstRow, int lastRow, std::span<const int> columns, double coefficient);
    /// These take what was typed, and give false for what is no number. Two characters may precede it, as a label.
    bool SetOtherRateText(RateType type, const QString& text);
    bool SetRationPriceRatioText(const QString& text);

    // The tables.

    RecordTable<ProjectFeeRecord>& lmsFees() { return m_fees; }
    RecordTable<FeeParamRecord>& lmsFeeParams() { return m_params; }
    RecordTable<FeeOthersRecord>& lmsFeeOthers() { return m_others; }
    RecordTable<CrossBlockRecord>& lmsFeeCrossBlock() { return m_crossBlocks; }
    RecordTable<EstimateFeeRateRecord>& lmsEstimateFeeRate() { return m_estimateRates; }
    RecordTable<FeeRecord>& lmsFeesStdCache() { return m_stdCache; }
    /// In the order in which they are shown.
    RecordRange<FeeParamRecord> FeeParams() const { return m_paramsInOrder.Records(); }
    FeeParamRecord* FindFeeParam(int itemId, int minorId = 0) const;

    void FillStdCacheFromFees();
    /// Takes that item's column, or every column, as the standard's values.
    void UpdateStdCache(std::optional<int> itemId = {});

    // Sharing.

    /// While it lives, changes are not passed on to the fee-rate file.
    [[nodiscard]] QScopedValueRollback<bool> SharedUpdate() { return QScopedValueRollback<bool>(m_sharedUpdate, true); }
    void ApplySharedChange(const SharedFeeChange& change);

signals:
    /// Profit, tax or the base-price coefficient may have changed.
    void OthersChanged();
    /// One or more fee parameters have changed, whoever changed them.
    void ParamsChanged();

private:
    void InstallSharing();
    void InstallEditRules();
    void RenumberParams();
    void PrepareOpenedTables();
    void LoadRateArrays(Side side);
    void EditOthers(const std::function<void(FeeOthersRecord&)>& edit);
    void ApplySharedParam(const FeeParamRecord& source);
    void ChangeCoefficient(const std::function<void()>& change);
    void NotifyChange(const SharedFeeChange& change);
    int RateDigits() const;
    double ShownRate(double rate) const;

    void RecalcInRealTime();
    void MarkRatesTaken();

    TKvProject& m_project;
    RecordTable<ProjectFeeRecord> m_fees;
    RecordTable<FeeParamRecord> m_params;
    RecordTable<FeeOthersRecord> m_others;
    RecordTable<CrossBlockRecord> m_crossBlocks;
    RecordTable<EstimateFeeRateRecord> m_estimateRates;
    RecordTable<FeeRecord> m_stdCache;
    const std::array<TlmDataSet*, 6> m_tables{&m_fees,        &m_params,        &m_others,
                                              &m_crossBlocks, &m_estimateRates, &m_stdCache};
    RecordIndex<ProjectFeeRecord> m_byCode;
    RecordIndex<FeeParamRecord> m_paramsInOrder;
    RecordView<ProjectFeeRecord> m_view;

    std::array<TKvFeeData, 2> m_data; // by side
    bool m_ratesChanged = false;      // totals may not follow the loaded rates
    bool m_ratesWaiting = false;
    int m_lastOperationAtOldRates = -1;
    bool m_sharedUpdate = false;
    bool m_databaseChanged = false;
};

} // namespace kovalt
