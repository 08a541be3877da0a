/*
 * Damages saved projects and checks what is mended when they are opened again. Damage writes the
 * faults with SQL behind the model's back, and Split prepares duplicates by giving a line its own
 * copy of a resource. The tests then follow the surviving resource through lines, items, machines
 * and materials, since each of these holds its ID. Records are looked up again after Damage,
 * because it reopens the project; only IDs are carried across.
 */
#include "libraries/resources/correct_glj.h"
#include "model/machines/machine_data.h"
#include "model/project/project_base_data.h"
#include "model/resources/resource_fixture.h"
#include "model/resources/resource_merging.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/sqlite.h"

namespace kovalt {
namespace {

// Adds to the resource project the means to corrupt its file, to supply a table of corrections and
// to make duplicates.
class ResourceRepairs : public ResourceProject
{
protected:
    /// Changes the saved project as another program might, and opens it again.
    void Damage(const QString& sql)
    {
        // Pending edits have to be in the tables before the SQL runs on them. If writing the
        // archive fails, the assertion leaves only this helper, and the test goes on without
        // reopening.
        Save();
        Project().GetConnection().ExecuteScript(sql);
        ASSERT_TRUE(Project().BaseData().SaveArchive());
        Reopen();
    }

    /// Each row is the old key's four texts, then the new one's.
    void SetCorrections(const QString& rows)
    {
        SqlDatabase file;
        // Ver is added after the insert, so the rows need just their eight texts. They go into the
        // SQL as they are and must bring their own brackets and quotes.
        file.ExecuteScript(
            u"CREATE TABLE GLJList (OldCode, OldName, OldSpecs, OldUnit, NewCode, NewName, NewSpecs, NewUnit);"
            "INSERT INTO GLJList VALUES %1; ALTER TABLE GLJList ADD COLUMN Ver"_s.arg(rows));
        WriteHomeFile(u"Data/CorrectGLJ"_s, file.Serialize());
        GetCorrectGLJ().Open();
    }

    /// Puts a copy of the resource in its place in the ration.
    int Split(const TKvRationRecord& ration, const QString& code)
    {
        // The copy gets a suffixed code, such as 5509001-1, so it is a distinct resource until
        // something makes the codes equal.
        const auto* copy = Resources().AddVariant(Resource(code).ID());
        auto& line = Line(ration, code);
        const RecordEdit edit(line);
        line.SetGLJID(copy->ID());
        line.SetRGLJID(copy->ID());
        return copy->ID();
    }

    // Counts from 0 through the rations and items of the earthwork bill, which must have that
    // many. It asks the project each time and so works after reopening.
    TKvRationRecord& Ration(int position) const { return Rations().ListBillRations(Earthwork().ID())[position]; }
};

TEST_F(ResourceRepairs, DuplicatesAreMergedInEveryTable)
{
    ApplyRation();
    const int cement = Split(ApplyRation(), kCement);
    const int bulldozer = Split(Ration(1), kBulldozer);
    Resources().MachineData().AddMachine(bulldozer);
    AddItem(u"5509001-1"_s, 1);
    ProduceOnSite(u"5509001-1"_s, u"1-1-1-2"_s, u"1"_s);
    // The first ration has both copies of cement.
    Project().GLJData().lmsGLJ().AddRecord([&](TKvGLJRecord& line) {
        line.SetRationID(Ration(0).ID());
        line.SetGLJID(cement);
        line.SetRGLJID(cement);
        line.SetType(4);
        line.SetQuantity(1);
    });
    Project().UnitPriceLib().Close();
    // Cutting the codes to seven characters turns 5509001-1 back into 5509001, so each copy now
    // has the same key as its original.
    Damage(u"UPDATE ProjectGLJ SET Code = substr(Code, 1, 7); DELETE FROM RelaFileList WHERE FileType = 3"_s);

    const int survivor = Resource(kCement).ID();
    EXPECT_FALSE(Resources().FindByID(cement));
    EXPECT_FALSE(Resources().FindByID(bulldozer));
    EXPECT_FALSE(Resources().MachineData().FindMachine(bulldozer));
    // The ration's own 3 and the added 1 become one line of 4; keeping both would leave two lines
    // for one resource.
    EXPECT_EQ(Line(Ration(0), kCement).Quantity(), 4);
    EXPECT_EQ(Line(Ration(1), kCement).RGLJID(), survivor);
    EXPECT_EQ(Line(Ration(1), kBulldozer).GLJID(), Resource(kBulldozer).ID());
    EXPECT_EQ(Ration(2).GLJID(), survivor);
    EXPECT_EQ(Ration(2).Code(), kCement);
    // The calculation belonged to the copy and has moved to the survivor with its production
    // ration.
    EXPECT_TRUE(Materials().HasMaterial(survivor));
    EXPECT_EQ(Materials().Tables().LinesOfMaterial(survivor).size(), 1);
}

TEST_F(ResourceRepairs, TheDuplicateCheckMergesWhatDiffersOnlyInSpecification)
{
    ApplyRation();
    ApplyRation();
    auto* labour = Resources().FindByID(Split(Ration(1), kLabour));
    auto* dearer = Resources().AddVariant(Resource(kLabour).ID());
    // The copy differs from the original in specification and in its word for the unit, the other
    // variant in specification and in price.
    SetKeyOf(*labour, {kLabour, u"人工"_s, u"a"_s, u"天"_s});
    SetKeyOf(*dearer, {kLabour, u"人工"_s, u"b"_s, u"工日"_s});
    dearer->SetBudgetPrice(200_yuan);
    // Three rows now share the code, so the original is found by its full key: code, name,
    // specification and unit.
    Resources().FindByKey(u"1001001;人工;;工日")->SetSpecs(u"a1"_s);

    ExpectHint(u"成功合并1条重复工料机。"_s);
    Resources().MergeSameCodeName();
    // The merged resource loses its specification and takes the usual unit, 工日 for 天. The variant
    // at 200 stays apart because its price differs.
    EXPECT_EQ(labour->Key(), u"1001001;人工;;工日"_s);
    EXPECT_TRUE(dearer->IsInDataSet());
    for (const int position : {0, 1}) {
        EXPECT_EQ(Line(Ration(position), kLabour).GLJID(), labour->ID());
        EXPECT_EQ(Line(Ration(position), kLabour).Unit(), u"工日"_s);
        EXPECT_EQ(Line(Ration(position), kLabour).RationPrice(), 106.28_yuan);
    }
}

TEST_F(ResourceRepairs, CorrectionsRenameResourcesAndRedirectStrayLines)
{
    ApplyRation();
    CalculateMaterial(kCement);
    // The first row renames a resource under its own code, the second leads an old code to another
    // one. Both must be in place before Damage, since opening the project applies them.
    SetCorrections(u"('8001002', '试验推土机', '', '台班', '8001002', '推土机', '履带式', '台班'), "
                   "('5509000', '水泥', '', 't', '5509001', '32.5级水泥', '', 't')"_s);
    Project().UnitPriceLib().Close();
    // No resource has the ID 900, so the lines and the material can find their way back only
    // through the corrected key.
    Damage(u"UPDATE GLJList SET Code = '5509000', Name = '水泥', GLJID = 900, RGLJID = 900 WHERE Code = '5509001';"
           "UPDATE MaterialPrice SET Code = '5509000', Name = '水泥', ID = 900;"
           "DELETE FROM RelaFileList WHERE FileType = 3"_s);

    EXPECT_EQ(Resource(kBulldozer).Specs(), u"履带式"_s);
    EXPECT_EQ(Line(Ration(0), kBulldozer).RName(), u"推土机"_s);
    EXPECT_EQ(Resources().MachineData().FindMachine(Resource(kBulldozer).ID())->Name(), u"推土机"_s);
    EXPECT_EQ(Line(Ration(0), kCement).RGLJID(), Resource(kCement).ID());
    EXPECT_EQ(Line(Ration(0), kCement).RCode(), kCement);
    EXPECT_TRUE(Materials().HasMaterial(Resource(kCement).ID()));
    EXPECT_FALSE(Resources().lmsProjectGLJ().HasChanges());
}

TEST_F(ResourceRepairs, WrongTypesAndStalePricesAreMendedOnOpening)
{
    ApplyRation();
    SaveAndReopen();
    // A sound project must not count as modified just because it was opened and checked.
    EXPECT_FALSE(Project().IsModified());

    Damage(u"UPDATE ProjectGLJ SET DetailType = 15 WHERE Code = '5509001';"
           "UPDATE GLJList SET BudgetPrice = 1 WHERE Code = '1001001'"_s);
    EXPECT_EQ(Resource(kCement).TypeSort(), 20);
    EXPECT_EQ(Line(Ration(0), kCement).Type(), 2);
    // A line holds a copy of its resource's price, and the resource wins: the stored 1 gives way
    // to 120.
    EXPECT_EQ(Line(Ration(0), kLabour).BudgetPrice(), 120_yuan);
}

} // namespace
} // namespace kovalt
