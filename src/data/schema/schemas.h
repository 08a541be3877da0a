#pragma once

#include "data/schema/schema.h"

#include <span>

namespace kovalt {

// One schema per kind of file; each is written down in tables/.

// A section file (.zvp, .zvb).
const DatabaseSchema& ProjectSchema();
// A ration library (.zvr).
const DatabaseSchema& RationLibSchema();
// A unit-price file (.zvu).
const DatabaseSchema& UnitPriceSchema();
// A fee-rate file (.zvf).
const DatabaseSchema& FeeRateSchema();
// The project manager's catalogue.
const DatabaseSchema& ProjectsDatabaseSchema();
// The user's own resources (.zg10).
const DatabaseSchema& UserGLJLibSchema();
// Default loss and storage rates of materials.
const DatabaseSchema& MaterialDataSchema();
// Shift-price compositions and fuel prices.
const DatabaseSchema& MachineCalcDataSchema();
// The published fee standards.
const DatabaseSchema& FeeStdLibSchema();
// Progressive fee scales.
const DatabaseSchema& CommonFeesSchema();
const DatabaseSchema& ColdHighRatesSchema();
// The freight rates of equipment by distance.
const DatabaseSchema& DeviceDataSchema();
// The tree of resource types.
const DatabaseSchema& GLJTypesSchema();
// The freight grades of materials.
const DatabaseSchema& GLJExtendSchema();
// The compositions of mortars and concretes.
const DatabaseSchema& ConcreteDataSchema();
// Material supply prices (.zdat).
const DatabaseSchema& MtOrgPriceSchema();
// A road-fee and vehicle-tax standard (.zdat).
const DatabaseSchema& FeeTaxSchema();
// Standard bills: the bill, land-compensation and grading libraries.
const DatabaseSchema& BillsLibSchema();
// Bills measured by a stepped parameter.
const DatabaseSchema& CustomStepSchema();
// Land-compensation standards.
const DatabaseSchema& GroundCompFeeSchema();
// Templates of the indicator sheets.
const DatabaseSchema& IndicatorsSchema();
// What the metering export hands to the outside metering system.
const DatabaseSchema& MeteringExportSchema();

std::span<const DatabaseSchema* const> AllSchemas();
// By DatabaseSchema::name, ignoring case; null when there is none.
const DatabaseSchema* FindSchema(QStringView name);

} // namespace kovalt
