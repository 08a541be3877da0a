#pragma once

#include "data/tree/id_tree.h"
#include "model/bills/bills_record.h"

#include <QObject>

namespace kovalt {

class TKvProject;

/// A second view and tree over the bills, for adjusting the bid: coefficients and switches flow down the tree, and
/// target amounts are checked as they are typed.
class TKvTenderData : public QObject
{
public:
    explicit TKvTenderData(TKvProject& project);

    /// Besides the fields, it has the columns CapsPrice and LowerPrice.
    BillsView& lmvTender() { return m_view; }
    /// Linked to the bills tree; only what is expanded differs.
    TlmIDTree& Tree() { return m_tree; }

    /// Needs the bills open.
    void SetActive(bool active);
    void ApplyDisplayFormats();
    void ClearCoefficients();

private:
    void LinkToBills();
    QString DisplayText(const QString& text, const TKvBillsItem& item, TlmValue value,
                        const TlmViewColumn& column) const;
    void FollowChange(TlmValue value) const;
    void DeriveTarget(const TKvBillsItem& item) const;

    TKvProject& m_project;
    BillsView m_view;
    TlmIDTree m_tree;
    QMetaObject::Connection m_followingBills;
};

} // namespace kovalt
