#pragma once

#include "model/bills/orphan_bills.h"

#include <QDialog>

#include <span>

namespace kovalt {

class TWQGrid;

/// Lists the bills that were deleted on opening because their parent was missing.
class TKvCheckBillsForm : public QDialog
{
public:
    explicit TKvCheckBillsForm(std::span<const OrphanBill> bills, QWidget* parent = nullptr);

    /// Asks for a file and writes the list to it.
    void SaveAsText() const;

private:
    void FillGrid(std::span<const OrphanBill> bills);

    TWQGrid* m_grid;
};

/// Does nothing for an empty list.
void ShowOrphanBills(std::span<const OrphanBill> bills, QWidget* parent);

} // namespace kovalt
