#include "model/bills/bills_fixture.h"
#include "model/bills/bills_item.h"
#include "model/fees/fee_rates.h"
#include "model/project/digit_manager.h"
#include "model/project/project_properties.h"
#include "model/ration_fixture.h"
#include "projects/management/project_settings.h"

#include <functional>

namespace kovalt {
namespace {

// A price rise of 100 % a year over 100 years makes a reserve of about 8 × 10^36 yuan on 8,000,000 of works: no
// amount can hold it.
TEST_F(Budget, SettingsWhoseReserveCannotBeWorkedOutAreRefusedWhole)
{
    AddBill({.amount = u"8000000"_s});
    Project().SetRealTimeCalc(true);
    Calculate();
    const QStringList calculated = Outline();
    const TKvProjProperty& property = Project().Property();
    const double rate = property.GetRaiseRateByYear();
    const double years = property.GetRaiseYear();
    const QString lastStep = Project().OpManager().GetUndoCaption();

    ProjectSettings settings = ProjectSettings::Of(Project());
    settings.figures[Figure::RaiseRate] = u"100"_s;
    settings.figures[Figure::RaiseYear] = u"100"_s;
    EXPECT_THROW(settings.ApplyTo(Project()), ArithmeticError);

    EXPECT_EQ(property.GetRaiseRateByYear(), rate);
    EXPECT_EQ(property.GetRaiseYear(), years);
    EXPECT_EQ(Outline(), calculated);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), lastStep);
    Calculate();
    EXPECT_EQ(Outline(), calculated);
}

/// A budget priced by rations, calculated in real time: 1000 m3 of 1-1-1-1 under the building works.
class PricedBudget : public BillsFixture<RationProject>
{
protected:
    void SetUp() override
    {
        RationProject::SetUp();
        NewProject(ProjectType::Budget);
        PrepareProject();
        AddBill({.name = u"路基土方"_s, .units = u"m3"_s, .quantity = u"1000"_s});
        ApplyRation();
        Project().SetRealTimeCalc(true);
        Calculate();
    }

    /// Each bill's total, in the order of the tree.
    QString Totals() const
    {
        QStringList totals;
        for (const TKvBillsItem* item : Tree().Nodes())
            totals << u"%1:%2"_s.arg(item->ID()).arg(item->Record().TotalPrice().ToString());
        return totals.join(u' ');
    }
};

struct SettingsChange
{
    const char* name;
    std::function<void(ProjectSettings&)> change;
    /// The setting as the project holds it, as text.
    std::function<QString(TKvProject&)> value;
    /// A bill whose new total is worked out by hand below.
    int billId = 0;
    Currency total;
};

const SettingsChange kChanges[] = {
    {"RaiseRate",
     [](ProjectSettings& settings) {
         settings.figures[Figure::RaiseRate] = u"10"_s;
         settings.figures[Figure::RaiseYear] = u"3"_s;
     },
     [](TKvProject& project) {
         return u"%1 / %2"_s.arg(project.Property().GetRaiseRateByYear()).arg(project.Property().GetRaiseYear());
     },
     // Two years of rise on the works: 251,629 × (1.1² − 1) = 52,842.09.
     FixedBill::PriceReserve, 52842_yuan},
    {"Profit", [](ProjectSettings& settings) { settings.figures[Figure::Profit] = u"5.94"_s; },
     [](TKvProject& project) { return QString::number(project.FeeRates().GetRate(RateType::Profit)); }},
    {"Tax", [](ProjectSettings& settings) { settings.figures[Figure::Tax] = u"11"_s; },
     [](TKvProject& project) { return QString::number(project.FeeRates().GetRate(RateType::Tax)); }},
    {"MachineFixedCost", [](ProjectSettings& settings) { settings.figures[Figure::MachineBBFeeRate] = u"1.5"_s; },
     [](TKvProject& project) { return QString::number(project.Property().GetMachineBBFeeRate()); }},
    {"OwnDigits",
     [](ProjectSettings& settings) {
         settings.hasOwnDigits = true;
         settings.digits[Digit::TotalPrice] = 2;
         settings.digits[Digit::RationFees] = 2;
     },
     [](TKvProject& project) {
         const TKvDigitManager& digits = project.Digits();
         return u"%1 %2 %3"_s.arg(digits.IsAlone()).arg(digits.GetTotalPriceDigit()).arg(digits.GetRationFeesDigit());
     }},
};

class SettingsUndo : public PricedBudget, public testing::WithParamInterface<SettingsChange>
{};

// The settings and the figures worked out from them are one step: undo and redo never part them, nor does the next
// calculation, nor saving and opening the file again.
TEST_P(SettingsUndo, GivesBackTheSettingsWithTheirFigures)
{
    const SettingsChange& change = GetParam();
    const QString oldValue = change.value(Project());
    const QString oldFigures = Totals();

    ProjectSettings settings = ProjectSettings::Of(Project());
    change.change(settings);
    settings.ApplyTo(Project());
    const QString newValue = change.value(Project());
    const QString newFigures = Totals();
    ASSERT_NE(newValue, oldValue);
    ASSERT_NE(newFigures, oldFigures);
    if (change.billId) {
        EXPECT_EQ(Total(change.billId), change.total);
    }
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"修改项目属性"_s);

    Undo();
    EXPECT_EQ(change.value(Project()), oldValue);
    EXPECT_EQ(Totals(), oldFigures);

    Redo();
    EXPECT_EQ(change.value(Project()), newValue);
    EXPECT_EQ(Totals(), newFigures);
    Calculate();
    EXPECT_EQ(Totals(), newFigures);

    ASSERT_EQ(Project().OpManager().GetUndoCaption(), u"造价计算"_s);
    Undo(); // the calculation
    Undo(); // the settings
    EXPECT_EQ(change.value(Project()), oldValue);
    EXPECT_EQ(Totals(), oldFigures);
    Calculate();
    EXPECT_EQ(Totals(), oldFigures);

    SaveAndReopen();
    EXPECT_EQ(change.value(Project()), oldValue);
    EXPECT_EQ(Totals(), oldFigures);
}

// The rates on the fee page have no undo: profit typed there after the OK stays when the settings are undone.
TEST_F(PricedBudget, UndoTakesBackOnlyWhatTheSettingsChanged)
{
    ProjectSettings settings = ProjectSettings::Of(Project());
    settings.figures[Figure::RaiseRate] = u"10"_s;
    settings.figures[Figure::RaiseYear] = u"3"_s;
    settings.ApplyTo(Project());
    Project().SetActiveView(ProjectPage::FeeRates);
    ASSERT_TRUE(Project().FeeRates().SetOtherRateText(RateType::Profit, u"5.94"_s));
    Project().SettleActiveView();
    Project().SetActiveView(ProjectPage::Bills);

    Undo();
    EXPECT_EQ(Project().Property().GetRaiseYear(), 0);
    EXPECT_EQ(Project().FeeRates().GetRate(RateType::Profit), 0.0594);
    EXPECT_EQ(Total(FixedBill::PriceReserve), 0_yuan);
    const QString undone = Totals();
    Calculate();
    EXPECT_EQ(Totals(), undone);
}

INSTANTIATE_TEST_SUITE_P(Budget, SettingsUndo, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<SettingsChange>& info) { return info.param.name; });

} // namespace
} // namespace kovalt
