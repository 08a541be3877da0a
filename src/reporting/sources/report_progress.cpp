/*
 * Wraps a set of pages so that asking for one moves the progress window before that page is handed
 * on.
 */
#include "reporting/sources/report_progress.h"

#include "platform/strings.h"

namespace kovalt {

ReportProgress::ReportProgress()
    : m_scope(100, u"正在处理，请稍候>>>"_s)
{
}

TPrintComOutputData ReportProgress::Follow(const TPrintComOutputData& pages) const
{
    const int before = pages.FirstPageNumber() - 1;
    // The pages are copied into the lambda because it outlives this call. With pages numbered 5 to
    // 7, number 6 is position 2, so the window shows 66 percent.
    const auto announce = [pages, before](int number) {
        const int position = number - before;
        SetProgress(position * 100 / pages.PageCount(),
                    u"正在处理 %1 第 %2 页，共 %3 页，请稍候…"_s.arg(pages.ReportName(), QString::number(position),
                                                                     QString::number(pages.PageCount())));
        return *pages.Page(position);
    };
    TPrintComOutputData followed(pages.ReportName(), pages.Paper(), before + 1, before + pages.PageCount(), announce);
    followed.SetSheetName(pages.SheetName());
    return followed;
}

} // namespace kovalt
