#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kovalt {

/// The fixed summary items of a summary table, by name, with the bill IDs they have in a project.
class TItemList
{
public:
    enum class Flavour { Bills, Budget };

    /// `variant`: the drawing table of a bills project, whose first item reads "第100章至700章清单".
    TItemList(Flavour flavour, bool variant = false);

    /// The fixed ID of the first item of that name, in any case; -1 when none. `canonical` is the name to give.
    int IndexOfName(const QString& name, QString* canonical = nullptr) const;
    /// The name of the first item of that fixed ID; empty when none.
    QString NameOf(int id) const;
    /// Whether a node made for that fixed ID is one of the predefined bills.
    bool IsPredefined(int id) const;
    /// The name under which the project shows a summary row.
    QString NormalizeName(const QString& name) const;

private:
    struct Item
    {
        QString name;
        int id;
    };
    Flavour m_flavour;
    std::vector<Item> m_items;
};

/// The names of the summary rows below the three parts, as table 08-1 prints them.
const QStringList& SummaryItemNames();

/// The summary names of table 08-1 of a budget.
bool IsBudgetSummaryName(const QString& name);

} // namespace kovalt
