/*
 * Checks that projects linked to one unit-price file see each other's prices. The fixture's
 * helpers (typing, undoing, saving, Resource) act on the current project, so a test switches with
 * SetCurrentProject or reaches the other project through m_b and PriceIn. A price typed in one
 * project reaches the other's resource list at once, while its ration lines wait for a flush and
 * its fees for a calculation. The later tests cover undo, exporting, relinking, failing files and
 * the counting of the file's users.
 */
#include "data/archive/file_probes.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/bills/bills_data.h"
#include "model/machines/machine_data.h"
#include "model/materials/editing/price_commands.h"
#include "model/project/linked_files.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/resource_fixture.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/files.h"

#include <QFile>

namespace kovalt {
namespace {

/// Project A of the fixture, and project B with the same ration, linked to A's unit-price file. A is current.
class SharedPrices : public ResourceProject
{
protected:
    void SetUp() override
    {
        ResourceProject::SetUp();
        m_a = &Project();
        ApplyRation();
        // Saved before B is made, because B opens the unit-price file under A's name for it.
        Save();
        m_b = &NewSharingProject(u"B标"_s);
        SetCurrentProject(*m_a);
    }

    // NewProject makes the new project current, so Link() and ApplyRation() below already act on
    // it; only the file name comes from A. The result refers to whichever project is current at
    // the end, which is the new one.
    TKvProject& NewSharingProject(const QString& title)
    {
        NewProject(ProjectType::Bills, title);
        PrepareProject();
        EXPECT_TRUE(Link().OpenFile(m_a->UnitPriceLib().FileName()));
        AddBill({.units = u"m3"_s, .quantity = u"1000"_s});
        ApplyRation();
        return Project();
    }

    // Follows the current project, so after a switch the same call gives another project's link.
    TKvProjectUnitPriceLib& Link() const { return Project().UnitPriceLib(); }
    static TKvRationRecord& RationOf(TKvProject& project) { return *project.RationData().lmsRations().GetRecord(0); }
    static Currency PriceIn(TKvProject& project, const QString& code)
    {
        return project.ProjectGLJ().GetBudgetPrice(project.ProjectGLJ().IDByCode(code));
    }

    // Plain pointers that own nothing. Once a project is closed or reopened, the tests go on with
    // Project() instead.
    TKvProject* m_a = nullptr;
    TKvProject* m_b = nullptr;
};

TEST_F(SharedPrices, AnOpenProjectSeesThePriceAtOnceAndAClosedOneOnOpening)
{
    // The name is kept as a string, since the project it comes from is closed two lines on.
    const QString third = NewSharingProject(u"C标"_s).BaseData().FileName();
    Save();
    GetWorkspace().Close(Project());

    SetCurrentProject(*m_a);
    TypePrice(kDiesel, u"8"_s);
    Save();

    SetCurrentProject(*m_b);
    const auto& ration = RationOf(*m_b);
    EXPECT_EQ(Resource(kDiesel).BudgetPrice(), 8_yuan);
    // One yuan more on diesel adds 50 to the bulldozer, from 820 to 870, so a machine shift burns
    // 50 units of it.
    EXPECT_EQ(Resource(kBulldozer).BudgetPrice(), 870_yuan);
    EXPECT_EQ(Resources().MachineData().GetPriceByID(Resource(kBulldozer).ID()), 870_yuan);
    // The resource list has the new price, but the ration's own line keeps 820 until
    // FlushPriceChanges. The fee lags one step further: it stays at 236690 after the flush and
    // moves to 239415 only with Calculate.
    EXPECT_EQ(Line(ration, kBulldozer).BudgetPrice(), 820_yuan);
    Resources().FlushPriceChanges();
    EXPECT_EQ(Line(ration, kBulldozer).BudgetPrice(), 870_yuan);
    EXPECT_EQ(ration.BuildingFee(), 236690_yuan);
    Calculate();
    EXPECT_EQ(ration.BuildingFee(), 239415_yuan);

    // With no one holding it open, the file is read from the disk.
    GetWorkspace().Close(*m_a);
    GetWorkspace().Close(*m_b);
    EXPECT_EQ(GetUnitPriceLibs().Count(), 0);
    OpenProject(third);
    EXPECT_EQ(Line(RationOf(Project()), kBulldozer).BudgetPrice(), 870_yuan);
    // Opening took prices that differ from those C was saved with, so C counts as modified before
    // anyone edits it.
    EXPECT_TRUE(Project().IsModified());
    SaveAndReopen();
    EXPECT_EQ(RationOf(Project()).BuildingFee(), 239415_yuan);
    const Currency savedTotal = GrandTotal();
    // Working the project out again must change nothing: the saved total already followed the
    // received prices.
    Calculate();
    EXPECT_EQ(GrandTotal(), savedTotal);
}

TEST_F(SharedPrices, SavingTakesUpThePricesThatAreWaiting)
{
    TypePrice(kDiesel, u"8"_s);
    SetCurrentProject(*m_b);
    // B has neither flushed nor calculated here. Saving has to do both, or the reopened ration
    // would still show 236690.
    SaveAndReopen();
    EXPECT_EQ(RationOf(Project()).BuildingFee(), 239415_yuan);
}

// B holds unsaved prices of its own, which its totals already follow: coming back to it works out its bills again only
// for the prices that the file has brought meanwhile.
TEST_F(SharedPrices, ComingBackCalculatesOnlyForThePricesThatArrived)
{
    // Declared before the context object, so it outlives the connection that writes to it.
    int calculations = 0;
    const QObject counter;
    QObject::connect(&m_b->BillsData(), &TKvBillsData::Calculated, &counter, [&calculations] { ++calculations; });
    // Without changes of B's own, the zero below would prove nothing.
    ASSERT_TRUE(m_b->ProjectGLJ().lmsProjectGLJ().HasChanges());
    CatchUpWithLinkedFiles(*m_b);
    EXPECT_EQ(calculations, 0);

    TypePrice(kDiesel, u"8"_s);
    CatchUpWithLinkedFiles(*m_b);
    EXPECT_GT(calculations, 0);
    EXPECT_EQ(RationOf(*m_b).BuildingFee(), 239415_yuan);
}

TEST_F(SharedPrices, UndoIsPassedOnButWhatWasReceivedIsNotUndone)
{
    // 40 more for the operator adds 80 to the bulldozer, 820 to 900, as a shift has two of them.
    TypePrice(kOperator, u"150"_s);
    EXPECT_EQ(m_b->ProjectGLJ().MachineData().GetLabourPrice(0), 150_yuan);
    Undo();
    EXPECT_EQ(PriceIn(*m_b, kOperator), 110_yuan);
    EXPECT_EQ(PriceIn(*m_b, kBulldozer), 820_yuan);
    Redo();
    EXPECT_EQ(PriceIn(*m_b, kBulldozer), 900_yuan);

    m_b->ProjectGLJ().FlushPriceChanges();
    // Calls B's own history, as Undo() would act on A. The received price is no step of B's, so
    // both projects stay at 900.
    m_b->OpManager().Undo();
    EXPECT_EQ(PriceIn(*m_b, kBulldozer), 900_yuan);
    EXPECT_EQ(PriceIn(*m_a, kBulldozer), 900_yuan);
}

TEST_F(SharedPrices, NewResourcesAndTheFixedCostRateAreSharedButEquipmentIsNot)
{
    ApplyRation(u"1-1-1-4"_s);
    ApplyRation(u"1-1-1-7"_s);
    // B has neither of these rations, yet their concrete and generator are priced in it. The pump,
    // being equipment, stays with A.
    EXPECT_EQ(PriceIn(*m_b, kConcrete), 300_yuan);
    EXPECT_EQ(m_b->ProjectGLJ().MachineData().GetPriceByID(m_b->ProjectGLJ().IDByCode(kGenerator)), 450_yuan);
    EXPECT_FALSE(m_b->ProjectGLJ().FindByCode(kPump));

    Project().Property().SetMachineBBFeeRate(1.2);
    Calculate();
    EXPECT_EQ(m_b->Property().GetMachineBBFeeRate(), 1.2);
    // The fixed part of the bulldozer's price is 250, and 0.2 of it adds 50 to 820.
    EXPECT_EQ(PriceIn(*m_b, kBulldozer), 870_yuan);
}

// 还原预算价 sets the fixed-cost rate back to 1 within its step, so its undo takes the rate back with the prices, and
// passes it on as the change was.
TEST_F(SharedPrices, UndoOfRestoringThePricesTakesBackTheFixedCostRate)
{
    Project().Property().SetMachineBBFeeRate(1.2);
    Calculate();
    EXPECT_EQ(PriceIn(*m_a, kBulldozer), 870_yuan);

    RestoreBudgetPrices(Project(), TKvProjectUnitPriceLib::MaterialData::Keep);
    EXPECT_EQ(Project().Property().GetMachineBBFeeRate(), 1);
    EXPECT_EQ(m_b->Property().GetMachineBBFeeRate(), 1);

    Undo();
    EXPECT_EQ(Project().Property().GetMachineBBFeeRate(), 1.2);
    EXPECT_EQ(m_b->Property().GetMachineBBFeeRate(), 1.2);
    EXPECT_EQ(PriceIn(*m_a, kBulldozer), 870_yuan);

    Redo();
    EXPECT_EQ(Project().Property().GetMachineBBFeeRate(), 1);
    // Calculating after undo, redo and undo shows that the price and the rate came back together:
    // a rate left at 1 would give 820.
    Undo();
    Calculate();
    EXPECT_EQ(PriceIn(*m_a, kBulldozer), 870_yuan);
}

TEST_F(SharedPrices, AMaterialCalculationArrivesWholeAndLeavesWithUndo)
{
    // The two projects number their libraries differently.
    SetCurrentProject(*m_b);
    // This extra library comes first in B, so the quarry library gets another ID there than in A.
    Project().RationLibs().AddLib(u"示例估算指标"_s);
    SetCurrentProject(*m_a);
    const int quarry = Project().RationLibs().AddLib(BuildRationLib(u"料场定额"_s, LibraryTables()));
    Project().RationLibs().OpenLib(quarry);
    Materials().SetRationLibID(quarry);

    ProduceOnSite(kCement, u"1-1-1-2"_s, u"10"_s);
    auto& route = Append(Materials().lmvMtTransPrice(), u"Locations", u"料场-工地"_s);
    Type(Materials().lmvMtTransPrice(), route, u"Conveyance", u"汽车"_s);
    Type(Materials().lmvMtTransPrice(), route, u"OtherPrice", u"10"_s);
    Type(Materials().lmvMtTransPrice(), route, u"SumRate", u"0.5"_s);
    const Currency price = Resource(kCement).BudgetPrice();
    // Makes sure that the calculation has moved the price from 400, or the comparison with B would
    // be empty.
    ASSERT_NE(price, 400_yuan);

    TMaterialData& other = m_b->ProjectGLJ().MaterialData();
    ASSERT_EQ(other.lmsMtRations().RecordCount(), 1);
    // B did not add this library itself; it came with the calculation. The received ration must
    // carry B's ID for it, found by name, not A's.
    EXPECT_EQ(other.lmsMtRations().GetRecord(0)->LibID(), m_b->RationLibs().LibByName(u"料场定额"_s)->ID());
    GetWorkspace().Calculate(*m_b);
    EXPECT_EQ(PriceIn(*m_b, kCement), price);

    // Eight steps in A take back the whole calculation. B's tables and the shared one must then be
    // empty, and a table with rows left is named in the message.
    for (int step = 0; step < 8; ++step)
        Undo();
    EXPECT_EQ(PriceIn(*m_b, kCement), 400_yuan);
    for (const TlmDataSet* table : std::initializer_list<const TlmDataSet*>{
             &other.lmsMtPrice(), &other.lmsMtTransPrice(), &other.lmsMtOrgPrice(), &other.lmsMtRations(),
             &other.lmsMtGLJList(), &Link().Lib()->lmsMtGLJList()})
        EXPECT_EQ(table->RecordCount(), 0) << table->Name().toStdString();
}

TEST_F(SharedPrices, AnExportIsACopyThatCanBeLinkedAndNeverItsOwnSource)
{
    const QString copy = HomePath(u"去年单价.zvu"_s);
    ASSERT_TRUE(Link().ExportFile(copy));
    EXPECT_EQ(GetTitleFromFile(copy), u"去年单价"_s);
    ExpectError(u"导出单价文件出现错误。"_s);
    EXPECT_FALSE(Link().ExportFile(Link().FileName()));

    // Typed after the export, so the copy keeps diesel at 7 while the shared file goes to 8.
    TypePrice(kDiesel, u"8"_s);
    ExpectError(u"找不到单价文件"_s);
    EXPECT_FALSE(Link().OpenFile(HomePath(u"没有.zvu"_s)));
    // A failed opening leaves the old link in place: A and B still hold the file. Once A moves to
    // the copy, only B does.
    EXPECT_EQ(Link().Lib()->RefCount(), 2);
    ASSERT_TRUE(Link().OpenFile(copy));
    EXPECT_EQ(m_b->UnitPriceLib().Lib()->RefCount(), 1);
    EXPECT_EQ(Line(RationOf(*m_a), kBulldozer).BudgetPrice(), 820_yuan);
    EXPECT_EQ(PriceIn(*m_b, kDiesel), 8_yuan);
    SaveAndReopen();
    EXPECT_EQ(Link().GetFileTitle(), u"去年单价"_s);

    Link().Close();
    const QString unlinked = HomePath(u"单独.zvu"_s);
    ASSERT_TRUE(Link().ExportFile(unlinked));
    // Exporting works from a project without a link and does not create one.
    EXPECT_FALSE(Link().HasOpenFile());
    ASSERT_TRUE(m_b->UnitPriceLib().OpenFile(unlinked));
    EXPECT_EQ(PriceIn(*m_b, kDiesel), 7_yuan);
}

TEST_F(SharedPrices, AFileThatCannotBeWrittenOrFoundIsReported)
{
    const QString fileName = Link().FileName();
    TypePrice(kDiesel, u"8"_s);
    {
        // Fails only the replacement of the unit-price file. The observer ends with its block, so
        // the Save after it goes through.
        const ReplaceObserver failing([&](ReplaceStep, const QString& path, const QString&) {
            if (path == fileName)
                throw FileError(u"磁盘已满"_s);
        });
        ExpectWarning(u"磁盘已满"_s);
        EXPECT_FALSE(Link().SaveFile(TKvProjectUnitPriceLib::IfUnlinked::Explain));
    }
    Save();

    const QString project = Project().BaseData().FileName();
    // Both holders have to go, or the prices would still be in memory when the file is missing.
    GetWorkspace().Close(*m_b);
    GetWorkspace().Close(*m_a);
    ASSERT_TRUE(QFile::remove(fileName));
    ExpectHint(u"找不到单价文件[A标]，请重新选择单价文件。"_s);
    OpenProject(project);
    // The project keeps its own copy of the prices, so 8 survives the loss of the file.
    EXPECT_EQ(Resource(kDiesel).BudgetPrice(), 8_yuan);
    ExpectHint(u"当前项目没有单价文件"_s);
    EXPECT_FALSE(Link().SaveFile(TKvProjectUnitPriceLib::IfUnlinked::Explain));
}

TEST_F(SharedPrices, BillsThatNameOneFileShareItsEntry)
{
    auto& list = Project().UnitPriceLibList();
    EXPECT_FALSE(list.Acquire({}));
    // A and B hold the entry already. Two Acquires make 4, and each Release takes one back: 3,
    // then 2. An empty name gets no entry.
    auto* entry = list.Acquire(Link().FileName());
    EXPECT_EQ(list.Acquire(Link().FileName()), entry);
    list.Release(entry);
    EXPECT_EQ(Link().Lib()->RefCount(), 3);
    list.Release(entry);
    EXPECT_EQ(Link().Lib()->RefCount(), 2);
}

} // namespace
} // namespace kovalt
