#pragma once

#include "model/bills/bills_record.h"

namespace kovalt {

class TKvProject;

/// The bookmarked bills of a project, in the order of the tree. Every change is one undo step.
class Bookmarks
{
public:
    explicit Bookmarks(TKvProject& project);

    /// Closed until the first Refresh. It follows the names and the deletions of bills by itself.
    BillsView& View() { return m_view; }
    /// Stays on its bill.
    void Refresh();
    /// Lists only those of the colour that new bookmarks get.
    void SetOnlyDefaultColor(bool only);

    /// Of the project's current bill.
    static void ToggleCurrent(TKvProject& project);
    void SetNote(int billId, const QString& note);
    /// With its note and colour.
    void ClearBookmark(int billId);
    /// Also those that are not listed.
    void ClearAll();

private:
    TKvProject& m_project;
    BillsView m_view;
    bool m_onlyDefaultColor = false;
};

} // namespace kovalt
