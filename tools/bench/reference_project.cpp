/*
 * Builds the large project that the benchmarks work on. A library of rations, resources and
 * machines is written from text tables and made the only ration library; then bills and rations
 * are entered cell by cell, with ration codes taken from it. One Figures object supplies the
 * numbers for both, so the order of its calls decides every figure. The result is calculated,
 * checked for size and only then saved.
 */
#include "reference_project.h"

#include "foundation/settings/config_info.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_calc.h"
#include "model/fees/fee_rates.h"
#include "model/project/fixed_bill.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/paths.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "tools/data/data_builder.h"
#include "tools/data/example/unattended_work.h"

#include <random>

namespace kovalt::bench {
namespace {

using namespace datatool;

// At scale 1 this makes 5000 bills and 1000 times 4 times 5, or 20,000, rations. With one labour
// line each has 8 lines, 160,000 in all. national_bench.cpp keeps the 20,000 and the 8 as
// constants of its own.
constexpr int kGroups = 1000;
constexpr int kLeavesPerGroup = 4;
constexpr int kRationsPerLeaf = 5;
constexpr int kMaterialsPerRation = 4;
constexpr int kMachinesPerRation = 3;

constexpr int kResources = 1500;
constexpr int kMachines = 300;
// 1500 less 300 less 3 is 1197, so the material codes run from 2001001 to 2002197 and stay clear
// of the machine codes.
constexpr int kMaterials = kResources - kMachines - 3; // the three are labour, operators and diesel
constexpr int kFirstMaterial = 2001001;
constexpr int kFirstMachine = 8001001;

constexpr int kLibraryRations = 2000;
constexpr int kRationsPerTable = 25;
constexpr int kFeeKinds = 13;

/// The same figures on every machine.
class Figures
{
public:
    // The standard fixes the output of mt19937 for a given seed but not that of its distributions,
    // so the remainder is taken by hand. The result is 0 to limit - 1, and limit must be above
    // zero.
    int Below(int limit) { return static_cast<int>(m_random() % limit); }
    // From 0.01 to 5000.00; the added 1 keeps it from being zero. It serves for quantities as well
    // as prices.
    QString Price() { return QString::number((1 + Below(500'000)) / 100.0, 'f', 2); }
    // From 0.001 to 90.000, likewise never zero.
    QString Amount() { return QString::number((1 + Below(90'000)) / 1000.0, 'f', 3); }

private:
    std::mt19937 m_random{1};
};

QString RationCode(int index)
{
    // Tables and the places in them count from 1: index 0 is 1-1-1-1, index 27 is 1-1-2-3 and the
    // last, 1999, is 1-1-80-25.
    return u"1-1-%1-%2"_s.arg(index / kRationsPerTable + 1).arg(index % kRationsPerTable + 1);
}

void BuildLibrary(const QString& fileName, Figures& figures)
{
    QString resources = u"ID,Code,Name,Specs,Unit,BasePrice,Type\n"
                        u"1001001,1001001,人工,\"\",工日,106.28,1\n"
                        u"1051001,1051001,机械工,\"\",工日,106.28,1\n"
                        u"3003003,3003003,柴油,0号，-10号，-20号,kg,7.44,4\n"_s;
    for (int code = kFirstMaterial; code < kFirstMaterial + kMaterials; ++code)
        resources += u"%1,%1,材料%1,规格%1,t,%2,4\n"_s.arg(code).arg(figures.Price());

    QString machines = u"ID,Code,Name,Specs,Unit,BasePrice,BBFee,ZJ,RG,CY\n"_s;
    for (int code = kFirstMachine; code < kFirstMachine + kMachines; ++code) {
        const int fixedCost = 100 + figures.Below(900);
        const int diesel = 20 + figures.Below(80);
        // The base price must agree with the parts listed for the machine: 2 operators at 106.28
        // and diesel at 7.44, the prices in the resource rows above. A fixed cost of 100 with 20
        // of diesel gives 100 + 212.56 + 148.80 = 461.36.
        const QString machine =
            u"%1,%1,机械%1,\"\",台班,%2"_s.arg(code).arg(fixedCost + 2 * 106.28 + diesel * 7.44, 0, 'f', 2);
        // Both tables begin with the same six columns, so a machine has one price in the two of
        // them; only the ending differs.
        resources += machine + u",8\n"_s;
        machines += machine + u",%1,%1,2,%2\n"_s.arg(fixedCost).arg(diesel);
    }

    QString rations = u"ID,IDCode,Code,Name,Caption,Unit,BasePrice,SectionID,FeeType\n"_s;
    QString lines = u"RationID,GLJID,Type,Amount\n"_s;
    for (int index = 0; index < kLibraryRations; ++index) {
        const int table = 10101 + index / kRationsPerTable;
        // Index 27 falls in table 10102 at place 3 and gets the id 10102003. Up to 999 places fit
        // before the ids of neighbouring tables would meet.
        const int id = table * 1000 + index % kRationsPerTable + 1;
        rations += u"%1,%1,%2,定额%2,定额%2,100m3,0,%3,%4\n"_s.arg(id)
                       .arg(RationCode(index))
                       .arg(table)
                       .arg(index % kFeeKinds + 1);

        const auto addLine = [&](int code, ResourceType type) {
            lines += u"%1,%2,%3,%4\n"_s.arg(id).arg(code).arg(static_cast<int>(type)).arg(figures.Amount());
        };
        addLine(kLabourCode.toInt(), ResourceType::Labour);
        // The lines lie about a quarter of the materials apart: index 0 takes offsets 0, 299, 598
        // and 897, so no ration names a material twice. As 2000 rations outnumber 1197 materials,
        // each material is used at least once.
        for (int line = 0; line < kMaterialsPerRation; ++line)
            addLine(kFirstMaterial + (index + line * kMaterials / kMaterialsPerRation) % kMaterials,
                    ResourceType::Material);
        // Likewise a third of the machines apart, at offsets 0, 100 and 200 of 300.
        for (int line = 0; line < kMachinesPerRation; ++line)
            addLine(kFirstMachine + (index + line * kMachines / kMachinesPerRation) % kMachines, ResourceType::Machine);
    }
    BuildDataFileFromText(u"container = RationLib\nschema = RationLib\ntitle = 基准定额"_s,
                          {{u"LibInfo.csv"_s, u"LibID,LibName,LibType,CodeLength\n1,基准定额,0,8\n"_s},
                           {u"GLJList.csv"_s, resources},
                           {u"MachinePrice.csv"_s, machines},
                           {u"RationItems.csv"_s, rations},
                           {u"Ration_GLJ.csv"_s, lines}},
                          fileName);
}

TKvBillsItem& AddBill(TKvProject& project, const TKvBillsItem& parent, const QString& code)
{
    TKvBillsItem& bill = AppendBill(project, &parent);
    TypeCell(project, project.BillsModule().lmvBills(), bill.Record(), u"Code", code);
    TypeCell(project, project.BillsModule().lmvBills(), bill.Record(), u"Name", u"清单"_s + code);
    return bill;
}

void PriceLeaf(TKvProject& project, TKvBillsItem& leaf, Figures& figures)
{
    BillsView& bills = project.BillsModule().lmvBills();
    TypeCell(project, bills, leaf.Record(), u"Units", u"m3"_s);
    TypeCell(project, bills, leaf.Record(), u"Quantity", figures.Price());
    // No bill is named to the ration view, so the leaf has to be the current bill by now. AddBills
    // therefore prices each leaf directly after adding it.
    auto& rations = project.RationData().lmvRations();
    for (int count = 0; count < kRationsPerLeaf; ++count) {
        TKvRationRecord& ration = TypeNewRow(project, rations, u"Code", RationCode(figures.Below(kLibraryRations)));
        TypeCell(project, rations, ration, u"Quantity", figures.Price());
    }
}

void AddBills(TKvProject& project, int groupCount, Figures& figures)
{
    const TKvBillsItem& chapters = *project.BillsTree().FindItem(FixedBill::Chapters);
    for (int group = 0; group < groupCount; ++group) {
        // Spreads the groups evenly and stays below the number of chapters. If there were 8
        // chapters for 1000 groups, groups 0 to 124 would go to chapter 0, and group 125 would
        // open chapter 1 with the code 201-126.
        const int chapter = group * chapters.ChildCount() / groupCount;
        // The group number runs on through all chapters and the leaves add a letter from a to d,
        // so no code is given twice.
        const QString code = u"%1-%2"_s.arg((chapter + 1) * 100 + 1).arg(group + 1);
        const TKvBillsItem& parent = AddBill(project, *chapters.GetChild(chapter), code);
        for (int leaf = 0; leaf < kLeavesPerGroup; ++leaf)
            PriceLeaf(project, AddBill(project, parent, code + u'-' + QChar(u'a' + leaf)), figures);
    }
}

/// A refused entry or a changed default must not make the workload lighter unnoticed.
void RequireFullWorkload(TKvProject& project, int groupCount)
{
    const int rations = groupCount * kLeavesPerGroup * kRationsPerLeaf;
    // Bills have only a lower limit, as the tree also holds others, such as the chapters, while
    // rations and their lines must match exactly. The limit for resources does not grow with the
    // scale, because the library stays the same size.
    if (project.BillsTree().Count() < groupCount * (1 + kLeavesPerGroup) ||
        project.RationData().idxID().Records().size() != rations ||
        project.GLJData().LineCount() != rations * (1 + kMaterialsPerRation + kMachinesPerRation) ||
        project.ProjectGLJ().Records().size() < kResources)
        throw Error(u"the reference project is incomplete"_s);
    // The timed edits expect the total to follow without a full calculation, and the tax benchmark
    // takes its change back with Undo.
    if (!project.IsRealTimeCalc() || !project.OpManager().Enabled())
        throw Error(u"real-time calculation and undo must be on"_s);
}

} // namespace

void ChargeAllFees(TKvProject& project)
{
    TFeeCalc& fees = project.FeeCalc();
    for (const FeeItem& item : fees.Params()) {
        // A parameter with fewer than two options stays as it is, since there is no second one to
        // choose.
        const QStringList options = fees.GetParamOptions(item);
        if (item.id != FeeItemID::Region && item.id != FeeItemID::Highland && options.size() > 1)
            fees.SetParamText(item.id, item.minorId, options[1]);
    }
    // Called once after the loop, so the rates are loaded for the final choice of parameters.
    project.FeeRates().ReloadRates();
}

TKvProject& BuildReferenceProject(Workspace& workspace, int scale, const QString& fileName)
{
    Figures figures;
    const QString library = WithTrailingSlash(GetConfigInfo().GetRationLibPath()) + u"基准定额.zvr"_s;
    BuildLibrary(library, figures);
    // Replaces the whole list, so the codes typed in AddBills can come from this library alone. It
    // has to be in place before they are typed.
    GetConfigInfo().GetRationLibs() = {library};

    const int owner = workspace.Catalogue().FindOrCreateBuildProject(u"基准项目"_s).ID();
    TKvProject& project = Found(workspace.NewProject({.title = u"基准标段"_s, .buildProjectId = owner}), u"project"_s);
    ChargeAllFees(project);
    AddBills(project, kGroups * scale, figures);
    workspace.Calculate(project);
    // Checked before SaveAs, so an incomplete project is not written under the file name.
    RequireFullWorkload(project, kGroups * scale);
    if (!workspace.SaveAs(project, fileName))
        throw FileError(u"cannot write %1"_s.arg(fileName));
    return project;
}

} // namespace kovalt::bench
