#pragma once

#include "data/dataset/record_table.h"
#include "model/rations/glj_data.h"
#include "model/rations/parsed_row.h"
#include "model/rations/ration_record.h"

#include <QObject>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kovalt {

class RationEditor;
class TKvBillsItem;
class TKvProject;
class TKvRAdjustData;
class TKvRationSQLExpert;
class XmlElement;
struct ExprKey;

/// Which rows the rations view lists.
enum class RationFilter { AllButEquipment = 0, Rations = 1, QuantityPriceItems = 3, Equipment = 7 };

/// Whether a calculated row's bill follows, as it does when the project calculates in real time.
enum class WithBill { No, Yes };
enum class KeepRecord { No, Yes };
/// The values of FTItemFlag.
enum class RowOwner { Bill = 0, Apportionment = 1 };
enum class AskFirst { No, Yes };
/// What stays when the quantity of a row without "QDL" is refreshed.
enum class KeepOnRefresh { Coefficient, Quantity };
enum class EmptyRowKind { QuantityPriceItem = 0, Ration = 1 };
enum class PickedAs { QuantityPriceItems, Equipment };

/// What SumRationFee adds up. Rows of apportionment bills are left out, except where noted.
enum class RationFeeSum {
    RationDirectFee = 3,
    DirectFee = 4,
    RationDirectWorkFee = 7, // of one bill only, like 9, 13, 14, 31 and 32
    DirectWorkFee = 8,       // for the whole project: of every row
    IndirectFee = 9,
    EquipmentFee = 10, // always of every row, like 11 and 12
    Profit = 11,
    Tax = 12,
    RationBuildingFee = 13,
    BuildingFee = 14,
    TenderRationBuildingFee = 31,
    TenderBuildingFee = 32,
    Fee109 = 35, // with the rows of apportionment bills, like 36
    TenderFee109 = 36,
    EquipmentBuildingFee = 42, // of the equipment under bill 1, like 43 and 44
    EquipmentRationBuildingFee = 43,
    EquipmentTax = 44,
};

struct BillRowSums
{
    Currency indirectFee; // 0 on the tender side
    Currency rationBuildingFee;
    Currency buildingFee;
    bool hasRows = false;
};

struct QuantityExpr
{
    QString text;
    bool hasQDL = false;
};

struct AutoQuantity
{
    QString expression;
    double value = 0;
};

/// Whose fee kind a ration takes when its library names one too.
enum class FeeKindRule {
    LibraryFirst, // the given kind fills in only where the library names none
    AsGiven,      // the user chose it for these rations
};

/// What is not given follows from the code and the editing rules.
struct RationOptions
{
    std::optional<int> feeKind; // gives way to one that the library names, except in ReplaceRationFromLib
    FeeKindRule feeKindRule = FeeKindRule::LibraryFirst;
    std::optional<int> libId;
    std::optional<double> quantity;
    // For AddRation only.
    bool beforeCurrent = false;
    std::optional<int> ftBillId;
    std::optional<double> quantityXS;
};

struct LibraryCode
{
    int libId = -1;
    QString code;
};

/// The rations, quantity-price items and equipment under the bills of a project.
///
/// Whatever is typed into one of the views, or written under RecordEdit(view, row), runs the editing rules. Writing
/// to a row directly runs none.
class TKvRationData : public QObject
{
    Q_OBJECT

public:
    using Rows = RecordRange<TKvRationRecord>;
    using View = RecordView<TKvRationRecord>;
    static constexpr int kAllBills = -1;

    explicit TKvRationData(TKvProject& project);
    ~TKvRationData() override;

    TKvProject& Project() const { return m_project; }
    TKvGLJData& GLJData() const { return *m_gljData; }
    TKvRAdjustData& AdjustData() const { return *m_adjustData; }
    TKvRationSQLExpert& RationExpert() const { return *m_expert; }

    RecordTable<TKvRationRecord>& lmsRations() { return m_rows; }
    /// Besides the fields, the views have the columns FeeKindName and Custom.
    View& lmvRations() { return m_rationsView; }
    View& sdvCountPrice() { return m_itemsView; }
    View& lmvMachineElectron() { return m_equipmentView; }
    /// Every row of the bill but its equipment.
    View& lmvAllRows() { return m_allRowsView; }
    /// BillsItemID;SerialNo
    RecordIndex<TKvRationRecord> idxSN() const { return m_bySerialNo; }
    RecordIndex<TKvRationRecord> idxID() const { return m_byId; }

    bool GetActive() const { return m_rows.Active(); }
    /// The rows only: the lines and adjustments are opened by their own modules.
    void SetActive(bool active);
    /// Both include the adjustments and the lines.
    bool IsModified() const;
    void SaveData();
    void ApplyDisplayFormats();

    // What the views show.
    void FilterByBill(int billId);
    void ShowSubtreeRations(const TKvBillsItem& parent);
    bool ShowsSubtree() const { return !m_shownSubtree.isEmpty(); }
    RationFilter FilterMode() const { return m_filterMode; }
    void SetFilterMode(RationFilter mode);
    /// In this mode the views show, and add to, the current apportionment bill.
    bool IsApportionMode() const { return m_apportionMode; }
    void SetApportionMode(bool on);
    int CurrentBillID() const;
    TKvRationRecord* CurrentRation() const { return m_rationsView.CurrentRecord(); }
    /// -1 when there is none.
    int CurrentRationID() const;
    void GotoRation(int id);
    void GotoEquipment(int id);
    void DoChange() { emit Changed(); }
    void FireUnitsChanged() { emit UnitsChanged(); }

    // Finding rows.
    TKvRationRecord* FindRation(int id) const { return m_byId.FindRecord(id); }
    Rows ListBillRations(int billId) const { return m_bySerialNo.Range(billId); }
    Rows ListRowsByGLJ(int gljId) const { return m_byResource.Range(gljId); }
    /// The rows of an apportionment bill, and the shares that it has given to other bills.
    Rows ListRowsByFTBill(int ftBillId) const { return m_byFTBill.Range(ftBillId); }
    Rows ListEquipment() const { return m_byEquipment.Range(true); }
    bool BillHasRows(int billId) const;
    bool IsLibUsed(int libId) const;
    bool IsGLJUsedByItems(int gljId) const;
    std::vector<int> GetItemIDsByGLJ(int gljId) const;
    bool IsBillUnder(int billId, int ancestorId) const;
    bool IsUnderBillOne(int billId) const;
    std::vector<int> GetLibIDsUnderBills(std::span<const int> billIds) const;
    static std::vector<int> GetLibIDsOfViewRange(const View& view, int firstRow, int lastRow);
    std::vector<TKvRationRecord*> RationsWithoutResources() const;
    /// By bill and serial number.
    std::vector<TKvRationRecord*> RowsWithoutQuantity() const;

    // IDs and serial numbers.
    int NewRationID();
    int NextSerialNo(int billId) const;
    static void CheckSerialOrder(View& view);
    void RenumberBillRows(int billId);
    void RenumberAllSerialNos();

    // Fees. A row is written only where a result differs.
    void CalculateRation(TKvRationRecord& row, WithBill withBill);
    void CalculateRationByID(int id, WithBill withBill = WithBill::Yes);
    /// The row's bill or apportionment bill, if the project calculates in real time.
    void RecalcOwnerOf(const TKvRationRecord& row);
    /// Many rows with one reading of the digits and rates, without their bills.
    void CalculateRations(std::span<TKvRationRecord* const> rows, Side side = Side::Budget);
    /// The rows of every leaf of the subtree, without their bills.
    void CalculateNodeRations(const TKvBillsItem& node, Side side = Side::Budget);
    void CalculateAll();
    void CalculateAllTender();
    void SetRationFeeKind(int id, int feeKind);
    Currency SumRationFee(int billId, RationFeeSum selector) const;
    /// Without the rows of an apportionment bill.
    BillRowSums SumBillRows(int billId, Side side) const;
    /// Without apportioned shares either.
    double SumBillBuildingFee(int billId) const;

    // Adding and replacing. These are undo steps of their own, or join the one that is open.
    /// Null when the bill takes no rows or the code cannot be loaded.
    TKvRationRecord* AddRation(const QString& code, const RationOptions& options = {});
    TKvRationRecord* AppendRation(const QString& code, std::optional<int> feeKind = {});
    void ReplaceCurrentRationCode(const QString& code);
    /// Of the current row.
    void ReplaceRationCode(const QString& code, const RationOptions& options);
    /// Loads the current ration from its library again, which drops its adjustments.
    void ReapplyCurrentRation();
    /// False, and nothing changed, when the library cannot load the code.
    bool ReplaceRationFromLib(TKvRationRecord& row, const QString& code, int libId, const RationOptions& options = {});
    TKvRationRecord* InsertEmptyRow(EmptyRowKind kind);
    TKvRationRecord* InsertEmptyEquipment();
    void AutoCreateEquipment(const TKvBillsItem& bill);
    /// One row under the current bill for each resource key.
    void AddResourceItems(const QStringList& keys, int libId, PickedAs kind);

    /// Adds a material item of quantity 1 straight to the table; `fill` gives it its bill and the rest.
    TKvRationRecord* NewItemRecord(const std::function<void(TKvRationRecord&)>& fill);
    void AddRationsFromList(std::span<const ParsedRationRow> rows, const ParsedRowOptions& options = {});
    int ChooseLibForCode(const QString& code) const;
    /// Attaches the library if need be; -1 when it cannot be opened.
    int GetDefaultLibID(DefaultLibKind kind);
    /// The library of the section that holds the code: the given one when it does, else the active one, else the first
    /// attached that does. An estimate lists the budget's library beside its own, and a table takes codes from either.
    int LibHoldingCode(int libId, const QString& code) const;
    /// The code comes back empty when it cannot be a ration's.
    LibraryCode ResolveCodePrefix(int libId, const QString& code);
    /// Empty texts and a quantity of 0 are not written.
    void SetBillRowsNameUnitQuantity(int billId, const QString& name, double quantity, const QString& unit);
    void SaveCodesToFile(const QString& fileName) const;

    // The rows of one bill from an interchange document. Rows go straight into the table, without the editing rules.
    /// Rations with their library and adjust text; `serialNo` counts the rations created.
    void ImportRationsXML(const TKvBillsItem& bill, std::span<const XmlElement* const> nodes, int& serialNo);
    void ImportItemsXML(const TKvBillsItem& bill, std::span<const XmlElement* const> nodes, int firstSerialNo,
                        PickedAs kind);
    void ImportEquipmentXML(const TKvBillsItem& bill, std::span<const XmlElement* const> nodes);
    /// Items whose attributes have Chinese names, bound to project resources.
    void ImportPriceItemsXML(const TKvBillsItem& bill, std::span<const XmlElement* const> nodes);
    /// A ration library as an interchange document lists it.
    struct DocumentLibrary
    {
        QString code;
        QString name;
    };
    /// The `Norm` (ration) and `Cost` (item) children of the element. A library code that the value maps lack is
    /// sought among the libraries that the document lists. Returns the rations that no library could load; adjust
    /// texts that cannot be read wait for ReportUnresolvedAdjustments.
    QStringList ImportNormCostXML(const TKvBillsItem& bill, const XmlElement& parent,
                                  std::span<const DocumentLibrary> documentLibs = {});
    /// Shows, logs and clears the adjust texts that an import could not read.
    void ReportUnresolvedAdjustments();

    // Deleting. None of these recalculates a bill; deleting through a view does.
    /// With its lines, expressions and adjustments.
    void DeleteRation(TKvRationRecord& row, KeepRecord keep = KeepRecord::No);
    /// Into the recycle bin.
    void DeleteBillRations(int billId, RowOwner owner = RowOwner::Bill);
    void DeleteZeroRations(std::span<const int> ids);
    /// Through the rations view.
    void DeleteZeroQuantityRations();
    void ClearBillsQuantities(std::span<const int> billIds);
    void ZeroAllQuantities();

    // Quantities. "QDL" in an expression stands for the quantity of the bill.
    static ExprKey GetQuantityExprSlot(const TKvRationRecord& row);
    QuantityExpr GetQuantityExpr(const TKvRationRecord& row) const;
    void ClearQuantityFormula(const TKvRationRecord& row);
    void DeleteRowExprs(const TKvRationRecord& row);
    static bool IsValidExpression(const QString& text);
    /// 0 for a faulty expression.
    static double EvalQuantityExpr(const QString& text, int digits, double billQuantity);
    AutoQuantity MakeAutoQDL(const QString& rowUnit, const QString& billUnit, double billQuantity) const;
    void RefreshQuantityFromExpr(TKvRationRecord& row, KeepOnRefresh keep);
    void UpdateQuantityXS(TKvRationRecord& row);
    void UpdateAllQuantityXS();
    void UpdateCurrentQuantityXS();
    /// After the bill's quantity or unit has changed.
    void FollowBillQuantity(const TKvBillsItem& bill);
    /// Makes the sum of the rows marked IsGatherQ the quantity of the bill.
    void GatherBillQuantity(int billId, AskFirst ask);
    /// After the user has typed the bill's quantity.
    void ClearGatherFlags(int billId);

    /// While it lives, edits through the views are stored without any rule running.
    class [[nodiscard]] RuleSuspension
    {
    public:
        explicit RuleSuspension(TKvRationData& rations)
            : m_count(++rations.m_suspensions)
        {
        }
        ~RuleSuspension() { --m_count; }
        Q_DISABLE_COPY_MOVE(RuleSuspension)

    private:
        int& m_count;
    };
    bool IsSuspended() const { return m_suspensions > 0; }
    /// A bill's quantity is being gathered from its rows; the views stay on that bill meanwhile.
    bool IsBusy() const { return m_gathering; }
    /// While set, a new unit price leaves an existing base price alone instead of asking.
    bool IsQuiet() const { return m_quiet; }
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    /// Whether quantities are typed in natural units (15 m3 for 1.5 × 10m3), if the user's option says so too.
    bool ConvertsAmounts() const;
    void SetConvertAmount(bool convert) { m_convertAmount = convert; }

signals:
    /// The views show other rows.
    void Changed();
    void UnitsChanged();
    void EquipmentCreated();
    /// An expression typed into a cell of the rations view was stored, or refused.
    void ExpressionEntered(bool failed, const QString& text, const QString& fieldName, kovalt::TKvRationRecord* row);
    /// A figure typed into a cell was refused, and the user told why: nothing of the entry may stay.
    void EntryRefused();

private:
    void SetUpViews();
    void SetViewsActive(bool active);
    bool PassesFilterMode(const TKvRationRecord& row) const;
    void ShowCurrentOwner();
    std::array<View*, 4> Views();
    void UpgradeLoadedRows();

    TKvProject& m_project;
    RecordTable<TKvRationRecord> m_rows;
    RecordIndex<TKvRationRecord> m_bySerialNo;
    RecordIndex<TKvRationRecord> m_byId;
    RecordIndex<TKvRationRecord> m_byResource;
    RecordIndex<TKvRationRecord> m_byFTBill;
    RecordIndex<TKvRationRecord> m_byEquipment;
    View m_allRowsView;
    View m_rationsView;
    View m_itemsView;
    View m_equipmentView;
    std::unique_ptr<TKvGLJData> m_gljData;
    std::unique_ptr<TKvRAdjustData> m_adjustData;
    std::unique_ptr<TKvRationSQLExpert> m_expert;
    std::unique_ptr<RationEditor> m_editor;

    RationFilter m_filterMode = RationFilter::AllButEquipment;
    QSet<int> m_shownSubtree; // empty while the views show one bill
    int m_suspensions = 0;
    bool m_apportionMode = false;
    bool m_convertAmount = true;
    bool m_gathering = false;
    bool m_quiet = false;
};

} // namespace kovalt
