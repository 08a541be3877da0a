/*
 * Configures an EntryGrid over the project's ration view through callbacks that choose editors,
 * permit edits, supply texts and hints, and steer the cursor after Enter. An entry runs inside an
 * undo step: the ration data reports a faulty expression by signal, m_refusedExpression holds it,
 * and FinishEntry then either cancels the step and emits ExpressionRefused or keeps it and emits
 * EntryStored. A paste goes through BeginPaste first, which leaves a flag that the edit check
 * reads for each cell. Column visibility follows the configuration only when ApplyOptions runs, so
 * it has to be called again after a change of options.
 */
#include "views/rations/ration_grid.h"

#include "controls/grid/editors/combo_editors.h"
#include "data/history/operation_manager.h"
#include "foundation/codes/ration_code.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "libraries/fees/fee_std_lib.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/rations/editing/row_permissions.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "views/common/edit_steps.h"
#include "views/rations/ration_code_edit.h"

#include <QAbstractItemView>

namespace kovalt {
namespace {

using enum TlmGridEditType;
constexpr auto kRight = Qt::AlignRight;
constexpr auto kCenter = Qt::AlignHCenter;

constexpr GridColumn Fee(const char* field, QStringView title, int width = 76)
{
    return {.field = field, .title = title, .width = width, .align = kRight, .readOnly = true};
}

// Code looks columns up by field name, so their order is mostly free. IsCalcProfit and IsCalcTax
// must stay directly before Profit and Tax, though: these have no title of their own and share the
// one that acrossCols spreads over two columns.
constexpr GridColumn kColumns[] = {
    {.field = "SerialNo", .title = u"排序", .width = 36, .align = kCenter},
    {.field = "IsGatherQ", .title = u"填清单量", .width = 60, .edit = lgeCheckBox},
    {.field = "IsCountPrice", .title = u"数量单价", .width = 60, .edit = lgeCheckBox, .readOnly = true},
    {.field = "Code", .title = u"编号", .width = 84},
    {.field = "Name", .title = u"名称", .width = 230, .edit = lgeEllipsisBtn},
    {.field = "Unit", .title = u"单位", .width = 76, .align = kCenter, .edit = lgeComboBox},
    {.field = "Quantity", .title = u"工程量", .width = 72, .align = kRight},
    {.field = "FeeKindName", .title = u"工程类别", .width = 150, .edit = lgeComboBox},
    {.field = "AdjustState", .title = u"调整状态", .width = 110, .readOnly = true},
    Fee("UnitPrice", u"子目单价"),
    {.field = "QuantityXS", .title = u"分解系数", .width = 64, .align = kRight},
    {.field = "BuildingUnitPrice", .title = u"单价", .width = 72, .align = kRight},
    {.field = "RationUnitDirectFee", .title = u"基价", .width = 68, .align = kRight},
    Fee("BuildingFee", u"建安费"),
    Fee("RationBuildingFee", u"定额建安费"),
    Fee("LabourFee", u"人工费"),
    Fee("MaterialFee", u"材料费"),
    Fee("MachineFee", u"机械费"),
    Fee("DirectFee", u"直接费"),
    Fee("RationDirectFee", u"定额直接费"),
    Fee("OtherDirectFee", u"措施费"),
    Fee("ManageFee", u"企业管理费"),
    Fee("LocaleFee", u"规费"),
    {.field = "IsCalcProfit", .title = u"利润", .width = 22, .edit = lgeCheckBox, .acrossCols = u"2"},
    Fee("Profit", {}, 64),
    {.field = "IsCalcTax", .title = u"税金", .width = 22, .edit = lgeCheckBox, .acrossCols = u"2"},
    Fee("Tax", {}, 64),
    {.field = "Specs", .title = u"规格", .width = 73},
    {.field = "CountPriceType", .title = u"类型", .width = 56, .edit = lgeComboBox},
    {.field = "IsUserRationName", .title = u"锁定定额名称", .width = 88, .edit = lgeCheckBox},
    {.field = "RationProjName", .title = u"工程项目", .width = 140},
    {.field = "RationProjName2", .title = u"项目英文名称", .width = 100},
    {.field = "Name2", .title = u"定额英文名称", .width = 100},
    {.field = "Unit2", .title = u"英文单位", .width = 64},
    {.field = "Custom", .title = u"手工输入", .width = 60, .edit = lgeCheckBox, .readOnly = true},
    {.field = "IsEvaluate", .title = u"暂估", .width = 40, .edit = lgeCheckBox},
};

// Shown or hidden together by ApplyOptions. UnitPrice, BuildingFee, Profit and Tax are not listed,
// so that setting does not touch them.
constexpr QStringView kDetailFields[] = {u"RationBuildingFee", u"LabourFee", u"MaterialFee",
                                         u"MachineFee",        u"DirectFee", u"RationDirectFee",
                                         u"OtherDirectFee",    u"ManageFee", u"LocaleFee"};
constexpr QStringView kEnglishFields[] = {u"RationProjName2", u"Name2", u"Unit2"};

constexpr int kHintWidth = 300;
constexpr int kFeeKindsInSight = 20;
constexpr int kFeeKindListWidth = 240;

/// For the boxes that do not show what is stored.
std::optional<bool> FixedTick(const TKvRationRecord& row, QStringView field)
{
    // Ticked for a quantity-price item and clear for a ration, whatever the record holds.
    if (field == u"IsCountPrice")
        return row.IsItem();
    // A ration shows both boxes ticked, while an item falls through and shows its stored values.
    if (row.IsRation() && (field == u"IsCalcProfit" || field == u"IsCalcTax"))
        return true;
    if (row.IsItem() && field == u"IsUserRationName")
        return false;
    // No value means that OnGetCellText leaves the stored text alone, which differs from a fixed
    // false.
    return {};
}

QString BlankRowHint(QStringView field)
{
    // Only Code and Quantity have a hint on a blank row; the empty string for other fields keeps
    // OnShowHint from showing one.
    if (field == u"Code")
        return u"直接输入定额号或点击\"工具栏/定额选择\"按钮选择定额"_s;
    return field == u"Quantity" ? u"直接输入工程量或金额数值或表达式，如：3.5*3200"_s : QString();
}

} // namespace

RationGrid::RationGrid(TKvProject& project, QWidget* parent)
    : EntryGrid(project, project.RationData().lmvRations(),
                {.name = u"zgRations", .columns = kColumns, .fixedColWidth = 0}, parent)
{
    SetUpEditors();
    SetUpEntries();
    SetUpDisplay();
    ApplyOptions();
    // The column is found by name, as its index depends on the layout of kColumns.
    SetCurrentCol(Adapter().GridColOfField(u"Code"));

    auto* steps = new EditSteps(this);
    steps->insert = u"插入空白定额/数量单价"_s;
    // The caption for a single row dereferences its record, so it relies on the current row
    // holding one; with several rows selected no record is read.
    steps->beforeDelete = [this] {
        return HasSeveralSelected() ? u"删除多条定额/数量单价"_s : DeleteRowCaption(*RowAt(GetCurrentRow()));
    };
}

void RationGrid::ApplyOptions()
{
    const TKvConfigInfo& config = GetConfigInfo();
    // The caption carries the project's own word for a bill item: 清单 gives 填清单量, the title in
    // kColumns.
    Adapter()[u"IsGatherQ"].Title().SetCaption(u"填%1量"_s.arg(Project().GetItemCaption()));
    Adapter()[u"QuantityXS"].SetVisible(config.GetShowFJXS());
    for (const QStringView field : kDetailFields)
        Adapter()[field].SetVisible(config.GetShowRationDetail());
    for (const QStringView field : kEnglishFields)
        Adapter()[field].SetVisible(config.GetUseEnglish());
    InvalidateAll();
}

void RationGrid::ShowBasePrice(bool shown)
{
    Adapter()[u"RationUnitDirectFee"].SetVisible(shown);
}

void RationGrid::SetUpEditors()
{
    m_codeEditor = new TKvRCodeWqCellEdit(this);
    // Gives null when no library is active. EditorFor calls the same callback to decide on its
    // warning, so both see the same library.
    m_codeEditor->OnGetRationLib = [this]() -> const TKvRationLib* {
        const TKvProjectRationLib* lib = Project().RationLibs().ActiveLib();
        return lib ? lib->RationLib() : nullptr;
    };
    m_unitEditor = MakeUnitEditor();
    m_feeKindEditor = new TWqComboBox(this);
    m_feeKindEditor->setMaxVisibleItems(kFeeKindsInSight);
    m_feeKindEditor->view()->setMinimumWidth(kFeeKindListWidth);
    m_typeEditor = new TWqComboBox(this);
    // Restricts the type to the three listed kinds, as free text cannot be typed.
    m_typeEditor->setEditable(false);
    m_typeEditor->addItems({u"人工"_s, u"材料"_s, u"机械"_s});

    // When EditorFor returns null, control is left untouched and the grid keeps the editor it had
    // chosen.
    OnGetCellEditor = [this](QPoint cell, QWidget*& control) {
        if (QWidget* own = EditorFor(cell))
            control = own;
    };
}

QWidget* RationGrid::EditorFor(QPoint cell)
{
    const QString field = FieldAt(cell.x());
    if (field == u"Unit")
        return m_unitEditor;
    if (field == u"CountPriceType")
        return m_typeEditor;
    if (field == u"FeeKindName") {
        // Refilled each time the editor is asked for, so the list follows the project's current
        // fee rates.
        m_feeKindEditor->clear();
        for (const FeeKindEntry& kind : Project().FeeRates().GetFeeKindList())
            m_feeKindEditor->addItem(kind.text);
        return m_feeKindEditor;
    }

    const TKvRationRecord* row = RowAt(cell.y());
    // The code editor serves rations and blank rows. An item's code, or any code while the view is
    // filtered to quantity-price items, gets the grid's own editor instead.
    if (field != u"Code" || (row && !row->IsRation()) ||
        Project().RationData().FilterMode() == RationFilter::QuantityPriceItems)
        return nullptr;
    // This only warns; the editor is returned all the same, so a code can still be typed without a
    // library.
    if (!m_codeEditor->OnGetRationLib())
        ShowWarningMessage(u"没有可用的定额库，请先选择定额库。"_s);
    return m_codeEditor;
}

void RationGrid::SetUpEntries()
{
    OnCellCanEdit = [this](QPoint cell, bool& allow) {
        const QString field = FieldAt(cell.x());
        // m_pastesCodes keeps its value after a paste, so it counts only together with IsPasting.
        // A paste over Code, Name and Quantity, for example, changes Code alone.
        const bool passedOver = IsPasting() && m_pastesCodes && field != u"Code";
        allow = !passedOver && CanEditRationCell(Project(), RowAt(cell.y()), field);
    };
    OnCellTextChanging = [this](QPoint cell, QString& text, bool& accept) {
        const TKvRationRecord* row = RowAt(cell.y());
        // Empty text on a blank row is turned down first, so leaving such a cell empty does not
        // create a record.
        accept = (row || !text.isEmpty()) && CheckRationEntry(Project(), row, text);
    };
    OnBeforePaste = std::bind_front(&RationGrid::BeginPaste, this);
    OnCanDragRange = [](const CellRect&, bool& allow) { allow = false; };
    OnMoveCurrent = [this](QPoint& target, TGridDir direction) {
        // Other directions, such as the arrow keys, keep the target that the grid has worked out.
        if (direction == TGridDir::gdAuto)
            MoveAfterEnter(target);
    };
    // The signal arrives while an entry is being stored, before FinishEntry reads the result. A
    // successful expression also wipes an earlier refusal.
    connect(&Project().RationData(), &TKvRationData::ExpressionEntered, this, [this](bool failed, const QString& text) {
        m_refusedExpression = failed ? std::optional(text) : std::nullopt;
    });
}

QString RationGrid::EntryVerb(QPoint cell) const
{
    return RationEntryVerb(RowAt(cell.y()), FieldAt(cell.x()));
}

void RationGrid::FinishEntry(UndoStep& step)
{
    // The exchange empties the member before any signal goes out, so this refusal cannot be
    // counted against the next entry.
    if (const std::optional<QString> refused = std::exchange(m_refusedExpression, {})) {
        // On a blank row the entry has made a record by now.
        step.Cancel();
        emit ExpressionRefused(*refused);
    } else {
        // An entry that changed nothing leaves no undo step, yet EntryStored is still emitted and
        // the expression bar reloads its cell.
        step.CancelIfEmpty();
        emit EntryStored();
    }
}

// Of a paste that covers the codes only they are taken: the rest of a ration comes from its library.
void RationGrid::BeginPaste(const CellRect& target, bool& allow)
{
    allow = CheckBillTakesEntries(Project());
    m_pastesCodes = target.HasCol(Adapter().GridColOfField(u"Code"));
}

// Leads through the cells a user fills in one after another. For a ration in row 5, Enter goes
// from Code to Quantity, then to FeeKindName if the configuration wants it, and from there to Code
// in row 6; without that setting Quantity leads to Quantity in row 6. An item goes from Quantity
// to QuantityXS if that column is shown, otherwise to BuildingUnitPrice. For fields not named here
// the target stays as the grid set it.
void RationGrid::MoveAfterEnter(QPoint& target) const
{
    const int row = GetCurrentRow();
    const TKvRationRecord* record = RowAt(row);
    const QString field = CurrentField();
    const auto cellOf = [&](QStringView name, int rowsDown = 0) {
        return QPoint(Adapter().GridColOfField(name), row + rowsDown);
    };

    if (field == u"Code") // A code that was refused is typed again.
        target = cellOf(record ? u"Quantity"_s : field);
    else if (field == u"Quantity" && record && record->IsItem())
        target = cellOf(GetConfigInfo().GetShowFJXS() ? u"QuantityXS"_s : u"BuildingUnitPrice"_s);
    else if (field == u"Quantity")
        target = record && GetConfigInfo().GetFocusFeeKind() ? cellOf(u"FeeKindName") : cellOf(field, 1);
    else if (field == u"FeeKindName")
        target = cellOf(u"Code", 1);
    else if (field == u"Custom")
        target = cellOf(field);
}

void RationGrid::SetUpDisplay()
{
    // Replaces the text whichever CellText is asked for, so readers of the value get the fixed
    // tick too, not the stored one. Blank rows have no record and keep their text.
    OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        const TKvRationRecord* row = RowAt(cell.y());
        if (const std::optional<bool> tick = row ? FixedTick(*row, FieldAt(cell.x())) : std::nullopt)
            text = BoolToCellText(*tick);
    };
    OnCellGetColor = [this](QPoint cell, QColor& color) {
        // The grid has no fixed columns, so the serial number is coloured like a button to look
        // like a row header; the blank row is left out.
        if (cell.x() == Adapter().GridColOfField(u"SerialNo") && RowAt(cell.y()))
            color = palette().color(QPalette::Button);
    };
    OnShowHint = [this](QPoint cell, GridHint& hint) {
        // Title rows and empty hints leave the hint structure unchanged.
        if (const QString text = cell.y() >= FixedRowCount() ? HintAt(cell) : QString(); !text.isEmpty()) {
            hint.text = text;
            hint.canShow = true;
            hint.maxWidth = kHintWidth;
        }
    };
    // Name is the only column with an ellipsis button, so the column is not checked. A blank row
    // is allowed, since WorkContent accepts null.
    OnCellButtonClick = [this](QPoint cell) { ShowMemoText(u"工作内容"_s, WorkContent(RowAt(cell.y()))); };
}

QString RationGrid::HintAt(QPoint cell) const
{
    const QString field = FieldAt(cell.x());
    const TKvRationRecord* row = RowAt(cell.y());
    if (!row)
        return BlankRowHint(field);
    if (field == u"Code")
        return WorkContent(row);
    // The library is looked up for Name alone. A name without a usable library falls through the
    // remaining tests to the empty string.
    if (const TKvProjectRationLib* lib = field == u"Name" ? LibraryOf(row) : nullptr)
        return lib->GetRationGLJText(row->Code());
    if (field == u"FeeKindName")
        return GetFeeStdLibDM().GetFeeTypeTip(row->GetFeeKind());
    return field == u"IsUserRationName" ? u"勾选后，定额名称不会因定额调整而变动。"_s : QString();
}

const TKvProjectRationLib* RationGrid::LibraryOf(const TKvRationRecord* row) const
{
    // Null rows and quantity-price items give null here, so callers need not test for them
    // beforehand.
    const TKvProjectRationLib* lib = row && row->IsRation() ? Project().RationLibs().LibByID(row->LibID()) : nullptr;
    // The library would answer a code that does not parse with a message box.
    return lib && lib->IsOpened() && ParseRationCode(row->Code(), lib->CodeLength(), lib->LibType()) ? lib : nullptr;
}

QString RationGrid::WorkContent(const TKvRationRecord* row) const
{
    const TKvProjectRationLib* lib = LibraryOf(row);
    // A library is found only for a non-null row, which is why row is used without a test of its
    // own.
    return lib ? u"工程项目：%1\n\n%2"_s.arg(row->RationProjName(), lib->GetWorkContent(row->Code())) : QString();
}

} // namespace kovalt
