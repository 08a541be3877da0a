/*
 * Gathers the schemas of all kinds of file in one list and finds one by name, with FindSchema
 * walking AllSchemas from the front until a name matches.
 */
#include "data/schema/schemas.h"

namespace kovalt {

std::span<const DatabaseSchema* const> AllSchemas()
{
    // Holds addresses, so each function listed must return an object that lives as long as the
    // program. The span stays valid because the array is static too. A schema left out here cannot
    // be found by FindSchema.
    static const DatabaseSchema* const schemas[] = {
        &ProjectSchema(),          &RationLibSchema(),      &UnitPriceSchema(),    &FeeRateSchema(),
        &ProjectsDatabaseSchema(), &UserGLJLibSchema(),     &MaterialDataSchema(), &MachineCalcDataSchema(),
        &FeeStdLibSchema(),        &CommonFeesSchema(),     &GLJTypesSchema(),     &MtOrgPriceSchema(),
        &FeeTaxSchema(),           &BillsLibSchema(),       &CustomStepSchema(),   &GroundCompFeeSchema(),
        &IndicatorsSchema(),       &GLJExtendSchema(),      &ConcreteDataSchema(), &ColdHighRatesSchema(),
        &DeviceDataSchema(),       &MeteringExportSchema(),
    };
    return schemas;
}

const DatabaseSchema* FindSchema(QStringView name)
{
    for (const DatabaseSchema* schema : AllSchemas()) {
        if (name.compare(schema->name, Qt::CaseInsensitive) == 0)
            return schema;
    }
    return nullptr;
}

} // namespace kovalt
