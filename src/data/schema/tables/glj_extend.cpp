/*
 * Defines one table that assigns a category to resources.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& GLJExtendSchema()
{
    // The key is ID, so a Code may occur in several rows, and a search by Code has no index to
    // use.
    static const DatabaseSchema definition{u"GLJExtend"_s, QString(), {
        Table(u"GLJCategory", {
            {kInteger, u"ID", Key},
            {Text(255), u"Code"},
            {Text(50), u"Name"},
            {Text(255), u"Specs Unit"},
            {kInteger, u"Category"},
        }),
    }};
    return definition;
}

} // namespace kovalt
