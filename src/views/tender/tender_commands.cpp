#include "views/tender/tender_commands.h"

#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/tender/tender_view.h"

namespace kovalt {
namespace {

bool OnTenderPage(ProjectFrame& frame)
{
    return frame.Project().ActiveView() == ProjectPage::Tender && frame.View<TKvTenderView>();
}

/// A command of the tender view.
ProjectCommand ViewCommand(QStringView id, const QString& caption, const QString& icon, const QString& hint,
                           void (TKvTenderView::*run)())
{
    return {.id = id,
            .caption = caption,
            .icon = icon,
            .hint = hint,
            .enabled = OnTenderPage,
            .run = [run](ProjectFrame& frame) { (frame.View<TKvTenderView>()->*run)(); }};
}

bool HasTenderView(ProjectFrame& frame)
{
    return frame.View<TKvTenderView>() != nullptr;
}

/// A main-window twin of a tender view command: it works from any page of a project that has the view.
ProjectCommand MainCommand(QStringView id, const QString& caption, void (TKvTenderView::*run)())
{
    return {.id = id,
            .caption = caption,
            .enabled = HasTenderView,
            .visible = HasTenderView,
            .run = [run](ProjectFrame& frame) { (frame.View<TKvTenderView>()->*run)(); }};
}

} // namespace

void AddTenderCommands(CommandTable& table)
{
    table.AddForProject({
        ViewCommand(u"actnClearXS", u"清空消耗量系数"_s, u"edit-clear"_s, {}, &TKvTenderView::ClearCoefficients),
        ViewCommand(u"actnSetXSInBatches", u"成批调整消耗"_s, u"view-list-details"_s,
                    u"第一次调价前请先点击“初始化/恢复”"_s, &TKvTenderView::SetXSInBatches),
        ViewCommand(u"actnSetFeeAndPriceXS", u"费率/单价调整"_s, u"format-number-percent"_s,
                    u"设置费率/工料机单价调整系数"_s, &TKvTenderView::SetFeeAndPriceXS),
        ViewCommand(u"actnReverseTender", u"反向调价"_s, u"go-previous"_s, {}, &TKvTenderView::ReverseAdjust),
        ViewCommand(u"actnForwardTender", u"正向调价"_s, u"go-next"_s, {}, &TKvTenderView::ForwardAdjust),
        MainCommand(u"actnTenderBatchSetup", u"成批调整工料机消耗"_s, &TKvTenderView::SetXSInBatches),
        // The tender calculation is the forward adjustment: coefficients and rates applied, the bid recalculated.
        MainCommand(u"actnPerformTender", u"调价计算"_s, &TKvTenderView::ForwardAdjust),
    });
}

} // namespace kovalt
