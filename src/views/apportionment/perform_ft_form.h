#pragma once

#include "model/apportionment/apportion_run.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QLabel;

namespace kovalt {

class TKvBillsItem;
class TWQGrid;

/// The apportion dialog (执行分摊): the user ticks the bills that take a share of an apportionment bill, picks the
/// basis, and may type the percentages.
class TKvPerformFTForm : public QDialog
{
    Q_OBJECT

public:
    TKvPerformFTForm(TKvProject& project, int ftBillId, QWidget* parent = nullptr);

    ApportionRun& Run() { return m_run; }
    TWQGrid& zgBills() const { return *m_bills; }
    TWQGrid& zgAccpetBills() const { return *m_accepters; }
    /// As a click on the tick of that bill does.
    void Tick(int billId, bool ticked);
    void ChooseBasis(ApportionBasis basis);

private:
    QWidget* CreateBasisGroup();
    void SetUpBillsGrid();
    void SetUpAccepterGrid();
    const TKvBillsItem* BillAt(int row) const;
    std::optional<int> AccepterAt(int row) const;
    void ShowAccepters();
    void LocateAccepter();
    void Confirm();

    ApportionRun m_run;
    TWQGrid* m_bills;
    TWQGrid* m_accepters;
    QButtonGroup* m_basis = nullptr;
};

/// True when the user confirmed and the shares are made.
bool ShowPerformFTForm(TKvProject& project, int ftBillId, QWidget* parent);

} // namespace kovalt
