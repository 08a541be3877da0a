#pragma once

#include "libraries/prices/price_table_file.h"
#include "libraries/resources/resource_records.h"

namespace kovalt {

// clang-format off
#define KOVALT_VEHICLE_TAX_COLUMNS(COLUMN, TWINS) \
    KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) COLUMN(FeeTax, Currency) \
    COLUMN(RoadFee, Float) COLUMN(RoadTon, Float) COLUMN(Tax, Float) COLUMN(TaxTon, Float) \
    COLUMN(Months, Integer) COLUMN(Schedules, Integer)
// clang-format on

class VehicleTaxRecord : public ResourceKeyRecord
{
public:
    using ResourceKeyRecord::ResourceKeyRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_VEHICLE_TAX_COLUMNS)
};

/// A standard of the road fee and vehicle tax that machines pay for each shift.
class TFeeTaxDM : public PriceTableFile
{
public:
    TFeeTaxDM();

    /// Case is ignored; 0 for a machine that is not listed, and while the file is closed.
    Currency GetFeeTax(QStringView key) const;

    /// Adds a row with that code and makes it current. False, after a hint, for a code that is there.
    bool AddMachine(const QString& code);
    /// Works out each amount from the year's fee and tax. One that was entered stays if its figures give 0.
    void CalculateAll();
    /// Puts 0, or an empty text, into every row; Code and Name stay.
    void ClearColumn(const QString& fieldName);

    RecordTable<VehicleTaxRecord>& Table() const { return static_cast<RecordTable<VehicleTaxRecord>&>(DataSet()); }
};

} // namespace kovalt
