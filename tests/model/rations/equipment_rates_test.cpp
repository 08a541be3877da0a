/*
 * Checks the table that gathers equipment items into rows, where distances and rates are changed
 * together and then saved to the items. A test adds pumps, loads the table and changes its row by
 * typing, by a batch setting or from an XML file; Save then writes the row to its items as one
 * undo step. The expected freight rates follow from the bands that SetUp installs.
 */
#include "model/rations/equipment_rates.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "libraries/resources/device_std_data.h"
#include "model/resources/resource_fixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/xml.h"

namespace kovalt {
namespace {

/// Bands 0-50 at 1.0 and 51-100 at 1.5, and from 100 km 0.2 more for each 50 km.
class EquipmentRates : public ResourceProject
{
protected:
    void SetUp() override
    {
        ResourceProject::SetUp();
        // At 150 km the rate is 1.5 + 0.2 = 1.7, one step of 50 beyond 100. Distances such as 50.5
        // fall between the first two bands and so have no rate, which the tests below rely on.
        GetDeviceStdData().SetBands({{0, 50, 0, 1.0}, {51, 100, 0, 1.5}, {100, TKvDeviceStdData::kOpenEnd, 50, 0.2}});
    }

    TKvRationRecord& AddPump(double quantity, double length)
    {
        TKvRationRecord& item = AddItem(kPump, quantity);
        // Declared before the edit, so that the edit ends first and still belongs to this step.
        // Being a step of its own, it is not touched when a test undoes a later Save.
        const UndoStep step(Project().OpManager(), u"新增设备"_s);
        const RecordEdit edit(item);
        item.SetIsMECalc(true);
        item.SetLength(length);
        // Set directly and not from the bands, which would give 1.5 at 80 km, so a rate that was
        // wrongly worked out again would show.
        item.SetYZFeeRate(1);
        return item;
    }

    EquipmentRateRecord& OnlyRow(TMEFeeRateData& data) const
    {
        data.LoadRows();
        // Pumps alike in code, name, specs and unit must share a row, so any other count means
        // that the grouping differs from what the test assumes.
        if (data.lmvRows().RecordCount() != 1)
            throw Error(u"%1 rows"_s.arg(data.lmvRows().RecordCount()));
        return *data.lmvRows().GetRecord(0);
    }

    QString WriteFile(const QString& name, const QString& text) const
    {
        const QString path = GetAppPath() + name;
        ReplaceFile(path, text.toUtf8());
        return path;
    }
};

TEST_F(EquipmentRates, ARowOfSeveralItemsWritesOnlyWhatWasTyped)
{
    TKvRationRecord& near = AddPump(2, 30);
    TKvRationRecord& far = AddPump(3, 80);
    TMEFeeRateData data(Project());
    EquipmentRateRecord& row = OnlyRow(data);
    // 2 + 3: the items share a row although their distances differ.
    EXPECT_DOUBLE_EQ(row.Quantity(), 5);
    EXPECT_FALSE(row.Modified());

    // Nothing was typed, so saving must not level the two distances to the one value that the row
    // can show.
    ASSERT_TRUE(data.Save());
    EXPECT_DOUBLE_EQ(near.Length(), 30);
    EXPECT_DOUBLE_EQ(far.Length(), 80);

    Type(data.lmvRows(), row, u"Length", u"150"_s);
    EXPECT_DOUBLE_EQ(row.YZFeeRate(), 1.7);
    ExpectHint(u"没有50.5km的费率"_s);
    Type(data.lmvRows(), row, u"Length", u"50.5"_s);
    // Still the rate of 150 km, since a distance without a rate leaves the former one in place.
    EXPECT_DOUBLE_EQ(row.YZFeeRate(), 1.7);
    Type(data.lmvRows(), row, u"Length", u"150"_s);
    ASSERT_TRUE(data.Save());
    for (const TKvRationRecord* item : {&near, &far}) {
        EXPECT_DOUBLE_EQ(item->Length(), 150);
        EXPECT_DOUBLE_EQ(item->YZFeeRate(), 1.7);
    }
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"批量调整设备"_s);
    Undo();
    EXPECT_DOUBLE_EQ(near.Length(), 30);
    EXPECT_DOUBLE_EQ(far.YZFeeRate(), 1);
}

TEST_F(EquipmentRates, BatchSettingGivesTheDistanceFirstAndItsOwnRateLast)
{
    AddPump(1, 30);
    TMEFeeRateData data(Project());
    EquipmentRateRecord& row = OnlyRow(data);
    // No row is selected yet, so there is nothing to apply to.
    EXPECT_FALSE(data.ApplyToSelected({.length = 150}));
    data.SelectAll(true);
    // 150 km alone would bring 1.7. The given rate has to be applied after the distance, or it
    // would be overwritten.
    ASSERT_TRUE(data.ApplyToSelected({.length = 150, .freightRate = 2, .storageRate = 2.4}));
    EXPECT_DOUBLE_EQ(row.Length(), 150);
    EXPECT_DOUBLE_EQ(row.YZFeeRate(), 2);
    EXPECT_DOUBLE_EQ(row.CBFeeRate(), 2.4);
    EXPECT_TRUE(row.Modified());
}

TEST_F(EquipmentRates, FilesMatchRowsByAllFourNamesAndRefuseWhatIsNoNumber)
{
    EXPECT_EQ(TMEFeeRateData::MefFileName(u"a.txt"_s), u"a.txt.mef"_s);
    EXPECT_EQ(TMEFeeRateData::MefFileName(u"a.MEF"_s), u"a.MEF"_s);

    AddPump(1, 30);
    TMEFeeRateData data(Project());
    EquipmentRateRecord& row = OnlyRow(data);
    Type(data.lmvRows(), row, u"UnitDirectFee", u"1200"_s);
    const QString exported = GetAppPath() + TMEFeeRateData::MefFileName(u"a.txt"_s);
    // The 1200 was typed but not saved, so the export must take its figures from the table and not
    // from the items.
    data.ExportFile(exported);
    const XmlDocument document = XmlDocument::Load(exported);
    ASSERT_EQ(document.Root().ChildCount(), 1);
    const XmlElement& element = document.Root().Child(0);
    EXPECT_EQ(element.Attribute(u"UnitDirectFee"), u"1200"_s);
    EXPECT_EQ(element.Attribute(u"Length"), u"30"_s);
    EXPECT_EQ(element.Attribute(u"IsCalcTax"), u"False"_s);

    const QString pump = u"Code=\"7509001\" Name=\"水泵\" Unit=\"台\""_s;
    // The first element differs in Specs and must be passed over, or its rate of 9 would show. The
    // second is taken despite its other element name, because its attributes match the row.
    const QString file = WriteFile(u"b.mef"_s, uR"(<?xml version="1.0" encoding="UTF-8"?>
<ME>
  <MEFeeRate %1 Specs="大" Length="75" YZFeeRate="9"/>
  <Other %1 Specs="" Length="75" UnitDirectFee="800" YZFeeRate="1.6" CBFeeRate="1.2"/>
</ME>)"_s.arg(pump));
    data.ImportFile(file);
    EXPECT_DOUBLE_EQ(row.Length(), 75);
    EXPECT_DOUBLE_EQ(row.YZFeeRate(), 1.6); // the file's own, not that of 75 km
    EXPECT_DOUBLE_EQ(row.UnitDirectFee(), 800);
    EXPECT_DOUBLE_EQ(row.CBFeeRate(), 1.2);
    // The file says nothing about this attribute, and the import then sets it to true; the export
    // above still had False.
    EXPECT_TRUE(row.IsCalcTax());

    // Both can pass for numbers in some parsers: NaN is not a finite value, and 1e999 is beyond
    // the range of a double. The import must throw, name the element and leave the row's 75 alone.
    for (const QString& bad : {u"NaN"_s, u"1e999"_s}) {
        const QString hostile =
            WriteFile(u"c.mef"_s, u"<ME><MEFeeRate %1 Specs=\"\" Length=\"%2\"/></ME>"_s.arg(pump, bad));
        try {
            data.ImportFile(hostile);
            ADD_FAILURE() << bad.toStdString();
        } catch (const Error& error) {
            EXPECT_TRUE(error.Message().contains(u"MEFeeRate")) << error.Message().toStdString();
        }
        EXPECT_DOUBLE_EQ(row.Length(), 75);
    }

    // 42 would be a valid distance, so if the entity below were replaced by this file's content,
    // the row's length would show it.
    const QString secret = WriteFile(u"secret.txt"_s, u"42"_s);
    const QString entity = WriteFile(u"d.mef"_s, uR"(<?xml version="1.0"?>
<!DOCTYPE ME [<!ENTITY far SYSTEM "file://%1">]>
<ME><MEFeeRate %2 Specs="" Length="&far;"/></ME>)"_s.arg(secret, pump));
    EXPECT_THROW(data.ImportFile(entity), XmlError);
    EXPECT_DOUBLE_EQ(row.Length(), 75);
}

// Distances that the freight table lacks are told once for the whole file, each named once.
TEST_F(EquipmentRates, DistancesWithoutARateAreToldOncePerImport)
{
    AddPump(1, 30);
    TMEFeeRateData data(Project());
    EquipmentRateRecord& row = OnlyRow(data);
    const QString element = uR"(<MEFeeRate Code="7509001" Name="水泵" Unit="台" Specs="" Length="%1"/>)"_s;
    // All four elements match the same row and are applied in turn, so the last one, 75, remains.
    // 50.5 occurs twice but is named once in the hint, in the order in which the distances first
    // appear.
    const QString file = WriteFile(u"far.mef"_s, u"<ME>%1%2%3%4</ME>"_s.arg(element.arg(50.5), element.arg(50.25),
                                                                            element.arg(50.5), element.arg(75)));
    ExpectHint(u"运杂费费率表中没有50.5、50.25km的费率，运杂费费率未改变。"_s);
    data.ImportFile(file);
    EXPECT_DOUBLE_EQ(row.Length(), 75);
    EXPECT_TRUE(row.Modified());
}

} // namespace
} // namespace kovalt
