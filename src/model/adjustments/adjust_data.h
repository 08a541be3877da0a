#pragma once

#include "data/dataset/record_table.h"
#include "model/adjustments/adjust_records.h"
#include "model/adjustments/glj_factors.h"
#include "model/adjustments/texts/resolvers.h"
#include "model/rations/glj_data.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kovalt {

class AdjustViews;
class BatchRecording;
class TKvProject;
class TKvProjectGLJRecord;
class TKvProjectRationLib;
class TKvRationData;
class TKvRationRecord;

/// The pages of the adjustment pane.
enum class AdjustPage { Parameters = 0, Lines = 1, Proportions = 2, Coefficients = 3, DrawingQuantities = 5 };

/// What an edit has changed.
enum class AdjustKind { Resource = 0, Quantity = 1, Coefficient = 2, Parameter = 3, Proportion = 4, FeeKind = 5 };

/// The kinds of adjustment that a batch keeps and copies.
struct AdjustKinds
{
    bool parameters = false;
    bool resources = false;
    bool quantities = false;
    bool proportions = false;
    bool coefficients = false;
};

enum class AdjustMessages { Silent, Show };

struct CodeItemOptions
{
    /// Where resources and coefficients are looked up.
    int libId = -1;
    /// A note must equal a coefficient's content, as in drawing quantities, rather than contain its name.
    bool exactCoefText = false;
    // For the line about a note that was not recognised.
    int billRow = 0;
    QString adjustText;
};

/// Everything that makes a ration differ from its library, and the rules that turn it into resource quantities.
///
/// Typing into one of the views is the whole edit: the ration is adjusted and recalculated. The commands under
/// "Resource lines" are undo steps of their own, or join the one that is open.
class TKvRAdjustData : public QObject
{
    Q_OBJECT

public:
    /// The owner's views and resource lines must exist already.
    explicit TKvRAdjustData(TKvRationData& rations);
    ~TKvRAdjustData() override;

    TKvProject& Project() const { return m_project; }

    // Each has the index idxRationID.
    RecordTable<TKvFZAdjustRecord>& lmsFZAdjust() { return m_parameters; }
    RecordTable<TKvXSAdjustRecord>& lmsXSAdjust() { return m_coefficients; }
    RecordTable<TKvPBAdjustRecord>& lmsPBAdjust() { return m_proportions; }
    RecordTable<TKvMultiMinorRationRecord>& lmsMultiMinorRation() { return m_variants; }
    RecordTable<TKvMultiMinorGLJRecord>& lmsMultiMinorGLJ() { return m_variantLines; }
    RecordTable<TKvYSRateRecord>& lmsYSRate() { return m_rates; }
    std::array<TlmDataSet*, 6> DataSets();

    // The rows of the current ration.
    RecordView<TKvGLJRecord>& lmvGLJAdjust() const;
    RecordView<TKvFZAdjustRecord>& lmvFZAdjust() const;
    /// With the columns Name and Content.
    RecordView<TKvXSAdjustRecord>& lmvXSAdjust() const;
    /// With the column GLJName.
    RecordView<TKvPBAdjustRecord>& lmvPBAdjust() const;
    /// With the column Selected: "True" for the variant in use; any text typed into another row chooses that one.
    RecordView<TKvMultiMinorRationRecord>& lmvMultiMinorRation() const;
    RecordView<TKvMultiMinorGLJRecord>& lmvMultiMinorGLJ() const;
    RecordView<TKvYSRateRecord>& lmvYSRate() const;

    /// Opening loads the tables the first time. Closing closes the views only.
    void SetActive(bool active);
    bool GetActive() const;
    bool IsModified() const;
    void SaveData();
    void ApplyDisplayFormats();
    /// Rows added in between reach the indexes at the end.
    void BeginBulkUpdate();
    void EndBulkUpdate();

    // The rows of any ration, in the order of idxRationID.
    RecordRange<TKvFZAdjustRecord> ParametersOf(int rationId) const { return m_parametersIndex.Range(rationId); }
    RecordRange<TKvXSAdjustRecord> CoefficientsOf(int rationId) const { return m_coefficientsIndex.Range(rationId); }
    RecordRange<TKvPBAdjustRecord> ProportionsOf(int rationId) const { return m_proportionsIndex.Range(rationId); }
    RecordRange<TKvMultiMinorRationRecord> VariantsOf(int rationId) const { return m_variantsIndex.Range(rationId); }
    // Null when there is none.
    TKvFZAdjustRecord* FindParameter(int rationId, int paramIndex) const;
    TKvXSAdjustRecord* FindCoefficient(int rationId, int coeId) const;
    TKvXSAdjustRecord* FindRationCoef(int rationId, RationCoef coef) const;
    TKvPBAdjustRecord* FindProportion(int rationId, int gljId) const;
    RecordRange<TKvMultiMinorGLJRecord> VariantLinesOf(int rationId) const
    {
        return m_variantLinesIndex.Range(rationId);
    }
    TKvYSRateRecord* FindYSRate(int rationId) const { return m_ratesIndex.FindRecord(rationId); }
    void DeleteRationAdjustments(int rationId, Recycle recycle = Recycle::No);

    TKvRationRecord* CurrentRation() const;
    TKvProjectRationLib* GetRationLib(int rationId) const;
    bool HasRationLib(int rationId) const { return GetRationLib(rationId) != nullptr; }
    bool CheckRationLib(int rationId, AdjustMessages messages = AdjustMessages::Show) const;

    AdjustPage AdjustMode() const { return m_page; }
    /// While the coefficients are shown, they choose the variant of the auxiliary rations.
    void SetAdjustMode(AdjustPage page) { m_page = page; }
    void FirstGLJLine();
    /// False while the current bill is a parent.
    bool CanEdit() const;
    /// Whether the grid offers that cell of a line for editing.
    static bool CanEditLine(const TKvGLJRecord& line, int column);

    /// Works out the ration's quantities, adjust text and name afresh, and recalculates it with its bill.
    void AdjustRation(TKvRationRecord& ration);
    void AdjustCurrentRation();
    /// The same for many, with each of their bills recalculated once, at the end.
    void AdjustRations(std::span<TKvRationRecord* const> rations);
    /// AdjustRation after the user's entry, which `entry` tells as 将辅助定额“运距m”改为-1000. An entry that would
    /// give a resource a negative quantity, or a figure that no amount holds, is refused: the user is told, and Abort
    /// makes the entry's undo step take it back.
    void AdjustEntry(TKvRationRecord& ration, const QString& entry);

    // Auxiliary rations. Only the last two adjust the ration.
    /// -1 when the variants are not chosen by the parameter's value.
    int FindMinorIndexByParam(int rationId, int paramIndex, double value) const;
    void SelectMinorRation(int rationId, int minorIndex);
    void SelectMinorRationByIDCode(int rationId, int idCode);
    void SelectMinorRationByValue(const TKvFZAdjustRecord& parameter);
    /// Gives the lines the auxiliary quantities of that variant, if the ration has it.
    void TakeVariantQuantities(int rationId, int minorIndex);
    void ApplyCoefMinorRation(int rationId);
    bool IsCurrentMinorIndex(int minorIndex) const;
    void ChooseMinorRation(const TKvMultiMinorRationRecord& variant);
    void SelectCurrentMinorRation();

    // Coefficients. Only the last one adjusts the ration.
    /// Leaves the row unselected.
    TKvXSAdjustRecord& SetRationCoefFactors(int rationId, RationCoef coef, const GLJFactors& factors);
    void SetRationCoef(int rationId, RationCoef coef) { SetRationCoefFactors(rationId, coef, {}); }
    void AddDefaultCoefRows(int rationId, const TKvProjectRationLib& lib);
    void UncheckGroupSiblings(const TKvXSAdjustRecord& row);
    void SelectCoefsByIDCode(int rationId, int idCode);
    void SelectFixedCoefs(int rationId);
    bool NeedsRationCoef() const;
    // What the columns Name and Content show.
    QString CoefName(const TKvXSAdjustRecord& row) const;
    QString CoefContent(const TKvXSAdjustRecord& row) const;
    /// A factor typed for a row of the current ration's own, as one undo step. False when it was refused.
    bool TypeCoefFactor(TKvXSAdjustRecord& row, FactorPart part, const QString& text);

    // Proportions and the oil-stone ratio.
    /// The row after that one of the view takes what is left of 100. When the others take more, the user is told and
    /// Abort takes the entry back.
    void BalanceProportions(int row);
    /// "30:70"
    QString GetProportionText(int rationId) const;
    QString GetProportionInfo(int rationId) const;
    static bool IsRateCode(QStringView code);
    double GetYSRateValue(int rationId) const;

    // Resource lines.
    static bool IsAddedLine(const TKvGLJRecord& line) { return line.OrgRQuantity() == 0; }
    /// A line of quantity 0 for the resource, or the line that has it already. Neither adjusts the ration.
    /// With messages, a resource that the user has replaced in this ration is refused.
    TKvGLJRecord* AddGLJLineToRation(const QString& key, TKvRationRecord& ration, AdjustMessages messages, int libId);
    TKvGLJRecord& AddLineForGLJ(TKvRationRecord& ration, const TKvProjectGLJRecord& resource, int libId);
    /// A library ID of -1 means the ration's.
    TKvGLJRecord* AddGLJLineToCurrent(const QString& key, int libId, AdjustMessages messages);
    /// Asked for the fee kind of a ration that now uses a bought product; nothing keeps the one it has.
    using FeeKindQuestion = std::function<std::optional<int>()>;
    /// To the current ration.
    std::vector<TKvGLJRecord*> AddGLJLines(const QStringList& keys, int libId, const FeeKindQuestion& askFeeKind = {});
    /// The line uses another resource from now on.
    bool ReplaceLineGLJ(TKvGLJRecord& line, const QString& key, int libId);
    /// The line's quantity moves to a line for the bought product, which is returned.
    TKvGLJRecord* ReplaceGLJLine(TKvGLJRecord& oldLine, const QString& key, int libId,
                                 const FeeKindQuestion& askFeeKind = {});
    /// A library line stays, with quantity 0.
    void DeleteGLJLine(TKvGLJRecord& line);
    /// ReplaceLineGLJ for every line of that resource under the bills.
    void BatchChangeGLJ(std::span<const int> billIds, int gljId, const QString& key, int libId);
    /// ReplaceGLJLine likewise. Gives the IDs of the rations changed.
    std::vector<int> BatchReplaceGLJ(std::span<const int> billIds, int gljId, const QString& key, int libId,
                                     std::optional<int> feeKind = {});
    /// Gives a line the resource with its prices; its share of a mix follows. False, with a hint, when the mix has a
    /// share for that resource already.
    bool ChangeLineResource(TKvGLJRecord& line, const TKvProjectGLJRecord& resource);
    /// The library resource whose line is to be current after the next adjustment.
    void SetLineToReselect(int rgljId) { m_lineToReselect = rgljId; }

    // Imports.
    /// Applies the items to a ration that was just loaded, and gives its adjust text.
    QString ApplyCodeItems(std::span<const TResiveInfo> items, TKvRationRecord& ration, const CodeItemOptions& options);
    /// The notes that were not recognised. Importers add to it, report it and clear it.
    QStringList& UnresolvedMessages() { return m_unresolved; }
    void AddUnresolvedMessage(const CodeItemOptions& source, const QString& rationCode, const QString& note);
    /// Stores the adjust text and, unless it is empty, marks the report codes with " 改".
    static void SetAdjustState(TKvRationRecord& ration, const QString& text);

    // Repeating the adjustments of the current ration on others. BatchAdjustment makes these calls.
    void BeginBatchAdjust();
    /// Takes back the other kinds of what was done since.
    void EndBatchAdjust(AdjustKinds keep);
    void CopyAdjustments(const TKvRationRecord& source, const TKvRationRecord& target, AdjustKinds kinds);
    void FreeBatchLists();
    /// Null unless a batch is recording.
    BatchRecording* Recording() const { return m_recording.get(); }
    void NotifyAdjustEdit(int rationId, TlmDataRecord* record, AdjustKind kind);

signals:
    void Adjusted();
    void AdjustEdit(int rationId, kovalt::TlmDataRecord* record, kovalt::AdjustKind kind);
    /// Whether the current ration has an oil-stone ratio.
    void RateRowsChanged(bool hasRows);

private:
    /// Without recalculating. False for a ration without lines or without its library.
    bool RunAdjustments(TKvRationRecord& ration);
    void WithAdjustedNotice(const std::function<void()>& work);
    TKvGLJRecord* MoveQuantityToProduct(TKvRationRecord& ration, TKvGLJRecord& oldLine, const QString& key, int libId);
    void OfferFeeKind(TKvRationRecord& ration, const FeeKindQuestion& askFeeKind);
    std::vector<TKvRationRecord*>
    ChangeLinesUnderBills(std::span<const int> billIds, int gljId,
                          const std::function<bool(TKvRationRecord&, TKvGLJRecord&)>& change);

    TKvProject& m_project;
    TKvRationData& m_rations;
    RecordTable<TKvFZAdjustRecord> m_parameters;
    RecordTable<TKvXSAdjustRecord> m_coefficients;
    RecordTable<TKvPBAdjustRecord> m_proportions;
    RecordTable<TKvMultiMinorRationRecord> m_variants;
    RecordTable<TKvMultiMinorGLJRecord> m_variantLines;
    RecordTable<TKvYSRateRecord> m_rates;
    RecordIndex<TKvFZAdjustRecord> m_parametersIndex;
    RecordIndex<TKvXSAdjustRecord> m_coefficientsIndex;
    RecordIndex<TKvPBAdjustRecord> m_proportionsIndex;
    RecordIndex<TKvMultiMinorRationRecord> m_variantsIndex;
    RecordIndex<TKvMultiMinorGLJRecord> m_variantLinesIndex;
    RecordIndex<TKvYSRateRecord> m_ratesIndex;
    std::unique_ptr<AdjustViews> m_views;
    std::unique_ptr<BatchRecording> m_recording;

    AdjustPage m_page = AdjustPage::Lines;
    std::optional<int> m_lineToReselect;
    /// The user's entry that the ration is being adjusted for.
    std::optional<QString> m_entry;
    QStringList m_unresolved;
};

} // namespace kovalt
