/*
 * Answers questions about one bill from its record and by climbing through its parents: full code,
 * section, chapter, price limits. Changes of amounts take the same path: the difference is added
 * to the bills up to the top, and where the project prices parents, their unit prices are then
 * derived from the new totals. So a total has to be stored before its price is derived. The
 * project type decides which pair of quantity and price is used.
 */
#include "model/bills/bills_item.h"

#include "foundation/ascii.h"
#include "foundation/numbers/money.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;

constexpr int kLimitDigits = 2;

struct Section
{
    int headId;
    BillPart kind;
};

// GetSectionKind tries these heads before kParts, so a bill below both a detail head and a part
// gets the detail kind.
constexpr Section kDetailSections[] = {
    {22, BillPart::LandCompensation}, {38, BillPart::SurveyAndDesign}, {37, BillPart::Supervision},
    {23, BillPart::Demolition},       {27, BillPart::TemporaryLand},
};
constexpr Section kParts[] = {{1, BillPart::First}, {2, BillPart::Second}, {3, BillPart::Third}, {4, BillPart::Fourth}};

// The dash has to follow directly: 203-1-a continues 203-1, but 203-10 does not. The size test
// comes first and keeps the index in range.
bool Continues(const QString& code, const QString& parentCode)
{
    return code.size() > parentCode.size() && code.startsWith(parentCode) && code[parentCode.size()] == u'-';
}

// Reads the leading digits only: 101-1 and 101a give 101 and match, 1010 is out of range, and
// 101.5 fails at its dot. A code without leading digits counts as 0.
bool IsChapter100Code(QStringView code)
{
    const auto isDigit = [](QChar character) { return ascii::IsDigit(character.unicode()); };
    const auto end = std::ranges::find_if_not(code, isDigit);
    const int number = QStringView(code.begin(), end).toInt();
    return number >= 100 && number < 200 && (end == code.end() || *end == u'-' || ascii::IsLetter(end->unicode()));
}

// Budget fees take slots 0 to 13 and tender fees 14 to 27, so Tax is 11 or 25. The array in m_fees
// is sized for both halves.
int SlotOf(BillFee fee, Side side)
{
    return static_cast<int>(fee) + (side == Side::Tender ? kBillFeeCount : 0);
}

// A standard price of 200 with 5 per cent gives 210.00, with -5 per cent 190.00.
double LimitPrice(double standardPrice, double percent)
{
    return double(RoundExtendedTo(-kLimitDigits, RoundMode::Nearest, standardPrice * (1 + Extended(percent) / 100)));
}

} // namespace

QString JoinCodes(const QString& parentCode, const QString& own)
{
    // A code that already holds the parent's must not get it twice. An empty own code passes this
    // test and ends up as the parent's full code without a trailing dash.
    if (parentCode.isEmpty() || SameText(parentCode, own) || Continues(own, parentCode))
        return own;
    const bool needsDash = !own.isEmpty() && !own.startsWith(u'-') && !parentCode.endsWith(u'-');
    return needsDash ? parentCode + u'-' + own : parentCode + own;
}

TKvBillsTree& TKvBillsItem::BillsTree() const
{
    return static_cast<TKvBillsTree&>(Tree());
}

TKvProject& TKvBillsItem::Project() const
{
    return BillsTree().Module().Project();
}

QString TKvBillsItem::GetFullCode() const
{
    return JoinCodes(Parent() ? Parent()->GetFullCode() : QString(), Trim(GetCode()));
}

QString TKvBillsItem::GetCodeWithinParent() const
{
    const QString own = Trim(GetCode());
    const QString parentCode = Parent() ? Parent()->GetFullCode() : QString();
    if (parentCode.isEmpty() || !Continues(own, parentCode))
        return own;
    // A bills project keeps the dash and other projects drop it: 203-1-a under 203-1 becomes -a or
    // a. JoinCodes builds the same full code from either.
    return own.sliced(parentCode.size() + (Project().IsBillsProject() ? 0 : 1));
}

int TKvBillsItem::GetCodeKind() const
{
    return NonBlankKind(GetCode(), GetB_Code());
}

// A top-level bill has no parent to ask and counts as having one that says yes.
bool TKvBillsItem::GetParentIsQDYS() const
{
    return !Parent() || Parent()->GetIsQDYS();
}

bool TKvBillsItem::HasOwnRations() const
{
    return Project().BillsData().BillHasOwnRations(ID());
}

bool TKvBillsItem::IsUnderBill(int id) const
{
    const TKvBillsItem* item = this;
    while (item && item->ID() != id)
        item = item->Parent();
    return item != nullptr;
}

bool TKvBillsItem::IsUnderBill21() const
{
    return IsUnderBill(FixedBill::PreliminaryWork);
}

BillPart TKvBillsItem::GetSectionKind() const
{
    for (const auto sections : {std::span<const Section>(kDetailSections), std::span<const Section>(kParts)}) {
        for (const Section& section : sections) {
            if (IsUnderBill(section.headId))
                return section.kind;
        }
    }
    return BillPart::Other;
}

// Climbs from each head instead of searching all bills below this one. A head that the tree lacks
// is passed over, and a bill that is itself a head counts.
bool TKvBillsItem::ContainsSectionHead() const
{
    return std::ranges::any_of(kDetailSections, [this](const Section& section) {
        const TKvBillsItem* head = BillsTree().FindItem(section.headId);
        return head && head->IsUnderBill(ID());
    });
}

// Climbs until the parent is one of the fixed chapter holders, and returns the bill just below it.
// If no such parent is met, the result is this bill's own ID, not that of the topmost bill
// reached.
int TKvBillsItem::GetChapterID() const
{
    const bool isBillsProject = Project().IsBillsProject();
    for (const TKvBillsItem* item = this; item->Parent(); item = item->Parent()) {
        const int parentId = item->ParentID();
        if (isBillsProject ? parentId == FixedBill::Chapters || parentId == FixedBill::DayWork
                           : parentId >= FixedBill::BuildingWorks && parentId <= FixedBill::Reserve)
            return item->ID();
    }
    return ID();
}

bool TKvBillsItem::IsInChapter100() const
{
    // The full code begins with the topmost code there is.
    QString topmost;
    // Each non-blank code found further up overwrites the last, so the one nearest the top remains
    // and bills without a code do not matter.
    for (const TKvBillsItem* item = this; item; item = item->Parent()) {
        if (QString code = Trim(item->GetCode()); !code.isEmpty())
            topmost = std::move(code);
    }
    return IsChapter100Code(topmost) && Project().IsBillsProject();
}

double TKvBillsItem::GetCalcQuantity() const
{
    return Project().IsBillsProject() ? Record().Quantity() : Record().DesignQuantity();
}

double TKvBillsItem::GetCalcUnitPrice() const
{
    return Project().IsBillsProject() ? Record().UnitPrice().ToDouble() : Record().DesignPrice();
}

BillTotals TKvBillsItem::Totals(Side side) const
{
    const TKvBillsRecord& bill = Record();
    return {bill.TotalPrice(side), bill.RationTotalPrice(side), side == Side::Budget ? bill.IndirectFee() : Currency{}};
}

double TKvBillsItem::GetUpperLimitPrice(double percent) const
{
    return LimitPrice(Record().StandardPrice(), percent);
}

double TKvBillsItem::GetLowerLimitPrice(double percent) const
{
    return LimitPrice(Record().StandardPrice(), -percent);
}

// Both sides are compared as money with two decimals, and a price equal to the limit is still
// within it: with a limit of 210.00, 210.00 passes and 210.01 is above. A standard price of 0
// means that there is no limit.
bool TKvBillsItem::IsAboveUpperLimit(double percent) const
{
    return Record().StandardPrice() != 0 &&
           Currency::FromFloat(GetUpperLimitPrice(percent)) < RoundMoney(Record().TenderUnitPrice(), kLimitDigits);
}

bool TKvBillsItem::IsBelowLowerLimit(double percent) const
{
    return Record().StandardPrice() != 0 &&
           Currency::FromFloat(GetLowerLimitPrice(percent)) > RoundMoney(Record().TenderUnitPrice(), kLimitDigits);
}

bool TKvBillsItem::NeedsGradingCheck() const
{
    return !m_gradingMark && (!GetB_Code().isEmpty() || !Record().IsSuperscale());
}

// Reads 0 until the first SetFee creates the array, which starts zeroed. Bills without fees thus
// carry only a pointer.
double TKvBillsItem::GetFee(BillFee fee, Side side) const
{
    return m_fees ? (*m_fees)[SlotOf(fee, side)] : 0;
}

void TKvBillsItem::SetFee(BillFee fee, Side side, double amount)
{
    if (!m_fees)
        m_fees = std::make_unique<std::array<double, 2 * kBillFeeCount>>();
    (*m_fees)[SlotOf(fee, side)] = amount;
}

void TKvBillsItem::StoreTotals(const BillTotals& totals)
{
    Record().SetIndirectFee(totals.indirectFee);
    Record().SetRationTotalPrice(totals.rationTotal);
    Record().SetTotalPrice(totals.total);
}

void TKvBillsItem::AddToTotals(Side side, const BillTotals& change)
{
    if (change == BillTotals{})
        return;
    const TKvBillsModule::EventsLock lock(BillsTree().Module());
    const bool parentsHavePrices = !Project().IsBillsProject() || Project().Property().GetAllowEditParent();
    // A leaf is left out, so its own totals are up to the caller; the change reaches it only
    // through its parents.
    for (TKvBillsItem* item = HasChildren() ? this : Parent(); item; item = item->Parent()) {
        TKvBillsRecord& bill = item->Record();
        const RecordEdit edit(bill);
        if (side == Side::Tender)
            bill.SetTenderTotalPrice(bill.TenderTotalPrice() + change.total);
        else
            item->StoreTotals(item->Totals() += change);
        if (!parentsHavePrices)
            continue;
        // Needs the total written above. The division below then sets UnitPrice from the same
        // total, or clears it when Quantity is zero as money.
        item->RecalcUnitPrice(side);
        if (const Currency quantity = Currency::FromFloat(bill.Quantity()); quantity.IsZero())
            bill.Clear(Col::UnitPrice[side]);
        else
            bill.SetUnitPrice(side, bill.TotalPrice(side) / quantity);
    }
}

void TKvBillsItem::RecalcUnitPrice(Side side)
{
    if (UnitPricesFollowTotals(Project()))
        DeriveUnitPrice(side);
}

bool TKvBillsItem::UnitPricesFollowTotals(const TKvProject& project)
{
    return !project.IsBillsProject() || project.Property().GetAllowEditParent();
}

void TKvBillsItem::DeriveUnitPrice(Side side)
{
    // A total that is null is passed on as missing, not as 0, because the two lead to different
    // design prices.
    const TKvBillsRecord& bill = Record();
    DeriveUnitPriceFrom(side, bill.IsNull(Col::TotalPrice[side]) ? std::nullopt : std::optional(bill.TotalPrice(side)));
}

void TKvBillsItem::DeriveUnitPrice(Side side, Currency total)
{
    DeriveUnitPriceFrom(side, total);
}

// With a design quantity other than 0, only the design price is derived and the method ends there:
// 1000 over 3 with two digits gives 333.33. Otherwise the design price is cleared or set to 0, and
// a bills project goes on to derive UnitPrice from Quantity.
void TKvBillsItem::DeriveUnitPriceFrom(Side side, std::optional<Currency> total)
{
    const TKvProject& project = Project();
    const bool isBillsProject = project.IsBillsProject();
    const TKvBillsModule::EventsLock lock(BillsTree().Module());
    TKvBillsRecord& bill = Record();
    const int digits = project.Digits().GetUnitPriceDigit();
    // An indicator that was typed stays, also while its quantity is missing.
    const bool isDerived = bill.Pricing() != BillPricing::DesignPrice;

    if (bill.IsNull(Col::DesignQuantity) || !total) {
        if (!isBillsProject && isDerived)
            bill.Clear(Col::DesignPrice[side]);
    } else if (bill.DesignQuantity() == 0) {
        if (isDerived)
            bill.SetDesignPrice(side, 0);
    } else {
        Currency price = Over(*total, bill.DesignQuantity());
        // The tender price is cut to two decimals before the project's digits apply, so 1000 over
        // 3 stays 333.33 even with three digits.
        if (side == Side::Tender)
            price = RoundMoneyExtended(price.ToExtended(), 2);
        if (isDerived)
            bill.SetDesignPrice(side, RoundMoney(price, digits).ToDouble());
        return;
    }
    // Reached only when no design price could be computed. A missing total counts as 0 here, and a
    // zero quantity gives a price of 0 instead of a division.
    if (isBillsProject)
        bill.SetUnitPrice(side, bill.Quantity() == 0
                                    ? Currency{}
                                    : RoundMoney(Over(total.value_or(Currency{}), bill.Quantity()), digits));
}

bool TKvBillsItem::MakeCurrent()
{
    // The base class moves the current place first, since the tree then selects whatever is
    // current. The result still tells whether the bill was found.
    const bool found = TypedTreeNode::MakeCurrent();
    BillsTree().SelectCurrentItem();
    return found;
}

} // namespace kovalt
