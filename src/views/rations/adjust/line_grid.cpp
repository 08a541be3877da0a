/*
 * Shows the resources of a ration in a grid where the library's own figures are read-only columns
 * beside the editable ones. Whether a cell can be edited depends on the line, the field and the
 * state of the project together. Lines with a special kind are marked in the fixed columns, and
 * SpecialKindAt serves both the mark and its hint.
 */
#include "views/rations/adjust/line_grid.h"

#include "model/adjustments/adjust_data.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/edit_steps.h"

namespace kovalt {
namespace {

constexpr auto kRight = Qt::AlignRight;

constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"预算工料机|编号", .width = 68},
    {.field = "Name", .title = u"预算工料机|名称", .width = 150, .edit = TlmGridEditType::lgeEllipsisBtn},
    {.field = "Unit", .title = u"预算工料机|单位", .width = 42, .align = Qt::AlignHCenter},
    {.field = "CustomQuantity", .title = u"预算工料机|自定消耗", .width = 64, .align = kRight},
    {.field = "Quantity", .title = u"预算工料机|调整结果", .width = 64, .align = kRight, .readOnly = true},
    {.field = "BudgetPrice", .title = u"预算工料机|预算价", .width = 64, .align = kRight},
    {.field = "Specs", .title = u"预算工料机|规格", .width = 87},
    {.field = "OrgRQuantity", .title = u"定额工料机|定额消耗", .width = 64, .align = kRight, .readOnly = true},
    {.field = "RationPrice", .title = u"定额工料机|定额价", .width = 64, .align = kRight, .readOnly = true},
    {.field = "RCode", .title = u"定额工料机|编号", .width = 70, .readOnly = true},
    {.field = "RName", .title = u"定额工料机|名称", .width = 150, .readOnly = true},
};

} // namespace

LineGrid::LineGrid(TKvProject& project, QWidget* parent)
    : EntryGrid(project, project.AdjustData().lmvGLJAdjust(), {u"zgGLJAdjust", kColumns, u"修改工料机", 18}, parent)
{
    KeepRows(aoAllowEdit | aoAllowDelete);
    SetOption(goFixedColShowNo, false);
    // Line and column are tested first because the last test uses both. That test goes by field,
    // so one line can have open and closed cells side by side.
    OnCellCanEdit = [this](QPoint cell, bool& allow) {
        const auto* line = RecordAt<TKvGLJRecord>(cell.y());
        const TlmViewColumn* column = Adapter().ViewColumnAtGridCol(cell.x());
        allow = line && column && Project().AdjustData().CanEdit() &&
                TKvRAdjustData::CanEditLine(*line, line->ValueByName(column->FieldName()).GetFieldIndex());
    };
    // An automatic move is turned back to the current cell unless it starts in CustomQuantity,
    // where it goes on to the target the grid chose.
    OnMoveCurrent = [this](QPoint& target, TGridDir direction) {
        if (direction == TGridDir::gdAuto && CurrentField() != u"CustomQuantity")
            target = Selection().Current();
    };
    // Text is replaced only where a kind is found; other cells keep what the grid supplies.
    OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        if (!SpecialKindAt(cell).isEmpty())
            text = u"S"_s;
    };
    OnShowHint = [this](QPoint cell, GridHint& hint) {
        if (const QString kind = SpecialKindAt(cell); !kind.isEmpty()) {
            hint.text = kind;
            hint.canShow = true;
        }
    };
    (new EditSteps(this))->beforeDelete = [this] {
        // The caption is made before the deletion, while the current record can still give its
        // code.
        return HasSeveralSelected() ? u"删除多条工料机"_s
                                    : u"删除工料机\"%1\""_s.arg(RecordAt<TKvGLJRecord>(GetCurrentRow())->Code());
    };
}

QString LineGrid::SpecialKindAt(QPoint cell) const
{
    // Outside the fixed columns no record is looked up, so data cells never show the mark. A
    // calculate type of 0 or less counts as ordinary and gives an empty string.
    const auto* line = cell.x() < FixedColCount() ? RecordAt<TKvGLJRecord>(cell.y()) : nullptr;
    return line && line->CalculateType() > 0
               ? GetMaterialCategoryName(static_cast<MaterialCategory>(line->CalculateType()))
               : QString();
}

} // namespace kovalt
