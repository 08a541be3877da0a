/*
 * Defines a file with one table, whose columns are set in FeeTaxTable.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/shared_tables.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& FeeTaxSchema()
{
    static const DatabaseSchema definition{u"FeeTax"_s, QString(), {
        FeeTaxTable(),
    }};
    return definition;
}

} // namespace kovalt
