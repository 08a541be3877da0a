/*
 * Lays out the material list, the detail of the current material and a stack of two pages, freight
 * and origin price, in one splitter under a toolbar. The grids work on views of the same material
 * data, so the current material and its rows reach the different parts through that data and its
 * signals. Two checkable actions decide which of list and detail are visible, and ArrangeMaterials
 * turns their state into widths. Edits in the grids are recorded as steps in the project's
 * operation manager.
 */
#include "views/resources/materials/material_pane.h"

#include "controls/grid/input/grid_hints.h"
#include "foundation/messages/message_boxes.h"
#include "libraries/prices/mt_org_price_file.h"
#include "model/materials/editing/price_commands.h"
#include "model/materials/editing/route_editing.h"
#include "model/materials/freight.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "views/common/pane_layout.h"
#include "views/common/project_frame.h"
#include "views/libraries/rations/ration_lib_selector.h"
#include "views/resources/materials/material_detail_grid.h"
#include "views/resources/materials/material_rations_panel.h"
#include "views/resources/pane_parts.h"
#include "views/resources/record_grid.h"
#include "views/resources/resource_commands.h"

#include <QActionGroup>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>

namespace kovalt {
namespace {

constexpr GridColumn kListColumns[] = {
    {.field = "Code", .title = u"编号", .width = 66, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 110, .readOnly = true},
    ResultColumn("Price", u"预算价", 66),
    {.field = "ProvidePlace", .title = u"供应地点", .width = 90},
    FigureColumn("OrgPrice", u"原价", 64),
    FigureColumn("TransPrice", u"单位运费", 64),
    FigureColumn("MZRate", u"单位毛重(吨)", 84),
    FigureColumn("ZXCount", u"装卸次数", 62),
    FigureColumn("ZXRate", u"每增加一次装卸损耗率", 140),
    FigureColumn("SHRate", u"场外运输损耗率", 100),
    FigureColumn("SHValue", u"场外运输损耗", 88),
    FigureColumn("BGRate", u"采购及保管费率", 100),
    FigureColumn("BGValue", u"采购及保管费", 88),
    FigureColumn("HSValue", u"包装品回收价值", 100),
};

constexpr GridColumn kTransportColumns[] = {
    {.field = "Locations", .title = u"起讫地点", .width = 130},
    {.field = "Conveyance", .title = u"运输工具", .width = 78},
    FigureColumn("UnitPrice", u"单位运价", 62),
    FigureColumn("Length", u"km运距", 58),
    FigureColumn("ZXPrice", u"装卸费单价", 74),
    FigureColumn("ZXCount", u"装卸次数", 62),
    FigureColumn("OtherPrice", u"其它费用", 62),
    FigureColumn("AddRate", u"运价增加率(%)", 94),
    FigureColumn("SumRate", u"加权系数", 62),
    {.field = "Exprs", .title = u"计算式", .width = 130, .readOnly = true},
    {.field = "CalculateType", .title = u"计算方式", .width = 62},
    {.field = "MaterialType", .title = u"材料类型", .width = 90},
};

constexpr GridColumn kOriginColumns[] = {
    {.field = "Location", .title = u"供应地点", .width = 200},
    FigureColumn("Price", u"供应价", 90),
    FigureColumn("SumRate", u"加权系数", 80),
};

constexpr int kListWidth = 295;
constexpr int kDetailWidth = 250;
constexpr int kLeastRowsWidth = 300;
constexpr int kScrollBarAllowance = 22;

RecordGrid* MakeRowGrid(std::span<const GridColumn> columns, TlmDataView& view, TKvProject& project,
                        const QString& kind)
{
    auto* grid = new RecordGrid(columns, view);
    grid->AllowRows();
    grid->NameRows(kind + u"项"_s);
    // The callback outlives this function, so it holds its own copy of kind. An entry without a
    // record comes from a blank row and is captioned as an addition instead of a change.
    grid->NameSteps(project.OpManager(), [kind](const RecordGrid::Entry& entry) {
        return EntryCaption((entry.record ? u"修改%1计算"_s : u"新增%1计算"_s).arg(kind), entry);
    });
    return grid;
}

QWidget* AboveRations(QWidget* rows, QWidget* rations)
{
    QSplitter* splitter = MakeSplitter(Qt::Vertical, {rows, rations}, 0);
    // Gives the rations a stretch factor, so they take up extra height when the pane grows.
    splitter->setStretchFactor(1, 1);
    return splitter;
}

} // namespace

MaterialPane::MaterialPane(ProjectFrame& frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_data(frame.Project().ProjectGLJ().MaterialData())
    , m_list(new RecordGrid(kListColumns, m_data.lmvMtPrice()))
    , m_detail(new MaterialDetailGrid(m_data))
    , m_transRations(new MaterialRationsPanel(frame, MaterialSide::Transport))
    , m_orgRations(new MaterialRationsPanel(frame, MaterialSide::Origin))
    , m_sides(new QStackedWidget)
{
    // The order matters from here on: the pages are stacked in the order the toolbar buttons count
    // them, and ArrangeMaterials needs both the splitter and the actions that CreateBar makes.
    SetUpList();
    m_sides->addWidget(CreateTransportPage());
    m_sides->addWidget(CreateOriginPage());
    m_splitter = MakeSplitter(Qt::Horizontal, {m_list, m_detail, m_sides}, 2);
    StackInto(*this, CreateBar(), m_splitter);
    ArrangeMaterials();
    ShowTransRations();
}

QToolBar* MaterialPane::CreateBar()
{
    QToolBar* bar = MakePaneBar();
    m_showList = bar->addAction(QIcon::fromTheme(u"view-list-details"_s), u"显示全部计算材料"_s);
    m_hideDetail = bar->addAction(QIcon::fromTheme(u"view-split-left-right"_s), u"切换显示方式"_s);
    for (QAction* action : {m_showList, m_hideDetail})
        action->setCheckable(true);
    // The two handlers keep at least one of list and detail visible. Using the list action always
    // brings the detail back, and using the detail action always brings the list back. The
    // setChecked calls do not emit triggered, so the handlers do not set each other off.
    connect(m_showList, &QAction::triggered, this, [this] {
        m_hideDetail->setChecked(false);
        ArrangeMaterials();
    });
    connect(m_hideDetail, &QAction::triggered, this, [this] {
        m_showList->setChecked(true);
        ArrangeMaterials();
    });
    bar->addSeparator();

    auto* sides = new QActionGroup(this);
    for (const QString& caption : {u"运费计算"_s, u"原价计算"_s}) {
        // The number of actions added so far is the page index: 0 for the first caption and 1 for
        // the second. It must match the order in which the constructor fills m_sides.
        const int page = static_cast<int>(sides->actions().size());
        QAction* action = bar->addAction(caption, this, [this, page] { m_sides->setCurrentIndex(page); });
        sides->addAction(action)->setCheckable(true);
        action->setChecked(page == 0);
    }
    bar->addSeparator();
    AddFileChooser(*bar, u"供应价文件"_s, m_data.OrgPriceFile(), [this] { ChooseSupplyPriceFile(); });
    AddStretch(*bar);
    bar->addWidget(new TKvRationLibManageFrm(m_frame.Project().RationLibs(), bar));
    return bar;
}

void MaterialPane::SetUpList()
{
    m_list->setObjectName(u"materials"_s);
    // Insertion is left out, so this list changes and deletes materials but does not add them; the
    // lock rule below also closes cells of rows without a record.
    m_list->Adapter().SetOptions(aoAllowEdit | aoAllowDelete);
    m_list->LockUnless([](const TlmDataRecord* material, QStringView) { return material != nullptr; });
    m_list->OnCanEditAcceptKey = [list = m_list](QChar& key, bool& accept) {
        const TlmField* field = list->Adapter().FieldAtGridCol(list->GetCurrentCol());
        accept = field != nullptr;
        // The kind is looked up by the field's index, because the grid column number also depends
        // on the layout of the list. A column without a field refuses the key.
        if (const auto kind = field ? MaterialFigureKind(field->GetIndex()) : std::nullopt)
            TellUnlessFigureKey(*list, key, *kind);
    };
    m_list->NameRows(u"计算材料"_s);
    m_list->NameSteps(m_frame.Project().OpManager(), std::bind_front(EntryCaption, u"修改计算材料"_s));
    // The detail grid listens only for a change of the current material, so an edit made in the
    // list has to repaint it from here.
    connect(m_list, &RecordGrid::RecordsChanged, m_detail, &TWQGrid::InvalidateAll);
    AttachResourceMenu(m_frame.Commands(), *m_list, ResourceMenu::Materials);
    AttachResourceMenu(m_frame.Commands(), *m_detail, ResourceMenu::Materials);
}

QWidget* MaterialPane::CreateTransportPage()
{
    RecordGrid* grid = MakeRowGrid(kTransportColumns, m_data.lmvMtTransPrice(), m_frame.Project(), u"运费"_s);
    grid->setObjectName(u"transRows"_s);
    grid->LockUnless([](const TlmDataRecord* row, QStringView field) {
        // The cast relies on this view holding TransRow records. A blank row passes a null
        // pointer, so the rule has to cope with null.
        return CanEditTransRow(static_cast<const TMaterialData::TransRow*>(row), field);
    });
    // The choices are given as functions that are called when an editor opens, so routes and
    // conveyances added later appear without further wiring.
    grid->SetChoices(
        u"Locations"_s, [&data = m_data] { return data.Routes().ListRouteNames(); }, RecordGrid::Typing::Free);
    grid->SetChoices(u"Conveyance"_s, [&data = m_data] { return data.ListConveyances(); });
    grid->SetChoices(u"CalculateType"_s, ListCalculateTypes);
    grid->SetChoices(u"MaterialType"_s, ListMaterialTypes);
    AttachResourceMenu(m_frame.Commands(), *grid, ResourceMenu::TransRows);
    // Whether the rations are shown depends on the current row and on how it is priced, so both a
    // change of kind and a change of the records ask again.
    connect(&m_data, &TMaterialData::TransportKindChanged, this, &MaterialPane::ShowTransRations);
    connect(grid, &RecordGrid::RecordsChanged, this, &MaterialPane::ShowTransRations);
    return AboveRations(grid, m_transRations);
}

QWidget* MaterialPane::CreateOriginPage()
{
    RecordGrid* grid = MakeRowGrid(kOriginColumns, m_data.lmvMtOrgPrice(), m_frame.Project(), u"原价"_s);
    grid->setObjectName(u"orgRows"_s);
    AttachResourceMenu(m_frame.Commands(), *grid, ResourceMenu::OrgRows);
    return AboveRations(grid, m_orgRations);
}

void MaterialPane::ArrangeMaterials()
{
    const bool listOnly = m_hideDetail->isChecked();
    m_list->setVisible(m_showList->isChecked());
    m_detail->setVisible(!listOnly);
    // Scrolls back to the first column that is not fixed, as the narrow list may still be scrolled
    // sideways from its wide form; the top row is kept.
    if (!listOnly)
        m_list->SetTopLeft({m_list->FixedColCount(), m_list->GetTopRow()});

    const int whole = m_splitter->width();
    // On its own the list takes its columns plus room for a scroll bar, leaves 300 for the pages
    // and never falls below 295. With a splitter of 1000 and columns of 1222 it gets min(1244,
    // 700) = 700, and the pages get 300. With list and detail both shown the sizes are 295, 250
    // and 455.
    const int wideList =
        std::max(kListWidth, std::min(m_list->GetVisibleColsWidth() + kScrollBarAllowance, whole - kLeastRowsWidth));
    const int list = listOnly ? wideList : m_showList->isChecked() ? kListWidth : 0;
    const int detail = listOnly ? 0 : kDetailWidth;
    // In a narrow splitter the minimum widths can add up to more than the whole; QSplitter then
    // shares out the space in proportion.
    m_splitter->setSizes({list, detail, std::max(kLeastRowsWidth, whole - list - detail)});
}

void MaterialPane::ShowTransRations()
{
    const auto* row = m_data.lmvMtTransPrice().CurrentRecord();
    // Without a current row the panel is hidden as well.
    m_transRations->setVisible(row && row->IsPricedByRations());
}

void MaterialPane::ChooseSupplyPriceFile()
{
    // Closes open cell editors first, so that none is left over a price that the new file may
    // replace.
    for (TWQGrid* grid : findChildren<TWQGrid*>())
        grid->SetEditing(false);
    const auto fileName = AskSupplyPriceFile();
    // The conditions run in order: a cancelled dialog loads nothing, and a failed load asks
    // nothing. Declining the question keeps the loaded file but leaves the prices of the materials
    // as they are.
    if (fileName && m_data.LoadOrgPriceFile(*fileName, FileSearch::AlsoStandardsFolder) &&
        ConfirmOkCancel(u"需要自动替换所有计算材料的供应价吗？"_s, u"询问"_s))
        ReplaceSupplyPrices(m_data);
}

void MaterialPane::TakeFocus()
{
    if (m_showList->isChecked())
        m_list->setFocus();
}

} // namespace kovalt
