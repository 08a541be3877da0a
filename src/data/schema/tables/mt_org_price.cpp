/*
 * Builds the one-table definition of the MtOrgPrice database on the first call and returns the
 * same object afterwards; no column is marked Key or Required, so rows may repeat and hold nulls.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& MtOrgPriceSchema()
{
    static const DatabaseSchema definition{u"MtOrgPrice"_s, QString(), {
        Table(u"MtOrgPrice", {
            {Text(255), u"Code"},
            {Text(50), u"Name"},
            {Text(128), u"Specs"},
            {Text(12), u"Unit"},
            {Text(50), u"ProvidePlace"},
            {kCurrency, u"OrgPrice"},
        }),
    }};
    return definition;
}

} // namespace kovalt
