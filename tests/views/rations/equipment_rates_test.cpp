/*
 * Types a mileage into the equipment rates dialog and checks that its decimal point survives and
 * that the rate of the matching band is shown.
 */
#include "platform/strings.h"
#include "rations_page_fixture.h"
#include "views/rations/equipment_rates_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kovalt {
namespace {

using EquipmentRates = RationsPage;

TEST_F(EquipmentRates, AMileageKeepsItsDecimalPoint)
{
    // Copied out while the dialog is open, since its widgets need not outlive the call.
    QString typed;
    QString shown;
    OnDialog([&](QDialog& dialog) {
        Child<QComboBox>(dialog, u"freightKind"_s).setCurrentIndex(1);
        QLineEdit& mileage = Child<QLineEdit>(dialog, u"freight"_s);
        Focus(mileage);
        mileage.selectAll();
        Type(u"299.2"_s);
        typed = mileage.text();
        shown = Child<QLabel>(dialog, u"freightRate"_s).text();
    });
    ShowEquipmentRatesDialog(Project(), nullptr);
    EXPECT_EQ(typed, u"299.2"_s);
    // The band from 101 to 300 km.
    EXPECT_EQ(shown, u"费率: 2.00%"_s);
}

} // namespace
} // namespace kovalt
