/*
 * Prices the land rows of a bill. Before a post, TGCTree::Price picks one of three ways: an
 * average for a row with children, a typed unit price, or a price built up from fees. A FeeChain
 * made for that post works out the columns whose inputs are marked in the cursor and marks its
 * results in turn, so a step has to follow the ones that feed it. A mark left on TotalPrice makes
 * the base class update the rows above.
 */
#include "model/details/land_tree.h"

#include "foundation/numbers/money.h"
#include "model/bills/bills_tree.h"
#include "model/details/land_fee_lib.h"
#include "model/details/leaf_trees.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"

#include <algorithm>
#include <cmath>

namespace kovalt {

namespace {

using Col = DetailRecord::Col;
using Amounts = std::initializer_list<MoneyColumn>;

constexpr Extended kSquareMetresPerMu = 666.67L;
constexpr double kReclamationSurcharge = 20; // per square metre
constexpr int kPensionMonths = 12 * 15;

} // namespace

/// Works out again those columns of one row whose inputs are marked. Each result is marked for the steps after it.
class TGCTree::FeeChain
{
public:
    FeeChain(TGCTree& tree, DetailRecord& row)
        : m_tree(tree)
        , m_row(row)
        , m_unitDigits(tree.GetProject().Digits().GetUnitPriceDigit())
        , m_totalDigits(tree.GetProject().Digits().GetTotalPriceDigit())
    {
    }

    void PriceGroup()
    {
        // The total of a group comes from its children, so the price gives way, even one just
        // typed. A total of 900 over a quantity of 3 gives 300.
        if (Changed(Col::Quantity, Col::TotalPrice, Col::UnitPrice))
            SetPerUnit(Col::UnitPrice, m_row.AveragePrice());
    }

    void PriceDirectly()
    {
        if (!Changed(Col::IsCountPriceMode, Col::Quantity, Col::UnitPrice))
            return;
        SetLumpSum(Col::TotalPrice, Of(Col::UnitPrice) * Area());
        // The loop runs over column numbers, so the fee columns must stay together and all be
        // Currency. A column of another type placed between them would be cleared as money. The
        // writes set no marks.
        for (int column = Col::GroundCompFee; column <= Col::OtherFeeSubtotal; ++column)
            m_row.Set(MoneyColumn{{column}}, {});
        for (const BooleanColumn column : {Col::IsProtectedArea, Col::IsPaddyField, Col::IsCityForest})
            m_row.Set(column, false);
    }

    void PriceByFees()
    {
        // The order matters: the first two steps set m_managedFeesChanged, which TaxesAndFees
        // reads, and the price standards need the subtotals of all three.
        Compensation();
        Insurance();
        TaxesAndFees();
        if (m_tree.GetProject().Property().GetString(u"GCFile") == u"2019")
            PriceBy2019Standard();
        else
            PriceBy2011Standard();
    }

private:
    void Compensation()
    {
        // The library amounts replace the row's own only when one of these inputs changes, so
        // amounts typed by hand last until then. The price mode is among them because
        // PriceDirectly has cleared the fees, and they must be rebuilt when the row comes back.
        if (Changed(Col::IsCountPriceMode, Col::AreaCategoryID, Col::GroundKindID)) {
            const CompensationFees fees = m_tree.GetProject().LeafTrees().GCFeeLib().GetCompensationFees(
                m_row.GroundKindID(), m_row.AreaCategoryID());
            Set(Col::GroundCompFee, Currency::FromFloat(fees.compensation));
            Set(Col::Resettle, Currency::FromFloat(fees.resettlement));
        }
        // `|=` calls SumIfChanged whatever the flag already holds. With `||` a set flag would skip
        // the sum.
        m_managedFeesChanged |= SumIfChanged(
            Col::GroundCompSubtotal, m_unitDigits,
            {Col::GroundCompFee, Col::Resettle, Col::NewAddFee_GC_1, Col::NewAddFee_GC_2, Col::NewAddFee_GC_3});
        m_managedFeesChanged |=
            SumIfChanged(Col::SeedlingCompSubtotal, m_unitDigits,
                         {Col::SeedlingCompFee, Col::NewAddFee_SC_1, Col::NewAddFee_SC_2, Col::NewAddFee_SC_3});
        if (Changed(Col::ExtractBase, Col::ExtractRatio)) {
            SetPerUnit(Col::ExtractSubtotal, Of(Col::ExtractBase) * Of(Col::ExtractRatio) / 100);
            m_managedFeesChanged = true;
        }
    }

    void Insurance()
    {
        // With none of the three inputs given, the subtotal is an entry of the user. It is only
        // rounded, and marked so that the total takes it in.
        if (Of(Col::TilthAmountPerPeople) == 0 && Of(Col::InsurePeopleCount) == 0 && Of(Col::AreaStandard) == 0) {
            SetPerUnit(Col::InsureSubtotal, Of(Col::InsureSubtotal)); // as it was typed
            m_managedFeesChanged = true;
            return;
        }
        // An area of 10 with 0.5 per person gives 20 people. At a standard of 3000 the subtotal is
        // 20 * 3000 / 10 = 6000. With Age16Rate 60 the pension count is 12, and Year15Insur is 12
        // * 3000 * 180 / 10 = 648000. The lines must keep this order, as each result is an input
        // further down.
        if (Changed(Col::Quantity, Col::TilthAmountPerPeople))
            SetPerUnit(Col::InsurePeopleCount, Quotient(Area(), Of(Col::TilthAmountPerPeople)));
        if (Changed(Col::InsurePeopleCount, Col::AreaStandard)) {
            SetPerUnit(Col::InsureSubtotal, Quotient(Of(Col::InsurePeopleCount) * Of(Col::AreaStandard), Area()));
            m_managedFeesChanged = true;
        }
        if (Changed(Col::Age16Rate, Col::InsurePeopleCount))
            SetPerUnit(Col::PensionCount, Of(Col::InsurePeopleCount) * Of(Col::Age16Rate) * 0.01L);
        if (Changed(Col::PensionCount, Col::AreaStandard, Col::Quantity))
            SetPerUnit(Col::Year15Insur,
                       Quotient(Of(Col::PensionCount) * Of(Col::AreaStandard) * kPensionMonths, Area()));
    }

    void TaxesAndFees()
    {
        if (Changed(Col::IsCountPriceMode, Col::IsProtectedArea, Col::IsPaddyField))
            Set(Col::TilthAssartFee, Currency::FromFloat(m_tree.AssartFee(m_row)));
        if (Changed(Col::IsCityForest))
            Set(Col::ForestRecoverFee, Currency::FromFloat(m_tree.ForestFee(m_row)));
        if (m_managedFeesChanged ||
            Changed(Col::AgricultureTax, Col::TilthImprTax, Col::TilthAssartFee, Col::ForestRecoverFee)) {
            // The rate is a percentage: 10000 of managed fees at a rate of 3 give 300. The two
            // fees set above have to be in place by now, and the mark on the result brings the tax
            // subtotal below up to date.
            const Currency managed = Sum({Col::GroundCompSubtotal, Col::SeedlingCompSubtotal, Col::AgricultureTax,
                                          Col::TilthImprTax, Col::TilthAssartFee, Col::ForestRecoverFee});
            Set(Col::GroundManageFee, RoundMoney(Times(managed, m_tree.m_manageRate / 100.0L), m_unitDigits));
        }
        SumIfChanged(Col::GroundTaxFeeSubtotal, m_unitDigits,
                     {Col::AgricultureTax, Col::TilthImprTax, Col::TilthAssartFee, Col::ForestRecoverFee,
                      Col::GroundRepayUseFee, Col::GroundManageFee, Col::NewAddFee_GT_1, Col::NewAddFee_GT_2,
                      Col::NewAddFee_GT_3});
    }

    // Everything counts per unit of area, even the other fees, and the total follows from the price.
    void PriceBy2019Standard()
    {
        // The product is Extended from the left on, so 2000 / 3 is never cut to a whole number. A
        // land price of 300 and a rate of 10 give 20000; with kSquareMetresPerMu in its place it
        // would be 20000.1.
        if (Changed(Col::Quantity, Col::LeftGroundRate, Col::industryLandPrice))
            SetPerUnit(Col::LeftGroundFee2019, Of(Col::industryLandPrice) * 2000 / 3 * Of(Col::LeftGroundRate) * 0.01L);
        SumIfChanged(Col::OtherFeeSubtotal, m_totalDigits,
                     {Col::RewardFee, Col::NewAddFee_Other_1, Col::NewAddFee_Other_2, Col::NewAddFee_Other_3});
        const Amounts parts = {Col::GroundCompSubtotal, Col::SeedlingCompSubtotal, Col::ExtractSubtotal,
                               Col::Year15Insur,        Col::GroundTaxFeeSubtotal, Col::LeftGroundFee2019,
                               Col::PackageFee,         Col::OtherFeeSubtotal};
        if (Changed(Col::IsCountPriceMode) || AnyChanged(parts))
            Set(Col::UnitPrice, RoundMoney(Sum(parts), m_unitDigits));
        // The unit price set just above is marked by now, so a change in any part reaches the
        // total in the same post.
        if (Changed(Col::Quantity, Col::UnitPrice))
            SetLumpSum(Col::TotalPrice, Of(Col::UnitPrice) * Area());
    }

    // The other fees count once for the parcel, and the price follows from the total.
    void PriceBy2011Standard()
    {
        // A survey fee typed by hand stays until the area changes.
        if (Changed(Col::Quantity))
            Set(Col::GroundSurveyFee, Currency::FromFloat(SurveyFee(m_row.Quantity().ToDouble())));
        SumIfChanged(Col::OtherFeeSubtotal, m_totalDigits,
                     {Col::LeftGroundFee, Col::GroundSurveyFee, Col::NewAddFee_Other_1, Col::NewAddFee_Other_2,
                      Col::NewAddFee_Other_3});
        const Amounts parts = {Col::GroundCompSubtotal, Col::SeedlingCompSubtotal, Col::ExtractSubtotal,
                               Col::InsureSubtotal, Col::GroundTaxFeeSubtotal};
        // An area of 2 with parts of 50000 and other fees of 140 gives a total of 100140, and from
        // it a unit price of 50070. The other fees are not multiplied by the area.
        if (Changed(Col::IsCountPriceMode, Col::OtherFeeSubtotal) || AnyChanged(parts))
            SetLumpSum(Col::TotalPrice, Area() * Sum(parts).ToExtended() + Of(Col::OtherFeeSubtotal));
        if (Changed(Col::Quantity, Col::TotalPrice))
            SetPerUnit(Col::UnitPrice, m_row.AveragePrice());
    }

    static Extended Quotient(Extended dividend, Extended divisor) { return divisor == 0 ? 0 : dividend / divisor; }
    Extended Of(MoneyColumn column) const { return m_row.Get(column).ToExtended(); }
    Extended Area() const { return Of(Col::Quantity); }
    // This sees the marks set by the user's edit as well as those that earlier steps of the same
    // chain have added.
    bool Changed(auto... columns) const { return (m_tree.Rows().IsMarked(columns) || ...); }

    bool AnyChanged(Amounts columns) const
    {
        return std::ranges::any_of(columns, [this](MoneyColumn column) { return Changed(column); });
    }

    Currency Sum(Amounts columns) const
    {
        Currency sum;
        for (const MoneyColumn column : columns)
            sum += m_row.Get(column);
        return sum;
    }

    bool SumIfChanged(MoneyColumn subtotal, int digits, Amounts parts)
    {
        // The result tells the caller that an input was marked, not that the subtotal came out
        // different.
        const bool changed = AnyChanged(parts);
        if (changed)
            Set(subtotal, RoundMoney(Sum(parts), digits));
        return changed;
    }

    void Set(MoneyColumn column, Currency amount)
    {
        m_row.Set(column, amount);
        // Without the mark the later steps would take the column as unchanged and keep their old
        // results.
        m_tree.Rows().SetMarked(column, true);
    }

    void SetPerUnit(MoneyColumn column, Extended x) { Set(column, RoundMoney(static_cast<double>(x), m_unitDigits)); }
    void SetLumpSum(MoneyColumn column, Extended x) { Set(column, RoundMoney(static_cast<double>(x), m_totalDigits)); }

    TGCTree& m_tree;
    DetailRecord& m_row;
    int m_unitDigits;
    int m_totalDigits;
    // Lasts for one post, since Price makes a new chain each time.
    bool m_managedFeesChanged = false;
};

// The management rate is read once here, so a tree that is already built keeps its rate if the
// project property changes.
TGCTree::TGCTree(TKvProject& project, int billId)
    : TBaseTree(project, DetailKind::Land, billId)
    , m_manageRate(project.Property().GetGroundManageCoe())
{
}

void TGCTree::Price(DetailRecord& row)
{
    // A row that has no node yet keeps the IsLeaf it carries.
    if (const TBaseNode* node = FindNode(row.ID()))
        row.SetIsLeaf(!node->HasChildren());
    const TKvBillsItem* bill = GetProject().BillsTree().FindItem(BillID());
    FeeChain chain(*this, row);
    // Children decide first, so a group is averaged whatever its price mode says. Fees are built
    // up only under a bill of the land compensation section; a missing bill counts as any other
    // section.
    if (!row.IsLeaf())
        chain.PriceGroup();
    else if (row.IsCountPriceMode() || !bill || bill->GetSectionKind() != BillPart::LandCompensation)
        chain.PriceDirectly();
    else
        chain.PriceByFees();
}

double TGCTree::AssartFee(const DetailRecord& row) const
{
    const LandAreaRecord* area = GetProject().LeafTrees().GCFeeLib().FindArea(row.AreaID());
    if (!area)
        return 0;
    double fee = GetProject().Property().GetTilthCalcSta() != 0 ? area->TilthAssartFee2010() : area->TilthAssartFee();
    if (row.IsProtectedArea())
        fee += kReclamationSurcharge;
    if (row.IsPaddyField())
        fee += kReclamationSurcharge;
    // The library amount is per square metre and the column per mu. A fee of 30 on protected paddy
    // land becomes 30 + 20 + 20 = 70, and 70 * 666.67 = 46666.9.
    return static_cast<double>(fee * kSquareMetresPerMu);
}

double TGCTree::ForestFee(const DetailRecord& row) const
{
    const double fee = GetProject().LeafTrees().GCFeeLib().GetForestRecoverFee(row.ForestRecoverID());
    // City forest doubles the fee: 10 per square metre becomes 10 * 2 * 666.67 = 13333.4.
    return static_cast<double>(fee * (row.IsCityForest() ? 2 : 1) * kSquareMetresPerMu);
}

double TGCTree::SurveyFee(double area)
{
    constexpr double kBaseArea = 1.5, kBaseFee = 100, kStepArea = 0.75, kStepFee = 40, kHighestFee = 40000;
    if (area <= kBaseArea)
        return kBaseFee;
    // A step that has begun counts in full. An area of 2 is 0.5 over the base, or 0.67 steps, so
    // one step is charged and the fee is 140. From 998 steps on the sum would pass 40000 and is
    // held there.
    const double steps = std::ceil(ToDecimal((area - kBaseArea) / kStepArea));
    return std::min(kBaseFee + kStepFee * steps, kHighestFee);
}

} // namespace kovalt
