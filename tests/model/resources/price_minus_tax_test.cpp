/*
 * Takes the tax out of material prices and puts it back, through a working list built from the
 * project's resources. Rates are typed into the list, rows are selected, and RemoveTax or
 * RestoreTaxIncluded then changes the resources themselves. The tests check the prices in the
 * list, the resources after the list is gone, the grand total, and undo and redo.
 */
#include "model/project/digit_manager.h"
#include "model/resources/price_minus_tax.h"
#include "model/resources/resource_fixture.h"

namespace kovalt {
namespace {

class PriceMinusTax : public ResourceProject
{
protected:
    void SetUp() override
    {
        ResourceProject::SetUp();
        Project().Digits().SetIsAlone(true);
        // Two decimals decide the expected prices: 100 / 1.03 = 97.087 becomes 97.09.
        Project().Digits().SetDigit(Digit::BudgetPrice, 2);
        ApplyRation(u"1-1-1-1"_s); // cement
        ApplyRation(u"1-1-1-4"_s); // ready-mixed concrete, a pump and mortar
        TypePrice(kCement, u"4520"_s);
        TypePrice(kConcrete, u"100"_s);
        // The list shows materials that are in use, so the amounts have to be gathered before a
        // test builds it.
        Resources().GatherAmounts();
        Calculate();
    }

    static TPriceMinusTaxRecord& Row(TPriceMinusTaxData& data, const QString& code)
    {
        // Searches the rows as currently filtered, so a material hidden by the display filter is
        // not found either. The error names the code instead of letting a null pointer be used.
        auto* row = data.lmvRows().FindRecord(u"Code", {code});
        if (!row)
            throw Error(u"%1 is not listed"_s.arg(code));
        return *row;
    }
};

TEST_F(PriceMinusTax, RemovesTaxFromTheChosenMaterialsInOneStep)
{
    const Currency total = GrandTotal();
    {
        // The list lives in a block of its own, so the checks after it read what was written to
        // the project.
        TPriceMinusTaxData data(Resources());
        // Diesel is listed only if something uses it; calculated and semi-finished mixes never are.
        EXPECT_EQ(data.lmvRows().FindRecord(u"Code", {u"1501001"_s}), nullptr);
        EXPECT_EQ(data.PriceFormat(), u"0.##"_s);
        Type(data.lmvRows(), Row(data, kCement), u"TaxFeeRate", u"13"_s);
        Type(data.lmvRows(), Row(data, kConcrete), u"TaxFeeRate", u"2.999"_s);
        EXPECT_DOUBLE_EQ(Row(data, kConcrete).TaxFeeRate(), 3);
        // 4520 / 1.13 = 4000. The rate of 2.999 typed for the concrete was rounded to 3 before its
        // price was worked out.
        EXPECT_EQ(Row(data, kCement).BudgetPrice(), 4000_yuan);
        EXPECT_EQ(Row(data, kConcrete).BudgetPrice(), 97.09_yuan);

        // A negative rate is refused, and a typed price is worked out again.
        Type(data.lmvRows(), Row(data, kCement), u"TaxFeeRate", u"-1"_s);
        Type(data.lmvRows(), Row(data, kCement), u"BudgetPrice", u"1"_s);
        EXPECT_DOUBLE_EQ(Row(data, kCement).TaxFeeRate(), 13);
        EXPECT_EQ(Row(data, kCement).BudgetPrice(), 4000_yuan);

        data.SelectAll(true);
        data.RemoveTax();
    }
    EXPECT_EQ(Resource(kCement).BudgetPrice(), 4000_yuan);
    EXPECT_EQ(Resource(kConcrete).BudgetPrice(), 97.09_yuan);
    // The price with tax is kept beside the new one, which is what allows it to be put back.
    EXPECT_EQ(Resource(kCement).DutiablePrice(), 4520_yuan);
    EXPECT_TRUE(Resource(kCement).IsPriceMinusTax());
    EXPECT_TRUE(Resource(kCement).LoadedTax());
    EXPECT_LT(GrandTotal(), total);
    const Currency withoutTax = GrandTotal();

    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"材料除税"_s);
    // One undo has to bring back both materials, their flags and the total.
    Undo();
    EXPECT_EQ(Resource(kCement).BudgetPrice(), 4520_yuan);
    EXPECT_EQ(Resource(kConcrete).BudgetPrice(), 100_yuan);
    EXPECT_FALSE(Resource(kCement).IsPriceMinusTax());
    EXPECT_EQ(GrandTotal(), total);

    Redo();
    EXPECT_EQ(GrandTotal(), withoutTax);
    // The redo already gave the right total; calculating again shows that it agrees with the
    // prices.
    Calculate();
    EXPECT_EQ(GrandTotal(), withoutTax);
}

TEST_F(PriceMinusTax, RemovedTaxComesBackAsTheStoredPrice)
{
    {
        TPriceMinusTaxData data(Resources());
        Type(data.lmvRows(), Row(data, kCement), u"TaxFeeRate", u"13"_s);
        Type(data.lmvRows(), Row(data, kConcrete), u"TaxFeeRate", u"0"_s);
        // Picks the rows that have a rate and still contain their tax.
        data.SelectDefault();
        EXPECT_TRUE(data.IsSelected(Row(data, kCement)));
        EXPECT_FALSE(data.IsSelected(Row(data, kConcrete))); // a rate of 0 is no tax to remove
        data.RemoveTax();
    }
    // A new list, so what it shows about the cement was read back from the resources.
    TPriceMinusTaxData data(Resources());
    TPriceMinusTaxRecord& cement = Row(data, kCement);
    EXPECT_EQ(cement.DutiablePrice(), 4520_yuan);
    EXPECT_TRUE(cement.IsPriceMinusTax());
    data.SelectDefault();
    // The cement still has a rate, but its tax is out already, and removing it twice would lower
    // the price again.
    EXPECT_FALSE(data.IsSelected(cement));

    data.SetDisplayFilter(TaxDisplay::WithTax);
    EXPECT_EQ(data.lmvRows().FindRecord(u"Code", {kCement}), nullptr);
    EXPECT_NE(data.lmvRows().FindRecord(u"Code", {kConcrete}), nullptr);
    data.SetDisplayFilter(TaxDisplay::TaxRemoved);
    EXPECT_EQ(data.lmvRows().FindRecord(u"Code", {kConcrete}), nullptr);
    // Selects just the rows that the filter shows. Their number is noted here because widening the
    // filter below must not add to the selection.
    data.SelectAll(true);
    const int removed = data.lmvRows().RecordCount();
    data.SetDisplayFilter(TaxDisplay::All);
    EXPECT_EQ(data.SelectedCount(), removed);
    EXPECT_FALSE(data.IsSelected(Row(data, kConcrete)));
    // The price returns to the stored 4520, and both flags are cleared along with it.
    data.RestoreTaxIncluded();
    EXPECT_EQ(Resource(kCement).BudgetPrice(), 4520_yuan);
    EXPECT_FALSE(Resource(kCement).IsPriceMinusTax());
    EXPECT_FALSE(Resource(kCement).LoadedTax());
}

} // namespace
} // namespace kovalt
