#pragma once

#include "model/search/project_search.h"
#include "views/common/project_view.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace kovalt {

class BookmarkPage;
class SearchResults;
class TakeoffComparePage;

/// The search page of the tool pane (查找定位): finds bills, rations and resources, replaces in names, lists the
/// bookmarks and shows how a takeoff file differs from the bills. A double click on a result shows it in the project
/// window.
class TfrmSearchAndReplace : public ProjectView
{
    Q_OBJECT

public:
    explicit TfrmSearchAndReplace(ProjectFrame& frame, QWidget* parent = nullptr);
    ~TfrmSearchAndReplace() override;

    SearchMode Mode() const { return m_mode; }
    /// Searches, and shows the first result in the project window.
    void SearchFor(const QString& text, SearchMode mode);
    /// With that bill's as the current one, if it has one.
    void ShowBookmarks(int billId);
    /// Shows the comparison page and lists how a takeoff file that the user chooses differs from the selected bills.
    void CompareTakeoffXML();

private:
    QLayout* CreateSearchBar();
    QLayout* CreateModeButtons();
    QLayout* CreateBillOptions();
    QWidget* CreateReplaceBar();

    void ApplyMode(SearchMode mode);
    void Search(const QString& text);
    void FollowHistory(const TlmOperationItem& step);
    void Replace();
    void UpdateHighlight();
    void StorePercent();

    ProjectSearch m_search;
    SearchMode m_mode;
    QString m_searchedText; // of the list shown
    QLineEdit* m_text = nullptr;
    QButtonGroup* m_modes = nullptr;
    QCheckBox* m_onlyElectromechanical = nullptr;
    QWidget* m_averageControls = nullptr;
    QCheckBox* m_aboveAverage = nullptr;
    QLineEdit* m_percent = nullptr;
    QWidget* m_replaceBar = nullptr;
    QLineEdit* m_replacement = nullptr;
    QStackedWidget* m_pages;
    SearchResults* m_results;
    BookmarkPage* m_bookmarks;
    TakeoffComparePage* m_takeoff;
};

} // namespace kovalt
