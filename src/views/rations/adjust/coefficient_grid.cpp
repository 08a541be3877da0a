/*
 * Shows the adjustment conditions as rows with a tick box, and opens a popup of factors from the
 * rows that hold the ration's own coefficients. FactorCell decides row by row whether there is a
 * button. A press on it reaches OnCellButtonClick, which hands the row to the one popup that all
 * rows share and then drops it down beneath the cell.
 */
#include "views/rations/adjust/coefficient_grid.h"

#include "controls/grid/cells/button_cells.h"
#include "model/adjustments/adjust_data.h"
#include "model/project/project.h"
#include "views/rations/adjust/factor_popup.h"

namespace kovalt {
namespace {

/// Has its button only in a row whose factors are the user's to type.
class FactorCell : public TWqDropDownBtnCell
{
public:
    void Draw(QPainter& painter, const QRect& rect) override
    {
        // The other branch goes past the direct base to TWqProEditCell, so that a row without
        // factors is painted as a plain cell with no button.
        if (HasFactors())
            TWqDropDownBtnCell::Draw(painter, rect);
        else
            TWqProEditCell::Draw(painter, rect);
    }

    void MouseDown(const QMouseEvent& event) override
    {
        if (HasFactors())
            TWqDropDownBtnCell::MouseDown(event);
    }

    void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override
    {
        if (HasFactors() && (key == Qt::Key_F2 || (key == Qt::Key_Down && modifiers == Qt::AltModifier))) {
            key = 0;
            ButtonClick();
        }
    }

private:
    bool HasFactors() const
    {
        // A row without a record has no factors either, so the pointer is tested before it is
        // asked.
        const auto* row = static_cast<EntryGrid&>(Grid()).RecordAt<TKvXSAdjustRecord>(GetRow());
        return row && row->IsRationCoef();
    }
};

constexpr GridColumn kColumns[] = {
    {.field = "Selected", .title = u"调整", .width = 40, .edit = TlmGridEditType::lgeCheckBox},
    {.field = "Name", .title = u"条件", .width = 240, .readOnly = true, .cellClass = kCellClass<FactorCell>},
    {.field = "Content", .title = u"内容", .width = 230, .readOnly = true, .cellClass = kCellClass<FactorCell>},
};

} // namespace

CoefficientGrid::CoefficientGrid(TKvProject& project, QWidget* parent)
    : EntryGrid(project, project.AdjustData().lmvXSAdjust(), {u"zgXSAdjust", kColumns, u"修改系数"}, parent)
    , m_popup(new FactorPopup(project.AdjustData(), this))
{
    KeepRows();
    OnCellCanEdit = [this](QPoint, bool& allow) { allow = Project().AdjustData().CanEdit(); };
    OnCellButtonClick = [this](QPoint cell) {
        auto* row = RecordAt<TKvXSAdjustRecord>(cell.y());
        // HasFactors looks only at the row, so a button can show while the adjustments are closed
        // to editing; that case ends here.
        if (!row || !Project().AdjustData().CanEdit())
            return;
        m_popup->SetRow(*row);
        m_popup->PopupAtRect(viewport(), GetCellsRect(CellRect::Of(cell)), Qt::AlignRight);
    };
}

} // namespace kovalt
