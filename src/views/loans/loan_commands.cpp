/*
 * Offers the loan-interest dialog as a project command. The command table is given two predicates
 * over the frame and an action: one decides whether the command is shown, the other whether it can
 * be run on the current bill.
 */
#include "views/loans/loan_commands.h"

#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/common/project_frame.h"
#include "views/loans/build_loan_form.h"

namespace kovalt {
namespace {

bool IsBudget(ProjectFrame& frame)
{
    return !frame.Project().IsBillsProject();
}

// The loans become bills of their own below 建设期贷款利息, which must not be priced by rations.
bool CanSetLoans(ProjectFrame& frame)
{
    const TKvBillsItem* bill = frame.Project().BillsData().GetCurrentBill();
    // IsBudget is tested again here so that enabling does not depend on visibility, and the null
    // test covers a project with no current bill.
    return IsBudget(frame) && bill && bill->ID() == FixedBill::LoanInterest && !bill->HasOwnRations();
}

} // namespace

void AddLoanCommands(CommandTable& table)
{
    table.AddForProject({
        {.id = u"actnBuildLoan",
         .caption = u"建设期贷款利息设置..."_s,
         .icon = u"view-bank"_s,
         .enabled = CanSetLoans,
         .visible = IsBudget,
         .run = [](ProjectFrame& frame) { ShowBuildLoan(frame.Project(), &frame.Widget()); }},
    });
}

} // namespace kovalt
