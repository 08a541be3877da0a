/*
 * Adds up what a bill's subtree consumes and lists it in a table held in memory, sorted through a
 * view. Gather sums the lines, then updates or adds a row for each resource. In the other
 * direction, a budget price typed into the view reaches TakePrice, which writes it to the
 * project's resources and not to the row. The rows are thus copies that Gather has to refresh.
 */
#include "model/bills/page/bill_resources.h"

#include "data/provider/custom_provider.h"
#include "foundation/numbers/money.h"
#include "model/bills/bills_item.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/settings_snapshot.h"
#include "model/rations/glj_data.h"
#include "model/resources/resource_views.h"
#include "platform/strings.h"

#include <algorithm>
#include <map>

namespace kovalt {

namespace {

using Amounts = std::map<int, double>; // by resource

// Applied to the finished sum, so that the rounding of single lines does not add up.
constexpr int kAmountDigits = 3;

Amounts SumLines(const TKvBillsItem& bill)
{
    Amounts amounts;
    const auto add = [&amounts, &lines = bill.Project().GLJData()](const TKvBillsItem& owner) {
        // Each line counts its quantity times that of its ration. Lines of 2 × 10 and 0.5 × 4 for
        // one resource give 22.
        for (const TKvGLJRecord& line : lines.GetLinesOfBill(owner.ID()))
            amounts[line.GLJID()] += line.Quantity() * line.RationItemQuantity();
    };
    // Added separately, as the loop covers only the bills below.
    add(bill);
    for (const TKvBillsItem* below : bill.Descendants())
        add(*below);
    return amounts;
}

bool TakesTypedPrice(const TProjectGLJ& resources, int id)
{
    const TKvProjectGLJRecord* resource = resources.FindByID(id);
    // A resource that the project no longer has takes no price.
    return resource && AllowsTypedPrice(resources, *resource);
}

void Fill(BillResourceRecord& row, const TKvProjectGLJRecord& resource, double amount)
{
    row.SetID(resource.ID());
    row.SetType(resource.Type());
    row.SetCode(resource.Code());
    row.SetName(resource.Name());
    row.SetSpecs(resource.Specs());
    row.SetUnit(resource.Unit());
    row.SetBasePrice(resource.BasePrice());
    row.SetBudgetPrice(resource.BudgetPrice());
    row.SetAmount(RoundToDigits(amount, kAmountDigits));
    row.SetMain(resource.Main());
    row.SetNew(resource.New());
    // The number is read as a material category only for materials; other types get an empty text.
    row.SetCalculateType(resource.Is(ResourceType::Material)
                             ? GetMaterialCategoryName(static_cast<MaterialCategory>(resource.CalculateType()))
                             : QString());
}

} // namespace

BillResources::BillResources(TKvProject& project)
    : m_project(project)
    , m_view(m_table)
{
    // Defined before the view selects it by name, so that rows appear by type and then by code.
    m_table.AddIndex(u"idxSort", u"Type;Code");
    OpenInMemory(m_table);
    m_view.SetIndexName(u"idxSort"_s);
    m_view.Open();
    // The handler holds `this`, so the object must stay where it was built. It returns true only
    // for a budget price that it has dealt with.
    m_view.OnSetText = [this](QString& text, TlmDataRecord& row, TlmValue value, const TlmViewColumn&) {
        const auto& entry = static_cast<const BillResourceRecord&>(row);
        if (value.GetFieldIndex() != BillResourceRecord::Col::BudgetPrice ||
            !TakesTypedPrice(m_project.ProjectGLJ(), entry.ID()))
            return false;
        TakePrice(text, entry);
        return true;
    };
}

void BillResources::Gather(const TKvBillsItem* bill)
{
    const TProjectGLJ& resources = m_project.ProjectGLJ();
    Amounts amounts = bill ? SumLines(*bill) : Amounts();
    // Drops ids unknown to the project, so that each FindByID dereferenced below has a result.
    std::erase_if(amounts, [&](const auto& entry) { return !resources.FindByID(entry.first); });

    const ControlsLock lock(m_table);
    const auto stays = [&](const BillResourceRecord& row) { return amounts.contains(row.ID()); };
    if (!std::ranges::all_of(m_table.Records(), stays))
        m_table.DeleteAll();
    for (BillResourceRecord& row : m_table.Records()) {
        const RecordEdit edit(row);
        // Extracting takes the entry out of the map, so only resources without a row remain for
        // the loop below. With rows 1 and 2 and amounts for 1, 2 and 3, just 3 is left.
        Fill(row, *resources.FindByID(row.ID()), amounts.extract(row.ID()).mapped());
    }
    for (const auto& entry : amounts)
        m_table.AddRecord([&](BillResourceRecord& row) { Fill(row, *resources.FindByID(entry.first), entry.second); });
}

void BillResources::TakePrice(QString& text, const BillResourceRecord& row)
{
    // A blank text means a price of 0. The digits come from the project: with two, "12.344"
    // becomes 12.34.
    const Currency price = RoundMoneyExtended(text.trimmed().isEmpty() ? 0 : StrToFloat(text.trimmed()),
                                              m_project.Digits().GetBudgetPriceDigit());
    // Handed back even if the price is unchanged, so that the caller gets the rounded form.
    text = price.ToString();
    if (price == row.BudgetPrice())
        return;
    const UndoStep step(m_project.OpManager(),
                        u"修改分项工料机“%1”单价为%2"_s.arg(row.Name(), FormatFixed(price.ToDouble(), 2)));
    m_project.ProjectGLJ().SetBudgetPrice(row.ID(), price);
    // These two prices are also project properties. Setting them inside the same step lets one
    // undo restore both places.
    if (row.Code() == kLabourCode)
        SetPropertyWithStep(m_project, kLabourPriceProperty, price);
    else if (row.Code() == kMachineLabourCode)
        SetPropertyWithStep(m_project, kMachineLabourPriceProperty, price);
}

} // namespace kovalt
