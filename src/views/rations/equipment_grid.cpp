/*
 * Shows the project's equipment rows for entry, on top of the undo handling of EntryGrid. The
 * constructor installs handlers that decide by record and field name which cells can be edited,
 * which editor they get and what a deletion is called.
 */
#include "views/rations/equipment_grid.h"

#include "controls/grid/editors/combo_editors.h"
#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "model/rations/editing/row_permissions.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "views/common/edit_steps.h"

namespace kovalt {
namespace {

using enum TlmGridEditType;
constexpr auto kRight = Qt::AlignRight;

// The handlers find a column by its field name, not by its position, so the order here can change
// without touching them.
constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"编号", .width = 73},
    {.field = "Name", .title = u"名称", .width = 150},
    {.field = "Specs", .title = u"规格型号", .width = 73},
    {.field = "Unit", .title = u"单位", .width = 56, .align = Qt::AlignHCenter, .edit = lgeComboBox},
    {.field = "Quantity", .title = u"数量", .width = 56, .align = kRight},
    {.field = "UnitDirectFee", .title = u"原价(不含税)", .width = 84, .align = kRight},
    {.field = "UnitPrice", .title = u"基价", .width = 68, .align = kRight},
    {.field = "YZFeeRate", .title = u"运杂费费率(%)", .width = 94, .align = kRight},
    {.field = "YBFeeRate", .title = u"运输保险费费率(%)", .width = 118, .align = kRight},
    {.field = "CBFeeRate", .title = u"采购及保管费费率(%)", .width = 130, .align = kRight},
    {.field = "EquipmentFee", .title = u"设备购置费", .width = 76, .align = kRight, .readOnly = true},
    {.field = "RationBuildingFee", .title = u"定额设备购置费", .width = 98, .align = kRight, .readOnly = true},
    {.field = "IsCalcTax", .title = u"税金", .width = 22, .edit = lgeCheckBox, .acrossCols = u"2"},
    {.field = "Tax", .title = u"税金", .width = 64, .align = kRight, .readOnly = true},
    {.field = "BuildingFee", .title = u"设备费", .width = 76, .align = kRight, .readOnly = true},
    {.field = "QuantityXS", .title = u"分解系数", .width = 64, .align = kRight, .readOnly = true},
    {.field = "Custom", .title = u"手工输入", .width = 60, .edit = lgeCheckBox, .readOnly = true},
    {.field = "IsEvaluate", .title = u"暂估", .width = 40, .edit = lgeCheckBox},
};

} // namespace

EquipmentGrid::EquipmentGrid(TKvProject& project, QWidget* parent)
    : EntryGrid(project, project.RationData().lmvMachineElectron(),
                {.name = u"zgMachineElectron", .columns = kColumns, .fixedColWidth = 30}, parent)
{
    // The record is null on a blank row, so CanEditEquipmentCell also decides where a new row may
    // be started.
    OnCellCanEdit = [this](QPoint cell, bool& allow) {
        allow = CanEditEquipmentCell(Project(), RecordAt<TKvRationRecord>(cell.y()), FieldAt(cell.x()));
    };
    // The combo box is made once, when the handler is created, and serves every Unit cell; the
    // grid is its parent. For other fields control is left as it came.
    OnGetCellEditor = [this, units = MakeUnitEditor()](QPoint cell, QWidget*& control) {
        if (FieldAt(cell.x()) == u"Unit")
            control = units;
    };
    (new EditSteps(this))->beforeDelete = [this] {
        // The caption is made while the rows still exist. With at most one row selected it uses
        // the current row, which must hold a record because the pointer is dereferenced.
        return HasSeveralSelected() ? u"删除多条设备"_s : DeleteRowCaption(*RecordAt<TKvRationRecord>(GetCurrentRow()));
    };
    ApplyOptions();
}

// Reads the setting anew at each call, so it has to be called again after the setting changes. The
// column is hidden, not removed, and keeps its place in the grid.
void EquipmentGrid::ApplyOptions()
{
    Adapter()[u"QuantityXS"].SetVisible(GetConfigInfo().GetShowFJXS());
}

// Depends on being asked before the entry is stored: afterwards a blank row would have its record
// and count as changed.
QString EquipmentGrid::EntryVerb(QPoint cell) const
{
    return RecordAt(cell.y()) ? u"修改设备"_s : u"新增设备"_s;
}

} // namespace kovalt
