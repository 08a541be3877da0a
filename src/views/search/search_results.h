#pragma once

#include "model/search/project_search.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace kovalt {

class ProjectFrame;
class TlmGridDBA;
class TlmGridTreeDBA;
class TWQGrid;

/// The lists of found bills, rations and resources, one at a time, with their totals.
class SearchResults : public QWidget
{
public:
    SearchResults(ProjectFrame& frame, ProjectSearch& search, QWidget* parent);
    ~SearchResults() override;

    void Search(const QString& text, SearchMode mode, BillScope scope);
    /// For a resource that is the first ration which uses it. The list gets the focus.
    void LocateFirst();
    /// Marks the bills whose price strays further than that from the average; nothing marks none.
    void SetStrayPercent(std::optional<double> percent);

private:
    enum class List { Bills, Rations, Resources };

    QWidget* CreateBillsList();
    QWidget* CreateRationsList();
    QWidget* CreateResourcesList();
    TWQGrid* CreateUsesTree();
    void ShowList(List list, std::optional<SearchTotals> totals);
    void LocateCurrent();
    void LocateRow(int billId, std::optional<int> rationId, QStringView owner);
    QString UseHint(const ResourceUse& use) const;

    ProjectFrame& m_frame;
    ProjectSearch& m_search;
    QStackedWidget* m_lists;
    QLabel* m_totals;
    std::unique_ptr<TlmGridDBA> m_bills;
    std::unique_ptr<TlmGridDBA> m_rations;
    std::unique_ptr<TlmGridDBA> m_resources;
    std::unique_ptr<TlmGridTreeDBA> m_uses;
    std::optional<double> m_strayPercent;
};

} // namespace kovalt
