/*
 * Describes the commands on bills as entries of a command table: id, caption, the tests for
 * enabled, visible or checked, and the work to run. The tests and the work receive the project
 * frame and read its state when called, so the entries themselves hold no project. Most work is
 * passed on to the model, the dialogs or the bills view. Several run functions use the current
 * bill or the view without a check and count on their enabled test having passed. AddBillsCommands
 * registers the four groups.
 */
#include "views/bills/bills_commands.h"

#include "foundation/settings/config_info.h"
#include "libraries/bills/bills_lib.h"
#include "model/bills/bills_data.h"
#include "model/bills/page/bill_entry.h"
#include "model/bills/page/bill_links.h"
#include "model/bills/page/bill_operations.h"
#include "model/bills/page/library_bills.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/strings.h"
#include "projects/workspace.h"
#include "views/bills/bills_view.h"
#include "views/bills/dialogs/auto_code_form.h"
#include "views/bills/dialogs/batch_replace_bills_form.h"
#include "views/bills/dialogs/bills_template_form.h"
#include "views/bills/dialogs/compare_source_form.h"
#include "views/bills/dialogs/concrete_form.h"
#include "views/bills/dialogs/recycle_bin_form.h"
#include "views/bills/dialogs/reference_price_form.h"
#include "views/bills/dialogs/relate_bill_form.h"
#include "views/bills/dialogs/xx_item_form.h"
#include "views/bills/dialogs/zero_bills_form.h"
#include "views/bills/library/bills_lib_form.h"
#include "views/bills/library/bills_lib_view.h"
#include "views/common/command_conditions.h"
#include "views/common/command_table.h"

#include <QFileInfo>

#include <algorithm>

namespace kovalt {

namespace {

using Test = std::function<bool(ProjectFrame&)>;
using Work = std::function<void(ProjectFrame&)>;

// In a budget these hold land compensation, which is no block of bills.
constexpr int kLandBills[] = {22, 23, 27, 37, 38};

// The result of View is dereferenced unchecked, so a command that calls this needs a frame that
// has a bills view.
TKvBillsView& BillsOf(ProjectFrame& frame)
{
    return *frame.View<TKvBillsView>();
}

// Adapts a function that needs nothing but the project. The pointer is captured by value and so
// outlives this call.
Work OnProject(void (*work)(TKvProject&))
{
    return [work](ProjectFrame& frame) { work(frame.Project()); };
}

bool IsEditable(ProjectFrame& frame)
{
    return !frame.Project().Property().IsFixedBillsFile();
}

// Stricter than IsEditable in that it also asks for a current bill, and it goes by HasFixedRows,
// the same test by which the view takes away the tree options of its grid.
bool TakesNewBills(ProjectFrame& frame)
{
    return OnBill(frame) && !HasFixedRows(frame.Project());
}

bool IsNoBillsProject(ProjectFrame& frame)
{
    return !frame.Project().IsBillsProject();
}

// Refuses the fixed roots, the special fees, bills under bill 21, and any bill with one of the
// kLandBills below it. A parent of bill 22 is refused for what it holds, even if it could be
// copied otherwise.
bool CanCopyBills(ProjectFrame& frame)
{
    // OnBill comes first because the next step dereferences the current bill.
    if (!OnBill(frame))
        return false;
    const TKvBillsItem& bill = *frame.Project().BillsData().GetCurrentBill();
    // An id that is not in this project's tree counts as not held, so projects without these bills
    // pass.
    const auto holdsLand = [&bill](int id) {
        const TKvBillsItem* land = bill.BillsTree().FindItem(id);
        return land && land->IsUnderBill(bill.ID());
    };
    return !TKvBillsData::IsFixedRootID(bill.ID()) && bill.ID() != FixedBill::SpecialFees && !bill.IsUnderBill21() &&
           std::ranges::none_of(kLandBills, holdsLand);
}

void NumberChildren(ProjectFrame& frame)
{
    // The form starts with the current bill's code as prefix and 01 as the first number, and both
    // can be changed before they are read back. The current bill must exist, which the enabled
    // test of actnRenumberCode ensures.
    TKvAutoCodeForm form(frame.Project().BillsData().GetCurrentBill()->GetCode(), u"01"_s, &frame.Widget());
    if (form.exec() == QDialog::Accepted)
        NumberChildrenOfCurrentBill(frame.Project(), form.Prefix(), form.Start());
}

// The three insert commands differ in id, caption and place alone; place is captured by value
// because the command runs long after this call.
ProjectCommand InsertCommand(QStringView id, const QString& caption, BillPlace place)
{
    const auto insert = [place](ProjectFrame& frame) {
        // If the frame has a library form with a sheet in front, the standard items of its library
        // go along with the insertion. Without either, InsertBill receives a null pointer.
        const auto* lists = frame.View<TKvBillsLibForm>();
        const TBillsLibView* sheet = lists ? lists->CurrentSheet() : nullptr;
        // The optional owns the items, and InsertBill gets a pointer into it, so it must live
        // until that call returns.
        const auto standard = sheet ? std::optional(StandardItemsOf(sheet->Library())) : std::nullopt;
        const TKvBillsItem* bill = frame.Project().BillsTree().InsertBill(place, standard ? &*standard : nullptr);
        // The new bill is shown through the view, which also makes it current; an id that is not
        // in the tree leaves the view as it was.
        BillsOf(frame).LocateBill(TKvBillsItem::IdOf(bill));
    };
    return {.id = id, .caption = caption, .enabled = TakesNewBills, .run = insert};
}

// The kind is bound into the command, so one function serves the quantities of bills, of designs
// and of rations.
ProjectCommand ClearCommand(QStringView id, const QString& caption, QuantityKind kind, const Test& enabled)
{
    return {.id = id, .caption = caption, .enabled = enabled, .run = [kind](ProjectFrame& frame) {
                ClearAllQuantities(frame.Project(), kind);
            }};
}

void AddStructureCommands(CommandTable& commands)
{
    commands.AddForProject({
        InsertCommand(u"actnInsertBillAfter", u"后项"_s, BillPlace::After),
        InsertCommand(u"actnInsertBillBefore", u"前项"_s, BillPlace::Before),
        InsertCommand(u"actnInsertBillChild", u"子项"_s, BillPlace::Child),
        {.id = u"actnCopyBills",
         .caption = u"复制整块"_s,
         .shortcut = u"Ctrl+Shift+C"_s,
         .enabled = CanCopyBills,
         .run = [](ProjectFrame& frame) { BillsOf(frame).CopyWholeRows(); }},
        {.id = u"actnImportCSV",
         .caption = u"EXCEL清单文件(*.csv)"_s,
         .icon = u"document-import"_s,
         .enabled = TakesNewBills,
         .run = [](ProjectFrame& frame) { BillsOf(frame).LoadBillsFromFile(); }},
        {.id = u"actnRenumberCode",
         .caption = u"子项自动编号..."_s,
         .icon = u"format-list-ordered"_s,
         .enabled = [](ProjectFrame& frame) { return OnBill(frame) && IsEditable(frame) && IsNoBillsProject(frame); },
         .run = NumberChildren},
        {.id = u"actnRenumberAllCode",
         .caption = u"全部自动编号"_s,
         .enabled = IsEditable,
         .run = OnProject(RenumberAllBills)},
        {.id = u"actnCreateRelateBill",
         .caption = u"自动建立第二部分机电清单"_s,
         .enabled = TakesNewBills,
         .visible = IsNoBillsProject,
         .captionNow = WithItemCaption(u"自动建立第二部分机电%1"_s),
         .run =
             [](ProjectFrame& frame) {
                 FollowOrCreateRelatedBills(frame.Project());
                 // The id is read after the call, so the view goes to whichever bill is current by
                 // then.
                 BillsOf(frame).LocateBill(frame.Project().BillsData().GetCurrentBillID());
             }},
        {.id = u"actnSaveBillsTemplate",
         .caption = u"存为分项模板"_s,
         .enabled = [](ProjectFrame& frame) { return OnBill(frame) && CanSaveCurrentBillAsTemplate(frame.Project()); },
         .captionNow = WithItemCaption(u"存为%1模板"_s),
         .run = OnProject(SaveCurrentBillAsTemplate)},
    });
}

void AddFigureCommands(CommandTable& commands)
{
    commands.AddForProject({
        {.id = u"actnShowExprsDlg",
         .caption = u"基数计算"_s,
         .icon = u"insert-math-expression"_s,
         .enabled = [](ProjectFrame& frame) { return OnBill(frame) && BillsOf(frame).CanEditAmount(); },
         .run = [](ProjectFrame& frame) { BillsOf(frame).EditAmountFormula(); }},
        {.id = u"actnCalcCurBill",
         .caption = u"计算当前选中项"_s,
         .icon = u"gnumeric-autosum"_s,
         .enabled = OnBill,
         .run = OnProject(CalculateCurrentBill)},
        ClearCommand(u"actnClearBillsAllQuantity", u"清空所有清单工程量"_s, QuantityKind::Bill,
                     [](ProjectFrame& frame) { return frame.Project().IsBillsProject() && IsEditable(frame); }),
        ClearCommand(u"actnClearBillsAllDesignQuantity", u"清空所有分项工程量"_s, QuantityKind::Design,
                     [](ProjectFrame& frame) { return frame.Project().IsBudgetType() && IsEditable(frame); }),
        ClearCommand(u"actnClearAllRationsQuantity", u"清空所有定额工程量"_s, QuantityKind::Ration, {}),
        {.id = u"actnClearCurRationsQuantity",
         .caption = u"清空本分项定额工程量"_s,
         .captionNow = WithItemCaption(u"清空本%1定额工程量"_s),
         .run = OnProject(ClearRationQuantitiesOfCurrentBill)},
        {.id = u"actnSelectCompareProj",
         .caption = u"选择对照项目"_s,
         .enabled = OnBillsPage,
         .visible = IsNoBillsProject,
         .run = ShowCompareSource},
        {.id = u"actnClearCompareData",
         .caption = u"清空对照项目数据"_s,
         .run =
             [](ProjectFrame& frame) {
                 // The data goes first and then the columns that compared against it are hidden,
                 // leaving no empty comparison columns in the grid.
                 ClearComparison(frame.Project());
                 BillsOf(frame).SetShowComparison(false);
             }},
        {.id = u"actnShowConcrete", .caption = u"混凝土需计拌和量"_s, .run = ShowConcreteForm},
    });
}

// Only bills projects number their bills, and the replacement finds a bill's namesakes by number, name and unit.
bool HasBillCodes(ProjectFrame& frame)
{
    const ProjectType type = frame.Project().GetProjType();
    return type == ProjectType::Bills || type == ProjectType::BillsBudget;
}

bool CanReplaceBillTexts(ProjectFrame& frame)
{
    const TKvProject& project = frame.Project();
    // The tests run from left to right, and OnBill must stay ahead of the last one, which
    // dereferences the current bill. A bill whose code is empty is refused, since the code is one
    // of the things namesakes are found by.
    return OnBill(frame) && IsEditable(frame) && HasBillCodes(frame) &&
           !TextsOfBill(project, *project.BillsData().GetCurrentBill()).code.isEmpty();
}

/// The first standard list of the project's kind, whose items carry the guideline's bills-budget marks.
QString GuidelineList(const TKvProject& project)
{
    // The result is empty when no list is configured or when the first one does not exist on disk;
    // later lists are not tried. actnAutoIsQDYS uses the empty result to disable itself.
    const QStringList lists = GetConfigInfo().GetStandardLibs(project.GetProjTypeName());
    return lists.isEmpty() || !QFileInfo::exists(lists.first()) ? QString() : lists.first();
}

// The path is looked up again when the command runs, and it is not checked here: the enabled test
// of actnAutoIsQDYS has to rule out an empty one. The library is local and gone once the marks are
// updated.
void MarkBudgetItems(ProjectFrame& frame)
{
    TBillsLibData library;
    library.SetFileName(GuidelineList(frame.Project()));
    library.Open();
    UpdateAllIsQDYS(frame.Project(), library);
}

void ClearZeroBillsCommand(ProjectFrame& frame)
{
    // The window can send the user to a bill it lists: the callback takes the bill's id and asks
    // the frame, not the bills view, to locate it.
    ShowZeroBills(frame.Project(), ZeroBillsScan::CleanUp, ShowWhen::Always, &frame.Widget(),
                  [&frame](int billId) { frame.LocateBill(billId); });
}

void AddToolCommands(CommandTable& commands)
{
    commands.AddForProject({
        {.id = u"actnClearZeroBills",
         .caption = u"清理数量和单价为0的清单"_s,
         .enabled = IsEditable,
         .captionNow = WithItemCaption(u"清理数量和单价为0的%1"_s),
         .run = ClearZeroBillsCommand},
        {.id = u"actnNodeRecycleBin",
         .caption = u"节点回收站..."_s,
         .icon = u"user-trash"_s,
         .enabled = IsEditable,
         .run = [](ProjectFrame& frame) { ShowNodeRecycleBin(frame.Project(), &frame.Widget()); }},
        {.id = u"actnRelateBill",
         .caption = u"关联行..."_s,
         .enabled = OnBill,
         .run = [](ProjectFrame& frame) { ShowRelateBill(frame.Project(), &frame.Widget()); }},
        {.id = u"actnShowBillsTemplate",
         .caption = u"分项模板"_s,
         .enabled = [](ProjectFrame& frame) { return OnBillsPage(frame) && IsEditable(frame); },
         .captionNow = WithItemCaption(u"%1模板"_s),
         .run = ShowBillsTemplates},
        {.id = u"actnXXCur",
         .caption = u"汇总当前选中项XX清单..."_s,
         .enabled = OnBill,
         .run = [](ProjectFrame& frame) { ShowXXSummary(frame.Project(), &frame.Widget()); }},
        {.id = u"actnRefrencePrice",
         .caption = u"设置参照单价"_s,
         .enabled = [](ProjectFrame& frame) { return frame.View<TKvBillsView>() != nullptr; },
         .run =
             [](ProjectFrame& frame) {
                 // The column and its colouring are refreshed only when the dialog reports true.
                 // Visibility and percentage are then read anew from the project, so the view
                 // follows what was just set.
                 if (ShowReferencePriceDialog(frame.Project(), frame.GetWorkspace().Catalogue(), &frame.Widget()))
                     BillsOf(frame).SetShowLimitedPrice(frame.Project().Property().GetDisLimitedPrice());
             }},
        {.id = u"actnAutoIsQDYS",
         .caption = u"根据指南标准勾选清单预算标记"_s,
         .enabled =
             [](ProjectFrame& frame) {
                 // The guideline test comes last because it looks at the disk, and the cheaper
                 // tests can settle the matter before it.
                 return OnBillsPage(frame) && IsEditable(frame) && !GuidelineList(frame.Project()).isEmpty();
             },
         .run = MarkBudgetItems},
        {.id = u"actnBatchReplaceBillsInfo",
         .caption = u"批量替换清单数据"_s,
         .enabled = CanReplaceBillTexts,
         .visible = HasBillCodes,
         .run = [](ProjectFrame& frame) { BatchReplaceBills(frame.Project(), &frame.Widget()); }},
    });
}

// Both checks are toggles: checked reads a flag of the bills view and run sets the opposite, so
// the view alone holds the state.
void AddCheckCommands(CommandTable& commands)
{
    commands.AddForProject({
        {.id = u"actnShowBillsZeroQuantity",
         .caption = u"检查清单数量 = 0"_s,
         .checked = [](ProjectFrame& frame) { return BillsOf(frame).ShowZeroQuantity(); },
         .captionNow = WithItemCaption(u"检查%1数量 = 0"_s),
         .run = [](ProjectFrame& frame) { BillsOf(frame).SetShowZeroQuantity(!BillsOf(frame).ShowZeroQuantity()); }},
        {.id = u"actnShowBillsZeroUnitPrice",
         .caption = u"检查清单单价 = 0"_s,
         .checked = [](ProjectFrame& frame) { return BillsOf(frame).ShowZeroUnitPrice(); },
         .captionNow =
             [](ProjectFrame& frame) {
                 // The two captions fill %1 and %2 in one call, so a percent sign in the first
                 // cannot be taken for a place marker.
                 return u"检查%1%2 = 0"_s.arg(frame.Project().GetItemCaption(), frame.Project().GetUnitPriceCaption());
             },
         .run = [](ProjectFrame& frame) { BillsOf(frame).SetShowZeroUnitPrice(!BillsOf(frame).ShowZeroUnitPrice()); }},
    });
}

} // namespace

// The bills view names many of these ids in its context menu and asks for the action of
// actnShowExprsDlg in its constructor, so an id changed here has to be changed there too.
void AddBillsCommands(CommandTable& commands)
{
    AddStructureCommands(commands);
    AddFigureCommands(commands);
    AddCheckCommands(commands);
    AddToolCommands(commands);
}

} // namespace kovalt
