/*
 * Works out material prices without tax in an in-memory table and writes the chosen ones back to
 * the project. The constructor copies the directly priced materials into rows, installs the edit
 * rules and then opens the view. Editing and choosing touch only these rows and the list of chosen
 * IDs. ApplyToResources is the way back: it copies each chosen row to its resource within one undo
 * step, then has the changed prices carried on together.
 */
#include "model/resources/price_minus_tax.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "data/provider/custom_provider.h"
#include "foundation/numbers/rounding.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kRateDigits = 2;
constexpr int kMostPriceDigits = 9;

} // namespace

// The price digits are read once here, so a later change of the project's setting does not reach
// this object.
TPriceMinusTaxData::TPriceMinusTaxData(TProjectGLJ& resources)
    : m_resources(resources)
    , m_priceDigits(resources.Project().Digits().GetBudgetPriceDigit())
    , m_rows(u"PriceMinusTax"_s)
    , m_rowsById(m_rows.AddIndex(u"idxID", u"ID"))
    , m_view(m_rows, m_rows.AddIndex(u"idxSort", u"Code;Name;Specs;Units")->Name())
{
    OpenInMemory(m_rows);
    for (const QString& field : {u"Chosen"_s, u"Code"_s, u"Name"_s, u"Specs"_s, u"Units"_s, u"TaxFeeRate"_s,
                                 u"IsPriceMinusTax"_s, u"New"_s, u"TaxMemoStr"_s})
        m_view.AddColumn(field);
    for (const QString& field : {u"DutiablePrice"_s, u"BudgetPrice"_s})
        m_view.AddColumn(field).SetDisplayFormat(PriceFormat());
    LoadRows();
    // The rules come after the loading and so meet only later edits, which is why LoadRows calls
    // RecalcRow itself.
    InstallRules();
    m_view.Open();
}

QString TPriceMinusTaxData::PriceFormat() const
{
    // Digits outside 0 to 9 give an empty format, which also keeps a negative length from the text
    // below. 0 gives "0" and 3 gives "0.###".
    if (m_priceDigits < 0 || m_priceDigits > kMostPriceDigits)
        return {};
    return m_priceDigits == 0 ? u"0"_s : u"0."_s + QString(m_priceDigits, u'#');
}

void TPriceMinusTaxData::LoadRows()
{
    const TMaterialData& materials = m_resources.MaterialData();
    for (const TKvProjectGLJRecord& resource : m_resources.RecordsOfType(ResourceType::Material)) {
        // Unused materials do not matter, and calculated ones are priced by their calculation.
        if (resource.Amount().IsZero() || materials.HasMaterial(resource.ID()))
            continue;
        m_rows.AddRecord([&](Record& row) {
            row.SetID(resource.ID());
            row.SetCode(resource.Code());
            row.SetName(resource.Name());
            row.SetUnits(resource.Unit());
            row.SetSpecs(resource.Specs());
            row.SetIsPriceMinusTax(resource.IsPriceMinusTax());
            if (resource.IsPriceMinusTax()) {
                row.SetDutiablePrice(resource.DutiablePrice());
                row.SetTaxFeeRate(resource.TaxFeeRate());
            } else {
                // A material that still carries tax has its budget price as the price with tax,
                // and the rate is proposed from the material data.
                row.SetDutiablePrice(resource.BudgetPrice());
                row.SetTaxFeeRate(DefaultTaxRate(resource.Key()));
            }
            // The price without tax is derived afresh for both kinds, so a row can differ from the
            // budget price that its resource holds.
            RecalcRow(row);
            row.SetNew(resource.New());
            row.SetTaxMemoStr(resource.TaxMemoStr());
        });
    }
}

void TPriceMinusTaxData::InstallRules()
{
    // Refusing negative rates keeps the divisor in RecalcRow at 1 or more. A rate of 0 is allowed
    // and leaves the price as it is, apart from rounding.
    m_view.BeforeValueChange = [](TlmValue value, const Variant& newValue) {
        return value.GetFieldIndex() != Record::Col::TaxFeeRate || newValue.ToDouble() >= 0;
    };
    // A price typed here is no more than a prompt to work it out again: the price with tax is changed on the
    // resource page.
    m_view.AfterValueChanged = [this](TlmValue value) {
        const int field = value.GetFieldIndex();
        Record& row = RecordOf<Record>(value);
        if (field == Record::Col::TaxFeeRate || field == Record::Col::BudgetPrice)
            RecalcRow(row);
        else if (field == Record::Col::Chosen)
            SetSelected(row, row.Chosen());
    };
}

void TPriceMinusTaxData::RecalcRow(Record& row) const
{
    // The rounded rate is stored before it is used, so the rate shown is the one behind the price.
    // With two price digits, 100 at 13 % is 100 / 1.13 = 88.4956, which becomes 88.50.
    const double rate = RoundToDigits(row.TaxFeeRate(), kRateDigits);
    row.SetTaxFeeRate(rate);
    const Extended price = row.DutiablePrice().ToExtended() / (1 + Extended(rate) / 100);
    row.SetBudgetPrice(Currency::FromFloat(RoundDoubleTo(-m_priceDigits, RoundMode::Nearest, double(price))));
}

double TPriceMinusTaxData::DefaultTaxRate(QStringView key) const
{
    return m_resources.MaterialData().DefaultRates(key).tax;
}

bool TPriceMinusTaxData::IsSelected(const Record& row) const
{
    return row.Chosen();
}

// The flag says whether the row is in the list; the list keeps the order of choosing.
void TPriceMinusTaxData::SetSelected(Record& row, bool selected)
{
    // Flag and list are compared separately, because an edit in the view has set the flag before
    // this runs. Looking in the list first keeps an ID from being added twice.
    const bool listed = std::ranges::find(m_selected, row.ID()) != m_selected.end();
    if (row.Chosen() != selected)
        row.SetChosen(selected);
    if (selected && !listed)
        m_selected.push_back(row.ID());
    else if (!selected && listed)
        std::erase(m_selected, row.ID());
}

void TPriceMinusTaxData::SelectAll(bool selected)
{
    // The choice is cleared in all rows, including those the filter hides, and then only shown
    // rows are chosen, in the order of the view.
    m_selected.clear();
    for (Record& row : m_rows.Records())
        row.SetChosen(false);
    if (!selected)
        return;
    for (Record& row : m_view.Records()) {
        row.SetChosen(true);
        m_selected.push_back(row.ID());
    }
}

void TPriceMinusTaxData::SelectDefault()
{
    // This adds to the present choice and clears nothing.
    for (Record& row : m_view.Records()) {
        if (!row.IsPriceMinusTax() && row.TaxFeeRate() > 0)
            SetSelected(row, true);
    }
}

void TPriceMinusTaxData::SetDisplayFilter(TaxDisplay display)
{
    // A filter does not change the choice: chosen rows that it hides are still written back.
    if (display == TaxDisplay::All) {
        m_view.SetFiltered(false);
        return;
    }
    const bool removed = display == TaxDisplay::TaxRemoved;
    m_view.SetFilterPredicate([removed](const Record& row) { return row.IsPriceMinusTax() == removed; });
    // Switching the filter off and on has the new predicate applied even when filtering was on
    // already.
    m_view.SetFiltered(false);
    m_view.SetFiltered(true);
}

void TPriceMinusTaxData::ApplyToResources(bool remove)
{
    TKvProject& project = m_resources.Project();
    const UndoStep step(project.OpManager(), remove ? u"材料除税"_s : u"恢复材料含税价"_s);
    std::vector<TKvProjectGLJRecord*> changed;
    for (const int id : m_selected) {
        const Record* row = m_rowsById.FindRecord(id);
        TKvProjectGLJRecord* resource = m_resources.FindByID(id);
        if (!row || !resource)
            continue;
        {
            // The inner block ends the edit before the prices are carried on. For a row with 113,
            // 13 % and 100, removing stores a budget price of 100 and restoring stores 113.
            const RecordEdit edit(*resource);
            resource->SetLoadedTax(remove && row->TaxFeeRate() > 0);
            resource->SetIsPriceMinusTax(remove);
            resource->SetDutiablePrice(row->DutiablePrice());
            resource->SetTaxFeeRate(row->TaxFeeRate());
            resource->SetTaxMemoStr(row->TaxMemoStr());
            resource->SetBudgetPrice(remove ? row->BudgetPrice() : row->DutiablePrice());
        }
        changed.push_back(resource);
    }
    // The rations and bills follow once, not once for each material.
    m_resources.ApplyPriceChanges(changed);
    m_resources.RecalcBillsIfChanged();
}

} // namespace kovalt
