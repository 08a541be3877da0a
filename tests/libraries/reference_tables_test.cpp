/*
 * Tests the lookup tables behind resources and bills: categories, freight rates, concrete mixes,
 * resource types and bill libraries. Each test writes a tiny database, mostly under the Data
 * folder, and then queries it through a global accessor or an object of its own. The file has to
 * be in place before the first query. The rows are chosen for their edges, such as gaps between
 * bands, absent links and keys spelled differently.
 */
#include "libraries/bills/bills_lib.h"
#include "libraries/resources/correct_glj.h"
#include "libraries/resources/custom_concrete.h"
#include "libraries/resources/custom_machine.h"
#include "libraries/resources/device_std_data.h"
#include "libraries/resources/glj_extend.h"
#include "libraries/resources/glj_types.h"
#include "libraries/resources/user_glj_lib.h"
#include "libraries_fixture.h"

namespace kovalt {
namespace {

using testing::ElementsAre;
using ReferenceTables = SmallLibraries;

TEST_F(ReferenceTables, MissingFilesAreReportedOnceAndFindNothing)
{
    for (const char* text : {"抱歉！找不到文件: ", "MachineCalcData.dat", "ConcreteData.dat"})
        ExpectHint(text);
    // The hints are expected once although every query runs twice. A missing table answers with
    // -1, zero or an empty list instead of failing.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(GetGLJExtendDM().GetCategory(u"1;a;;t"), -1);
        EXPECT_EQ(GetCustomMachine().GetFuelPrice(u"3005002;电;;kW·h"), 0_yuan);
        EXPECT_TRUE(GetCustomConcrete().GetMixByCode("1").empty());
    }
    EXPECT_FALSE(GetCorrectGLJ().IsActive());
    // Type data differs from the other tables: the first access throws, while the next returns an
    // object without categories.
    EXPECT_THROW(GetGLJTypeData(), SqlError);
    EXPECT_TRUE(GetGLJTypeData().GetFirstLevelCodes().empty());
}

TEST_F(ReferenceTables, CategoryIgnoresCaseAndTheSpellingOfCubicMetres)
{
    Build("Data/GLJExtend.dat", "Plain", "GLJExtend",
          {{"GLJCategory", "ID,Code,Name,Specs,Unit,Category\n1,1,钢筋,HPB300,t,3\n2,2,砂,,m3,5"}});
    EXPECT_EQ(GetGLJExtendDM().GetCategory(u"1;钢筋;hpb300;T"), 3);
    EXPECT_EQ(GetGLJExtendDM().GetCategory(u"2;砂;;m³"), 5);
    // A key needs all four parts. An empty specification still keeps its semicolon, so this
    // three-part text matches nothing.
    EXPECT_EQ(GetGLJExtendDM().GetCategory(u"2;砂;m3"), -1);
}

TEST_F(ReferenceTables, FreightRateTakesTheBandOrFullStepsAboveTheTopOne)
{
    // The last band is open-ended and adds 0.2 per full 50 above 100 to the 1.5 that applies at
    // 100. So 149 stays at 1.5, 150 gives 1.7, and 220 has two full steps and gives 1.9. A
    // fraction counts as a whole kilometre there, which takes 149.2 to 150. Distance 0 costs 0
    // despite the first band's 1.0.
    Build("Data/DeviceData.dat", "Plain", "DeviceData",
          {{"YZFeeRate", "MinLength,MaxLength,Step,Rate\n0,50,0,1.0\n51,100,0,1.5\n100,-1,50,0.2"}});
    const TKvDeviceStdData& rates = GetDeviceStdData();
    const std::pair<double, std::optional<double>> cases[] = {
        {0, 0},
        {75, 1.5},
        {101, 1.5},
        {149, 1.5},
        {150, 1.7},
        {149.2, 1.7},
        {220, 1.9},
        // Between two bands, and below every open one.
        {50.5, {}},
        {-3, {}},
        // Beyond any whole number of kilometres.
        {1e300, {}},
    };
    for (const auto& [distance, rate] : cases) {
        const std::optional<double> found = rates.FreightRateByDistance(distance);
        // Stops the test on a mismatch, so that an empty result is never dereferenced below.
        ASSERT_EQ(found.has_value(), rate.has_value()) << distance;
        if (rate) {
            EXPECT_DOUBLE_EQ(*found, *rate) << distance;
        }
    }

    TKvDeviceStdData stepless;
    // An open band with step 0 has no steps to count, so the answer is no rate rather than a
    // division by zero.
    stepless.SetBands({{0, 50, 0, 1.0}, {100, TKvDeviceStdData::kOpenEnd, 0, 0.2}});
    EXPECT_EQ(stepless.FreightRateByDistance(150), std::nullopt);
    EXPECT_EQ(TKvDeviceStdData().FreightRateByDistance(5), std::nullopt);
    EXPECT_EQ(TKvDeviceStdData().FreightRateByDistance(0), 0.0);
}

TEST_F(ReferenceTables, MixComesFromTheShippedFileElseFromTheUser)
{
    Build("Data/ConcreteData.dat", "Plain", "ConcreteData",
          {{"Concrete", "Code,Name,Unit\n1503001,C20,m3\n1503002,C25,m3"},
           {"Con_GLJ", "ConcreteKeys,GLJCode,AMount\n1503001;C20;;m3,9,0.3\n1503001;C20;;m3,1,0.5"}});
    // Both mixes also get a user's component, 7. The shipped file wins for 1503001 and keeps its
    // row order, 9 before 1. It lists 1503002 without components, so there the user's entry is
    // used.
    for (const ResourceKey& key : {ResourceKey{"1503001", "C20", "", "m3"}, {"1503002", "C25", "", "m3"}})
        GetGLJLib().AddMixComponents(*GetGLJLib().AddGLJ({.key = key, .type = 2}), {{"7", "自定", "", "t"}});

    const auto code = [](const char* text) { return testing::Property(&MixComponentRecord::GLJCode, QString(text)); };
    const TKvCustomConcrete& mixes = GetCustomConcrete();
    EXPECT_THAT(mixes.GetMixByKey(u"1503001;C20;;m³"), ElementsAre(code("9"), code("1")));
    EXPECT_THAT(mixes.GetMixByCode("1503001"), ElementsAre(code("9"), code("1")));
    EXPECT_THAT(mixes.GetMixByKey(u"1503002;C25;;m3"), ElementsAre(code("7")));
    EXPECT_THAT(mixes.GetMixByCode("1503002"), ElementsAre(code("7")));
}

TEST_F(ReferenceTables, TypeTreeGivesFiltersAndCodeLevels)
{
    using Category = TGLJTypeData::Category;
    // Sibling links, not row order, arrange the tree: 1, 4, 95 below the root. Node 4 has no
    // detail type, so it filters by Type and is missing from the first-level codes, while its
    // child 20 appears between 10 and 19. Two digits make the first level and four the second.
    Build("Data/GLJTypes.dat", "Plain", "GLJTypes",
          {{"GLJTypeTree", "ID,ParentID,NextSiblingID,Name,Type,DetailType\n0,-1,-1,全部,,\n4,0,95,材料,4,\n"
                           "1,0,4,人工,1,10\n95,0,-1,定额基价,9,19\n6,4,-1,金属,4,20\n7,6,-1,钢筋,4,2001"}});
    TGLJTypeData& types = GetGLJTypeData();
    EXPECT_EQ(types.GetNodeFilter(0) + types.GetNodeFilter(77) + types.GetDetailTypeFilter(0), "");
    EXPECT_EQ(types.GetNodeFilter(4), "Type = 4");
    EXPECT_EQ(types.GetNodeFilter(7), "DetailType Like '2001*'");
    EXPECT_EQ(types.GetDetailTypeFilter(10), "DetailType Like '10*'");
    EXPECT_THAT(types.GetFirstLevelCodes(),
                ElementsAre(Category{"10 - 人工", 10}, Category{"20 - 金属", 20}, Category{"19 - 定额基价", 19}));
    EXPECT_THAT(types.GetSecondLevelCodes(20), ElementsAre(Category{"2001 - 钢筋", 2001}));
    EXPECT_EQ(types.GetDetailTypeByName(types.GetDetailTypeName(2001)), 2001);
    EXPECT_EQ(types.GetNodeType(types.FindTypeNode(ResourceType::RationBasePrice)), 9);
    EXPECT_EQ(types.GetNodeType(types.FindTypeNode(ResourceType::Unknown)), -1);

    EXPECT_TRUE(types.LocateDetailType(20));
    EXPECT_EQ(types.View().CurrentRecord()->Name(), "金属");
    EXPECT_TRUE(types.LocateType(0));
    EXPECT_EQ(types.View().CurrentRecord()->Name(), "全部");
}

TEST_F(ReferenceTables, BillLibraryOfAnOldLayoutTakesEveryKindOfAbsentLink)
{
    using Entry = TBillsLibData::Entry;
    TBillsLibData library;
    // Parent and next links are absent as NULL, 0 or -1, and all three must end a chain. The rows
    // are also out of order, so the expected text, level digit before name, proves that the links
    // were followed. The second `Open` adds no nodes.
    library.SetFileName(BuildBySql("old.dat", "CREATE TABLE BillsTree (ID, ParentID, NextID, Code, Name, Unit);"
                                              "INSERT INTO BillsTree VALUES (3, NULL, NULL, '3', '三', ''),"
                                              "(2, -1, 3, '2', '二', ''), (1, 0, 2, '1', '一', 'km'),"
                                              "(4, 1, 0, '102', '后', ''), (5, 1, 4, '101', '先', 'm'),"
                                              "(6, 5, -1, '10101', '孙', '')"));
    library.Open();
    library.Open();

    QString order;
    for (const TStdBillNode* node : library.Tree().Nodes())
        order += QString::number(node->Level()) + node->GetText(StdBillText::Name);
    EXPECT_EQ(order, "0一1先2孙1后0二0三");
    EXPECT_EQ(library.LookupNameUnit("1"), (Entry{"1", "一", "km"}));
    EXPECT_EQ(library.LookupNameUnit("9").name, "");
    EXPECT_EQ(library.FirstChildOf("1"), (Entry{"101", "先", "m"}));
    // Bill 2 has no children, so a first child code is formed by appending 01, with name and unit
    // left blank.
    EXPECT_EQ(library.FirstChildOf("2"), (Entry{"201", "", ""}));
    EXPECT_EQ(library.FirstChildOf(""), std::nullopt);

    std::vector<TStdBillNode*> ancestors;
    EXPECT_EQ(library.CollectAncestors(*library.Tree().FindNode(6), ancestors)->ID(), 1);
    EXPECT_EQ(ancestors.size(), 2u);
}

TEST_F(ReferenceTables, BillLibraryAnswersWhatAProjectAsksBeforeAddingAnItem)
{
    TBillsLibData library;
    library.SetFileName(Build("bills.dat", "Plain", "BillsLib",
                              {{"BillsTree", "ID,Code,B_Code,Name,StaticID,IsQDYS\n1,1,,建安费,1,0\n2,,202-1,清表,,1"},
                               {"DrawingQuantity", "ID,Name,BillsID\n9,乙,2\n3,甲,2\n4,丙,1"}}));
    library.Open();
    // The callback stands for the project's search by fixed ID. An item without such an ID is
    // never taken. A project bill of the same name counts as taken silently, and one of another
    // name also brings the hint.
    const auto isTaken = [&](int item, std::optional<TBillsLibData::Entry> projectBill) {
        return library.IsStaticIDTaken(*library.Tree().FindNode(item), [&](int) { return projectBill; });
    };
    EXPECT_FALSE(isTaken(1, {}));
    EXPECT_FALSE(isTaken(2, {{"", "清表", ""}}));
    EXPECT_TRUE(isTaken(1, {{"9", "建安费", ""}}));
    ExpectHint("固定ID(1)已被清单“9别的”占用");
    EXPECT_TRUE(isTaken(1, {{"9", "别的", ""}}));

    EXPECT_EQ(library.FindIsQDYS("", "202-1", "清表"), true);
    // A given code decides, together with the name, and 202-1 is then ignored. The next call shows
    // that a wrong name does not fall back on it.
    EXPECT_EQ(library.FindIsQDYS("1", "202-1", "建安费"), false);
    EXPECT_EQ(library.FindIsQDYS("1", "202-1", "清表"), std::nullopt);
    const auto name = [](const char* text) { return testing::Field(&StdDrawingItem::name, QString(text)); };
    EXPECT_THAT(library.DrawingItemsOf(2), ElementsAre(name("甲"), name("乙")));
}

} // namespace
} // namespace kovalt
