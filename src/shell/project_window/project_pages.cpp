/*
 * Describes the pages of a project window as one table, so that captions, icons, commands, detail
 * entries and the way to create each view stand together. Two conditions decide where some pages
 * are offered: one asks for the project's type, the other for a setting. A caption can differ for
 * bills projects, which CaptionIn settles when it is asked.
 */
#include "shell/project_window/project_pages.h"

#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "shell/project_window/bills_page.h"
#include "views/apportionment/ft_view.h"
#include "views/fees/fee_rate_view.h"
#include "views/grading/bills_grade_view.h"
#include "views/price_differences/price_diff_view.h"
#include "views/resources/resource_view.h"
#include "views/tender/tender_view.h"

namespace kovalt {
namespace {

// Gives each view class a function of the same signature, so that the table can hold them all in
// one field. The view starts without a parent, so whoever calls this must give it one or delete
// it.
template <typename View>
ProjectView* Create(ProjectFrame& frame)
{
    return new View(frame, nullptr);
}

// Budgets have neither apportionment nor a bid side.
bool IsNotBudget(const TKvProject& project)
{
    // Asked per project, so two open projects can offer different pages.
    return !project.IsBudgetType();
}

// Grading belongs to the regional variant.
bool IsRegionalVariant(const TKvProject&)
{
    // The project plays no part; the parameter is there to give both conditions the same
    // signature.
    return GetConfigInfo().GetRegionalVariant();
}

} // namespace

QString SideItem::CaptionIn(const TKvProject& project) const
{
    // In a bills project the first page is called 清单 instead of 造价书. Items without a second
    // caption, such as 费率, keep the same one everywhere.
    return (project.IsBillsProject() && !billsProjectCaption.isEmpty() ? billsProjectCaption : caption).toString();
}

std::span<const PageEntry> ProjectPages()
{
    // Static, because the returned span only points at the entries and must stay valid after the
    // call. The details of the Bills entry stand in the order in which BillsPage adds its lower
    // panes, so a new pane needs its place in both.
    static const PageEntry pages[] = {
        {.page = ProjectPage::Bills,
         .item = {u"造价书", u"view-list-tree", u"清单"},
         .commandId = u"actnShowBills",
         .commandCaption = u"造价书",
         .details = {{u"定额计算", u"view-list-details"},
                     {u"分项工料", u"package", u"清单工料"},
                     {u"费用组成", u"office-chart-pie"}},
         .create = Create<BillsPage>},
        {.page = ProjectPage::Resources,
         .item = {u"工料机", u"package"},
         .commandId = u"actnShowGLJs",
         .commandCaption = u"工料机汇总",
         .details = {{u"全部显示", u"view-list-details"}, {u"材料计算", u"package"}, {u"机械单价", u"run-build"}},
         .create = Create<TKvFrmGLJGatherView>},
        {.page = ProjectPage::FeeRates,
         .item = {u"费率", u"format-number-percent"},
         .commandId = u"actnShowFees",
         .commandCaption = u"费率",
         .details = {{u"费率明细", u"view-list-details"}},
         .create = Create<TfrmFeeRateView>},
        {.page = ProjectPage::Apportionment,
         .item = {u"分摊", u"distribute-horizontal"},
         .commandId = u"actnShowFT",
         .commandCaption = u"分摊",
         .details = {{u"分摊明细", u"view-list-details"}},
         .create = Create<TKvFTView>,
         .offeredIn = IsNotBudget},
        {.page = ProjectPage::Tender,
         .item = {u"调价", u"taxes-finances"},
         .commandId = u"actnShowTender",
         .commandCaption = u"调价",
         .create = Create<TKvTenderView>,
         .offeredIn = IsNotBudget},
        {.page = ProjectPage::Grading,
         .item = {u"清单评分", u"rating"},
         .commandId = u"actBillsGrade",
         .commandCaption = u"清单评分",
         .create = Create<TfrmBillsGrade>,
         .offeredIn = IsRegionalVariant},
        {.page = ProjectPage::PriceDifferences,
         .item = {u"价差", u"office-chart-line"},
         .commandId = u"actPriceDiff",
         .commandCaption = u"价差计算",
         .create = Create<TfrmPriceDiff>,
         .inSideBar = false},
    };
    return pages;
}

} // namespace kovalt
