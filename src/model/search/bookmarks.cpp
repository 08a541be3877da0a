/*
 * Lists the bills that carry a bookmark and edits their marks. The view filters and sorts through
 * the handlers set in the constructor, and Refresh makes it test the bills again. Edits go to the
 * bill records inside an undo step; the clearing methods then refresh the list, while SetNote and
 * ToggleCurrent do not.
 */
#include "model/search/bookmarks.h"

#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

void RemoveMark(TKvBillsRecord& bill)
{
    const RecordEdit edit(bill);
    bill.SetBookmarkStr({});
    bill.SetHaveBookmark(false);
    bill.SetBookmarkColor(0);
}

// A bill without a tree item gets -1 and so sorts first.
int RowInTree(const TlmDataRecord& bill)
{
    const TKvBillsItem* item = static_cast<const TKvBillsRecord&>(bill).GetBillsItem();
    return item ? item->FlatIndex() : -1;
}

} // namespace

Bookmarks::Bookmarks(TKvProject& project)
    : m_project(project)
    , m_view(project.BillsModule().lmsBills())
{
    // The project's colour is read at each test, so a new one takes effect with the next Refresh.
    m_view.SetFilterPredicate([this](const TKvBillsRecord& bill) {
        return bill.HaveBookmark() && (!m_onlyDefaultColor || bill.BookmarkColor() == m_project.BookmarkColor());
    });
    m_view.SetFiltered(true);
    m_view.OnCustomSort = [](RecordList& bills) {
        std::ranges::sort(bills, {}, [](const auto& bill) { return RowInTree(*bill); });
    };
}

void Bookmarks::Refresh()
{
    // Held here because filtering again may move the view to another bill.
    const RecordPtr current(m_view.CurrentRecord());
    if (m_view.Active())
        m_view.Refilter();
    else
        m_view.Open();
    m_view.GotoRecord(current.get());
}

void Bookmarks::SetOnlyDefaultColor(bool only)
{
    m_onlyDefaultColor = only;
    Refresh();
}

void Bookmarks::ToggleCurrent(TKvProject& project)
{
    const UndoStep step(project.OpManager(), u"设置/取消标签批注"_s);
    project.BillsData().ToggleBookmark();
}

void Bookmarks::SetNote(int billId, const QString& note)
{
    TKvBillsRecord* bill = m_project.BillsModule().FindRecordByID(billId);
    // An unchanged note leaves no empty undo step.
    if (!bill || bill->BookmarkStr() == note)
        return;
    const UndoStep step(m_project.OpManager(), u"修改书签批注"_s);
    bill->SetBookmarkStr(note);
}

void Bookmarks::ClearBookmark(int billId)
{
    if (TKvBillsRecord* bill = m_project.BillsModule().FindRecordByID(billId)) {
        const UndoStep step(m_project.OpManager(), u"删除书签批注"_s);
        RemoveMark(*bill);
    }
    Refresh();
}

void Bookmarks::ClearAll()
{
    const auto marked =
        m_project.BillsModule().lmsBills().Select([](const TKvBillsRecord& bill) { return bill.HaveBookmark(); });
    // Without any marked bill no undo step is opened.
    if (marked.begin() != marked.end()) {
        const UndoStep step(m_project.OpManager(), u"删除所有书签批注"_s);
        for (TKvBillsRecord& bill : marked)
            RemoveMark(bill);
    }
    Refresh();
}

} // namespace kovalt
