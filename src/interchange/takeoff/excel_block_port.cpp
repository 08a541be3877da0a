#include "interchange/takeoff/excel_block_port.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

const QString kLibraryAttribute = u"BelongLibFileName"_s;

/// The block sheet names a ration's library as the project knows it; the readers open it by its file.
void PointLibrariesAtFiles(const TKvProjectRationLibs& libs, XmlElement& top)
{
    std::vector<XmlElement*> pending{&top};
    while (!pending.empty()) {
        XmlElement* element = pending.back();
        pending.pop_back();
        if (const QString* name = element->FindAttribute(kLibraryAttribute); name && !name->isEmpty()) {
            if (const TKvProjectRationLib* lib = libs.LibByName(*name))
                element->SetAttribute(kLibraryAttribute, lib->GetFileName());
        }
        for (XmlElement& child : element->Children())
            pending.push_back(&child);
    }
}

/// A new empty bill beside or below the current one; null, after a message, when the place takes no bill.
TKvBillsItem* AddBlockPlace(TKvProject& project, const TKvBillsItem& current, PastePosition position)
{
    const int parentId = position == PastePosition::Child ? current.ID() : current.ParentID();
    const int nextId = position == PastePosition::Child    ? kNoNode
                       : position == PastePosition::Before ? current.ID()
                                                           : current.NextSiblingID();
    TKvBillsItem* place = project.BillsTree().AddItemWithID(project.BillsData().NewBillID(), parentId, nextId);
    if (!place)
        ShowWarningMessage(u"该位置不能插入清单，Excel块未导入。"_s);
    return place;
}

} // namespace

bool TExcelBlockXMLPort::ReadHeader()
{
    const XmlElement* list = Root().FindChild(u"BillList");
    const XmlElement* first = list ? list->FindChild(u"Bills") : nullptr;
    SetFirstBills(first, TakeoffDataType::Xmj);
    return first != nullptr;
}

void TExcelBlockXMLPort::Import()
{
    TKvBillsItem* selected = Project().BillsData().GetCurrentBill();
    if (!selected || !LoadFile(true))
        return;
    if (!Project().BillsTree().CanDelete(selected))
        throw Error(u"“%1”是固定项目，不能由Excel块代替。"_s.arg(selected->GetName()));
    PointLibrariesAtFiles(Project().RationLibs(), Root());
    BillPlan plan = PlanNestedBills(*FirstBills()->Parent(), FirstBillsIndex());
    if (!CheckPlan(plan, *FirstBills()->Parent(), FirstBillsIndex()))
        return;
    ReleaseTakenIDs({&plan}, {});

    const TKvWaitCursor wait;
    const ProgressScope progress(100, u"导入Excel块文件"_s);
    const RealTimeCalcPause pause(Project());
    UndoStep step(Project().OpManager(), u"导入Excel块"_s);
    StepProgress(10, u"正在导入清单、定额、图纸算量..."_s);
    const int parentId = selected->ParentID();
    const int next = selected->NextSibling() ? selected->NextSibling()->ID() : kNoNode;
    std::vector<int> ids;
    {
        const TKvBillsData::CurrentChangeLock lock(Project().BillsData());
        ids = WriteBills(plan, parentId, next);
        if (!Project().BillsTree().DeleteNode(selected))
            throw Error(u"无法删除“%1”。"_s.arg(selected->GetName()));
    }
    if (!ids.empty())
        FindBill(ids.front())->MakeCurrent();
    // The block's rations bring resources of their own, whose prices the bills need.
    StepProgress(60, u"正在全局造价计算..."_s);
    Project().Calculate();
    // The new bills may have become current while the place gave way to them, when no one was told: the rations
    // pane follows the current bill only now.
    Project().BillsData().CurrentBillChanged(Project().BillsData().GetCurrentBillID());
}

bool TExcelBlockXMLPort::ImportAt(PastePosition position)
{
    const TKvBillsItem* current = Project().BillsData().GetCurrentBill();
    if (!current)
        return false;
    if (position == PastePosition::Child && current->HasOwnRations()) {
        ShowHintMessage(u"该清单下套有定额，不允许插入子项。"_s);
        return false;
    }
    const TKvWaitCursor wait;
    UndoStep step(Project().OpManager(), u"导入Excel块"_s);
    TKvBillsItem* place = AddBlockPlace(Project(), *current, position);
    if (!place) {
        step.Cancel();
        return false;
    }
    const int placeId = place->ID();
    place->MakeCurrent();
    Import();
    // The block takes the place of the new bill; while that is there, the port has refused the block.
    if (Project().BillsTree().FindItem(placeId)) {
        step.Cancel();
        return false;
    }
    return true;
}

} // namespace kovalt
