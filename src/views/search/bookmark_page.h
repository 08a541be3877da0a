#pragma once

#include "model/search/bookmarks.h"
#include "views/common/pending_edit.h"
#include "views/common/project_view.h"

class QPlainTextEdit;

namespace kovalt {

class TlmGridDBA;

/// The bookmarked bills, the note of the current one, and the choice of colours.
class BookmarkPage : public ProjectView, public PendingEdit
{
    Q_OBJECT

public:
    BookmarkPage(ProjectFrame& frame, QWidget* parent);
    ~BookmarkPage() override;

    void Refresh();
    void GoToBill(int billId);
    void StorePendingText() override;
    void StoreBeforeCommand() override {} // no command reads the note

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateList();
    void ShowMenu(const QPoint& position);
    void ShowNote();

    Bookmarks m_bookmarks;
    std::unique_ptr<TlmGridDBA> m_list;
    QPlainTextEdit* m_note;
    int m_noteBillId = -1; // the bill whose note the box holds
};

} // namespace kovalt
