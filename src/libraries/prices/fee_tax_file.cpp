/*
 * Works out and looks up what a machine pays in road fee and vehicle tax per shift, on a table
 * that PriceTableFile opens and saves.
 */
#include "libraries/prices/fee_tax_file.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"

namespace kovalt {
namespace {

using Col = VehicleTaxRecord::Col;

Currency AmountPerShift(const VehicleTaxRecord& machine)
{
    if (machine.Schedules() == 0)
        return {};
    // The road fee is charged by the month, the tax once a year. With 10 t at 100 for 10 months,
    // 10 t at 60 and 250 shifts, that is (10000 + 600) / 250 = 42.4. No shifts give 0 above, which
    // avoids the division by zero.
    const double perYear = machine.RoadTon() * machine.RoadFee() * machine.Months() + machine.TaxTon() * machine.Tax();
    return Currency::FromFloat(RoundDoubleTo(-2, RoundMode::Nearest, perYear / machine.Schedules()));
}

} // namespace

TFeeTaxDM::TFeeTaxDM()
    : PriceTableFile(std::make_unique<RecordTable<VehicleTaxRecord>>(u"FeeTax"_s))
{
    for (const QStringView name : SplitFieldNames(u"FeeTax RoadFee RoadTon Tax TaxTon"))
        View().FindColumn(name)->SetDisplayFormat(u"0.000"_s);
}

Currency TFeeTaxDM::GetFeeTax(QStringView key) const
{
    const TlmDataRecord* machine = DataSetHasGLJKey(Table(), key);
    return machine ? machine->Get(Col::FeeTax) : Currency{};
}

bool TFeeTaxDM::AddMachine(const QString& code)
{
    if (CodeExists(code)) {
        ShowHintMessage(u"机械[%1]已存在，请重新输入。"_s.arg(code));
        return false;
    }
    View().GotoRecord(Table().AddRecord([&](VehicleTaxRecord& machine) { machine.SetCode(code); }));
    return true;
}

void TFeeTaxDM::CalculateAll()
{
    const ControlsLock lock(Table());
    for (VehicleTaxRecord& machine : Table().Records()) {
        // A result of 0 is written only over a 0, so an amount of 42.4 typed in for a machine
        // without shifts stays.
        if (const Currency amount = AmountPerShift(machine); !amount.IsZero() || machine.FeeTax().IsZero())
            machine.SetFeeTax(amount);
    }
}

void TFeeTaxDM::ClearColumn(const QString& fieldName)
{
    const TlmField* field = Table().FindField(fieldName);
    // An unknown field name changes nothing.
    if (!field || field->GetIndex() == Col::Code || field->GetIndex() == Col::Name)
        return;
    const ControlsLock lock(Table());
    const QString cleared = field->DataType() == FieldType::WideString ? QString() : u"0"_s;
    for (VehicleTaxRecord& machine : Table().Records())
        machine.GetValue(field->GetIndex()).SetAsString(cleared);
}

} // namespace kovalt
