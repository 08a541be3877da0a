/*
 * Reads a project's editable properties into a ProjectSettings, checks what was typed and writes
 * it back as one undoable change. Numbers travel as text: Of formats them, and Parse turns them
 * into numbers again, both in Check and when Store writes them. ApplyTo runs Check before it opens
 * the undo step; Store then writes properties, price factors, digits and rates in turn and
 * recalculates. LookUpEstimateRates and UpdateBridgeRatio change the settings object alone, so
 * their results reach the project with the next ApplyTo.
 */
#include "projects/management/project_settings.h"

#include "data/history/operation_manager.h"
#include "foundation/numbers/rounding.h"
#include "libraries/fees/fee_std_lib.h"
#include "model/fees/fee_rates.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "model/project/project_summary.h"
#include "model/project/settings_snapshot.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

using Figures = std::map<Figure, QString>;

// Of splits this list at the blanks and fills texts from it, and StoreProperties writes back
// whatever texts holds, so a key added here is both loaded and saved. The blank that ends each
// line but the last keeps neighbours apart: without it CheckUnit and AuthorUnit would merge into
// one key.
constexpr QStringView kTextKeys =
    u"BuildProjectName BuildUnit Bidder Author AuthorCertificate Auditor AuditorCertificate Checker CheckUnit "
    u"AuthorUnit BudgetProjectName EditRange TenderType ProjectLocation DataFileNo Newly RoadLevel StartCode "
    u"RoadSurface RoadSurfaceThickness RoadWidth Topography Speed BridgeLength TunnelLength BridgeRatio CrossNum "
    u"BranchLength SideRoadLength BridgeWidth TunnelWidth";

// Check examines the figures that have such a row and puts the name into its message.
struct FigureName
{
    Figure figure;
    QStringView name;
};

// In the order in which they are checked.
constexpr FigureName kFigureNames[] = {
    {Figure::Tax, u"税金综合费率"},
    {Figure::Profit, u"计划利润率"},
    {Figure::MachineBBFeeRate, u"机械不变费用系数"},
    {Figure::FZFeeRate, u"辅助生产现场费率"},
    {Figure::RaiseRate, u"年造价上涨率"},
    {Figure::RaiseYear, u"上涨计费年限"},
    {Figure::Greening, u"绿化补助费指标"},
    {Figure::WinterLabour, u"冬季施工增工率"},
    {Figure::RainLabour, u"雨季施工增工率"},
    {Figure::NightLabour, u"夜间施工增工率"},
    {Figure::RoadLength, u"公路公里长"},
    {Figure::TemporaryLabour, u"临时设施用工指标"},
    {Figure::EquipmentRate, u"设备购置费费率"},
    {Figure::RemoveRate, u"拆迁补偿费费率"},
    {Figure::SpecialAssessRate, u"专项评估费费率"},
};

// Ties a figure to the property key it is stored under. The decimals round what Of shows;
// StoreProperties writes the number as the text has it.
struct FloatProperty
{
    Figure figure;
    QStringView key;
    int decimals;
};

// Of and StoreProperties both walk this table, so a row added here is loaded and saved without
// further code.
constexpr FloatProperty kFloatProperties[] = {
    {Figure::Greening, u"LvHuaBuZhuFeeRate", 2},
    {Figure::WinterLabour, u"WinterIncFeeRate", 4},
    {Figure::RainLabour, u"RainySeasonIncFeeRate", 4},
    {Figure::NightLabour, u"NightIncFeeRate", 4},
    {Figure::RoadLength, u"RoadLength", 5},
    {Figure::TemporaryLabour, u"LinShiYongGong", 4},
};

// Rounding also drops the noise of binary fractions: 0.07 * 100 comes out slightly above 7 and is
// shown as 7.
QString Shown(double value, int decimals)
{
    return FloatToStr(RoundToDigits(value, decimals));
}

// Gives nothing for a text that is no number or is too large. What counts as valid depends on the
// figure, so Check and NumberOf must both come through here to agree.
std::optional<double> Parse(Figure figure, QString text)
{
    // The bound itself is refused: 99999999999 passes, 100000000000 does not.
    constexpr Extended kLargest = 1e11L;
    // This relies on the order of the enumerators: from Greening on a blank means 0, while the six
    // before it, Tax to RaiseYear, must be filled in. A new Figure has to be placed on the right
    // side of that border.
    if (figure >= Figure::Greening && text.trimmed().isEmpty())
        return 0;
    // A tax rate may come behind a word: 税率3.41.
    if (figure == Figure::Tax && !text.isEmpty() && text.front().unicode() > 0x7F)
        text = text.mid(2, 4);
    const auto value = TryStrToFloat(text);
    return value && std::abs(*value) < kLargest ? std::optional(static_cast<double>(*value)) : std::nullopt;
}

// An unreadable text counts as 0. The figure must be present, since at throws for a missing key;
// Of fills in every one.
double NumberOf(const Figures& figures, Figure figure)
{
    return Parse(figure, figures.at(figure)).value_or(0);
}

// Overwrites the five estimate figures and leaves the others alone. The rates are shown unrounded.
void ShowEstimateRates(Figures& figures, const EstimateRates& rates)
{
    figures[Figure::EquipmentRate] = FloatToStr(rates.equipmentFeeRate);
    figures[Figure::RemoveRate] = FloatToStr(rates.removeFeeRate);
    figures[Figure::ResearchRate] = FloatToStr(rates.researchFeeRate);
    figures[Figure::PreWorkRate] = FloatToStr(rates.preWorkFeeRate);
    figures[Figure::SpecialAssessRate] = FloatToStr(rates.specialAssessFeeRate);
}

void StoreProperties(const ProjectSettings& settings, TKvProjProperty& property)
{
    for (const auto& [key, text] : settings.texts) {
        // The name of the construction project has a setter of its own; the other texts are stored
        // under their keys.
        if (key == u"BuildProjectName")
            property.SetBuildProjectName(text);
        else
            property.SetString(key, text);
    }
    property.SetEditDate(settings.editDate);
    property.SetCheckDate(settings.checkDate);
    for (const FloatProperty& entry : kFloatProperties)
        property.SetFloatValue(entry.key, NumberOf(settings.figures, entry.figure));
    // A bills project keeps its stored raise figures. Check does not look at them there either,
    // and the two conditions must stay alike, or an unreadable text would be stored as 0.
    if (settings.isBills) {
        property.SetAllowEditParent(settings.allowsEditingParents);
    } else {
        // The rate goes back from a percentage to a fraction, so 5 is stored as 0.05; the years
        // are stored as typed.
        property.SetRaiseRateByYear(ToDecimal(NumberOf(settings.figures, Figure::RaiseRate) / 100));
        property.SetRaiseYear(NumberOf(settings.figures, Figure::RaiseYear));
    }
    property.SetIs10_1_3_955(settings.usesErrataBase);
    property.SetUnitPriceMode(settings.pricesFromUnitPrice ? 1 : 0);
}

/// True when resource prices are affected.
bool StorePriceFactors(const ProjectSettings& settings, TKvProjProperty& property)
{
    // This factor is stored as typed, whereas the auxiliary rate below is a percentage: 3.5
    // becomes 0.035.
    const double machineRate = NumberOf(settings.figures, Figure::MachineBBFeeRate);
    const double auxiliaryRate = ToDecimal(NumberOf(settings.figures, Figure::FZFeeRate) / 100);
    // Must be worked out before the setters run; afterwards the property would equal the settings
    // and no change would be seen.
    const bool changed = machineRate != property.GetMachineBBFeeRate() || auxiliaryRate != property.GetFZFeeRate() ||
                         settings.chargesPlateauFee != property.GetIsCalcGYFeeRate();
    property.SetMachineBBFeeRate(machineRate);
    property.SetFZFeeRate(auxiliaryRate);
    property.SetIsCalcGYFeeRate(settings.chargesPlateauFee);
    return changed;
}

// The digits are saved each time, but the display formats are renewed only when the switch or one
// of the counts has changed.
void StoreDigits(const ProjectSettings& settings, TKvDigitManager& digits)
{
    bool changed = settings.hasOwnDigits != digits.IsAlone();
    digits.SetIsAlone(settings.hasOwnDigits);
    for (const auto& [kind, count] : settings.digits) {
        // Of fills the counts through GetDigit, while the comparison is with the project's own
        // ones. Switching to own digits therefore writes the shown counts wherever the own ones
        // differ. Without own digits the counts are left as they were.
        if (settings.hasOwnDigits && count != digits.GetOwnDigit(kind)) {
            digits.SetDigit(kind, count);
            changed = true;
        }
    }
    digits.SaveDigits();
    if (changed)
        digits.ApplyDisplayFormats();
}

void StoreRates(const ProjectSettings& settings, TKvFeeRates& rates)
{
    const auto number = [&settings](Figure figure) { return NumberOf(settings.figures, figure); };
    // Tax and profit are handed over as percentages, 3.41 and not 0.0341, although Of has to
    // multiply what GetRate returns by 100.
    rates.SetOtherRate(RateType::Tax, Currency::FromFloat(number(Figure::Tax)));
    rates.SetOtherRate(RateType::Profit, Currency::FromFloat(number(Figure::Profit)));
    // The key and the rates found with it are written in one edit of the row, so that they stay
    // together.
    rates.EditEstimateRates([&](EstimateFeeRateRecord& row) {
        row.SetProjectKind(settings.estimate.projectKind);
        row.SetRoadLevel(settings.estimate.roadLevel.trimmed());
        row.SetTerrain(settings.estimate.terrain.trimmed());
        row.SetRegionID(settings.estimate.regionIndex);
        row.SetEquipmentFeeRate(number(Figure::EquipmentRate));
        row.SetRemoveFeeRate(number(Figure::RemoveRate));
        row.SetResearchFeeRate(number(Figure::ResearchRate));
        row.SetPreWorkFeeRate(number(Figure::PreWorkRate));
        row.SetSpecialAssessFeeRate(number(Figure::SpecialAssessRate));
    });
}

/// Every setting into the project, and the figures worked out anew with them.
void Store(const ProjectSettings& settings, TKvProject& project)
{
    StoreProperties(settings, project.Property());
    const bool pricesChanged = StorePriceFactors(settings, project.Property());
    StoreDigits(settings, project.Digits());
    StoreRates(settings, project.FeeRates());
    // Comes before the calculation, so that the totals are worked out from the new prices.
    if (pricesChanged)
        project.ProjectGLJ().RecalcAllPrices();
    // With real-time calculation off the settings are stored, but the totals are not worked out
    // here.
    if (project.IsRealTimeCalc())
        project.Calculate();
}

} // namespace

ProjectSettings ProjectSettings::Of(const TKvProject& project)
{
    const TKvProjProperty& property = project.Property();
    TKvFeeRates& rates = project.FeeRates();
    // Rates held as fractions are shown as percentages: a tax of 0.0341 becomes 3.41. The machine
    // factor is shown unscaled, as StorePriceFactors expects it.
    ProjectSettings settings{.figures = {{Figure::Tax, Shown(rates.GetRate(RateType::Tax) * 100, 3)},
                                         {Figure::Profit, Shown(rates.GetRate(RateType::Profit) * 100, 2)},
                                         {Figure::MachineBBFeeRate, FloatToStr(property.GetMachineBBFeeRate())},
                                         {Figure::FZFeeRate, Shown(property.GetFZFeeRate() * 100, 2)},
                                         {Figure::RaiseRate, Shown(property.GetRaiseRateByYear() * 100, 2)},
                                         {Figure::RaiseYear, Shown(property.GetRaiseYear(), 2)}},
                             .editDate = property.GetEditDate(),
                             .checkDate = property.GetCheckDate(),
                             .isBills = project.IsBillsProject(),
                             .chargesPlateauFee = property.GetIsCalcGYFeeRate(),
                             .pricesFromUnitPrice = property.GetUnitPriceMode() == 1,
                             .allowsEditingParents = property.GetAllowEditParent(),
                             .usesErrataBase = property.GetIs10_1_3_955(),
                             .hasOwnDigits = project.Digits().IsAlone()};
    for (const QStringView key : kTextKeys.split(u' '))
        settings.texts[key.toString()] = property.GetString(key);
    for (const FloatProperty& entry : kFloatProperties)
        settings.figures[entry.figure] = Shown(property.GetFloatValue(entry.key), entry.decimals);
    for (const Digit kind : kAllDigits)
        settings.digits[kind] = project.Digits().GetDigit(kind);

    ShowEstimateRates(settings.figures, rates.GetEstimateRates());
    // Without a first record the key keeps its defaults, with a region index of -1.
    if (const EstimateFeeRateRecord* row = rates.lmsEstimateFeeRate().GetRecord(0))
        settings.estimate = {row->ProjectKind(), row->RoadLevel(), row->Terrain(), row->RegionID()};
    return settings;
}

// Goes through kFigureNames in order and stops at the first bad figure, so the user is told of one
// at a time.
std::optional<InvalidFigure> ProjectSettings::Check() const
{
    for (const auto& [figure, name] : kFigureNames) {
        // StoreProperties does not write these two for a bills project, so a bad text in them must
        // not block the rest.
        const bool isUnused = isBills && (figure == Figure::RaiseRate || figure == Figure::RaiseYear);
        if (!isUnused && !Parse(figure, figures.at(figure))) {
            // A profit of abc gives 您输入的计划利润率有误，请输入一个有效的小数。
            const QStringView expected = figure == Figure::RaiseYear ? u"数字" : u"小数";
            return InvalidFigure{figure, u"您输入的%1有误，请输入一个有效的%2。"_s.arg(name, expected)};
        }
    }
    return {};
}

void ProjectSettings::ApplyTo(TKvProject& project) const
{
    // Comes before the undo step, so that a refusal leaves neither a step nor a changed project.
    if (const auto invalid = Check())
        throw Error(invalid->message);

    const UndoStep step(project.OpManager(), u"修改项目属性"_s);
    // The step holds the settings with the figures worked out from them: undo and redo take both, and a recalculation
    // that cannot finish (a rate whose reserve or profit no amount can hold) takes both back, so that the edit that
    // caused it is refused whole.
    SettingsSnapshot before(project);
    // Has to be read before Store starts, because the catch block needs the old settings after
    // some of the new ones are already written.
    const ProjectSettings previous = Of(project);
    try {
        Store(*this, project);
    } catch (...) {
        // What the failed calculation left in the figures is no change the step could take back: they are worked out
        // again with the settings of before, unrecorded, and the step and the snapshot take back the rest.
        const HistoryPause unrecorded(project.OpManager());
        // A full Store is used because any part of the failed one may already have been written.
        Store(previous, project);
        throw;
    }
    // Reached only when Store has succeeded, so the step never files the settings of a failed
    // attempt.
    before.FileWithStep();
    project.Summary().UpdateManagerSummary();
}

// Replaces the five estimate figures, including those typed by hand, with the library's rates for
// the current key.
void ProjectSettings::LookUpEstimateRates()
{
    // The library is asked for a blank road level or terrain by the word NULL, not by an empty
    // text.
    const auto orNull = [](const QString& text) { return text.trimmed().isEmpty() ? u"NULL"_s : text.trimmed(); };
    ShowEstimateRates(figures, GetFeeStdLibDM().GetEstimateRates(estimate.projectKind, orNull(estimate.roadLevel),
                                                                 orNull(estimate.terrain), estimate.regionIndex));
}

// Bridges of 1.5 and tunnels of 0.5 on a road of 16 give 2 * 100 / 16 = 12.5. The three lengths
// must be in the same unit. A bridge or tunnel length that is no number counts as 0, and a road of
// 0, blank or unreadable, gives 0 instead of a division by zero.
void ProjectSettings::UpdateBridgeRatio()
{
    const double road = NumberOf(figures, Figure::RoadLength);
    const Extended structures = StrToFloatDef(texts[u"BridgeLength"_s], 0) + StrToFloatDef(texts[u"TunnelLength"_s], 0);
    texts[u"BridgeRatio"_s] = road == 0 ? u"0"_s : Shown(static_cast<double>(structures * 100 / road), 2);
}

} // namespace kovalt
