#pragma once

#include "data/dataset/record_table.h"

#include <vector>

namespace kovalt {

class TProjectGLJ;

// clang-format off
#define KOVALT_PRICE_MINUS_TAX_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(Code, WideString, .size = 255) COLUMN(Name, WideString, .size = 255) \
    COLUMN(Specs, WideString, .size = 255) COLUMN(Units, WideString, .size = 50) COLUMN(DutiablePrice, Currency) \
    COLUMN(IsPriceMinusTax, Boolean) COLUMN(TaxFeeRate, Float) COLUMN(BudgetPrice, Currency) \
    COLUMN(TaxMemoStr, WideString, .size = 255) COLUMN(New, Boolean) COLUMN(Chosen, Boolean)
// clang-format on

/// A material as the tax-removal dialog lists it: its price with tax, the rate and the price without. `Chosen` shows
/// whether it is among the rows to be written back.
class TPriceMinusTaxRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_PRICE_MINUS_TAX_COLUMNS)
};

/// The stored numbers of the dialog's "显示" choice.
enum class TaxDisplay { All = 0, WithTax = 1, TaxRemoved = 2 };

/// Takes value-added tax out of the budget prices of the materials that are priced directly, or puts it back. The rows
/// are a working copy; only RemoveTax and RestoreTaxIncluded reach the project, each as one undo step.
class TPriceMinusTaxData
{
public:
    using Record = TPriceMinusTaxRecord;

    explicit TPriceMinusTaxData(TProjectGLJ& resources);

    /// Typing a rate or a price is the whole edit: the price without tax follows the rate at once.
    RecordView<Record>& lmvRows() { return m_view; }
    int PriceDigits() const { return m_priceDigits; }
    /// The display format of the two prices: "0.##" for two digits.
    QString PriceFormat() const;

    void RecalcRow(Record& row) const;
    double DefaultTaxRate(QStringView key) const;

    bool IsSelected(const Record& row) const;
    void SetSelected(Record& row, bool selected);
    /// Every row that is shown, or none at all.
    void SelectAll(bool selected);
    /// The rows that are shown, still carry tax and have a rate.
    void SelectDefault();
    int SelectedCount() const { return static_cast<int>(m_selected.size()); }
    void SetDisplayFilter(TaxDisplay display);

    /// "材料除税": the chosen materials take their prices without tax.
    void RemoveTax() { ApplyToResources(true); }
    /// "恢复材料含税价": they take their prices with tax back.
    void RestoreTaxIncluded() { ApplyToResources(false); }

private:
    void LoadRows();
    void InstallRules();
    void ApplyToResources(bool remove);

    TProjectGLJ& m_resources;
    int m_priceDigits;
    RecordTable<Record> m_rows;
    RecordIndex<Record> m_rowsById;
    RecordView<Record> m_view;
    std::vector<int> m_selected; // resource IDs, in the order in which they were chosen
};

} // namespace kovalt
