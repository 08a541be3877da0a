/*
 * Carries out the commands of the bills page by handing the work to the project's bills data,
 * ration data or tree. Commands that change the project's data open an UndoStep that lasts until
 * the function returns, so what they call falls within one step. Where a question is asked, it
 * comes before the step, and a refusal leaves no trace in the undo list.
 */
#include "model/bills/page/bill_operations.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "foundation/text/input_filters.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

#include <QDir>
#include <QFileInfo>

namespace kovalt {

namespace {

// One full run of the progress gauge; positions are scaled to it.
constexpr int kFullGauge = 100;

bool Confirm(const QString& question)
{
    return ConfirmOkCancel(question, u"询问"_s);
}

} // namespace

void NumberChildrenOfCurrentBill(TKvProject& project, const QString& prefix, const QString& start)
{
    TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    // Leaves before the step is opened, so that no empty step arises.
    if (!bill)
        return;
    const UndoStep step(project.OpManager(), u"子项自动编号"_s);
    project.BillsData().NumberChildCodes(*bill, prefix, start);
}

void RenumberAllBills(TKvProject& project)
{
    const UndoStep step(project.OpManager(), u"全部自动编号"_s);
    project.BillsData().RenumberSubtreeCodes();
}

void ClearAllQuantities(TKvProject& project, QuantityKind kind)
{
    if (!Confirm(u"确定清空所有工程量？"_s))
        return;
    const TKvWaitCursor wait;
    // Rations have a fixed name, while bills are called whatever the project calls its items.
    const QString subject = kind == QuantityKind::Ration ? u"定额"_s : project.GetItemCaption();
    const UndoStep step(project.OpManager(), u"清空所有%1工程量"_s.arg(subject));
    switch (kind) {
    case QuantityKind::Bill:
        project.BillsData().ClearQuantities();
        break;
    case QuantityKind::Design:
        project.BillsData().ClearDesignQuantities();
        break;
    case QuantityKind::Ration:
        project.RationData().ZeroAllQuantities();
        break;
    }
    // Calculated once after all the clearing and still inside the step, so a single undo covers
    // both the quantities and the results.
    if (project.IsRealTimeCalc())
        project.BillsData().CalculateAll();
    if (kind != QuantityKind::Ration)
        StepMainStatusProgress(kFullGauge);
}

void ClearRationQuantitiesOfCurrentBill(TKvProject& project)
{
    const QString subject = project.GetItemCaption();
    // The question and the undo caption use the same item name, taken once above.
    if (!Confirm(u"确定要清空本%1下所有定额工程量吗？"_s.arg(subject)))
        return;
    const TKvWaitCursor wait;
    const UndoStep step(project.OpManager(), u"清空本%1定额工程量"_s.arg(subject));
    project.BillsData().ClearSubtreeRationQuantities();
}

void ClearComparison(TKvProject& project)
{
    const ProgressScope progress(kFullGauge, u"正在处理，请稍候>>>"_s);
    const UndoStep step(project.OpManager(), u"清空对照项目数据"_s);
    const int count = project.BillsData().GetBillsRecordCount();
    // Scales the row to the gauge in whole numbers: row 50 of 200 shows 25.
    project.BillsData().ClearSourceColumns([count](int row) { SetProgress(row * kFullGauge / count, {}); });
}

void CalculateCurrentBill(TKvProject& project)
{
    const TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    if (!bill)
        return;
    // Two gauge lengths, 200 in all: the first for the rations, the second for the bill.
    const ProgressScope progress(2 * kFullGauge, u"正在计算当前选中项，请稍候>>>"_s);
    // The bill itself counts too: with 4 descendants the estimate is for 5.
    SetProgressTimeEstimate(bill->DescendantCount() + 1);
    const UndoStep step(project.OpManager(), u"计算当前选中项"_s);
    // Rations come first, so that the bill is recalculated with their new results.
    project.RationData().CalculateNodeRations(*bill);
    StepProgress(kFullGauge);
    project.BillsData().RecalcBill(bill->ID());
}

void FollowOrCreateRelatedBills(TKvProject& project)
{
    TKvBillsTree& tree = project.BillsTree();
    TKvBillsItem* bill = tree.CurrentItem();
    if (!bill)
        return;
    const int relatedId = bill->Record().RelateBillID();
    // An id whose bill is no longer in the tree gives null as well, so such a bill goes on to the
    // branch that creates counterparts.
    if (TKvBillsItem* related = relatedId > 0 ? tree.FindItem(relatedId) : nullptr) {
        related->MakeCurrent();
    } else if (bill->Parent() && bill->IsUnderBill(FixedBill::BuildingWorks)) {
        const TKvWaitCursor wait;
        const UndoStep step(project.OpManager(), u"自动建立第二部分机电"_s + project.GetItemCaption());
        // The current bill gets its counterpart before the bills below it get theirs.
        tree.CreateRelatedBill(*bill);
        tree.CreateRelatedBills(bill->FirstChild());
    }
}

bool CanSaveCurrentBillAsTemplate(const TKvProject& project)
{
    const TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    return bill && bill->IsLeaf() && !bill->IsPreDefine();
}

void SaveCurrentBillAsTemplate(TKvProject& project)
{
    // Also guarantees that there is a current bill for the lines below.
    if (!CanSaveCurrentBillAsTemplate(project))
        return;
    const QString name = project.BillsData().GetCurrentBill()->GetName();
    if (name.isEmpty())
        return ShowWarningMessage(u"清单的名称不能为空，请先输入清单名称。"_s);

    const QDir folder(GetConfigInfo().GetBillsTemplatePath());
    // Creates the folder with any missing parents; an existing one is left as it is.
    folder.mkpath(u"."_s);
    // The bill's name may hold characters that a file name cannot, so they are replaced in the
    // suggestion.
    const auto choice = ChooseFileToSave({.fileName = folder.filePath(ReplaceInvalidFileNameChars(name) + u".txt"_s),
                                          .filter = u"分项模板(Txt)|*.txt"_s,
                                          .defaultExt = u".txt"_s});
    if (!choice)
        return;
    const QFileInfo file(choice->Path());
    // A new file is written without a question. Declining to overwrite ends the command with the
    // old file intact.
    if (!file.exists() || Confirm(u"分项模板已经存在, 是否覆盖: "_s + file.fileName()))
        project.RationData().SaveCodesToFile(choice->Path());
}

} // namespace kovalt
