/*
 * Defines the tables of fee ranges with their rates and of minimum fees, both carrying FileID and
 * Type.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& CommonFeesSchema()
{
    // MinProgressiveFees has no key, so nothing stops two rows with the same FileID and Type.
    static const DatabaseSchema definition{u"CommonFees"_s, QString(), {
        Table(u"ProgressiveFees", {
            {kInteger, u"ID", Key},
            {kInteger, u"FileID Type"},
            {Text(255), u"Name"},
            {kCurrency, u"RangeStart RangeEnd FeeRate"},
        }),
        Table(u"MinProgressiveFees", {
            {kInteger, u"FileID Type"},
            {kDouble, u"Fee"},
        }),
    }};
    return definition;
}

} // namespace kovalt
