/*
 * Defines the versioned fee-rate file, mostly from table definitions shared with other schemas.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/shared_tables.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& FeeRateSchema()
{
    // Fees and FeesStdCache come from the same function, so a column changed there changes in
    // both. StdList is narrower than its namesake in FeeStdLib, with a Name of 40 characters
    // against 255.
    static const DatabaseSchema definition{u"FeeRate"_s, u"10.1.3.3"_s, {
        BudgetFeesTable(u"Fees"),
        BudgetFeesTable(u"FeesStdCache"),
        SandTipsTable(),
        Table(u"StdList", {
            {kInteger, u"StdID CategoryID Param", Key},
            {Text(40), u"Name"},
            {kDouble, u"Value1..15"},
        }),
        FeeCrossBlockTable(),
        PropertyTable(u"Property"),
        FeeParamsTable(),
    }};
    return definition;
}

} // namespace kovalt
