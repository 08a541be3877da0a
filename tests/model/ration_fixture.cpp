/*
 * Writes a small ration library from CSV text, attaches it to a new bills project and sets known
 * rates and prices, so that tests can expect exact sums. SetUp runs in a fixed order: the library
 * file first, then the project, then PrepareProject, which attaches the file by its title, and
 * last the bill. The lookups throw an Error that names what they did not find, so they can return
 * references. Rations are entered by typing into a grid cell inside one undo step.
 */
#include "model/ration_fixture.h"

#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/fees/fee_rates.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "tools/data/data_builder.h"

namespace kovalt {
namespace {

const QString kLibTitle = u"试验定额"_s;

template <typename T>
T& Required(T* found, const QString& what)
{
    if (!found)
        throw Error(u"There is no %1"_s.arg(what));
    return *found;
}

} // namespace

std::map<QString, QString> RationProject::LibraryTables() const
{
    // The tables are joined by ID: in Ration_GLJ.csv, RationID points into RationItems.csv and
    // GLJID into GLJList.csv. Each ration's BasePrice agrees with its lines at base prices, for
    // example 1-1-1-1: 2 × 100 + 3 × 350 + 0.5 × 700 = 1600, which its line for item 6 repeats.
    // The bulldozer's 700 agrees with MachinePrice.csv in the same way: 150 + 50 + 40 + 10, plus 2
    // operators at 100 and 50 diesel at 5. Keep these sums in step when a price or an amount
    // changes.
    return {
        {u"LibInfo.csv"_s, u"LibID,LibName,ShortName,LibType,CodeLength\n1,试验定额,试,0,8\n"_s},
        {u"RationTree.csv"_s, u"ID,ParentID,NextSiblingID,Code,Name,Name2\n1,-1,-1,1,路基,Subgrade\n"_s},
        {u"SectionText.csv"_s, u"SectionID,Content,Note\n1,挖运,按天然方计\n"_s},
        {u"GLJList.csv"_s, uR"(ID,Code,Name,Specs,Unit,BasePrice,Type,CalculateType
1,1001001,人工,,工日,100,1,0
2,1051001,机械工,,工日,100,1,0
3,3003003,柴油,0号，-10号，-20号,kg,5,4,0
4,5509001,32.5级水泥,,t,350,4,0
5,8001002,试验推土机,,台班,700,8,0
6,9999001,定额基价,,元,1,9,0
7,1511001,商品混凝土,,m3,300,4,1
8,7509001,水泵,,台,50,6,0
9,1501001,M5水泥砂浆,,m3,0,2,0
)"_s},
        {u"MachinePrice.csv"_s, uR"(ID,Code,Name,Specs,Unit,BasePrice,ZJ,DXL,JCXL,AZFZ,RG,CY,RGType
5,8001002,试验推土机,,台班,700,150,50,40,10,2,50,0
)"_s},
        {u"RationItems.csv"_s, uR"(ID,IDCode,Code,Name,Caption,Unit,BasePrice,SectionID,FeeType
1,10101001,1-1-1-1,加固土,加固土,10m3,1600,1,1
2,10101002,1-1-1-2,人工挖土,人工挖土,100m3,2000,1,1
3,10101003,1-1-1-3,撒布水泥,撒布水泥,t,350,1,2
4,10101004,1-1-1-4,浇筑基础,浇筑基础,10m3,3050,1,1
5,10101005,1-1-1-5,垫层,垫层厚%scm,1000m2,1000,1,4
6,10101006,1-1-1-6,垫层每增1cm,垫层每增1cm,1000m2,100,1,4
)"_s},
        {u"Ration_GLJ.csv"_s, uR"(RationID,GLJID,Type,Amount,Proportion
1,1,1,2,0
1,4,4,3,0
1,5,8,0.5,0
1,6,9,1600,0
2,1,1,20,0
3,4,4,1,0
4,7,4,10,0
4,8,6,1,0
4,9,2,4,0
5,1,1,10,0
6,1,1,1,0
)"_s},
        {u"MinorRation.csv"_s, u"RationID,MinorIndex,Param1,MinorID1,StdValue1,Step1\n5,0,厚度cm,6,15,1\n"_s},
    };
}

QString RationProject::BuildRationLib(const QString& title, const std::map<QString, QString>& tables) const
{
    // Joined without a separator, so the folder's path has to end in one. A title used twice leads
    // to the same file.
    const QString path = GetConfigInfo().GetRationLibPath() + title + u".zvr"_s;
    datatool::BuildDataFileFromText(u"container = RationLib\nschema = RationLib\ntitle = %1\n"_s.arg(title), tables,
                                    path);
    return path;
}

void RationProject::SetUp()
{
    // LibraryTables is virtual, so the tables of a derived fixture are in the file before the
    // project attaches it.
    BuildRationLib(kLibTitle, LibraryTables());
    NewProject(ProjectType::Bills);
    PrepareProject();
    m_billId = AddBill({.code = u"203-1"_s, .name = u"路基土方"_s, .units = u"m3"_s, .quantity = u"1000"_s}).ID();
}

void RationProject::PrepareProject()
{
    TKvProjectRationLibs& libs = Project().RationLibs();
    const int libId = libs.AddLib(kLibTitle);
    libs.OpenLib(libId);
    libs.SetActiveLib(libId);
    SetRates();

    struct Price
    {
        // A reference is enough, because the codes are static members that outlive the loop.
        const QString& code;
        Currency base;
        Currency budget;
    };
    // The project has its labour from the library with which it was created.
    for (const Price& price : {Price{kLabour, 100_yuan, 120_yuan}, Price{kOperator, 100_yuan, 110_yuan},
                               Price{kDiesel, 5_yuan, 7_yuan}, Price{kCement, 350_yuan, 400_yuan}}) {
        // Resource may have to copy the record from the library, so the library must be attached
        // by now. The bulldozer gets no price here: its 820 follows from 250 of fixed costs, 2
        // operators at 110 and 50 diesel at 7.
        const int id = Resource(price.code).ID();
        Project().ProjectGLJ().SetBasePrice(id, price.base);
        Project().ProjectGLJ().SetBudgetPrice(id, price.budget);
    }
}

void RationProject::SetRates()
{
    TKvFeeRates& rates = Project().FeeRates();
    for (ProjectFeeRecord& kind : rates.FeeKinds()) {
        const RecordEdit edit(kind);
        // Each sum with one item that makes it up.
        const std::tuple<QStringView, QStringView, double> sums[] = {{u"Sum1", u"Value105", 2},
                                                                     {u"Sum2", u"Value110", 1},
                                                                     {u"Sum3", u"Value201", 30},
                                                                     {u"Sum4", u"Value301", 4}};
        // Clears the items first, so that each sum set below is made up of its one item and
        // nothing is left from the project's own rates.
        for (int field = 0; field < kind.ValueCount(); ++field) {
            if (kind.GetValue(field).GetFieldName().startsWith(u"Value"))
                kind.GetValue(field).SetAsFloat(0);
        }
        for (const auto& [sum, item, percent] : sums) {
            kind.ValueByName(sum).SetAsFloat(percent);
            kind.ValueByName(item).SetAsFloat(percent);
        }
    }
    rates.SetOtherRate(RateType::Profit, 7.42_yuan);
    rates.SetOtherRate(RateType::Tax, 9_yuan);
    rates.ApplyTenderCoefficient();
    rates.ReloadRates();
}

int RationProject::LibID() const
{
    return Required(Project().RationLibs().LibByName(kLibTitle), kLibTitle).ID();
}

// Looks in the project first, so that a price already set there is kept. Although const, it can
// add a record to the project.
TKvProjectGLJRecord& RationProject::Resource(const QString& code) const
{
    TProjectGLJ& resources = Project().ProjectGLJ();
    TKvProjectGLJRecord* known = resources.FindByCode(code);
    return Required(known ? known : resources.AddGLJByCode(LibID(), code), code);
}

TKvGLJRecord& RationProject::Line(const TKvRationRecord& ration, const QString& code) const
{
    return Required(Project().GLJData().FindLineByCode(ration.ID(), code), code);
}

// The column is looked up before the undo step opens, so an unknown field throws without leaving a
// step behind. The text is set while the row is being inserted, and both belong to one step, so a
// single Undo takes back the row with what was typed. A negative `row` means the end of the grid.
TKvRationRecord* RationProject::TypeNewRow(TKvRationData::View& view, QStringView field, const QString& text, int row)
{
    const int column = Required(view.FindColumn(field), field.toString()).Index();
    const int position = row < 0 ? view.RecordCount() : row;
    const UndoStep step(Project().OpManager(), u"新增%1"_s.arg(field));
    TKvRationRecord* added =
        view.InsertRecord(position, [&](TKvRationRecord&) { view.SetCellText(position, column, text); });
    if (added)
        view.GotoRecord(added);
    return added;
}

TKvRationRecord& RationProject::ApplyRation(const QString& code)
{
    return Required(TypeNewRow(Rations().lmvRations(), u"Code", code), code);
}

// Equipment is typed into a grid of its own, so the row itself decides which view receives the
// text.
void RationProject::Type(TKvRationRecord& row, QStringView field, const QString& text)
{
    Type(row.IsEquipment() ? Rations().lmvMachineElectron() : Rations().lmvRations(), row, field, text);
}

} // namespace kovalt
