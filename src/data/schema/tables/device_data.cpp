/*
 * Defines the table of rates by length range.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& DeviceDataSchema()
{
    // With no key, the table gets an index on MinLength, and overlapping ranges are not refused.
    static const DatabaseSchema definition{u"DeviceData"_s, QString(), {
        Table(u"YZFeeRate", {
            {kInteger, u"MinLength MaxLength Step"},
            {kDouble, u"Rate"},
        }),
    }};
    return definition;
}

} // namespace kovalt
