/*
 * Builds the pages of the project's properties, mostly as a SettingsPage and once as a
 * PropertyGrid. Their controls write into the shared settings while the user edits. On the road
 * and estimate pages a change also makes the settings work out dependent values, and Reload then
 * brings these into the line edits. The project type and isBills decide some captions and which
 * fields are offered or enabled.
 */
#include "views/manager/properties/settings_pages.h"

#include "foundation/messages/guarded.h"
#include "foundation/settings/config_info.h"
#include "libraries/fees/fee_std_lib.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "views/common/usual_choices.h"
#include "views/manager/properties/settings_page.h"
#include "views/manager/properties/value_picker.h"
#include "views/manager/property_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// One line of the grid of other fees: a heading, or a figure that can be typed and perhaps also
// picked from a table.
struct OtherFeesRow
{
    QStringView caption;
    std::optional<Figure> figure; // none for a heading
    // Name of the file to pick the value from; empty if the value can only be typed.
    QStringView table;
};

// The order here is the order of the grid rows, and OtherFeesRowOf derives row numbers from it.
// The leading spaces indent the figures under their heading.
constexpr OtherFeesRow kOtherFeesRows[] = {
    {u"绿化补助费指标"},
    {u"    绿化补助费指标(元/km)", Figure::Greening},
    {u"冬雨季及夜间施工增工百分率"},
    {u"    冬季施工增工率(%)", Figure::WinterLabour, u"冬季施工增工百分率.XML"},
    {u"    雨季施工增工率(%)", Figure::RainLabour, u"雨季施工增工百分率.XML"},
    {u"    夜间施工增工率(%)", Figure::NightLabour},
    {u"临时设施用工"},
    {u"    路线公里长(km)", Figure::RoadLength},
    {u"    临时设施用工指标(工日/km)", Figure::TemporaryLabour, u"临时设施用工指标.XML"},
};

// An index of -1 leaves the list without a selection. The index is set before any caller connects
// to the list, so it triggers no handler.
QComboBox* AddList(SettingsPage& page, const QString& label, const QStringList& items, int index)
{
    auto* list = new QComboBox;
    list->setObjectName(label);
    list->addItems(items);
    list->setCurrentIndex(index);
    page.AddField(label, list);
    return list;
}

/// The last item is blank, and stands for no choice.
QComboBox* AddOptionalList(SettingsPage& page, const QString& label, QStringList items, const QString& chosen)
{
    // Looked up before the blank is added. With two items and an unknown choice the index is -1,
    // the list grows to three, and item 2, the blank, is selected.
    const auto index = items.indexOf(chosen);
    items.append(u" "_s);
    return AddList(page, label, items, static_cast<int>(index < 0 ? items.size() - 1 : index));
}

} // namespace

QWidget* CreateGeneralPage(ProjectSettings& settings, ProjectType type)
{
    // Only the caption of the project name depends on this; the key behind it stays the same.
    const bool isContract = type == ProjectType::Bills || type == ProjectType::BillsBudget;
    auto* page = new SettingsPage(settings, 2);
    page->AddText(u"所属建设项目"_s, u"BuildProjectName"_s);
    page->AddText(isContract ? u"合同段"_s : u"单位工程名称"_s, u"BudgetProjectName"_s);
    page->AddText(u"编制范围"_s, u"EditRange"_s);
    page->AddText(u"标段类型"_s, u"TenderType"_s);
    page->AddText(u"建设单位"_s, u"BuildUnit"_s);
    page->AddText(u"编制单位"_s, u"Bidder"_s);
    page->AddText(u"编制"_s, u"Author"_s);
    page->AddText(u"编制人证号"_s, u"AuthorCertificate"_s);
    page->AddText(u"复核"_s, u"Auditor"_s);
    page->AddText(u"复核人证号"_s, u"AuditorCertificate"_s);
    page->AddText(u"审核人"_s, u"Checker"_s);
    page->AddText(u"审核单位"_s, u"CheckUnit"_s);
    page->AddDate(u"编制日期"_s, settings.editDate);
    page->AddDate(u"审核日期"_s, settings.checkDate);
    return page;
}

QWidget* CreateRoadPage(ProjectSettings& settings)
{
    auto* page = new SettingsPage(settings, 2);
    // Acts when editing is finished and not on every keystroke, so the ratio is not worked out
    // from half-typed numbers. By then the edit's own handler has already stored the text.
    const auto feedsRatio = [page, &settings](QLineEdit* edit) {
        QObject::connect(edit, &QLineEdit::editingFinished, page, [page, &settings] {
            RunGuarded([&settings] { settings.UpdateBridgeRatio(); });
            page->Reload();
        });
    };
    page->AddText(u"工程所在地"_s, u"ProjectLocation"_s);
    page->AddText(u"数据文件号"_s, u"DataFileNo"_s);
    page->AddChoice(u"新建/改(扩建)"_s, u"Newly"_s, {u"新建"_s, u"改（扩）建"_s});
    page->AddChoice(u"公路技术等级"_s, u"RoadLevel"_s, RoadLevelNames());
    page->AddText(u"起止桩号"_s, u"StartCode"_s);
    page->AddChoice(u"地形类别"_s, u"Topography"_s, {u"平原微丘"_s, u"山岭重丘"_s});
    page->AddText(u"路面类型"_s, u"RoadSurface"_s);
    page->AddText(u"路面结构层厚度(cm)"_s, u"RoadSurfaceThickness"_s);
    // This is the same figure as the route length in kOtherFeesRows, so both controls share one
    // value.
    feedsRatio(page->AddFigure(u"路线长度(公路公里)"_s, Figure::RoadLength));
    page->AddText(u"路基宽度(m)"_s, u"RoadWidth"_s, FigureKind::Decimal);
    feedsRatio(page->AddText(u"桥梁长度(km)"_s, u"BridgeLength"_s, FigureKind::Decimal));
    feedsRatio(page->AddText(u"桥梁宽度(m)"_s, u"BridgeWidth"_s, FigureKind::Decimal));
    feedsRatio(page->AddText(u"隧道长度(km)"_s, u"TunnelLength"_s, FigureKind::Decimal));
    feedsRatio(page->AddText(u"隧道净宽(m)"_s, u"TunnelWidth"_s, FigureKind::Decimal));
    // The user cannot type here; a new ratio arrives through Reload, which can still set the text
    // of a read-only edit.
    page->AddText(u"桥隧比例(%)"_s, u"BridgeRatio"_s, FigureKind::Decimal)->setReadOnly(true);
    page->AddText(u"设计速度(km/h)"_s, u"Speed"_s, FigureKind::Decimal);
    page->AddText(u"支线、联络线长度(km)"_s, u"BranchLength"_s, FigureKind::Decimal);
    page->AddText(u"辅道、连接线长度(km)"_s, u"SideRoadLength"_s, FigureKind::Decimal);
    page->AddText(u"互通交叉数量(km/处)"_s, u"CrossNum"_s);
    return page;
}

QWidget* CreateCalculationPage(ProjectSettings& settings)
{
    auto* page = new SettingsPage(settings, 1);
    page->AddFigureChoice(u"计划利润率(%)"_s, Figure::Profit, UsualProfitRates());
    page->AddFigureChoice(u"增值税税率(%)"_s, Figure::Tax, UsualTaxRates());
    // The yearly price rise and its number of years are offered only when the project is not a
    // bills project.
    if (!settings.isBills) {
        page->AddFigure(u"年造价上涨率(%)"_s, Figure::RaiseRate);
        page->AddFigure(u"上涨计费年限"_s, Figure::RaiseYear);
    }
    page->AddFigure(u"机械不变费用系数"_s, Figure::MachineBBFeeRate);
    page->AddFigure(u"辅助生产间接费率(%)"_s, Figure::FZFeeRate);
    page->AddSwitch(u"计算高原地区施工增加费"_s, settings.chargesPlateauFee);
    return page;
}

QWidget* CreateEstimatePage(ProjectSettings& settings)
{
    auto* page = new SettingsPage(settings, 1);
    page->AddLine(new QLabel(u"附录八(适用于建议估算)"_s));
    const EstimateKey& key = settings.estimate;
    const QStringList kinds{u"路线工程"_s};
    // A stored kind that is not in the list gives -1 and shows no selection, and followKind then
    // disables the level and the terrain.
    QComboBox* kind = AddList(*page, u"工程类型"_s, kinds, static_cast<int>(kinds.indexOf(key.projectKind)));
    QComboBox* level = AddOptionalList(*page, u"公路等级"_s, RoadLevelNames(), key.roadLevel);
    QComboBox* terrain = AddOptionalList(*page, u"地形"_s, {u"平原微丘区"_s, u"山岭重丘区"_s}, key.terrain);
    QComboBox* region = AddList(*page, u"地区"_s, GetFeeStdLibDM().GetRegionNames(), key.regionIndex);
    page->AddFigure(u"设备购置费费率%"_s, Figure::EquipmentRate);
    page->AddFigure(u"拆迁补偿费费率%"_s, Figure::RemoveRate);
    page->AddFigure(u"专项评估费费率%"_s, Figure::SpecialAssessRate);

    // Copies the pointers, because the handlers below run long after this function has returned.
    const auto followKind = [=] {
        level->setEnabled(kind->currentIndex() == 0);
        terrain->setEnabled(kind->currentIndex() == 0);
    };
    // Needed once by hand, since the lists were filled before their signals were connected.
    followKind();
    for (QComboBox* list : {kind, level, terrain, region}) {
        QObject::connect(list, &QComboBox::currentIndexChanged, page, [=, &settings] {
            followKind();
            // The whole key is rebuilt from the four lists, whichever of them changed. A blank
            // choice is stored as a single space, which is not found among the names next time and
            // so selects the blank again.
            settings.estimate = {kind->currentText(), level->currentText(), terrain->currentText(),
                                 region->currentIndex()};
            RunGuarded([&settings] { settings.LookUpEstimateRates(); });
            // Shows the rates that the lookup may have changed in the three edits above.
            page->Reload();
        });
    }
    return page;
}

QWidget* CreateAdvancedPage(ProjectSettings& settings, ProjectType type)
{
    auto* forward = new QRadioButton(u"正算(由金额计算出单价)"_s);
    auto* backward = new QRadioButton(u"反算(由单价反算出金额)"_s);
    auto* mode = new QGroupBox(u"单价计算方式"_s);
    mode->setEnabled(!IsBudgetType(type));
    auto* choices = new QVBoxLayout(mode);
    choices->addWidget(forward);
    choices->addWidget(backward);
    (settings.pricesFromUnitPrice ? backward : forward)->setChecked(true);
    // One connection is enough: the two buttons share a parent and exclude each other, so choosing
    // forward switches backward off and stores false.
    QObject::connect(backward, &QRadioButton::toggled, mode,
                     [&settings](bool on) { settings.pricesFromUnitPrice = on; });

    auto* page = new SettingsPage(settings, 1);
    page->AddLine(new QLabel(u"注意：本页选项会影响计算结果，请勿随意修改。"_s));
    page->AddLine(mode);
    // The switch is shown for every project, but can be changed only for bills.
    page->AddSwitch(u"允许编辑父项工程量清单数量"_s, settings.allowsEditingParents)->setEnabled(settings.isBills);
    page->AddSwitch(u"采用勘误后计算基数"_s, settings.usesErrataBase);
    return page;
}

PropertyGrid* CreateOtherFeesPage(ProjectSettings& settings)
{
    auto* grid = new PropertyGrid;
    std::vector<PropertyRow> rows;
    for (const OtherFeesRow& entry : kOtherFeesRows) {
        // The reference is good only until the next emplace_back, so the row is completed within
        // this pass.
        PropertyRow& row = rows.emplace_back(PropertyRow{.caption = entry.caption.toString()});
        // A heading keeps its caption only and gets no handlers to read or write.
        if (!entry.figure)
            continue;
        QString& value = settings.figures.at(*entry.figure);
        row.read = [&value] { return value; };
        // A cleared cell is stored as "0", so this grid never leaves a figure empty.
        row.write = [&value](const QString& text) { value = text.isEmpty() ? u"0"_s : text; };
        row.figure = FigureKind::Decimal;
        if (entry.table.isEmpty())
            continue;
        row.browse = [grid, &value, table = entry.table.toString()] {
            // If nothing is picked, the figure keeps its present value.
            value = SelectGridValue(WithTrailingSlash(GetConfigInfo().DataFilePath()) + table, grid).value_or(value);
        };
    }
    grid->SetRows(std::move(rows));
    return grid;
}

std::optional<int> OtherFeesRowOf(Figure figure)
{
    // The figure is wrapped in an optional to compare with the table's entries, so headings, which
    // have none, do not match. Grid rows count from 1: Greening has index 1 in the table and is
    // row 2, RoadLength has index 7 and is row 8. A figure that is not in the table gives no row.
    const auto* found = std::ranges::find(kOtherFeesRows, std::optional(figure), &OtherFeesRow::figure);
    return found == std::end(kOtherFeesRows) ? std::nullopt : std::optional<int>(found - kOtherFeesRows + 1);
}

} // namespace kovalt
