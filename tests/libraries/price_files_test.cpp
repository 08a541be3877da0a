/*
 * Follows two price tables through opening, lookup by a key of code, name, specs and unit joined
 * with semicolons, editing, and saving or recalculation. Edits live in memory and reach lookups at
 * once, whereas the disk changes only on a successful save. The small tables are built anew for
 * each test, so the edits of one cannot affect the other.
 */
#include "libraries/prices/fee_tax_file.h"
#include "libraries/prices/mt_org_price_file.h"
#include "libraries_fixture.h"

namespace kovalt {
namespace {

class PriceFiles : public SmallLibraries
{
protected:
    QString BuildSupplyPrices()
    {
        return Build(
            "supply.zdat", "CommonData", "MtOrgPrice",
            {{"MtOrgPrice", "Code,Name,Specs,Unit,ProvidePlace,OrgPrice\n2,砂,中粗,m3,河滩,80.5\n1,水泥,,t,厂,400"}});
    }
};

TEST_F(PriceFiles, SupplyPricesAreFoundByTheWholeKeyAndSeeEditsAtOnce)
{
    TMtOrgPriceFileDM file;
    // Lookup is allowed before any file is open and finds nothing.
    EXPECT_FALSE(file.FindOrgPrice(u"2;砂;中粗;m3"));
    QString opened;
    file.OnFileChanged = [&](const QString& name) { opened = name; };
    ASSERT_TRUE(file.Open(BuildSupplyPrices()));
    EXPECT_EQ(opened, HomePath("supply.zdat"));
    EXPECT_EQ(file.FindOrgPrice(u"2;砂;中粗;m3")->place, "河滩");
    EXPECT_FALSE(file.KeyExists(u"2;砂;细;m3"));

    file.OpenView();
    // Row 0 holds code 1, although the file lists 2 first. The typed code is trimmed before the
    // comparison, so " 2 " collides with the other row and is refused.
    ExpectHint("材料[2]已存在，请重新输入材料编号。");
    file.View().SetCellText(0, 0, " 2 ");
    file.View().SetCellText(0, 5, "410");
    EXPECT_EQ(file.FindOrgPrice(u"1;水泥;;t")->price, 410_yuan);
    // Reloading drops the unsaved 410 and brings back the 400 on disk.
    ASSERT_TRUE(file.Reload());
    EXPECT_EQ(file.View().GetCellEditText(0, 5), "400");

    file.View().SetCellText(0, 5, "420");
    {
        // The simulated full disk ends with this block, so the later SaveAs can succeed. The
        // failed save must leave the edit marked as unsaved.
        const auto full = FullDisk();
        ExpectWarning("保存文件出错");
        EXPECT_FALSE(file.Save());
    }
    EXPECT_TRUE(file.HasChanges());
    ASSERT_TRUE(file.SaveAs(HomePath("copy.zdat")));
    // Opening the copy again proves that 420 was written to disk and not merely kept in memory.
    ASSERT_TRUE(file.Open(file.FileName()));
    EXPECT_EQ(file.FindOrgPrice(u"1;水泥;;t")->price, 420_yuan);
    EXPECT_EQ(opened, HomePath("copy.zdat"));
    file.Close();
    EXPECT_EQ(opened, QString());
}

TEST_F(PriceFiles, VehicleTaxIsSpreadOverTheYearsShifts)
{
    TFeeTaxDM file;
    ExpectError("无法打开数据文件");
    EXPECT_FALSE(file.Open(BuildSupplyPrices()));
    EXPECT_EQ(file.GetFeeTax(u"a1;车;;台班"), 0_yuan);

    ASSERT_TRUE(file.Open(Build("tax.zdat", "CommonData", "FeeTax",
                                {{"FeeTax", "Code,Name,Unit,FeeTax,RoadTon,RoadFee,Months,TaxTon,Tax,Schedules\n"
                                            "A1,车,台班,1,10,5,12,10,60,200\nA2,车,台班,7.5,10,5,12,10,60,\n"
                                            "A3,车,台班,,,,,1,1,8"}})));
    // A1 yields (10 × 5 × 12 + 10 × 60) / 200 = 6. A2 has no shifts to divide by and keeps its
    // stored 7.5. A3 treats blanks as zero, and 1 / 8 = 0.125 rounds to 0.13.
    file.CalculateAll();
    EXPECT_EQ(file.GetFeeTax(u"a1;车;;台班"), 6_yuan);
    EXPECT_EQ(file.GetFeeTax(u"A2;车;;台班"), 7.5_yuan);
    EXPECT_EQ(file.GetFeeTax(u"A3;车;;台班"), 0.13_yuan);

    // Clearing the code column leaves the codes in place. Without the road fee, A1 falls to 600 /
    // 200 = 3.
    file.ClearColumn("code");
    file.ClearColumn("RoadFee");
    file.CalculateAll();
    EXPECT_TRUE(file.CodeExists("a3"));
    EXPECT_EQ(file.GetFeeTax(u"A1;车;;台班"), 3_yuan);
}

} // namespace
} // namespace kovalt
