/*
 * Carries a change in a bill's cell on to the rest of the model. A change in the table goes to
 * FollowValue, which clears or hands down a few columns. A change in the view is rounded and its
 * column marked in m_changed; once the record is reported as changed, Follow works through the
 * marks and brings recalculation, ration rows, child codes and a budget's related bill up to date.
 * Both value handlers stay quiet while the module's events are locked, which keeps writes made
 * under a lock from coming back here.
 */
#include "model/bills/editing/change_rules.h"

#include "foundation/ascii.h"
#include "foundation/codes/code_parts.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"

#include <algorithm>

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;
using CodeColumn = TKvBillsModule::CodeColumn;

// Counts digits and dashes and ignores other characters: 1-2 has three and is odd, 1-10 has four
// and is not.
bool IsOddCodeCount(const QString& code)
{
    const auto counts = [](QChar character) { return character == u'-' || ascii::IsDigit(character.unicode()); };
    return std::ranges::count_if(code, counts) % 2 == 1;
}

TKvBillsItem* RelatedBillOf(const TKvBillsItem& item)
{
    const int id = item.Record().RelateBillID();
    // A link counts from the building works outwards and not back, so following it ends after one
    // step.
    TKvBillsItem* related =
        id > 0 && item.IsUnderBill(FixedBill::BuildingWorks) ? item.BillsTree().FindItem(id) : nullptr;
    // Links in both directions within the works would be followed for ever.
    return related && !related->IsUnderBill(FixedBill::BuildingWorks) ? related : nullptr;
}

} // namespace

BillChangeRules::BillChangeRules(TKvBillsModule& module)
    : m_module(module)
{
    // The handlers keep a pointer to this object, so it must live as long as the module can still
    // fire them.
    module.lmsBills().AfterValueChanged = [this](TlmValue value) {
        if (!m_module.EventsLocked())
            FollowValue(value);
    };
    module.lmvBills().AfterValueChanged = [this](TlmValue value) {
        // Values filled in while a record is being inserted are neither rounded nor marked.
        if (m_module.EventsLocked() || value.GetRecord().IsInserting())
            return;
        RoundValue(value);
        m_changed.set(value.GetFieldIndex());
    };
    module.lmvBills().AfterRecordChanged = ForRecord<TKvBillsRecord>([this](TKvBillsRecord& bill) {
        // The marks are emptied before Follow runs, so that columns changed by its own writes
        // start a new set and this record's marks do not pass to the next one.
        const Columns changed = std::exchange(m_changed, {});
        if (TKvBillsItem* item = changed.any() ? bill.GetBillsItem() : nullptr)
            Follow(*item, changed);
    });
}

void BillChangeRules::FollowValue(TlmValue value)
{
    const int column = value.GetFieldIndex();
    const bool isLeafOnly = column == Col::UnitPrice || column == Col::IsSpecialInterim;
    const bool isInherited = column == Col::IsCreatePriceAnalysis || column == Col::IsQDYS;
    // The item is looked up just for the four columns that matter here, as this runs for value
    // changes in any column.
    const TKvBillsItem* item = isLeafOnly || isInherited ? RecordOf<TKvBillsRecord>(value).GetBillsItem() : nullptr;
    if (!item || item->IsLeaf())
        return;

    const TKvProjBaseData& baseData = m_module.BaseData();
    if (isInherited) {
        // Descendants already covers the whole subtree. Without the lock, a write to a bill that
        // has children would run this handler again for the part below it.
        const TKvBillsModule::EventsLock lock(m_module);
        for (const TKvBillsItem* below : item->Descendants()) {
            if (const TlmValue cell = below->Record().GetValue(column); cell.GetAsBoolean() != value.GetAsBoolean())
                cell.SetAsBoolean(value.GetAsBoolean());
        }
    } else if (baseData.IsBillsProject() && !baseData.Property().GetAllowEditParent()) {
        // In a bills project, a value entered on a parent in one of the leaf-only columns is wiped
        // unless the property allows editing parents.
        value.Clear();
    }
}

void BillChangeRules::RoundValue(TlmValue value) const
{
    // An empty cell must stay empty; rounding would write a number into it.
    if (value.GetIsNull())
        return;
    const TKvDigitManager& digits = m_module.Project().Digits();
    switch (value.GetFieldIndex()) {
    case Col::Quantity:
    case Col::DesignQuantity:
    case Col::DesignQuantity2:
        // This function takes a power of ten, hence the minus: 3 digits become -3, so 1.2346 is
        // stored as 1.235. RoundToDigits below takes the number of digits itself.
        value.SetAsFloat(RoundExtendedTo(-digits.GetBillQuantityDigit(), RoundMode::Nearest, value.GetAsExtended()));
        break;
    case Col::UnitPrice:
    case Col::DesignPrice:
    case Col::TenderUnitPrice:
        value.SetAsFloat(RoundToDigits(value.GetAsFloat(), digits.GetUnitPriceDigit()));
        break;
    case Col::TotalPrice:
        value.SetAsFloat(RoundToDigits(value.GetAsFloat(), digits.GetTotalPriceDigit()));
        break;
    }
}

void BillChangeRules::FollowFigure(TKvBillsItem& item, int column)
{
    FollowFigures(item, Columns().set(column));
}

void BillChangeRules::FollowFigures(TKvBillsItem& item, const Columns& changed)
{
    TKvProject& project = m_module.Project();
    const bool quantityChanged = changed[Col::Quantity] || changed[Col::DesignQuantity];
    if (!quantityChanged && !changed[Col::UnitPrice] && !changed[Col::DesignPrice] && !changed[Col::TotalPrice])
        return;

    if (quantityChanged)
        project.RationData().ClearGatherFlags(item.ID());
    // Without real-time mode the totals are left alone here, but the ration rows and the related
    // bill still follow the quantity.
    if (project.IsRealTimeCalc()) {
        project.BillsData().RecalcBill(item.ID());
        project.BillsData().CalcFixedSummaryBills();
    }
    if (quantityChanged) {
        project.RationData().FollowBillQuantity(item);
        PassToRelatedBill(item, Col::Quantity);
    }
}

void BillChangeRules::Follow(TKvBillsItem& item, const Columns& changed)
{
    TKvProject& project = m_module.Project();
    FollowFigures(item, changed);
    if (changed[Col::Units]) {
        project.RationData().FireUnitsChanged();
        PassToRelatedBill(item, Col::Units);
    }
    if (changed[Col::Name])
        PassToRelatedBill(item, Col::Name);

    // A new B_Code counts in any form, a new Code only with an odd count. When both changed, the
    // B_Codes below are rewritten and the Codes are not.
    const bool recoded = changed[Col::B_Code] || (changed[Col::Code] && IsOddCodeCount(item.GetCode()));
    if (recoded && GetConfigInfo().GetAutoChildrenCode()) {
        const TKvBillsModule::EventsLock lock(m_module);
        RewriteChildCodes(item, changed[Col::B_Code] ? CodeColumn::B_Code : CodeColumn::Code);
    }

    // Formulas know provisional bills by their mark, and chapter 100 by its codes.
    const bool changesBases =
        changed[Col::IsSpecialInterim] || (changed[Col::Code] && !item.GetTotalPriceValue().IsZero());
    if (changesBases && project.IsBillsProject() && project.IsRealTimeCalc())
        project.BillsData().RecalcBill(item.ID());
}

void BillChangeRules::PassToRelatedBill(const TKvBillsItem& item, int column)
{
    TKvProject& project = m_module.Project();
    const TKvBillsItem* related = project.IsBudgetType() ? RelatedBillOf(item) : nullptr;
    if (!related)
        return;
    const TKvBillsRecord& bill = item.Record();
    m_module.SetRecordValues(related->ID(), bill.GetValue(column));
    // A budget measures in design quantities; `Quantity` only catches up with them when it is saved.
    const bool isQuantity = column == Col::Quantity;
    // An empty design quantity is not passed on; the related bill then keeps its own.
    if (isQuantity && !bill.IsNull(Col::DesignQuantity))
        related->Record().SetDesignQuantity(bill.DesignQuantity());
    // Just the value for the changed column is filled in; the other two go as 0 or empty text.
    project.RationData().SetBillRowsNameUnitQuantity(related->ID(), column == Col::Name ? bill.Name() : QString(),
                                                     isQuantity ? item.GetCalcQuantity() : 0,
                                                     column == Col::Units ? bill.Units() : QString());
}

// Has to run before the edited record is reported as changed, because RewriteCode reads both codes
// during Follow. An empty new code drops the old one, and the child codes then stay as they are.
void BillChangeRules::NoteCodeEdit(const QString& oldCode, const QString& newCode)
{
    m_oldCode = newCode.isEmpty() ? QString() : oldCode;
    m_newCode = newCode;
}

void BillChangeRules::RewriteChildCodes(TKvBillsItem& item, CodeColumn column)
{
    // Needs a parent to come before its children, since RewriteItemCode builds on the parent's
    // code as it then stands.
    for (TKvBillsItem* below : item.Descendants())
        column == CodeColumn::B_Code ? RewriteItemCode(*below) : RewriteCode(below->Record());
}

void BillChangeRules::RewriteItemCode(TKvBillsItem& child)
{
    child.Record().SetB_Code(PrefixedLastDashPart(child.Parent()->GetB_Code(), child.GetB_Code()));
    // The related bill takes the same B_Code, and its own descendants are then rewritten from it.
    if (TKvBillsItem* related = RelatedBillOf(child)) {
        related->Record().SetB_Code(child.GetB_Code());
        RewriteChildCodes(*related, CodeColumn::B_Code);
    }
}

void BillChangeRules::RewriteCode(TKvBillsRecord& child) const
{
    QString code = child.Code();
    if (m_oldCode.isEmpty() || !IsOddCodeCount(code))
        return;
    // With 1-2 edited to 1-5, the child 1-2-3 becomes 1-5-3. The first match is replaced wherever
    // it stands in the code. Without a match the code stays, but the CodeID is still set from it
    // below.
    if (const qsizetype position = code.indexOf(m_oldCode, 0, Qt::CaseInsensitive); position >= 0)
        code.replace(position, m_oldCode.size(), m_newCode);
    const RecordEdit edit(child);
    child.SetCode(code);
    child.SetCodeID(ExtractAfterLastDash(code));
}

} // namespace kovalt
