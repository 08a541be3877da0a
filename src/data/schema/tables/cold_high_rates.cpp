/*
 * Defines the tables for composite resources, altitude surcharges and standard rates.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& ColdHighRatesSchema()
{
    // StdList has no key, so it accepts repeated rows and CreateMissingIndexes gives it the index
    // StdList_by_StdID. That index keeps its row IDs stable when the file is compacted.
    static const DatabaseSchema definition{u"ColdHighRates"_s, QString(), {
        Table(u"CompositeGLJ", {
            {kInteger, u"ID", Key},
            {Text(255), u"Code Name Unit Specs"},
            {kDouble, u"Ratio"},
        }),
        Table(u"HighAltitudeRate", {
            {kInteger, u"ID", Key},
            {kInteger, u"AltitudeFrom AltitudeTo Step"},
            {kDouble, u"AddRate"},
        }),
        Table(u"StdList", {
            {kInteger, u"StdID CategoryID Param"},
            {Text(255), u"Name"},
            {kDouble, u"Value1..18"},
        }),
    }};
    return definition;
}

} // namespace kovalt
