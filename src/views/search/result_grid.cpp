/*
 * Holds what the lists of search results and bookmarks share: a grid that reacts to a double click
 * on a data row, the setup of its adapter, and the jump to a bill with a message when the bill no
 * longer exists.
 */
#include "views/search/result_grid.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/plain_grid.h"
#include "views/common/project_frame.h"

#include <QMouseEvent>

namespace kovalt {

TWQGrid* NewResultGrid(QStringView name, std::function<void()> locate)
{
    auto* grid = new TWQGrid;
    grid->setObjectName(name.toString());
    grid->SetFixedColCount(0);
    // The handler is stored in the grid itself, so the captured pointer lives as long as the
    // handler. The test of the area keeps double clicks on the headings from locating anything.
    grid->OnMouseDown = [grid, locate = std::move(locate)](const QMouseEvent& event) {
        const bool onRow = grid->GetCellArea(grid->MouseToCell(event.pos())) == CellArea::Data;
        if (IsLeftDoubleClick(event) && onRow)
            RunGuarded(locate);
    };
    return grid;
}

void SetUpResultList(TlmCustomGridDBA& adapter)
{
    adapter.SetOptions({});
    adapter.SetExtendRowCount(0);
    StretchColumn(*adapter.Grid(), adapter.GridColOfField(u"Name"));
}

bool LocateBillOrExplain(ProjectFrame& frame, int billId, QStringView owner)
{
    const TKvProject& project = frame.Project();
    TKvBillsItem* bill = project.BillsTree().FindItem(billId);
    if (!bill) {
        ShowHintMessage(u"无法定位，%1%2可能已被删除。"_s.arg(owner, project.IsBillsProject() ? u"清单" : u"分项"));
        // Tells the caller not to go on to something inside the bill, such as a ration.
        return false;
    }
    bill->SetExpanded(true);
    frame.LocateBill(billId);
    return true;
}

} // namespace kovalt
