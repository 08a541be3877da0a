#pragma once

#include "data/tree/typed_tree.h"
#include "foundation/constants.h"
#include "model/bills/bills_record.h"

#include <array>
#include <memory>
#include <optional>

namespace kovalt {

class TKvBillsTree;
class TKvProject;

/// The amounts that roll up the tree, or a change of them. The tender side rolls up `total` alone.
struct BillTotals
{
    Currency total;
    Currency rationTotal;
    Currency indirectFee;

    bool operator==(const BillTotals&) const = default;
    BillTotals operator-() const { return {-total, -rationTotal, -indirectFee}; }
    BillTotals& operator+=(const BillTotals& other)
    {
        total += other.total;
        rationTotal += other.rationTotal;
        indirectFee += other.indirectFee;
        return *this;
    }
    friend BillTotals operator-(BillTotals a, const BillTotals& b) { return a += -b; }
};

/// The fees that the exchange formats sum for each bill, named like the columns of a ration.
enum class BillFee {
    LabourFee,
    MaterialFee,
    MachineFee,
    DirectFee,
    RationDirectFee,
    OtherDirectFee,
    OtherFee1,
    OtherFee2,
    ManageFee,
    LocaleFee,
    Profit,
    Tax,
    RationBuildingFee,
    BuildingFee,
};
inline constexpr int kBillFeeCount = static_cast<int>(BillFee::BuildingFee) + 1;

/// A code below its parent's full code, as the bills tree shows it: "-a" under 203-1 is 203-1-a, and a code that
/// already continues its parent's stays as it is.
QString JoinCodes(const QString& parentCode, const QString& own);

/// A bill's place in the bills tree. Its figures are those of its record.
class TKvBillsItem : public TypedTreeNode<TKvBillsItem, TKvBillsRecord>
{
public:
    using TypedTreeNode::TypedTreeNode;

    TKvBillsTree& BillsTree() const;
    TKvProject& Project() const;
    /// Every bill has one; only the placeholder of a lost parent, while a damaged file is opened, has not.
    TKvBillsRecord& Record() const { return *GetRecord(); }

    const QString& GetCode() const { return Record().Code(); }
    const QString& GetB_Code() const { return Record().B_Code(); }
    const QString& GetName() const { return Record().Name(); }
    const QString& GetOfficialCode() const { return Record().OfficialCode(); }
    const QString& GetDisplayCode() const { return GetCode(); }
    /// The codes from the top down, joined by "-" unless one already holds those above it.
    QString GetFullCode() const;
    QString GetCodeWithinParent() const;
    /// 2 with a `B_Code`, else 1.
    int GetCodeKind() const;

    bool GetIsQDYS() const { return Record().IsQDYS(); }
    bool GetParentIsQDYS() const;
    bool IsPreDefine() const { return Record().IsPreDefine(); }
    bool IsLeaf() const { return !HasChildren(); }
    /// Rations that are not the source of an apportionment.
    bool HasOwnRations() const;

    /// Whether it is that bill or lies below it.
    bool IsUnderBill(int id) const;
    bool IsUnderBill21() const;
    BillPart GetSectionKind() const;
    bool ContainsSectionHead() const;
    int GetChapterID() const;
    /// Whether its full code begins with a number from 100 to 199. Only bills projects have that chapter.
    bool IsInChapter100() const;

    /// `Quantity` and `UnitPrice` in a bills project, else `DesignQuantity` and `DesignPrice`.
    double GetCalcQuantity() const;
    double GetCalcUnitPrice() const;
    Currency GetTotalPriceValue(Side side = Side::Budget) const { return Record().TotalPrice(side); }
    BillTotals Totals(Side side = Side::Budget) const;

    // The limits lie so many per cent above and below `StandardPrice`.
    double GetUpperLimitPrice(double percent) const;
    double GetLowerLimitPrice(double percent) const;
    bool IsAboveUpperLimit(double percent) const;
    bool IsBelowLowerLimit(double percent) const;

    /// Whether its amount comes from a formula that begins with "=".
    bool HasFormula() const { return m_hasFormula; }
    void SetHasFormula(bool has) { m_hasFormula = has; }
    Currency FormulaValue() const { return m_formulaValue; }
    void SetFormulaValue(Currency value) { m_formulaValue = value; }

    /// Its depth up to 3, or the level of the code with which it was pasted.
    int LevelBand() const { return m_levelBand; }
    void SetLevelBand(int band) { m_levelBand = static_cast<std::uint8_t>(band); }

    /// Grading marks a bill that repeats the one before it, and all below it.
    bool GradingMark() const { return m_gradingMark; }
    void SetGradingMark(bool mark) { m_gradingMark = mark; }
    bool NeedsGradingCheck() const;

    double GetFee(BillFee fee, Side side) const;
    void SetFee(BillFee fee, Side side, double amount);

    /// Adds the change to this bill, unless it is a leaf, and to all above it.
    void AddToTotals(Side side, const BillTotals& change);
    /// Derives the price of one unit from the total, unless the project prices only its leaves.
    void RecalcUnitPrice(Side side = Side::Budget);
    /// Whether RecalcUnitPrice derives anything: a setting read by name, so a calculation asks once.
    static bool UnitPricesFollowTotals(const TKvProject& project);
    /// RecalcUnitPrice for a caller that has asked UnitPricesFollowTotals.
    void DeriveUnitPrice(Side side);
    /// The same from a total that the bill has not been given yet.
    void DeriveUnitPrice(Side side, Currency total);

    bool MakeCurrent() override;
    bool CanUpLevel() const override;
    bool CanDownLevel() const override;
    bool CanMoveUp() const override;
    bool CanMoveDown() const override;
    bool UpLevel() override;
    bool DownLevel() override;
    bool MoveUp() override;
    bool MoveDown() override;

private:
    bool IsPricedItself() const;
    bool MayLeaveParent() const;
    void DropQuantity();
    void StoreTotals(const BillTotals& totals);
    void DeriveUnitPriceFrom(Side side, std::optional<Currency> total);

    bool m_hasFormula = false;
    bool m_gradingMark = false;
    std::uint8_t m_levelBand = 0;
    Currency m_formulaValue;
    std::unique_ptr<std::array<double, 2 * kBillFeeCount>> m_fees;
};

} // namespace kovalt
