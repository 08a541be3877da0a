/*
 * Checks that a transport route typed into the price grid is saved to the user's XML file and
 * later fills another row by name. Import, export and a damaged file are covered too. The scripted
 * dialogs and questions are queued before the call that raises them, in the order in which they
 * come up.
 */
#include "model/materials/material_fixture.h"
#include "platform/files.h"

namespace kovalt {
namespace {

class Routes : public MaterialProject
{
protected:
    void SaveRoute(QStringView name, QStringView length)
    {
        Material(kStone);
        TypeRow(Materials().lmvMtTransPrice(),
                {{u"Locations", name}, {u"Conveyance", u"汽车"}, {u"UnitPrice", u"0.5"}, {u"Length", length}});
        Materials().SaveCurrentRoute();
    }
};

TEST_F(Routes, ASavedRouteFillsARowOfTheSameName)
{
    SaveRoute(u"东山—工地", u"40");
    const QString file = ReadTextFile(TransportRoutes::UserFileName());
    EXPECT_TRUE(file.contains(
        uR"(建设项目="示范路" 起讫地点名称="东山—工地" 运输方式代码="2" 运输方式名称="汽车" t·km运价="0.5")"));
    EXPECT_FALSE(file.contains(u"材料类型"));

    SaveAndReopen();
    Project().ProjectGLJ().SetHideUnused(false);
    AddRation(kRubble, MaterialSide::Transport, u"9-1-1-1");
    // The name alone is typed. The stored conveyance, price and length come with it, and 0.5 × 40
    // gives the 20 yuan.
    TypeCells(Materials().lmvMtTransPrice(), {{u"Locations", u"东山—工地"}});
    EXPECT_EQ(PriceOf(kRubble), 20_yuan);
    EXPECT_EQ(Materials().lmsMtRations().RecordCount(), 0);
}

TEST_F(Routes, ADamagedFileNeitherStopsTheProjectNorIsLost)
{
    Save();
    // Written after the save and before the reopening, so that the project opens with the broken
    // file already in place.
    const QString path = WriteHomeFile(u"材料运费起讫地点/材料运费起讫地点.xml"_s, "<a><b");
    Reopen();
    EXPECT_TRUE(Materials().Routes().ListRouteNames().isEmpty());
    SaveRoute(u"东山—工地", u"40");
    EXPECT_EQ(Materials().Routes().ListRouteNames(), QStringList{u"东山—工地"_s});
    EXPECT_EQ(ReadFile(path + u".bak"_s), "<a><b");
}

TEST_F(Routes, ImportedRoutesJoinTheTableUntilItIsRead)
{
    SaveRoute(u"甲", u"10");
    SaveRoute(u"乙", u"10");
    ExpectFileDialog(WriteHomeFile(u"in.xml"_s, R"(<r>
        <x 建设项目="示范路" 起讫地点名称="甲" km运距="11"/><x 建设项目="示范路" 起讫地点名称="乙" km运距="12"/>
        <x 建设项目="示范路" 起讫地点名称="丙" km运距="13"/><x 建设项目="别的路" 起讫地点名称="丁"/></r>)"));
    // Questions are expected for names already stored under 示范路. 丙 is new and 丁 belongs to another
    // build project, so neither asks.
    ExpectQuestion(u"“甲”已存在，是否覆盖？"_s, Answer::Cancel);
    ExpectQuestion(u"“乙”已存在，是否覆盖？"_s, Answer::Ok);
    TransportRoutes& routes = Materials().Routes();
    routes.ImportRoutes();
    EXPECT_EQ(routes.FindRoute(u"甲"_s)->Length(), 10_yuan);
    EXPECT_EQ(routes.FindRoute(u"乙"_s)->Length(), 12_yuan);
    EXPECT_EQ(routes.FindRoute(u"丙"_s)->Length(), 13_yuan);

    // The chosen name has no extension, and the export is found as out.xml.
    ExpectFileDialog(HomePath(u"out"_s));
    routes.ExportRoutes();
    const QString exported = ReadTextFile(HomePath(u"out.xml"_s));
    EXPECT_TRUE(exported.contains(u"起讫地点名称=\"丙\""));
    EXPECT_TRUE(exported.contains(u"别的路"));

    // The user's own file is written only when the routes are saved.
    EXPECT_EQ(routes.ListRouteNames(), (QStringList{u"甲"_s, u"乙"_s}));
    // The table has been read from the file again by now, so 乙 is back from 12 to 10 and 丙 is
    // gone.
    EXPECT_EQ(routes.FindRoute(u"乙"_s)->Length(), 10_yuan);
}

} // namespace
} // namespace kovalt
