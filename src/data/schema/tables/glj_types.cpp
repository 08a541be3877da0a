/*
 * Defines a file with one table, whose columns are set in GLJTypeTreeTable.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/shared_tables.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& GLJTypesSchema()
{
    static const DatabaseSchema definition{u"GLJTypes"_s, QString(), {
        GLJTypeTreeTable(),
    }};
    return definition;
}

} // namespace kovalt
