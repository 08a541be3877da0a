/*
 * Builds the fee page from a file bar, a summary grid of rates beside the parameter grids, and a
 * detail grid below. Both rate grids are bound to the same data view and differ only in their
 * columns, so a change made in one concerns the records of the other. Changes to the parameters
 * come back through ParamsChanged, which repaints the grids. The context menu of a rate grid
 * carries a factor box; its text is read after the menu has closed and ends in MultiplySelection.
 */
#include "views/fees/fee_rate_view.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/widgets/figure_box.h"
#include "foundation/expressions/evaluator.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "libraries/fee_rates/fee_defaults.h"
#include "model/fees/fee_rates.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/common/detail_splitter.h"
#include "views/common/pane_layout.h"
#include "views/fees/fee_param_grids.h"

#include <QBoxLayout>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QWidgetAction>

namespace kovalt {
namespace {

constexpr GridColumn Rate(const char* field, QStringView title, int width = 62)
{
    return {.field = field, .title = title, .width = width, .align = Qt::AlignRight};
}

constexpr GridColumn kCode{.field = "Code", .title = u"编号", .width = 40, .align = Qt::AlignHCenter};
constexpr GridColumn kName{.field = "Name", .title = u"工程类别", .width = 230};

constexpr GridColumn kSummaryColumns[] = {
    kCode,
    kName,
    Rate("Sum1", u"措施费(%)|I", 100),
    Rate("Sum2", u"措施费(%)|II", 100),
    Rate("Sum4", u"企业管理费(%)", 110),
    Rate("Sum3", u"规费(%)", 100),
};

// In the titles "|" parts the group heading from the column's own, and the group is named on its
// first column only. The columns follow these groups, not the field numbers: Value111 belongs to
// the first group and so stands before Value110, which opens the second. Moving a column that
// names its group takes the heading away from those after it.
constexpr GridColumn kDetailColumns[] = {
    kCode,
    kName,
    Rate("Value101", u"措施费I(%)|冬季施工"),
    Rate("Value102", u"|雨季施工"),
    Rate("Value103", u"|夜间施工"),
    Rate("Value104", u"|高原施工"),
    Rate("Value105", u"|风沙施工"),
    Rate("Value106", u"|沿海地区"),
    Rate("Value107", u"|行车干扰"),
    Rate("Value111", u"|工地转移"),
    Rate("Value110", u"措施费II(%)|施工辅助", 88),
    Rate("Value301", u"企业管理费(%)|基本费用"),
    Rate("Value302", u"|食品运输"),
    Rate("Value303", u"|职工探亲"),
    Rate("Value304", u"|职工取暖"),
    Rate("Value305", u"|财务费用"),
    Rate("Value201", u"规费(%)|养老保险"),
    Rate("Value202", u"|失业保险"),
    Rate("Value203", u"|医疗保险"),
    Rate("Value205", u"|工伤保险"),
    Rate("Value204", u"|住房公积"),
};

constexpr int kBlankRows = 3;
constexpr int kParamsWidth = 380;
constexpr int kFactorDecimals = 4;
constexpr double kLargestFactor = 1000;

/// The factor of the rates, stepped by its arrows or typed as a number or a formula. Nothing typed is dropped: the
/// text is read as the menu closes.
class FactorBox : public QDoubleSpinBox
{
public:
    FactorBox()
    {
        // textEdited comes only from the user's typing, so setValue and the arrows do not set off
        // the check.
        connect(lineEdit(), &QLineEdit::textEdited, this,
                [this](const QString& text) { TellUnlessFigureKeys(*this, text); });
    }

protected:
    // The spin box's own check would refuse operators and brackets while a formula is being typed,
    // so every text is let through and judged later.
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
    // Enter works a formula out in the box; a text that is no figure is told as the menu closes.
    double valueFromText(const QString& text) const override
    {
        // 1+0.05 becomes 1.05; a text that cannot be worked out leaves the value the box had.
        const ExpressionResult result = EvaluateExpression(text);
        return result.IsValid() ? result.value : value();
    }
};

/// The factor typed; nothing, once the user is told, when it is no figure or beyond the factors allowed.
std::optional<double> ReadFactor(const QString& typed)
{
    const std::optional<Extended> factor = ReadTypedFigure(typed);
    // The range set on the box does not bind the raw text, which validate lets through, so the
    // limits are tested again here. 0 and 1000 themselves are allowed; 1000.5 is refused.
    if (factor && (*factor < 0 || *factor > kLargestFactor)) {
        ShowHintMessage(u"系数应在0到%1之间。"_s.arg(kLargestFactor));
        return std::nullopt;
    }
    return factor ? std::optional(static_cast<double>(*factor)) : std::nullopt;
}

} // namespace

TfrmFeeRateView::TfrmFeeRateView(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
{
    // Both rate grids must exist before the splitter is made: CreateUpperPane places m_summary,
    // and m_detail is handed over as the lower part.
    m_summary = CreateRateGrid(kSummaryColumns);
    m_detail = CreateRateGrid(kDetailColumns);
    m_splitter = new DetailSplitter(frame, CreateUpperPane(), m_detail);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(CreateTopBar());
    layout->addWidget(m_splitter, 1);
    setFocusProxy(m_summary);

    connect(&Project(), &TKvProject::LinkedFilesChanged, this, &TfrmFeeRateView::ShowFileTitle);
    // The standard's values are noted after the rates, and decide which of them are red.
    connect(&Project().FeeRates(), &TKvFeeRates::ParamsChanged, this, &TfrmFeeRateView::ApplyOptions);
    ShowFileTitle();
}

// Defined here because the header only declares FeeParamGrid; turning it into a TWQGrid reference
// needs the full class.
TWQGrid& TfrmFeeRateView::zgParams() const
{
    return *m_params;
}

void TfrmFeeRateView::RefreshParams()
{
    m_params->ReloadParams();
    m_others->InvalidateAll();
}

int TfrmFeeRateView::CurrentParamID() const
{
    return m_params->CurrentItemID();
}

QWidget* TfrmFeeRateView::CreateTopBar()
{
    QToolBar* bar = MakePaneBar();
    Frame().Commands().Fill(*bar, {u"actnSelectFeeFile", u"actnRestoreFeeRates", u"actnExportFeeFile"});
    AddStretch(*bar);
    bar->addWidget(new QLabel(u"费率文件:"_s));
    m_fileTitle = new QLabel;
    m_fileTitle->setObjectName(u"lblFeeFileName"_s);
    // Keeps a title that contains markup characters from being rendered as rich text.
    m_fileTitle->setTextFormat(Qt::PlainText);
    m_fileTitle->setContentsMargins(4, 0, 8, 0);
    bar->addWidget(m_fileTitle);
    return bar;
}

QWidget* TfrmFeeRateView::CreateUpperPane()
{
    m_params = new FeeParamGrid(Project());
    m_others = new FeeOthersGrid(Project().FeeRates());
    Frame().Commands().AttachMenu(*m_params, {u"actnFeeCrossBlock", u"actnColdHigh"});

    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins({});
    column->setSpacing(4);
    column->addWidget(m_params, 1);
    column->addWidget(m_others);

    auto* pane = new QSplitter;
    pane->setChildrenCollapsible(false);
    pane->addWidget(m_summary);
    pane->addWidget(side);
    // Extra width goes to the summary grid. The sizes below start it at 760 against 380 for the
    // parameters.
    pane->setStretchFactor(0, 1);
    pane->setSizes({2 * kParamsWidth, kParamsWidth});
    return pane;
}

TWQGrid* TfrmFeeRateView::CreateRateGrid(std::span<const GridColumn> columns)
{
    TKvFeeRates& rates = Project().FeeRates();
    auto* grid = new TWQGrid(this);
    grid->SetFixedColCount(0);
    auto* adapter = new TlmGridDBA(grid);
    adapter->SetOptions(aoAllowEdit | aoAllowInsert | aoAutoInsert);
    adapter->SetExtendRowCount(kBlankRows);
    adapter->Bind(*grid, columns);
    adapter->SetDataView(&rates.lmvFees());

    // Paints a value red when it differs from the standard's. Rows without a record and columns
    // without a field keep the normal font.
    grid->OnCellGetFont = [adapter, &rates](QPoint cell, CellFont& font) {
        const auto* kind = adapter->RecordAtRow<ProjectFeeRecord>(cell.y());
        const TlmField* field = adapter->FieldAtGridCol(cell.x());
        if (kind && field && rates.DiffersFromStandard(*kind, field->GetIndex()))
            font.color = Qt::red;
    };
    // Deleting is switched with each move of the selection, by the record on its top row: it is on
    // for a kind that is not in the standard, and off for a standard one or a blank row.
    connect(grid, &TWQGrid::SelectionChanged, adapter, [grid, adapter] {
        const auto* kind = adapter->RecordAtRow<ProjectFeeRecord>(grid->GetSelTop());
        adapter->SetOption(aoAllowDelete, kind && !IsStandardFeeKind(kind->Code()));
    });
    Frame().Commands().AttachMenu(
        *grid, {u"actnGridCopy", u"actnGridCut", u"actnGridPaste", kSeparator, u"actnGridInsert", u"actnGridDelete"},
        [this, grid](QMenu& menu) {
            AddMultiplier(*grid, menu);
            return true;
        });
    return grid;
}

// Runs each time the menu is put together, so the factor starts at 1 again and nothing carries
// over from the last use.
void TfrmFeeRateView::AddMultiplier(TWQGrid& grid, QMenu& menu)
{
    auto* factor = new FactorBox;
    factor->setRange(0, kLargestFactor);
    factor->setDecimals(kFactorDecimals);
    factor->setSingleStep(0.1);
    factor->setValue(1);
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->addWidget(new QLabel(u"选中单元格乘系数"_s));
    row->addWidget(factor);
    box->setFocusProxy(factor);

    auto* action = new QWidgetAction(&menu);
    // The action takes ownership of the box and itself belongs to the menu, so neither may be
    // relied on once the menu is gone.
    action->setDefaultWidget(box);
    const TlmField* field = AdapterOf(grid)->FieldAtGridCol(grid.GetCurrentCol());
    // The current column decides: over the code or the name there is nothing to multiply and the
    // entry is greyed.
    action->setEnabled(field && FeeRecord::IsRateColumn(field->GetIndex()));
    menu.addSeparator();
    menu.addAction(action);

    // Every way of closing the menu comes through here, Escape and a click elsewhere included. An
    // untouched box reads 1, which is skipped below. The text is copied now because the queued
    // call may run when the box no longer exists.
    connect(&menu, &QMenu::aboutToHide, factor, [this, &grid, factor] {
        // After the menu has gone, so that a message about the factor does not open over it.
        QMetaObject::invokeMethod(
            this,
            [this, &grid, typed = factor->cleanText()] {
                RunGuarded([&] {
                    if (const std::optional<double> value = ReadFactor(typed); value && *value != 1)
                        MultiplySelection(grid, *value);
                });
            },
            Qt::QueuedConnection);
    });
}

void TfrmFeeRateView::MultiplySelection(TWQGrid& grid, double coefficient)
{
    // Closes an open cell editor before the rates change beneath it.
    grid.SetEditing(false);
    const CellRect range = grid.Selection().Range();
    std::vector<int> columns;
    // The right edge of the range is exclusive. Grid columns are turned into columns of the shared
    // data view, since the same grid column stands for different fields in the two grids.
    for (int col = range.left; col < range.right; ++col) {
        if (const TlmGridColumn* column = AdapterOf(grid)->ColumnAtGridCol(col))
            columns.push_back(column->ViewColumnIndex());
    }
    const int titles = grid.FixedRowCount();
    // Grid rows count the title rows and the bottom edge is exclusive, whereas MultiplyRates is
    // given the first and last record. With 2 title rows, a range from 3 to 6 becomes records 1 to
    // 3.
    Project().FeeRates().MultiplyRates(range.top - titles, range.bottom - 1 - titles, columns, coefficient);
}

void TfrmFeeRateView::ShowFileTitle()
{
    m_fileTitle->setText(Project().FeeRateLib().GetFeeFileTitle());
}

void TfrmFeeRateView::EndEditing()
{
    for (TWQGrid* grid : {m_summary, m_detail, &zgParams(), m_others})
        grid->SetEditing(false);
}

void TfrmFeeRateView::SetActive(bool active)
{
    // Leaving the page only closes the editors; what is shown is read again on the way back in.
    if (!active) {
        EndEditing();
        return;
    }
    m_params->ReloadParams();
    ShowFileTitle();
    ApplyOptions();
}

void TfrmFeeRateView::ShowDetail(bool shown, int height)
{
    m_splitter->ShowDetail(shown, height);
}

void TfrmFeeRateView::ApplyOptions()
{
    // The parameter grid is not in this list because ReloadParams repaints it, both on its own
    // connection to ParamsChanged and in SetActive.
    for (TWQGrid* grid : {m_summary, m_detail, m_others})
        grid->InvalidateAll();
}

} // namespace kovalt
