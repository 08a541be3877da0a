#pragma once

#include "libraries/prices/price_table_file.h"
#include "libraries/resources/resource_records.h"

namespace kovalt {

// clang-format off
#define KOVALT_SUPPLY_PRICE_COLUMNS(COLUMN, TWINS) \
    KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) COLUMN(ProvidePlace, WideString) COLUMN(OrgPrice, Currency)
// clang-format on

class SupplyPriceRecord : public ResourceKeyRecord
{
public:
    using ResourceKeyRecord::ResourceKeyRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_SUPPLY_PRICE_COLUMNS)
};

/// A file of the prices at which materials are supplied, and where. Its view refuses a code that another row has.
class TMtOrgPriceFileDM : public PriceTableFile
{
public:
    struct SupplyPrice
    {
        Currency price;
        QString place;
    };

    TMtOrgPriceFileDM();

    bool KeyExists(QStringView key) const { return FindOrgPrice(key).has_value(); }
    /// Nothing while the file is closed.
    std::optional<SupplyPrice> FindOrgPrice(QStringView key) const;

    /// Whether that may be typed into the blank row below the last material: only a new code. A hint says why not.
    bool AcceptsNewRow(QStringView fieldName, const QString& text) const;

    RecordTable<SupplyPriceRecord>& Table() const { return static_cast<RecordTable<SupplyPriceRecord>&>(DataSet()); }

private:
    bool CheckCodeIsNew(const QString& code) const;
};

} // namespace kovalt
