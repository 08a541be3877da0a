/*
 * Translates between the current columns of a bill and those of older files. On loading,
 * `UpgradeStoredBills` decides once per file what is lacking, then fills the design figures and
 * `CalcFlag` row by row. `CopyDesignFigures` and `StoreFlag` go the other way and derive the old
 * columns from the current ones.
 */
#include "model/bills/bills_storage.h"

#include "foundation/settings/version.h"
#include "model/project/project_base_data.h"

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;

constexpr VersionParts kDesignFiguresAdded{9, 0, 8, 0};
constexpr VersionParts kDesignFiguresAlwaysFilled{9, 0, 8, 300};
constexpr VersionParts kFileWithCalcFlag{9, 1, 0, 88};

constexpr int kTypedAmountFlag = 1; // in a bills project: anything typed
constexpr int kTypedPriceFlag = 2;

constexpr std::pair<int, int> kDesignTwins[] = {
    {Col::Quantity, Col::DesignQuantity}, {Col::Quantity2, Col::DesignQuantity2}, {Col::UnitPrice, Col::DesignPrice}};

void Copy(TKvBillsRecord& bill, int from, int to)
{
    bill.GetValue(to).SetAsVariant(bill.GetValue(from).GetAsVariant());
}

/// A version that cannot be read is left alone, like a new one.
VersionParts VersionOf(const QString& text)
{
    return text.isEmpty() ? VersionParts{} : ParseVersionText(text).value_or(kFileWithCalcFlag);
}

bool LacksDesignFigures(const BillsTable& bills, const VersionParts& program)
{
    if (program < kDesignFiguresAdded || program >= kDesignFiguresAlwaysFilled)
        return program < kDesignFiguresAdded;
    for (const TKvBillsRecord& bill : bills.Records()) {
        if (bill.DesignQuantity() != 0 || bill.Quantity() != 0)
            return bill.DesignQuantity() == 0;
    }
    return false;
}

void TakePricingFromOldFlag(TKvBillsRecord& bill, bool isBillsProject)
{
    if (bill.Flag() == kTypedAmountFlag)
        bill.SetPricing(isBillsProject ? BillPricing::UnitPrice : BillPricing::Amount);
    else if (!isBillsProject && bill.Flag() == kTypedPriceFlag)
        bill.SetPricing(BillPricing::DesignPrice);
    else if (!isBillsProject)
        bill.Clear(Col::Flag);
}

} // namespace

void UpgradeStoredBills(BillsTable& bills, const TKvProjBaseData& file)
{
    const VersionParts program = VersionOf(file.StoredProgramVersion());
    const bool fillsDesignFigures = file.IsBudgetType() && LacksDesignFigures(bills, program);
    const bool flagIsCalcFlag = VersionOf(file.StoredFileVersion()) < kFileWithCalcFlag;
    for (TKvBillsRecord& bill : bills.Records()) {
        if (fillsDesignFigures) {
            for (const auto& [plain, design] : kDesignTwins)
                Copy(bill, plain, design);
        }
        if (program <= kDesignFiguresAdded)
            TakePricingFromOldFlag(bill, file.IsBillsProject());
        else if (flagIsCalcFlag)
            Copy(bill, Col::Flag, Col::CalcFlag);
    }
}

void CopyDesignFigures(TKvBillsRecord& bill)
{
    for (const auto& [plain, design] : kDesignTwins)
        Copy(bill, design, plain);
}

void StoreFlag(TKvBillsRecord& bill, ProjectType type)
{
    const BillPricing pricing = bill.Pricing();
    // The same kind gets different numbers by project: `UnitPrice` becomes 1 in a bills project
    // and 2 elsewhere.
    if (type == ProjectType::Bills ? pricing != BillPricing::Derived : pricing == BillPricing::Amount)
        bill.SetFlag(kTypedAmountFlag);
    else if (pricing == BillPricing::UnitPrice || pricing == BillPricing::DesignPrice)
        bill.SetFlag(kTypedPriceFlag);
    else
        bill.Clear(Col::Flag);
}

} // namespace kovalt
