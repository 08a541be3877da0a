/*
 * Checks that projects on one unit-price file share their calculated materials and machines,
 * though each numbers its resources and libraries in its own way. JoinWithNewProject makes the
 * second project current, and SetCurrentProject switches back, which decides whose data helpers
 * such as Materials and Price reach. Edits, deletions and undo in one project must arrive in the
 * other under that one's numbers. The remaining tests look at the file itself: when saving may
 * change it, and which rows it takes.
 */
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/materials/material_fixture.h"
#include "model/rations/project_ration_libs.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

class SharedMaterials : public MaterialProject
{
protected:
    /// A new project on the current one's unit-price file, which numbers its resources differently.
    void JoinWithNewProject(UnitPriceParts parts = {}, const QString& title = u"B标"_s)
    {
        // The name is read first, because after NewProject the helper Project means the new one.
        const QString file = Project().UnitPriceLib().FileName();
        NewProject(ProjectType::Bills, title);
        Project().Property().SetFZFeeRate(0.05);
        Project().Property().SetIsCalcGYFeeRate(false);
        Project().ProjectGLJ().SetHideUnused(false);
        // The pump is added before the file is opened, so that the resources arriving from it get
        // other numbers than in the first project. A number carried over unchanged would then
        // point to another resource and show up in the prices.
        FillNewRecord(Project().ProjectGLJ().NewRecord(), [](TKvProjectGLJRecord& pump) {
            pump.SetKeyParts({u"7777777"_s, u"泵"_s, {}, u"台"_s});
            pump.SetTypeAndSort(static_cast<int>(ResourceType::Equipment));
        });
        ASSERT_TRUE(Project().UnitPriceLib().OpenFile(file, parts));
    }
    Currency Price(const QString& code) const
    {
        return Project().ProjectGLJ().GetBudgetPrice(Project().ProjectGLJ().IDByCode(code));
    }
};

TEST_F(SharedMaterials, ALinkedProjectTakesTheWholeCalculation)
{
    AddRation(kStone, MaterialSide::Transport, u"9-1-1-1");
    Materials().SetRationParam(1, MaterialSide::Transport, 2);
    AddRation(kStone, MaterialSide::Origin, u"8-1-1-2");
    Save();

    JoinWithNewProject();
    Calculate();
    // 12 + 0.5 + 66, and 1.4 shifts of 490.
    EXPECT_EQ(Price(kStone), 85.36_yuan);
    ASSERT_EQ(Materials().lmsMtRations().RecordCount(), 2);
    // The ration must refer to the library by the number it has in the joining project.
    EXPECT_EQ(Materials().lmsMtRations().GetRecord(0)->LibID(), LibID());

    Project().ProjectGLJ().SetBudgetPrice(Project().ProjectGLJ().IDByCode(kDiesel), 8_yuan);
    EXPECT_EQ(Price(kLorry), 530_yuan);
    // The received calculation keeps working on its own: 40 more for the lorry's diesel adds 1.4 ×
    // 0.4 = 0.56.
    EXPECT_EQ(Price(kStone), 85.92_yuan);
}

TEST_F(SharedMaterials, EditsAndTheirUndoReachTheOtherProject)
{
    TKvProject& first = Project();
    JoinWithNewProject();
    TKvProject& second = Project();
    // Taken while the second project is current, this keeps pointing at its tables when the
    // helpers turn back to the first.
    const MaterialTables& theirs = Materials().Tables();
    const auto theirPrice = [&] { return second.ProjectGLJ().FindByCode(kStone)->BudgetPrice(); };

    SetCurrentProject(first);
    AddRation(kStone, MaterialSide::Transport, u"9-1-1-1");
    EXPECT_EQ(theirPrice(), 4.9_yuan);
    ASSERT_EQ(theirs.lines.RecordCount(), 1);
    // Both numbers are looked up in the second project, since the first one's have no meaning
    // there.
    EXPECT_EQ(theirs.lines.GetRecord(0)->GLJID(), second.ProjectGLJ().IDByCode(kLorry));
    EXPECT_EQ(theirs.rations.GetRecord(0)->LibID(), second.RationLibs().LibByName(u"试验定额"_s)->ID());

    // Fixed costs of 110 make the shift 500, so the haul in the other project must go from 4.9 to
    // 5.
    Type(Machines().lmvMachinePrice(), *Machines().FindMachine(Resource(kLorry).ID()), u"ZJ", u"110"_s);
    EXPECT_EQ(second.ProjectGLJ().MachineData().FindMachine(theirs.lines.GetRecord(0)->GLJID())->ZJ(), 110_yuan);
    EXPECT_EQ(theirPrice(), 5_yuan);

    Material(kStone);
    Delete(Materials().lmvMtPrice());
    EXPECT_EQ(theirs.materials.RecordCount() + theirs.rations.RecordCount() + theirs.lines.RecordCount(), 0);
    Undo();
    // Undo brings back one material, one ration and one resource line in the other project as
    // well.
    EXPECT_EQ(theirs.materials.RecordCount() + theirs.rations.RecordCount() + theirs.lines.RecordCount(), 3);

    SetCurrentProject(second);
    Calculate();
    EXPECT_EQ(theirPrice(), 5_yuan);
}

TEST_F(SharedMaterials, AMachineKeepsItsCompositionInEveryProject)
{
    TKvProject& first = Project();
    const int paver = Resource(kPaver).ID();
    // Whether it takes all that the file has or only its prices, a project gets the machines that are new to it.
    JoinWithNewProject({.machines = false, .materials = false});
    // Grease and gas have to arrive although neither machines nor materials were asked for.
    EXPECT_EQ(Machines().CompositionOf(Project().ProjectGLJ().IDByCode(kPaver)).size(), 2);
    Save();
    GetWorkspace().Close(Project());
    SetCurrentProject(first);
    JoinWithNewProject({}, u"C标"_s);
    TKvProject& second = Project();
    // Calculates the second project whichever one is current, so that its price can be read while
    // the first is being edited.
    const auto priceInSecond = [&] {
        GetWorkspace().Calculate(second);
        return second.ProjectGLJ().FindByCode(kPaver)->BudgetPrice();
    };
    EXPECT_EQ(priceInSecond(), 106.062_yuan);

    SetCurrentProject(first);
    // The number belongs to the first project, so that one is made current before the machine is
    // looked up.
    Machines().GotoMachine(paver);
    TypeCells(Machines().lmvMachinePrice(), {{u"Fuel1", u"4"}});
    EXPECT_EQ(priceInSecond(), 108_yuan);
    Undo();
    EXPECT_EQ(priceInSecond(), 106.062_yuan);
    EXPECT_EQ(Price(kPaver), 106.062_yuan);
}

TEST_F(SharedMaterials, AReceivedFuelPriceDoesNotKeepTheWageFromAFuelMadeOnSite)
{
    TKvProject& first = Project();
    AddRation(kDiesel, MaterialSide::Origin, u"8-1-1-1");
    JoinWithNewProject();
    TKvProject& second = Project();

    // A unit takes 0.3 days, and 5 % of their base price for auxiliary production.
    SetCurrentProject(first);
    // Diesel is made by labour here, so the first project sends both the wage of 200 and a diesel
    // price of 61.5 that already contains it.
    TypePrice(kLabour, u"200"_s);
    EXPECT_EQ(Price(kDiesel), 61.5_yuan);
    SetCurrentProject(second);
    Project().ProjectGLJ().SetBudgetPrice(Project().ProjectGLJ().IDByCode(kLabour), 100_yuan);
    // 0.3 × 100 + 1.5: the second project must work diesel out again from its own wage, not hold
    // on to the 61.5 it received.
    EXPECT_EQ(Price(kDiesel), 31.5_yuan);
}

// Every save of every project on the file writes its calculation there, so only what the file holds otherwise may
// change it: else the file would be written anew each time.
TEST_F(SharedMaterials, ASaveChangesTheFileOnlyWhereItHoldsTheCalculationOtherwise)
{
    AddRation(kStone, MaterialSide::Transport, u"9-1-1-1");
    AddRation(kStone, MaterialSide::Origin, u"8-1-1-2");
    Save();
    TKvUnitPriceLib& file = *Project().ProjectGLJ().UnitPriceFile();
    ASSERT_FALSE(file.HasChanges());
    ASSERT_TRUE(Materials().SaveToUnitPriceFile());
    EXPECT_FALSE(file.HasChanges());

    // The file is altered behind the project's back, in one code and one deleted line, to give the
    // save something to put right. The inner block ends the edit before the file is used again.
    UnitPriceRationRecord& hauling = *file.lmsMtRations().Locate(u"Code", u"9-1-1-1"_s);
    {
        const RecordEdit edit(hauling);
        hauling.SetCode(u"9-1-1-2"_s);
    }
    file.lmsMtGLJList().GetRecord(0)->Delete();
    ASSERT_TRUE(Materials().SaveToUnitPriceFile());
    EXPECT_TRUE(file.HasChanges());
    // Still two rations: the altered one is replaced, not joined by a second copy. The three
    // resource lines are one for the haul and two for the stone.
    ASSERT_EQ(file.lmsMtRations().RecordCount(), 2);
    EXPECT_TRUE(file.lmsMtRations().Locate(u"Code", u"9-1-1-1"_s));
    EXPECT_EQ(file.lmsMtGLJList().RecordCount(), 3);
}

// The shipped example names its library from the user's folder, and a file written in another user's folder names it
// from there: a name that leads to the project's library is the same library, and no cause to write the file anew.
TEST_F(SharedMaterials, ALibraryNamedOtherwiseInTheFileKeepsItsName)
{
    AddRation(kStone, MaterialSide::Transport, u"9-1-1-1");
    Save();
    TKvUnitPriceLib& file = *Project().ProjectGLJ().UnitPriceFile();
    UnitPriceRationLibRecord& listed = *file.lmsMtRationLibs().GetRecord(0);
    const QString fullName = listed.FileName();
    // The prefix must be there, as the next line cuts off exactly that many characters to put
    // {app}/ in its place.
    ASSERT_TRUE(fullName.startsWith(GetAppPath()));
    const QString fromUserFolder = u"{app}/"_s + fullName.mid(GetAppPath().size());
    {
        const RecordEdit edit(listed);
        listed.SetFileName(fromUserFolder);
    }
    // Saving settles the renaming, so any change found below comes from SaveToUnitPriceFile alone.
    Save();
    ASSERT_FALSE(file.HasChanges());

    ASSERT_TRUE(Materials().SaveToUnitPriceFile());
    EXPECT_FALSE(file.HasChanges());
    EXPECT_EQ(file.lmsMtRationLibs().GetRecord(0)->FileName(), fromUserFolder);

    // A real change writes the calculation again, under the name the file knows.
    file.lmsMtGLJList().GetRecord(0)->Delete();
    ASSERT_TRUE(Materials().SaveToUnitPriceFile());
    EXPECT_TRUE(file.HasChanges());
    ASSERT_EQ(file.lmsMtRationLibs().RecordCount(), 1);
    EXPECT_EQ(file.lmsMtRationLibs().GetRecord(0)->FileName(), fromUserFolder);
}

TEST_F(SharedMaterials, RowsWithoutAnOwnerStayOutOfTheFile)
{
    AddRation(kStone, MaterialSide::Transport, u"9-1-1-1");
    AddRation(kRubble, MaterialSide::Origin, u"8-1-1-1");
    TKvUnitPriceLib& file = *Project().ProjectGLJ().UnitPriceFile();
    // With its resource gone from the file, the stone's rows have nothing there to belong to.
    file.FindGLJ(Resource(kStone).Key())->Delete();

    ASSERT_TRUE(Materials().SaveToUnitPriceFile());
    // The save still succeeds and writes the rubble with its ration. The stone's material, haul,
    // ration and distance parameter are all left out.
    EXPECT_EQ(file.lmsMtPrice().RecordCount(), 1);
    EXPECT_EQ(file.lmsMtRations().RecordCount(), 1);
    EXPECT_EQ(file.lmsMtTransPrice().RecordCount() + file.lmsMtMinorRation().RecordCount(), 0);
}

} // namespace
} // namespace kovalt
