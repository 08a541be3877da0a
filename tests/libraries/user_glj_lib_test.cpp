/*
 * Drives the user's own resource library both by direct calls and by typing into its views, then
 * checks the records, the saved file and what a restart reads back. Views opens the views on the
 * current library, Add appends an empty record and Type fills it cell by cell, so defaults, checks
 * and price calculation run as they do for a user. Later tests bring in rows from another library
 * and from the file of an older layout. Hints and warnings are announced before the call that
 * raises them.
 */
#include "libraries/resources/user_glj_lib.h"

#include "libraries/resources/custom_machine.h"
#include "libraries/resources/user_lib_views.h"
#include "libraries_fixture.h"

namespace kovalt {
namespace {

class UserLibrary : public SmallLibraries
{
protected:
    using Cells = std::initializer_list<std::pair<const char*, const char*>>;

    void SetUp() override
    {
        // The cost tests depend on these prices: 106.28 for labour, 7.44 for diesel and 0.85 for
        // electricity. Machine 8001001 is shipped here so that a user machine with the same key
        // can compete with it.
        Build("Data/MachineCalcData.dat", "Plain", "MachineCalcData",
              {{"MMPrice", "Code,Name,Specs,Unit,Price\n1051001,机械工,,工日,106.28\n"
                           "3003003,柴油,0号，-10号，-20号,kg,7.44\n3005002,电,,kW·h,0.85"},
               {"MachinePrice", "Code,Name,Unit,ZJ\n8001001,推土机,台班,11"}});
    }

    static UserLibViews& Views()
    {
        GetGLJLib().Views().OpenViews();
        return GetGLJLib().Views();
    }

    static void Type(TlmDataView& view, const TlmDataRecord& record, Cells cells)
    {
        // The row is looked up again for each cell, so typing stays with the record even if an
        // entry moves it. Cells are entered in the order given, which matters where one entry
        // fills or clears another.
        for (const auto& [field, text] : cells)
            view.SetCellText(view.IndexOf(&record), view.FindColumn(QString(field))->Index(), text);
    }

    static QString Shown(TlmDataView& view, const TlmDataRecord& record, QStringView field)
    {
        return view.GetCellDisplayText(view.IndexOf(&record), view.FindColumn(field)->Index());
    }

    static UserResourceRecord& Add(UserLibViews::ResourceView& view, Cells cells)
    {
        UserResourceRecord& resource = *view.AppendRecord();
        Type(view, resource, cells);
        return resource;
    }

    void BuildOldLibrary(const QString& name)
    {
        // The name goes into the statement as it stands, so it must not contain a quote. An empty
        // name makes a row that the library refuses to save.
        BuildBySql("UserData/新工料机.zgl", "CREATE TABLE GLJLIST (Code, Name, Type);"
                                            "INSERT INTO GLJLIST VALUES ('2201001', '" +
                                                name + "', 4)");
    }

    bool OldLibraryIsMarked() const
    {
        return SqlDatabase(HomePath("UserData/新工料机.zgl"), SqlDatabase::Mode::ReadOnly).TableExists(u"Flags");
    }
};

TEST_F(UserLibrary, MachineIsPricedFromItsParts)
{
    UserResourceRecord& machine = Add(Views().Machines(), {{"Code", "8099001"}, {"Name", "钻机"}});
    Type(Views().Machines(), machine,
         {{"ZJ", "120.5"},
          {"DXL", "30"},
          {"JCXL", "45.25"},
          {"RG", "2"},
          {"CY", "54.97"},
          {"Dian", "10"},
          {"YLCC", "3.5"},
          {"QY", "9"},
          {"RGType", "潜水工"}});
    EXPECT_EQ(Shown(Views().Machines(), machine, u"RGType"), "潜水工");
    ASSERT_TRUE(GetGLJLib().Save());
    Restart();

    const MachineCostRecord& costs = *GetCustomMachine().FindMachine(u"8099001;钻机;;台班");
    // BBFee is 120.5 + 30 + 45.25 = 195.75. DLRL is 54.97 × 7.44 + 10 × 0.85 = 417.4768. KBFee
    // adds labour and YLCC to it: 2 × 106.28 + 417.4768 + 3.5 = 633.5368. The base price is BBFee
    // + KBFee; the 9 typed in QY adds nothing.
    EXPECT_EQ(costs.BBFee(), 195.75_yuan);
    EXPECT_EQ(costs.DLRL(), 417.4768_yuan);
    EXPECT_EQ(costs.KBFee(), 633.5368_yuan);
    EXPECT_EQ(costs.RGType(), 2);
    EXPECT_EQ(GetGLJLib().FindGLJByCode("8099001")->BasePrice(), 829.2868_yuan);
}

TEST_F(UserLibrary, FuelCostIsRoundedOnceAndAnEmptyMachineKeepsItsPrice)
{
    UserResourceRecord& machine =
        *GetGLJLib().AddGLJ({.key = {"8001001", "推土机", "", "台班"}, .basePrice = 500_yuan, .type = 8});
    Type(Views().Machines(), machine, {{"ZJ", "0"}});
    // A machine whose costs are all zero has no calculated price, so the 500 it was given stays.
    EXPECT_EQ(machine.BasePrice(), 500_yuan);

    // 0.000744 + 0.000425 = 0.001169, where the rounded costs would give 0.0007 + 0.0004.
    Type(Views().Machines(), machine, {{"CY", "0.0001"}, {"Dian", "0.0005"}});
    EXPECT_EQ(machine.BasePrice(), 0.0012_yuan);
    EXPECT_EQ(GetCustomMachine().FindMachine(machine.Key())->ZJ(), 11_yuan) << "the shipped machine comes first";
}

TEST_F(UserLibrary, ViewsFillAndCheckWhatIsTyped)
{
    Build(
        "Data/GLJTypes.dat", "Plain", "GLJTypes",
        {{"GLJTypeTree", "ID,ParentID,NextSiblingID,Name,Type,DetailType\n66,-1,-1,设备,6,\n7,66,-1,监控设备,6,7501"}});
    auto& materials = Views().Materials();
    UserResourceRecord& sand =
        Add(materials, {{"Code", "5503a01"}, {"Name", "砂"}, {"BasePrice", "80"}, {"MZRate", "1.2345678"}});
    EXPECT_EQ(sand.ID(), 0);
    // The detail type comes from the first four digits of the code, and MZRate is kept to six
    // decimals.
    EXPECT_EQ(sand.DetailType(), 5503);
    EXPECT_EQ(GetGLJLib().FindMaterialData(sand.Key())->MZRate(), 1.234568);
    EXPECT_EQ(Shown(materials, sand, u"Type") + Shown(materials, sand, u"CalculateType"), "材料一般材料");
    Type(materials, sand, {{"Code", "5503A01"}, {"CalculateType", "商品混凝土"}});
    EXPECT_EQ(sand.Code(), "5503a01");
    // Choosing this calculation type clears the price of 80 typed before.
    EXPECT_EQ(sand.BasePrice(), 0_yuan);

    ExpectHint("编号[5503a01]已被占用，请重新输入。");
    const UserResourceRecord& mix = Add(Views().Mixes(), {{"Code", "5503a01"}, {"Name", "砂浆"}});
    // The taken code is refused and stays empty, while the unit m3 is filled in by the view for
    // mixes.
    EXPECT_EQ(mix.Key() + mix.ShortName(), ";砂浆;;m3砂浆");
    EXPECT_EQ(mix.ID(), 1);
    // The type chosen by name wins over the code: 2201001 typed afterwards does not turn 7501 into
    // 2201.
    EXPECT_EQ(Add(Views().Equipment(), {{"DetailType", "监控设备"}, {"Code", "2201001"}}).DetailType(), 7501);
    EXPECT_EQ(materials.RecordCount(), 1);

    std::optional<ResourceType> invalid;
    GetGLJLib().OnInvalidRecord = [&](ResourceType type) { invalid = type; };
    ExpectHint("工料机编号和名称不能为空。");
    EXPECT_FALSE(GetGLJLib().Save());
    // The record reported is the mix left without a code; the callback gets its type, which tells
    // the view to show.
    EXPECT_EQ(invalid, ResourceType::SemiFinished);
    GetGLJLib().Reload();
    EXPECT_EQ(materials.RecordCount(), 0);
    EXPECT_FALSE(GetGLJLib().HasChanges());
}

TEST_F(UserLibrary, NameAloneTakesTheNextCodeOfTheRule)
{
    UserResourceRecord& unnamed = Add(Views().Materials(), {{"Name", "钢"}});
    EXPECT_EQ(unnamed.Code(), "");

    Views().SetNewCodeRule(UserLibViews::NewCodeRule{u"22"_s, 7});
    const UserResourceRecord& steel = Add(Views().Materials(), {{"Name", "钢板"}});
    // The rule holds a prefix and the full length, so "22" and 7 leave five digits to count in,
    // starting from 1.
    EXPECT_EQ(steel.Code(), "2200001");
    EXPECT_EQ(steel.DetailType(), 2200);
    EXPECT_EQ(Add(Views().Materials(), {{"Code", "2200007"}, {"Name", "铁"}}).Code(), "2200007");
    // Codes of another shape are no part of the count: too long, or not a number.
    Add(Views().Materials(), {{"Code", "22000099"}, {"Name", "铜"}});
    Add(Views().Materials(), {{"Code", "22000a9"}, {"Name", "锡"}});
    // The count goes on from the highest fitting code, 2200007, even though that one is a material
    // and this is equipment.
    EXPECT_EQ(Add(Views().Equipment(), {{"Name", "泵"}}).Code(), "2200008");

    Views().SetNewCodeRule(UserLibViews::NewCodeRule{u"9"_s, 7});
    Add(Views().Mixes(), {{"Code", "9999999"}, {"Name", "砂浆"}});
    // 9999999 is the last code of seven digits, so there is no next one and the code stays empty
    // rather than growing longer.
    EXPECT_EQ(Add(Views().Mixes(), {{"Name", "混凝土"}}).Code(), "");
    Views().SetNewCodeRule({});
}

TEST_F(UserLibrary, ComponentsFollowTheirMix)
{
    TGLJLib& library = GetGLJLib();
    UserResourceRecord& first = Add(Views().Mixes(), {{"Code", "1599002"}, {"Name", "甲"}});
    UserResourceRecord& second = Add(Views().Mixes(), {{"Code", "1599001"}, {"Name", "乙"}});
    library.AddMixComponents(first, {{"2", "砂", "", "m3"}, {"1", "水泥", "", "t"}, {"2", "砂", "", "m³"}});
    library.AddMixComponents(second, {{"1", "水泥", "", "t"}});
    // The units m3 and m³ count as the same, so the second 砂 is not added. The components come
    // back ordered by code, which puts 水泥 first.
    ASSERT_EQ(library.GetMixComponents(first.Key()).size(), 2u);
    EXPECT_EQ(library.GetMixComponentsByCode("1599002").front()->GLJName(), "水泥");

    Views().Mixes().GotoRecord(&first);
    EXPECT_EQ(Views().Components().RecordCount(), 2);
    ASSERT_TRUE(library.Save());
    // The mix is already in the file, so deleting it must also remove its two stored components;
    // the one left belongs to the second mix.
    Views().Mixes().DeleteRecord(&first);
    ASSERT_TRUE(library.Save());
    library.Compact();
    Restart();
    EXPECT_EQ(GetGLJLib().Con_GLJ().RecordCount(), 1);
}

TEST_F(UserLibrary, FailedSaveLeavesTheFileWholeAndCanBeRepeated)
{
    Add(Views().Materials(), {{"Code", "2201001"}, {"Name", "钢"}, {"SHRate", "2"}});
    const QByteArray before = ReadFile(GetUserGLJLibFileName());
    {
        const auto full = FullDisk();
        EXPECT_THROW(GetGLJLib().Save(), FileError);
    }
    EXPECT_EQ(ReadFile(GetUserGLJLibFileName()), before);
    // The failed save must leave the changes pending, or the repeated call would have nothing to
    // write.
    EXPECT_TRUE(GetGLJLib().HasChanges());
    ASSERT_TRUE(GetGLJLib().Save());
    Restart();
    EXPECT_EQ(GetGLJLib().FindMaterialData(u"2201001;钢;;")->SHRate(), 2_yuan);
}

TEST_F(UserLibrary, ImportsBringOnlyWhatIsMissing)
{
    TGLJLib other;
    ASSERT_TRUE(other.Open(Build(
        "other.zg10", "Plain", "UserGLJLib",
        {{"GLJList", "ID,Code,Name,Type,New,BasePrice\n0,A,有了,4,1,9\n1,B,材料,4,1,1\n2,C,机械,8,0,2\n3,D,砼,2,0,3"},
         {"MaterialDatas", "ID,SHRate\n0,5\n1,6"},
         {"MachinePrice", "ID,ZJ,BasePrice\n2,2,2"},
         {"Con_GLJ", "ConcreteID,GLJCode,AMount\n3,B,0.5"}})));
    TGLJLib& library = GetGLJLib();
    library.AddGLJ({.key = {"Z", "别的", "", ""}});
    const UserResourceRecord& own = *library.AddGLJ({.key = {"A", "有了", "", ""}, .basePrice = 7_yuan});
    EXPECT_TRUE(own.IsNull(UserResourceRecord::Col::ModifyDateTime));

    // A and B are marked as new in the other library, but A is already here, so one is imported. C
    // lacks the mark and is refused below.
    EXPECT_EQ(library.ImportNewGLJ(other.GLJList(), SaveAfter::No, ResourceOrigin::NotLocal), 1);
    EXPECT_TRUE(library.FindGLJByCode("B")->NotLocal());
    EXPECT_FALSE(library.ImportNewGLJRecord(other.FindGLJByCode("C"), SaveAfter::Yes));
    // B is deleted so that the full import has to bring it again, this time with its material
    // data.
    library.FindGLJByCode("B")->Delete();

    library.ImportGLJLib(other, SaveAfter::No);
    library.ImportGLJLib(other, SaveAfter::Yes);
    // Z and A were here, and B, C and D are brought once despite two imports. A keeps its price of
    // 7 and does not receive the other library's material data.
    EXPECT_EQ(library.GLJList().RecordCount(), 5);
    EXPECT_EQ(own.BasePrice(), 7_yuan);
    EXPECT_EQ(library.FindMaterialData(u"A;有了;;"), nullptr);
    EXPECT_EQ(library.FindMaterialData(u"B;材料;;")->SHRate(), 6_yuan);
    EXPECT_TRUE(library.FindMachinePrice(u"C;机械;;")->New());
    EXPECT_EQ(library.GetMixComponentsByCode("D").at(0)->AMount(), 0.5);
    // The second import finds nothing to add but still saves what the first one left unsaved.
    EXPECT_FALSE(library.HasChanges());
}

TEST_F(UserLibrary, OldLibraryIsMergedOnce)
{
    BuildOldLibrary("钢");
    EXPECT_TRUE(GetGLJLib().FindGLJByCode("2201001")->NotLocal());
    EXPECT_TRUE(OldLibraryIsMarked());
    Restart();
    EXPECT_EQ(GetGLJLib().GLJList().RecordCount(), 1);
}

TEST_F(UserLibrary, OldLibraryIsMarkedOnlyOnceItsRowsAreSaved)
{
    BuildOldLibrary("");
    ExpectHint("工料机编号和名称不能为空。");
    // The row is merged in memory although it cannot be saved yet. The old file stays unmarked
    // until a save succeeds; otherwise the next start would skip rows that were never stored.
    GetGLJLib().FindGLJByCode("2201001")->SetName("钢");
    EXPECT_FALSE(OldLibraryIsMarked());
    EXPECT_TRUE(GetGLJLib().Save());
    EXPECT_TRUE(OldLibraryIsMarked());
}

TEST_F(UserLibrary, FileOfTheOldLayoutCountsAsEmpty)
{
    BuildBySql("UserData/用户工料机.zg10", "CREATE TABLE GLJList (ID)");
    ExpectWarning("无法打开V10以前版本的工料机库文件。");
    // With the library closed, lookups and even AddGLJ return null, so callers have to check the
    // result.
    EXPECT_EQ(GetGLJLib().FindGLJByCode("1"), nullptr);
    EXPECT_EQ(GetGLJLib().FindMachinePrice(u"1;a;;t"), nullptr);
    EXPECT_EQ(GetGLJLib().AddGLJ({}), nullptr);
    EXPECT_FALSE(IsGLJLibOpen());
}

} // namespace
} // namespace kovalt
