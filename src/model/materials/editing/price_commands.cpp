/*
 * Holds the commands behind the editing of material and machine prices, together with the checks
 * on typed figures. Most commands show a wait cursor or open an undo step, change settings or
 * rates, and then have the model recalculate, in that order, so that one undo takes back the input
 * and its results. The fee and tax standard needs more: FeeTaxChoiceFiler puts the choice into the
 * history by hand.
 */
#include "model/materials/editing/price_commands.h"

#include "data/history/history_step.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "model/bills/bills_module.h"
#include "model/machines/machine_data.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/project/settings_snapshot.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

using Material = TMaterialData::Material;

constexpr int kWeightDigits = 6;
constexpr int kFigureDigits = 3;
constexpr QStringView kMaterialStandardProperty = u"MtDataFileID";

// Finds the standard's entry for a material, or null when it has none. File, code, name and specs
// must match through the index; the unit is checked separately with SameUnit, and the first entry
// that agrees is taken.
const TKvMaterialDatasRecord* FindRates(TMaterialData& materials, int fileId, const Material& material)
{
    const TlmIndex& byKey = *materials.lmsMtDatas().FindIndex(u"idxCode");
    for (const auto& rates : RecordRange<TKvMaterialDatasRecord>(
             byKey.Range({fileId, material.Code(), material.Name(), material.Specs()}))) {
        if (SameUnit(rates.Unit(), material.Unit()))
            return &rates;
    }
    return nullptr;
}

QString SideName(MaterialSide side)
{
    return side == MaterialSide::Transport ? u"运费"_s : u"原价"_s;
}

/// The standard in use has no history of its own. A choice is filed with the taxes worked out from it, and each undo
/// or redo of it swaps the standard in use with the one kept.
class FeeTaxChoiceFiler final : public IlmHistoryObject
{
public:
    struct Swap
    {
        TKvProject* project;
        // Shared because ReplayHistory receives its data as const and copies of the Swap must all
        // see the name exchanged last.
        std::shared_ptr<QString> kept;
    };

    void ReplayHistory(const std::any& data) override
    {
        const auto* swap = std::any_cast<Swap>(&data);
        if (!swap)
            return;
        // Read before the old file is put back, or the name would be lost. After choosing B over
        // A, kept holds A; undo brings A into use and keeps B, and redo swaps them again.
        QString inUse = swap->project->Property().GetFeeTaxFile();
        swap->project->ProjectGLJ().MachineData().PutBackFeeTaxFile(*swap->kept);
        *swap->kept = std::move(inUse);
    }
};

void FileFeeTaxChoice(TKvProject& project, const QString& before)
{
    // Static, so that the filer outlives this call and can still be reached when the step is
    // undone later.
    static FeeTaxChoiceFiler filer;
    project.BillsModule().lmsBills().RecordExternalOperation(
        HistoryKind::Changed, filer, FeeTaxChoiceFiler::Swap{&project, std::make_shared<QString>(before)});
}

} // namespace

// No kind means that the column holds text, which NormalizeMaterialEntry then lets through
// unchanged.
std::optional<FigureKind> MaterialFigureKind(int column)
{
    if (column == Material::Col::ProvidePlace)
        return std::nullopt;
    return column == Material::Col::ZXCount ? FigureKind::Whole : FigureKind::Decimal;
}

QString WorkedOutFigureNote(const TMaterialData& materials, const Material& material, int column)
{
    using Col = Material::Col;
    // An empty note means that the figure is not worked out from others. Origin price and freight
    // get a note only while rows exist, whereas loss and storage always do, because PriceMaterial
    // overwrites them on every calculation.
    switch (column) {
    case Col::OrgPrice:
        return materials.Tables().OrgRowsOf(material.ID()).empty()
                   ? QString{}
                   : u"原价由原价计算的各项算出，请在“原价计算”中修改。"_s;
    case Col::TransPrice:
        return materials.Tables().TransRowsOf(material.ID()).empty()
                   ? QString{}
                   : u"单位运费由运费计算的各项算出，请在“运费计算”中修改。"_s;
    case Col::SHValue:
        return u"场外运输损耗由场外运输损耗率算出，请修改场外运输损耗率。"_s;
    case Col::BGValue:
        return u"采购及保管费由采购及保管费率算出，请修改采购及保管费率。"_s;
    default:
        return {};
    }
}

std::optional<QString> NormalizeMaterialEntry(int column, const QString& text)
{
    const std::optional<FigureKind> kind = MaterialFigureKind(column);
    if (!kind)
        return text;
    // A cleared cell counts as zero; text that cannot be read as a figure gives nullopt instead.
    if (text.trimmed().isEmpty())
        return u"0"_s;
    const std::optional<Extended> figure = ReadTypedFigure(text, *kind);
    if (!figure)
        return std::nullopt;
    if (*kind == FigureKind::Whole)
        return FloatToStr(*figure);
    const int digits = column == Material::Col::MZRate ? kWeightDigits : kFigureDigits;
    // The digits are passed as a negative power of ten: with 3 digits, 12.34567 becomes 12.346.
    // MZRate keeps 6.
    return FloatToStr(RoundExtendedTo(-digits, RoundMode::Nearest, *figure));
}

void ApplyMaterialStandard(TMaterialData& materials, int fileId)
{
    const TKvWaitCursor wait;
    // Undo takes the standard back with the rates it gave.
    SetPropertyWithStep(materials.Project(), kMaterialStandardProperty, fileId);
    for (Material& material : materials.lmsMtPrice().Records()) {
        // Materials the standard does not cover keep their present rates. FindRates only decides
        // that; the figures come from DefaultRates, which is not told fileId, so keep the property
        // set before this loop.
        if (!FindRates(materials, fileId, material))
            continue;
        const MaterialRates rates = materials.DefaultRates(material.Key());
        const RecordEdit edit(material);
        material.SetMZRate(rates.grossWeight);
        material.SetZXRate(rates.loadingLoss);
        material.SetSHRate(rates.loss);
        material.SetBGRate(rates.storage);
    }
    // Runs after the loop, so every material is calculated with its final rates.
    materials.RecalcAll();
    SetMainStatusProgress(0, u"就绪"_s);
}

void ReplaceSupplyPrices(TMaterialData& materials)
{
    const TKvWaitCursor wait;
    const UndoStep step(materials.Project().OpManager(), u"替换计算材料的供应价"_s);
    materials.RefreshOrgPricesFromFile();
    // The refresh only writes origin prices and places; loss, storage and the budget price follow
    // from this call.
    materials.CalcAllPrices();
}

void SetRationCoefs(TMaterialData& materials, MaterialSide side, const MaterialRationCoefs& coefs)
{
    const UndoStep step(materials.Project().OpManager(), u"材料%1定额乘系数"_s.arg(SideName(side)));
    // A coefficient that was not offered stays untouched, while one that was offered is passed on
    // even if it is not selected.
    if (coefs.mainRation.offered)
        materials.SetRationCoef(MaterialCoef::MainRation, coefs.mainRation.selected, side, coefs.mainRation.factors);
    if (coefs.wholeRation.offered)
        materials.SetRationCoef(MaterialCoef::WholeRation, coefs.wholeRation.selected, side, coefs.wholeRation.factors);
}

void TypeRationParam(TMaterialData& materials, MaterialSide side, int paramIndex, double value)
{
    const auto* ration = materials.RationsView(side).CurrentRecord();
    const auto* param = ration ? materials.Tables().FindParam(ration->ID(), paramIndex) : nullptr;
    // Checked before the undo step opens, so a missing ration or parameter leaves no empty step
    // behind.
    if (!param)
        return;
    const UndoStep step(materials.Project().OpManager(),
                        u"修改%1定额\"%2\"为%3"_s.arg(SideName(side), param->ParamName(), FloatToStr(value)));
    materials.SetRationParam(paramIndex, side, value);
}

bool ChooseFeeTaxFile(TKvProject& project, const QString& fileName)
{
    const TKvWaitCursor wait;
    TMachineData& machines = project.ProjectGLJ().MachineData();
    UndoStep step(project.OpManager(), u"选择养路费车船税标准"_s);
    // Has to be read before the load, which puts the new file in its place; the history needs the
    // old name.
    const QString inUse = project.Property().GetFeeTaxFile();
    if (!machines.LoadFeeTaxFile(fileName, FileSearch::AlsoStandardsFolder)) {
        // A file that cannot be loaded withdraws the step, and neither taxes nor prices are
        // touched.
        step.Cancel();
        return false;
    }
    FileFeeTaxChoice(project, inUse);
    // The taxes are renewed before the prices, which would otherwise be worked out with the old
    // ones.
    machines.RefreshRoadTax();
    machines.CalcAllPrices();
    return true;
}

void RestoreBudgetPrices(TKvProject& project, TKvProjectUnitPriceLib::MaterialData materials)
{
    const TKvWaitCursor wait;
    const UndoStep step(project.OpManager(), u"还原预算价"_s);
    // Taken before anything changes and filed at the end inside the same step, so that undo can
    // return to the earlier settings.
    SettingsSnapshot before(project);
    project.UnitPriceLib().Reapply(materials);
    // At a rate of 1 the fixed costs enter the shift price at their plain amount.
    project.Property().SetMachineBBFeeRate(1);
    before.FileWithStep();
}

void CalcAllResources(TKvProject& project)
{
    const TKvWaitCursor wait;
    const UndoStep step(project.OpManager(), u"计算所有工料机"_s);
    // The order matters: prices first, then amounts, and the views last so that they show both.
    project.ProjectGLJ().RecalcAllPrices();
    project.ProjectGLJ().GatherAmounts();
    project.ProjectGLJ().RefreshViews();
}

bool ChooseUnitPriceFile(TKvProject& project, const QString& fileName)
{
    const TKvWaitCursor wait;
    // The history is paused for the whole function, so neither the change of file nor the
    // recalculation it causes is recorded.
    const HistoryPause pause(project.OpManager());
    if (!project.UnitPriceLib().OpenFile(fileName, {.machines = false, .materials = false}))
        return false;
    project.ProjectGLJ().RecalcBillsIfChanged();
    return true;
}

// Lists resources that are in use but have no price. One with an amount of zero is left out, as
// are semi-finished products and precast concrete, whatever their price.
RecordRange<TKvProjectGLJRecord> FindUnpricedResources(const TProjectGLJ& resources)
{
    return resources.lmsProjectGLJ().Select([](const TKvProjectGLJRecord& resource) {
        return !resource.Is(ResourceType::SemiFinished) &&
               resource.CalculateType() != static_cast<int>(MaterialCategory::PrecastConcrete) &&
               resource.Amount() > Currency{} && resource.BudgetPrice().IsZero();
    });
}

} // namespace kovalt
