/*
 * Builds the resource page and keeps the one resource list, m_resources, in step with the lower
 * pane. A change of page or of the choice in the type view ends in ApplyFilter, which passes the
 * filter of the page and the filter of the type view to the list. Every page has its own
 * remembered position, so a switch has to save under the old page number and restore after the new
 * filter is set. The commands for calculated materials read the selected rows from the grid as a
 * range and pass it to the list.
 */
#include "views/resources/resource_view.h"

#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "views/common/command_table.h"
#include "views/common/detail_splitter.h"
#include "views/common/pane_layout.h"
#include "views/resources/machine_pane.h"
#include "views/resources/materials/material_pane.h"
#include "views/resources/pane_parts.h"
#include "views/resources/related_bills_pane.h"
#include "views/resources/resource_grid.h"
#include "views/resources/type_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolBar>

namespace kovalt {
namespace {

constexpr int kTypesWidth = 160;
constexpr int kSearchWidth = 180;

// Only the material and machine pages restrict the list by type. The number in the text is the
// enumerator's own value, so the filter matches only while records store that same value.
QString FilterOfPage(int page)
{
    if (page == TKvFrmGLJGatherView::kRelatedBillsPage)
        return {};
    const auto type = page == TKvFrmGLJGatherView::kMaterialPage ? ResourceType::Material : ResourceType::Machine;
    return u"Type = %1"_s.arg(static_cast<int>(type));
}

} // namespace

TKvFrmGLJGatherView::TKvFrmGLJGatherView(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_resources(Project().ProjectGLJ())
    , m_grid(new ResourceGrid(frame))
    , m_types(new TGLJTypeView)
    , m_relatedBills(new RelatedBillsPane(Project()))
    , m_materials(new MaterialPane(frame))
    , m_machines(new MachinePane(frame))
    , m_details(new QStackedWidget)
{
    // The order of adding fixes the index in the stack: kRelatedBillsPage (1) gets index 0,
    // kMaterialPage (2) index 1, kMachinePage (3) index 2. ShowDetailPage counts on this when it
    // uses page - 1.
    m_details->addWidget(m_relatedBills);
    m_details->addWidget(m_materials);
    m_details->addWidget(m_machines);
    QSplitter* upper = MakeSplitter(Qt::Horizontal, {m_types, m_grid}, 1);
    upper->setSizes({kTypesWidth, kTypesWidth});
    m_splitter = new DetailSplitter(frame, upper, m_details);
    StackInto(*this, CreateTopBar(), m_splitter);
    setFocusProxy(m_grid);

    // m_fileName is null until CreateTopBar has run, so this call has to stay below it.
    RefreshFileName();
    connect(&Project(), &TKvProject::LinkedFilesChanged, this, &TKvFrmGLJGatherView::RefreshFileName);
    connect(m_types, &TGLJTypeView::FilterChanged, this, Guarded([this] { ApplyFilter(); }));
}

QToolBar* TKvFrmGLJGatherView::CreateTopBar()
{
    QToolBar* bar = MakePaneBar();
    Frame().Commands().Fill(*bar, {u"actnSelectUnitPriceFile", u"actnRestoreBudgetPrice", u"actnExportUnitPriceFile",
                                   kSeparator, u"actnShowUsedGLJOnly"});
    bar->addSeparator();

    auto* search = new QLineEdit;
    search->setObjectName(u"edtLocateProjectGLJ"_s);
    search->setPlaceholderText(u"编号或名称"_s);
    search->setToolTip(u"输入工料机的编号或名称，按回车键查询定位"_s);
    search->setFixedWidth(kSearchWidth);
    bar->addWidget(search);
    // The button and the return key share this action. The text is selected first, so that the
    // next input replaces it.
    const QAction* find = bar->addAction(QIcon::fromTheme(u"edit-find"_s), u"查找"_s, this, Guarded([this, search] {
                                             search->selectAll();
                                             m_grid->FindText(search->text().trimmed());
                                         }));
    connect(search, &QLineEdit::returnPressed, find, &QAction::trigger);

    AddStretch(*bar);
    m_fileName = new QLabel;
    m_fileName->setObjectName(u"lblUPFileName"_s);
    // A QLabel guesses the format by default and could render a title that contains tags as rich
    // text.
    m_fileName->setTextFormat(Qt::PlainText);
    m_fileName->setContentsMargins(4, 0, 8, 0);
    bar->addWidget(new QLabel(u"单价文件:"_s));
    bar->addWidget(m_fileName);
    return bar;
}

void TKvFrmGLJGatherView::RefreshFileName()
{
    m_fileName->setText(Project().UnitPriceLib().GetFileTitle());
}

void TKvFrmGLJGatherView::SetActive(bool active)
{
    m_active = active;
    if (!active) {
        SavePosition();
        m_relatedBills->SetActive(false);
        return;
    }
    RestorePosition();
    // The related bills pane is active only while this view is active and its page is chosen.
    // ShowDetailPage keeps the same rule, so a page chosen in the background is switched on here.
    m_relatedBills->SetActive(m_page == kRelatedBillsPage);
    m_machines->Enter();
}

void TKvFrmGLJGatherView::ShowDetail(bool shown, int height)
{
    m_splitter->ShowDetail(shown, height);
}

void TKvFrmGLJGatherView::ShowDetailPage(int page)
{
    // The order matters. SavePosition files the position under m_page, so it runs before m_page
    // changes; the type view is reset before ApplyFilter reads it; RestorePosition comes last,
    // because ApplyFilter sends the list to its first row. Reset emits no signal, hence the
    // explicit ApplyFilter.
    if (page != m_page) {
        SavePosition();
        m_page = page;
        m_relatedBills->SetActive(false);
        m_details->setCurrentIndex(page - 1);
        m_types->Reset();
        m_types->setEnabled(page != kMachinePage);
        ApplyFilter();
        RestorePosition();
        m_relatedBills->SetActive(m_active && page == kRelatedBillsPage);
    }
    // Outside the test above, so choosing the material page again updates the flags too, even
    // while the view is inactive. Only the focus below needs an active view.
    if (page == kMaterialPage)
        m_resources.MaterialData().UpdateDeletedFlags();
    if (!m_active)
        return;
    // For the related bills page the focus stays in the grid; the other two pages ask for it
    // afterwards.
    m_grid->setFocus();
    if (page == kMaterialPage)
        m_materials->TakeFocus();
    else if (page == kMachinePage)
        m_machines->setFocus();
}

void TKvFrmGLJGatherView::ApplyOptions()
{
    for (TWQGrid* grid : findChildren<TWQGrid*>())
        grid->InvalidateAll();
}

void TKvFrmGLJGatherView::ApplyFilter()
{
    // Editing ends before the filter can change the rows under the editor.
    m_grid->SetEditing(false);
    m_resources.SetFilter(FilterOfPage(m_page), m_types->BuildFilter(), TProjectGLJ::Position::First);
}

void TKvFrmGLJGatherView::SavePosition()
{
    // Pages count from 1 and the array from 0, so page 3 uses entry 2. The resource is kept by ID,
    // since its row depends on the filter.
    m_positions.at(m_page - 1) = {m_resources.CurrentID(), m_grid->GetTopRow()};
}

void TKvFrmGLJGatherView::RestorePosition()
{
    const Position& position = m_positions.at(m_page - 1);
    // The resource may have been deleted or filtered out, and a page not visited yet still has -1.
    // The saved top row is then of no use and is dropped.
    if (!m_resources.LocateID(position.resourceId)) {
        m_resources.GotoFirst();
        return;
    }
    m_grid->SetTopRow(position.topRow);
    // The saved top row may no longer show the current cell, for instance after the list has
    // changed, so the cell gets the last word.
    m_grid->MakeCellVisible(m_grid->Selection().Current());
}

void TKvFrmGLJGatherView::OpenMaterialDataSetup()
{
    Frame().ChooseDetailPage(kMaterialPage);
    Frame().Commands().Run(u"actnEditMtDatas");
}

void TKvFrmGLJGatherView::LocateResource(int id)
{
    // Each step removes one thing that can hide the resource: another view, the type filter of the
    // page, the choice in the type view, the hiding of unused resources. ShowDetailPage does
    // nothing to the filter when its page is already shown, so it is reset here in any case.
    // Locating comes last, because ApplyFilter moves to the first row.
    Frame().SwitchView(ProjectPage::Resources);
    Frame().ChooseDetailPage(kRelatedBillsPage);
    m_types->Reset();
    ApplyFilter();
    m_resources.SetHideUnused(false);
    m_resources.LocateID(id);
}

QString TKvFrmGLJGatherView::SelectionCaption(const QString& verb) const
{
    const auto [first, last] = m_grid->SelectedRange();
    const TKvProjectGLJRecord* resource = m_resources.lmvProjectGLJ().GetRecord(first);
    // One selected row gives a caption with the resource's name. Several rows, or a row without a
    // record, give the general wording.
    return first == last && resource ? u"%1计算材料\"%2\""_s.arg(verb, resource->Name()) : verb + u"多个计算材料"_s;
}

void TKvFrmGLJGatherView::AddCalcMaterials()
{
    // Taken before anything changes: the page switch below can filter the list anew and move the
    // current row. Select then finds the resources again by record, not by row number.
    const std::vector<RecordPtr> selected = m_grid->Adapter().SelectedRecords();
    const CellRect cells = m_grid->Selection().Range();
    {
        const auto [first, last] = m_grid->SelectedRange();
        // The inner block ends the step before the page changes, so that it covers the adding
        // alone. When nothing was added, the step is cancelled.
        UndoStep step(Project().OpManager(), SelectionCaption(u"新增"_s));
        if (!m_resources.AddCalcMaterials(first, last))
            step.Cancel();
    }
    Frame().ChooseDetailPage(kMaterialPage);
    m_grid->Select(selected, cells);
    m_resources.MaterialData().LocateMaterial(m_resources.CurrentID());
}

void TKvFrmGLJGatherView::DeleteCalcMaterials()
{
    const auto [first, last] = m_grid->SelectedRange();
    const UndoStep step(Project().OpManager(), SelectionCaption(u"删除"_s));
    m_resources.RemoveCalcMaterials(first, last);
}

void TKvFrmGLJGatherView::CalcMaterials()
{
    const auto [first, last] = m_grid->SelectedRange();
    m_resources.CalcMaterialRange(first, last);
}

} // namespace kovalt
