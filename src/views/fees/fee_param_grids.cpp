/*
 * Two name-and-value grids edit what the fee rates are worked out from: a tree of parameters, and
 * three fixed rows for profit, tax and the base-price coefficient. Text typed or picked is never
 * written into a cell; it goes to the calculator or the rates object, which may refuse it. The
 * grids then read their text back, the parameter grid from m_items, its copy of the calculator's
 * list, and the other straight from the rates. ParamsChanged and OthersChanged bring the new
 * values to the screen, so a change made elsewhere shows up by the same path.
 */
#include "views/fees/fee_param_grids.h"

#include "controls/grid/cells/button_cells.h"
#include "controls/grid/editors/combo_editors.h"
#include "controls/grid/input/grid_hints.h"
#include "foundation/messages/message_boxes.h"
#include "libraries/fee_rates/fee_defaults.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/plain_grid.h"
#include "views/common/usual_choices.h"

#include <QApplication>

namespace kovalt {
namespace {

constexpr int kNameCol = 0;
constexpr int kValueCol = 1;
constexpr PlainColumn kColumns[] = {{u"名称", 140}, {u"参数值", 150}};
constexpr int kHintWidth = 300;
constexpr int kListedOptions = 16;

// Row numbers of the second grid. kOtherNames is indexed by them, so both must keep the same
// order.
enum OtherRow { kProfitRow, kTaxRow, kCoefficientRow, kOtherRowCount };
constexpr QStringView kOtherNames[] = {u"计划利润率(%)", u"增值税税率(%)", u"基价系数"};

void SetUpNamesAndValues(TWQGrid& grid)
{
    SetUpPlainGrid(grid, kColumns);
    grid.SetColColor(kNameCol, grid.palette().color(QPalette::Window));
    StretchColumn(grid, kValueCol);
}

// Meant for the profit and tax rows: any row but profit gives Tax, so callers have to deal with
// kCoefficientRow first.
RateType RateOfRow(int row)
{
    return row == kProfitRow ? RateType::Profit : RateType::Tax;
}

} // namespace

FeeParamGrid::FeeParamGrid(TKvProject& project, QWidget* parent)
    : TWQGrid(parent)
    , m_calc(project.FeeCalc())
    , m_combo(new TWqComboBox(this))
{
    SetUpNamesAndValues(*this);
    // Row 0 is the merged title and row 1 the captions, so the first parameter stands on row 2.
    // ItemAt subtracts this count.
    SetFixedRowCount(2);
    for (const int col : {kNameCol, kValueCol}) {
        GetCell(col, 1).SetText(kColumns[col].title.toString());
        SetCellAlign(col, 1, TextAlign::MiddleCenter);
    }
    GetCell(kNameCol, 0).SetText(u"费率计算参数"_s);
    MergeCells({kNameCol, 0, kValueCol + 1, 1});
    m_tree.SetColumnIndex(kNameCol);
    m_tree.SetGrid(this);

    OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        if (const FeeItem* item = ItemAt(cell.y()))
            text = cell.x() == kNameCol ? item->name : item->Text();
    };
    OnShowHint = [this](QPoint cell, GridHint& hint) {
        const FeeItem* item = ItemAt(cell.y());
        hint.text = item ? m_calc.GetParamHint(*item) : QString();
        hint.canShow = !hint.text.isEmpty();
        hint.maxWidth = kHintWidth;
    };
    SetUpEditing();
    connect(&project.FeeRates(), &TKvFeeRates::ParamsChanged, this, &FeeParamGrid::ReloadParams);
    ReloadParams();
}

void FeeParamGrid::SetUpEditing()
{
    CellClasses().SetColCellClass(kValueCol, kCellClass<TWqComboCell>);
    m_combo->setMaxVisibleItems(kListedOptions);
    // The confirmation comes last in the condition, so it is asked only for the value cell of the
    // Highland parameter and not for every cell that is tried.
    OnCellCanEdit = [this](QPoint cell, bool& allow) {
        const FeeItem* item = ItemAt(cell.y());
        allow = item && cell.x() == kValueCol && (item->id != FeeItemID::Highland || m_calc.ConfirmHighlandEdit());
    };
    // One combo serves all rows, so its list is filled anew each time a cell asks for its editor.
    OnGetCellEditor = [this](QPoint cell, QWidget*& control) {
        if (const FeeItem* item = ItemAt(cell.y()); item && cell.x() == kValueCol) {
            OfferOptions(*item);
            control = m_combo;
        }
    };
    OnSetCellText = [this](QPoint cell, QString& text) { Apply(cell.y(), text); };
    // Picking the same option again is how the user gets the standard's rates back.
    m_combo->OnSelect = [this] {
        // A pick that differs from the cell's text is not applied here; it is left to
        // OnSetCellText, the other way into Apply.
        if (m_combo->currentText() == GetCellText({kValueCol, GetCurrentRow()}))
            Apply(GetCurrentRow(), m_combo->currentText());
    };
}

void FeeParamGrid::ReloadParams()
{
    // m_items is replaced before the comparison because BuildRows reads it. The rows are rebuilt
    // only when the sequence of minor ids changes: 0, 0, 1 with new values keeps its nodes and the
    // current cell, while 0, 1, 0 is another shape.
    const std::vector<FeeItem> old = std::exchange(m_items, m_calc.Params());
    if (!std::ranges::equal(old, m_items, {}, &FeeItem::minorId, &FeeItem::minorId))
        BuildRows();
    // Needed even when the nodes stay, since names and values may have changed on the same rows.
    InvalidateAll();
}

// Makes one node per item, in the order of m_items, because ItemAt finds an item by its position.
// Minor id 0 starts a top-level node and other ids go under the latest one: 0, 0, 1, 2 gives two
// top-level nodes, the second with two children. A list that opens with a non-zero id still gets a
// top-level node first.
void FeeParamGrid::BuildRows()
{
    const Update update(*this);
    m_tree.Clear();
    TWqGridTreeNode* main = nullptr;
    for (const FeeItem& item : m_items) {
        if (item.minorId == 0 || !main) {
            main = &m_tree.AddChild(nullptr);
        } else {
            m_tree.AddChild(main);
            main->Expand();
        }
    }
    Selection().SetCurrent({kValueCol, FixedRowCount()});
}

int FeeParamGrid::CurrentItemID() const
{
    const FeeItem* item = ItemAt(GetCurrentRow());
    return item ? item->id : 0;
}

// Null on the heading rows and past the last item. The pointer leads into m_items and is good only
// until the next ReloadParams.
const FeeItem* FeeParamGrid::ItemAt(int row) const
{
    const int index = row - FixedRowCount();
    return index >= 0 && index < std::ssize(m_items) ? &m_items[index] : nullptr;
}

void FeeParamGrid::OfferOptions(const FeeItem& item)
{
    // An editable combo brings a completer of its own, which could turn a typed number into a
    // listed option, so it is removed. There is a line edit to take it from only after
    // setEditable(true).
    m_combo->setEditable(item.IsNumber());
    if (item.IsNumber())
        m_combo->setCompleter(nullptr);
    m_combo->clear();
    m_combo->addItems(m_calc.GetParamOptions(item));
}

void FeeParamGrid::Apply(int row, const QString& text)
{
    const FeeItem* item = ItemAt(row);
    // A ParamsChanged raised during this call replaces m_items, so item must not be used after it.
    if (item && !m_calc.SetParamText(item->id, item->minorId, text))
        QApplication::beep();
}

FeeOthersGrid::FeeOthersGrid(TKvFeeRates& rates, QWidget* parent)
    : TWQGrid(parent)
    , m_rates(rates)
{
    SetUpNamesAndValues(*this);
    SetFixedRowCount(0);
    SetRowCount(kOtherRowCount);
    for (const int col : {kNameCol, kValueCol})
        SetCellAlign(col, 0, TextAlign::MiddleLeft);
    // Works together with the fixed height policy and sizeHint: the grid is exactly as tall as its
    // three rows and never needs to scroll.
    SetOptionsEx(goxHideHorzScrollBar | goxHideVertScrollBar);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (const int row : {kProfitRow, kTaxRow})
        CellClasses().SetCellClass(kValueCol, row, kCellClass<TWqComboCell>);
    Selection().SetCurrent({kValueCol, kProfitRow});

    OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        if (cell.y() >= 0 && cell.y() < kOtherRowCount)
            text = cell.x() == kNameCol ? kOtherNames[cell.y()].toString() : ValueText(cell.y());
    };
    OnCellCanEdit = [](QPoint cell, bool& allow) { allow = cell.x() == kValueCol; };
    OnGetCellEditor = [combo = new TWqComboBox(this)](QPoint cell, QWidget*& control) {
        // Leaves control as it came, so the coefficient is not edited through the combo of rates.
        if (cell.y() == kCoefficientRow)
            return;
        combo->clear();
        combo->addItems(cell.y() == kProfitRow ? UsualProfitRates() : UsualTaxRates());
        control = combo;
    };
    OnCanEditAcceptKey = [this](QChar& key, bool&) { TellUnlessFigureKey(*this, key); };
    OnSetCellText = [this](QPoint cell, QString& text) {
        // A rate picked from a standard's list comes with its label in front.
        const QString trimmed = text.trimmed();
        const bool labelled = !trimmed.isEmpty() && trimmed.front().isLetter();
        // A text that starts with a letter goes to Store whole, label included; anything else,
        // such as 3+6, is worked out first. When that yields no figure, nothing is stored.
        const std::optional<QString> entry = labelled ? std::optional(text) : WorkOutTypedFigure(text);
        if (entry && !Store(cell.y(), *entry))
            ShowHintMessage(FigureHint());
    };
    connect(&rates, &TKvFeeRates::OthersChanged, this, &TWQGrid::InvalidateAll);
}

QSize FeeOthersGrid::sizeHint() const
{
    // Three rows, the frame above and below, and one pixel more: with rows of 24 and a frame of 1
    // that is 72 + 2 + 1 = 75.
    return {TWQGrid::sizeHint().width(), kOtherRowCount * GetRowHeight(0) + 2 * frameWidth() + 1};
}

QString FeeOthersGrid::ValueText(int row) const
{
    // Rates are held as fractions and shown in percent, so 0.09 reads 9; the coefficient is shown
    // as it is held.
    return FloatToStr(row == kCoefficientRow ? m_rates.GetRationPriceCoef() : m_rates.GetRate(RateOfRow(row)) * 100);
}

bool FeeOthersGrid::Store(int row, const QString& text)
{
    return row == kCoefficientRow ? m_rates.SetRationPriceRatioText(text)
                                  : m_rates.SetOtherRateText(RateOfRow(row), text);
}

} // namespace kovalt
