#pragma once

#include "data/dataset/record_table.h"

// clang-format off
#define KOVALT_BILL_RESOURCE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(Type, Integer) \
    COLUMN(Code, WideString) COLUMN(Name, WideString) COLUMN(Specs, WideString) COLUMN(Unit, WideString) \
    COLUMN(BasePrice, Currency) COLUMN(BudgetPrice, Currency) COLUMN(Amount, Float) \
    COLUMN(Main, Boolean) COLUMN(New, Boolean) COLUMN(CalculateType, WideString)
// clang-format on

namespace kovalt {

class TKvBillsItem;
class TKvProject;

class BillResourceRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_BILL_RESOURCE_COLUMNS)
};

/// What a bill and all below it consume, a row for each resource, by type and code.
/// A budget price typed into the view becomes the project's price, as one undo step.
class BillResources
{
public:
    explicit BillResources(TKvProject& project);
    Q_DISABLE_COPY_MOVE(BillResources)

    RecordView<BillResourceRecord>& View() { return m_view; }

    /// Null empties it. Resources that were listed before keep their records.
    void Gather(const TKvBillsItem* bill);

private:
    void TakePrice(QString& text, const BillResourceRecord& row);

    TKvProject& m_project;
    RecordTable<BillResourceRecord> m_table;
    RecordView<BillResourceRecord> m_view;
};

} // namespace kovalt
