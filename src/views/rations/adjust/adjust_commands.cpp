/*
 * Registers the commands that change the resource lines of the current ration and those that carry
 * drawing quantities over to bills and rations. A command pairs its run function with an enabled
 * test, and the line commands lean on that test: they dereference CurrentLine without checking it
 * again. A replacement goes from the current line through the resource picker to TKvRAdjustData,
 * and a cancelled picker ends it before any line is replaced. The drawing commands that change
 * data share DrawingStep, which puts their work into one undo step.
 */
#include "views/rations/adjust/adjust_commands.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/resources/resource_key.h"
#include "model/bills/bills_data.h"
#include "model/bills/drawing_quantities.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"
#include "views/common/command_conditions.h"
#include "views/common/command_table.h"
#include "views/libraries/resources/resource_picker.h"
#include "views/rations/adjust/adjust_view.h"
#include "views/rations/adjust/drawing_quantity_page.h"
#include "views/rations/adjust/select_bills_dialog.h"
#include "views/rations/adjust/structure_kind_dialog.h"
#include "views/rations/sub_item_view.h"

namespace kovalt {
namespace {

using Fill = TDrawingQuantityDM::Fill;

enum class Replacement { Resource, BoughtProduct };
enum class Reach { CurrentRation, ChosenBills };

// The base condition of the line commands. PickForRation dereferences the current ration on the
// strength of it.
bool CanAdjust(ProjectFrame& frame)
{
    return OnBillsPage(frame) && frame.Project().BillsData().CanEditCurrentRations() &&
           SubItems(frame).HasCurrentRation();
}

/// Null also for the line of the base price, which is no resource.
TKvGLJRecord* CurrentLine(ProjectFrame& frame)
{
    // The adjust view is asked for its line only when CanAdjust holds; otherwise the result is
    // null, which disables the commands tested by HasLine or IsOnMix.
    TKvGLJRecord* line = CanAdjust(frame) ? SubItems(frame).AdjustView().CurrentLine() : nullptr;
    return line && line->GetResourceType() != ResourceType::RationBasePrice ? line : nullptr;
}

bool HasLine(ProjectFrame& frame)
{
    return CurrentLine(frame) != nullptr;
}

bool IsOnMix(ProjectFrame& frame)
{
    const TKvGLJRecord* line = CurrentLine(frame);
    return line && line->GetResourceType() == ResourceType::SemiFinished;
}

// Takes the request by value because it fills in the library of the current ration itself, so
// callers leave libId unset. The result is empty when the library check fails, and the picker
// isn't opened then.
std::optional<PickedResources> PickForRation(ProjectFrame& frame, ResourceRequest request)
{
    const TKvProject& project = frame.Project();
    const TKvRationRecord& ration = *project.RationData().CurrentRation();
    if (!project.AdjustData().CheckRationLib(ration.ID()))
        return {};
    request.libId = ration.LibID();
    return ShowBrowseGLJForm(&frame.Widget(), project.RationLibs(), request);
}

std::optional<PickedResources> PickInPlaceOf(ProjectFrame& frame, const TKvGLJRecord& line, Replacement what,
                                             Reach reach)
{
    // A bought product is chosen only after the user confirms that the thickness has been
    // adjusted. A refusal returns the same empty result as a cancelled picker, so callers need a
    // single test.
    const bool product = what == Replacement::BoughtProduct;
    if (product && !AskYesNo(u"请先调整厚度，再替换商品砼。确定要继续吗？"_s))
        return {};
    const TKvProjectGLJRecord* resource = frame.Project().ProjectGLJ().FindByID(line.GLJID());
    const MaterialCategory category = product ? MaterialCategory::ReadyMixedConcrete : MaterialCategory::General;
    // An ordinary replacement passes the key of the present line to the picker, a bought product
    // passes none. The limits take over the type of the line, and the detail type is 0 if the
    // project has no resource with its id. The caption for a further step is requested only for
    // chosen bills, where SelectBills follows.
    return PickForRation(
        frame,
        {.keys = product ? QStringList() : QStringList(MakeGLJKey(line.Code(), line.Name(), line.Specs(), line.Unit())),
         .limits = {.type = line.Type(),
                    .calculateType = static_cast<int>(category),
                    .detailType = resource ? resource->DetailType() : 0},
         .nextCaption = reach == Reach::ChosenBills});
}

// Returns the question instead of asking it, so the dialog opens only if the adjust data calls the
// function. It holds the frame by reference and must not be kept longer than the frame.
TKvRAdjustData::FeeKindQuestion FeeKindQuestion(ProjectFrame& frame)
{
    return [&frame] { return AskStructureKind(&frame.Widget()); };
}

void AddLines(ProjectFrame& frame)
{
    if (const auto picked = PickForRation(frame, {.multiSelect = true}))
        frame.Project().AdjustData().AddGLJLines(picked->keys, picked->libId, FeeKindQuestion(frame));
}

void ReplaceLine(ProjectFrame& frame, Replacement what)
{
    // The enabled tests of both commands that lead here ensure a line.
    TKvGLJRecord& line = *CurrentLine(frame);
    const auto picked = PickInPlaceOf(frame, line, what, Reach::CurrentRation);
    if (!picked)
        return;
    TKvRAdjustData& adjust = frame.Project().AdjustData();
    // The two calls differ in little more than word order: ReplaceGLJLine serves bought products
    // and takes the fee kind question, ReplaceLineGLJ serves ordinary resources and has no use for
    // it.
    if (what == Replacement::BoughtProduct)
        adjust.ReplaceGLJLine(line, picked->keys.first(), picked->libId, FeeKindQuestion(frame));
    else
        adjust.ReplaceLineGLJ(line, picked->keys.first(), picked->libId);
}

void ReplaceInBills(ProjectFrame& frame, Replacement what)
{
    const TKvGLJRecord& line = *CurrentLine(frame);
    // The batch calls work by id over many bills, so the id is read from the line before any
    // dialog opens.
    const int gljId = line.GLJID();
    const auto picked = PickInPlaceOf(frame, line, what, Reach::ChosenBills);
    // A cancelled picker yields an empty list without opening the bill selection, so the test
    // below covers both ways of backing out.
    const std::vector<int> bills = picked ? SelectBills(frame.Project(), &frame.Widget()) : std::vector<int>();
    if (bills.empty())
        return;
    const bool product = what == Replacement::BoughtProduct;
    // Asked once for all chosen bills, not through FeeKindQuestion. An empty answer doesn't end
    // the command but is passed on as it is.
    const std::optional<int> feeKind = product ? AskStructureKind(&frame.Widget()) : std::nullopt;

    // Set only after the last dialog, so that the user doesn't answer questions under a wait
    // cursor.
    const TKvWaitCursor wait;
    TKvRAdjustData& adjust = frame.Project().AdjustData();
    if (product)
        adjust.BatchReplaceGLJ(bills, gljId, picked->keys.first(), picked->libId, feeKind);
    else
        adjust.BatchChangeGLJ(bills, gljId, picked->keys.first(), picked->libId);
}

// The ids are repeated in TKvRAdjustView::MakeLinesPage, which builds the context menu from them,
// so both places must change together.
void AddLineCommands(CommandTable& table)
{
    // In actnBatchReplaceGLJ, HasLine has to come first, since CurrentLine may be null when
    // CalculateType is asked for.
    table.AddForProject({
        {.id = u"actnReplaceGLJ",
         .caption = u"替换工料机..."_s,
         .icon = u"edit-find-replace"_s,
         .enabled = HasLine,
         .captionNow = [](ProjectFrame& frame) { return IsOnMix(frame) ? u"替换混凝土..."_s : u"替换工料机..."_s; },
         .run = [](ProjectFrame& frame) { ReplaceLine(frame, Replacement::Resource); }},
        {.id = u"actnReplaceOutConcrete",
         .caption = u"替换商品混凝土..."_s,
         .enabled = IsOnMix,
         .run = [](ProjectFrame& frame) { ReplaceLine(frame, Replacement::BoughtProduct); }},
        {.id = u"actnAdd", .caption = u"添加工料机"_s, .icon = u"list-add"_s, .enabled = CanAdjust, .run = AddLines},
        {.id = u"actnDelete",
         .caption = u"删除工料机"_s,
         .icon = u"list-remove"_s,
         .enabled = HasLine,
         .run = [](ProjectFrame& frame) { frame.Project().AdjustData().DeleteGLJLine(*CurrentLine(frame)); }},
        {.id = u"actnBatchReplaceGLJ",
         .caption = u"批量替换当前工料机"_s,
         .enabled = [](ProjectFrame& frame) { return HasLine(frame) && CurrentLine(frame)->CalculateType() == 0; },
         .run = [](ProjectFrame& frame) { ReplaceInBills(frame, Replacement::Resource); }},
        {.id = u"actnBatchReplaceOutConcrete",
         .caption = u"批量替换商品混凝土..."_s,
         .enabled = IsOnMix,
         .run = [](ProjectFrame& frame) { ReplaceInBills(frame, Replacement::BoughtProduct); }},
    });
}

DrawingQuantityPage& DrawingPage(ProjectFrame& frame)
{
    return SubItems(frame).AdjustView().DrawingQuantities();
}

bool HasDrawingLine(ProjectFrame& frame)
{
    return DrawingPage(frame).HasCurrentLine() && frame.Project().BillsData().DrawingQuantities().CanFillBillQuantity();
}

// Bills of a fixed file can't take a quantity from here, though their drawing lines can still be
// copied under HasDrawingLine.
bool CanFillBill(ProjectFrame& frame)
{
    return HasDrawingLine(frame) && !frame.Project().Property().IsFixedBillsFile();
}

// Needs a current row among the sub-items as target, but doesn't depend on whether the bill
// quantity can be filled.
bool CanFillRation(ProjectFrame& frame)
{
    return DrawingPage(frame).HasCurrentLine() && SubItems(frame).HasCurrentRow();
}

// Returns a function that the command table keeps, so the caption and the work are captured by
// value. The undo step is opened at each run, before the work, and is cancelled if it stays empty.
std::function<void(ProjectFrame&)> DrawingStep(const QString& caption,
                                               const std::function<void(TDrawingQuantityDM&)>& work)
{
    return [caption, work](ProjectFrame& frame) {
        UndoStep step(frame.Project().OpManager(), caption);
        work(frame.Project().BillsData().DrawingQuantities());
        step.CancelIfEmpty();
    };
}

void FillRationQuantity(ProjectFrame& frame)
{
    // The check box is read when the command runs, not when the table is built. That is why the
    // step is made and called here on the spot.
    const Fill fill = DrawingPage(frame).IsNextRationChecked() ? Fill::SetAndSelectNext : Fill::Set;
    DrawingStep(u"填定额量"_s, [fill](TDrawingQuantityDM& lines) { lines.FillRationQuantity(fill); })(frame);
}

void AddDrawingCommands(CommandTable& table)
{
    // Entries given as a member function pointer, such as SetBillQuantity, are called on the
    // drawing quantities that DrawingStep passes in.
    table.AddForProject({
        {.id = u"actCopyDrawQuantity",
         .caption = u"复制图纸工程量"_s,
         .enabled = HasDrawingLine,
         .run = [](ProjectFrame& frame) { DrawingPage(frame).CopySelection(); }},
        {.id = u"actnFillDrawingQuantityToBillsQuantity",
         .caption = u"填清单工程量"_s,
         .enabled = CanFillBill,
         .captionNow = WithItemCaption(u"填%1工程量"_s),
         .run = DrawingStep(u"填清单量"_s, &TDrawingQuantityDM::SetBillQuantity)},
        {.id = u"actnAddDrawingQuantityToBillsQuantity",
         .caption = u"加清单工程量"_s,
         .enabled = CanFillBill,
         .captionNow = WithItemCaption(u"加%1工程量"_s),
         .run = DrawingStep(u"加清单量"_s, &TDrawingQuantityDM::AddToBillQuantity)},
        {.id = u"actnFillCurRationName",
         .caption = u"填定额名称"_s,
         .enabled = CanFillRation,
         .run = DrawingStep(u"图纸工程量填定额名称"_s, &TDrawingQuantityDM::CopyNameToCurrentRation)},
        {.id = u"actnFillCurRationQty",
         .caption = u"填定额工程量"_s,
         .enabled = CanFillRation,
         .run = FillRationQuantity},
        {.id = u"actnAddlCurRationQa",
         .caption = u"加定额工程量"_s,
         .enabled = CanFillRation,
         .run = DrawingStep(u"加定额量"_s, [](TDrawingQuantityDM& lines) { lines.FillRationQuantity(Fill::Add); })},
        {.id = u"actnClearZeroDrawingQuantity",
         .caption = u"清理数量为0的图纸工程量"_s,
         .run = DrawingStep(u"清理数量为0的图纸工程量"_s, &TDrawingQuantityDM::RemoveZeroLines)},
    });
}

} // namespace

void AddAdjustCommands(CommandTable& table)
{
    AddLineCommands(table);
    AddDrawingCommands(table);
}

} // namespace kovalt
