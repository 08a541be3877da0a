#pragma once

#include "model/search/result_list.h"
#include "model/search/search_records.h"

#include <QHash>

namespace kovalt {

class TKvProject;
struct TlmOperationItem;

enum class SearchMode {
    BillCode = 0,
    BillName = 1,
    RationCode = 2,
    RationName = 3,
    QuantityPriceItems = 4,
    Equipment = 5,
    ResourceCode = 6,
    ResourceName = 7,
    Bookmarks = 8,
    TakeoffComparison = 9,
};

/// The electromechanical bills are those between the fixed bills 2 and 3.
enum class BillScope { All, Electromechanical };

struct SearchTotals
{
    Currency amount;
    Extended quantity = 0;
};

/// Finds the bills, rations and resources of a project whose code or name contains a text, in that very case.
/// An empty text finds all. The lists are copies: they do not follow later changes.
class ProjectSearch
{
public:
    explicit ProjectSearch(TKvProject& project);

    RecordView<FoundBill>& Bills() { return m_bills.View(); }
    RecordView<FoundRation>& Rations() { return m_rations.View(); }
    RecordView<FoundResource>& Resources() { return m_resources.View(); }
    /// The rows of a tree, for the current one of the resources.
    RecordView<ResourceUse>& Uses() { return m_uses.View(); }

    /// These take the modes of their kind.
    SearchTotals SearchBills(const QString& text, SearchMode mode, BillScope scope = BillScope::All);
    /// Rows of quantity 0 and those of apportionment bills are never found.
    SearchTotals SearchRations(const QString& text, SearchMode mode);
    void SearchResources(const QString& text, SearchMode mode);

    /// Whether the price lies more than so many per cent from the average of the found bills with the same code.
    bool StraysFromAverage(const FoundBill& bill, double percent) const;
    /// The work that a ration stands for, as its library describes it; empty when that is unknown.
    QString RationContent(int rationId) const;

    /// Whether an undo or a redo of that step may have changed what a search of that mode lists.
    bool IsOutdatedBy(const TlmOperationItem& step, SearchMode mode) const;

    /// Whether the last search of that mode found names, and they may be changed.
    bool CanReplaceNames(SearchMode mode) const;
    /// In the names of all that it found, whatever the case, as one undo step.
    void ReplaceNames(SearchMode mode, const QString& text, const QString& replacement);

private:
    struct PriceSum
    {
        Extended sum = 0;
        int count = 0;
    };

    double PriceOf(const FoundBill& bill) const;
    void ListRationsOfResource(int resourceId);

    TKvProject& m_project;
    ResultList<FoundBill> m_bills;
    ResultList<FoundRation> m_rations;
    ResultList<ResourceUse> m_uses;
    ResultList<FoundResource> m_resources;
    QHash<QString, PriceSum> m_pricesByCode;
};

} // namespace kovalt
