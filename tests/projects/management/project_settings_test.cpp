#include "model/bills/bills_fixture.h"
#include "model/bills/bills_item.h"
#include "model/project/project_properties.h"
#include "projects/management/project_settings.h"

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

} // namespace
} // namespace kovalt
