#include "foundation/settings/config_info.h"
#include "libraries/resources/device_std_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "rations_page_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kovalt {
namespace {

/// 批量调整设备 over one pump bought for the bill. Bands 0-50 km at 1.0 % and 51-100 at 1.5 %, and from 100 km 0.2 %
/// more for each full 50 km.
class EquipmentRatesDialog : public RationsPage
{
protected:
    auto& Equipment() const { return Rations().lmvMachineElectron(); }
    const TKvRationRecord& Pump() const { return *Equipment().GetRecord(0); }
    void SetUp() override
    {
        ClickButton(Page(), u"设备购置"_s);
        OnPicker(u"7511001"_s);
        Run(u"actnSelectEquipment");
        ASSERT_EQ(Equipment().RecordCount(), 1);
    }

    static void UseBands()
    {
        GetDeviceStdData().SetBands({{0, 50, 0, 1.0}, {51, 100, 0, 1.5}, {100, TKvDeviceStdData::kOpenEnd, 50, 0.2}});
    }

    static QLineEdit& Mileage(QDialog& dialog)
    {
        Child<QComboBox>(dialog, u"cbbYZFeeRate"_s).setCurrentIndex(1);
        auto& edit = Child<QLineEdit>(dialog, u"edtYZFeeRate"_s);
        edit.selectAll();
        Focus(edit);
        return edit;
    }
    static QString RateShown(QDialog& dialog) { return Child<QLabel>(dialog, u"lblYZFeeRate"_s).text(); }
};

// 299.2 km is 300 km to the rate: 1.5 + 4 × 0.2 = 2.3 %.
TEST_F(EquipmentRatesDialog, ADistanceWithADecimalPointKeepsIt)
{
    UseBands();
    OnDialog([](QDialog& dialog) {
        QLineEdit& mileage = Mileage(dialog);
        Type(u"299.2"_s);
        EXPECT_EQ(mileage.text(), u"299.2"_s);
        EXPECT_EQ(RateShown(dialog), u"费率: 2.30%"_s);
        Type(u"."_s); // kept as typed: the box refuses it whole only when it is left
        EXPECT_EQ(mileage.text(), u"299.2."_s);
        Key(Qt::Key_Backspace);
        ClickButton(dialog, u"全选设备"_s);
        ClickButton(dialog, u"应用到选中项"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnEditEquipmentFeeRates");
    EXPECT_DOUBLE_EQ(Pump().Length(), 299.2);
    EXPECT_DOUBLE_EQ(Pump().YZFeeRate(), 2.3);
}

// The freight table is read when a distance first needs it; one that could not be read is no empty table after.
TEST_F(EquipmentRatesDialog, ADamagedFreightTableIsToldEachTimeAndClosesTheDialog)
{
    ReplaceFile(WithTrailingSlash(GetConfigInfo().DataFilePath()) + u"DeviceData.dat"_s, "no database"_ba);
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool closed = false;
        OnDialog([this, &closed](QDialog& dialog) {
            ExpectError(u"DeviceData.dat"_s);
            Mileage(dialog);
            Type(u"3"_s);
            Settle();
            closed = !dialog.isVisible();
        });
        Run(u"actnEditEquipmentFeeRates");
        EXPECT_TRUE(closed) << attempt;
    }
    EXPECT_DOUBLE_EQ(Pump().Length(), 0);
}

} // namespace
} // namespace kovalt
