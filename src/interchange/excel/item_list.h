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

    Flavour GetFlavour() const { return m_flavour; }

    /// The fixed ID of the first item of that name, in any case and blanks or either width of brackets aside; -1
    /// when none. `canonical` is the name to give.
    int IndexOfName(const QString& name, QString* canonical = nullptr) const;
    /// The fixed ID of the bill that a summary row names: its item, or in a budget the loan interest or a reserve
    /// that its name contains ("建设期贷款利息（按合同）"); -1 when it names none.
    int FixedIdOf(const QString& name) const;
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

/// The summary names of table 08-1 of a budget, in either edition's wording: a row of such a name is a summary row
/// wherever its code stands.
bool IsBudgetSummaryName(const QString& name);

} // namespace kovalt
