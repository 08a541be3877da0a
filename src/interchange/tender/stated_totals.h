#pragma once

#include "platform/currency.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kovalt {

class XmlElement;

/// The totals that a priced tender/bid document states beside its bills (each section's 金额 and a bid's 投标总价),
/// held against what the bills add up to once they are read. A bill taken out of a bid leaves the totals standing,
/// and the owner must hear of it before he grades the bid.
class StatedTotals
{
public:
    /// The root of the document; a tender states no totals and gets no check.
    explicit StatedTotals(const XmlElement& root);

    /// A section's `公路标段工程` and the grand total of the section made from it.
    void CheckSection(const XmlElement& section, Currency worked);
    /// After the last section.
    void CheckBidTotal();
    /// One line for each total that disagrees, naming it and the difference; empty when all agree.
    QStringList Disagreements() const { return m_lines; }
    /// Tells of the parts not carried, then warns with the disagreements, when there are any.
    void Report() const;

private:
    void Compare(const QString& what, const QString& stated, Currency worked);
    void CheckBudgetSection(const XmlElement& section, Currency worked);

    bool m_priced = false;
    QString m_bidTotal;
    Currency m_sectionsTotal;
    QStringList m_lines;
    /// One line for each budget section, naming what of it the bills section made of it cannot hold.
    QStringList m_notCarried;
};

} // namespace kovalt
