#include "gather/analysis/project_analyse.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "tools/data/data_builder.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

class CostWeights : public HomeFixture
{};

TEST_F(CostWeights, SharesOfPartOneBillsByHowTheyArePriced)
{
    const QString path = HomePath(u"weights.db"_s);
    datatool::BuildDataFileFromText(
        u"container = Plain\nschema = Project"_s,
        {{u"Bills.csv"_s, u"ID,SerialNo,Name,Units,UnitPrice,TotalPrice,Flag,IsPreDefine\n"
                          u"1,0,第一部分,公路公里,1,10,,1\n"
                          u"10,1,路基挖方,m3,100,10000,0,0\n"
                          u"11,2,安全生产费,元,500,500,,0\n"
                          u"12,3,包干项,总额,2000,2000,1,0\n"
                          u"14,4,未计价,m,0,0,0,0\n"
                          u"2,5,第二部分,公路公里,1,10,,1\n"
                          u"13,6,征地,亩,100,100,1,0"_s},
         {u"RationCalcList.csv"_s,
          u"ID,SerialNo,BillsItemID,LabourFee,MaterialFee,MachineFee,OtherDirectFee,ManageFee,LocaleFee,Profit,Tax\n"
          u"1,1,10,1000,2000,400,100,150,50,100,20\n"
          u"2,2,10,2000,3000,600,100,200,100,150,30\n"
          u"3,3,12,500,0,0,0,0,0,0,0\n"
          u"4,4,13,50,0,0,0,0,0,0,0"_s},
         {u"Exprs.csv"_s, u"MajorID,MinorID,RecdID,Exprs\n1,3,11,=@501*0.015"_s}},
        path);
    SqlDatabase database(path, SqlDatabase::Mode::ReadOnly);
    const std::vector<CostWeightRow> rows = ReadCostWeights(database);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, u"路基挖方");
    EXPECT_EQ(rows[0].buildFee, 10000_yuan);
    const double shares[] = {rows[0].labourPercent,      rows[0].materialPercent, rows[0].machinePercent,
                             rows[0].otherDirectPercent, rows[0].indirectPercent, rows[0].profitPercent,
                             rows[0].taxPercent};
    // Indirect costs are the management and statutory fees, (350 + 150) / 10000, and the shares make up the whole.
    EXPECT_THAT(shares, testing::ElementsAre(30, 50, 10, 2, 5, 2.5, 0.5));
    // A formula bill is direct works as a whole.
    EXPECT_EQ(rows[1].name, u"安全生产费");
    EXPECT_EQ(rows[1].buildFee, 500_yuan);
    EXPECT_EQ(rows[1].labourPercent, 0);
    // Rations and a fixed amount: twice.
    EXPECT_EQ(rows[2].name, u"包干项");
    EXPECT_EQ(rows[2].labourPercent, 25);
    EXPECT_EQ(rows[3].name, u"包干项");
    EXPECT_EQ(rows[3].labourPercent, 0);
}

} // namespace
} // namespace kovalt
