#pragma once

#include "views/common/project_view.h"

namespace kovalt {

class DetailSplitter;
class EntryGrid;
class TDockPanel;
class TKvBillsSubItemView;

/// The apportionment page: the apportionment bills, the shares of the current one, and below them its own rations
/// and items, priced as a bill's are.
class TKvFTView : public ProjectView
{
    Q_OBJECT

public:
    explicit TKvFTView(ProjectFrame& frame, QWidget* parent = nullptr);

    EntryGrid& zgFTBills() const { return *m_items; }
    EntryGrid& zgDetailBills() const { return *m_shares; }
    /// Where the tool pane docks while this page is in front.
    TDockPanel& DockSite() const { return *m_dockSite; }

    /// Opens the apportion dialog for the current apportionment bill; false when the user does not go on.
    bool ExecuteFT();

    void SetActive(bool active) override;
    void ShowDetail(bool shown, int height) override;

private:
    QWidget* CreateBar();
    QWidget* CreateUpperPane();
    void CreateSubItemView();

    EntryGrid* m_items = nullptr;
    EntryGrid* m_shares = nullptr;
    QWidget* m_lowerPane;
    TKvBillsSubItemView* m_subItems = nullptr;
    DetailSplitter* m_splitter = nullptr;
    TDockPanel* m_dockSite = nullptr;
};

} // namespace kovalt
