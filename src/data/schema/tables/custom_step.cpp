/*
 * Defines the single table of stepped bills, one row per ID.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& CustomStepSchema()
{
    // The schema and its table share a name without conflict, since FindSchema and FindTable
    // search separate lists. The key on ID means that no fallback index is made.
    static const DatabaseSchema definition{u"CustomStep"_s, QString(), {
        Table(u"CustomStep", {
            {kInteger, u"ID", Key},
            {Text(255), u"BillsCode DisName FmtName FmtName2"},
            {kDouble, u"StartValue StepValue"},
            {kBit, u"IsCode"},
            {Text(50), u"Units"},
            {kDouble, u"OldValue"},
            {kSmallint, u"StartCodeID"},
            {kBit, u"SubArea"},
        }),
    }};
    return definition;
}

} // namespace kovalt
