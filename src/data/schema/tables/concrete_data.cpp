/*
 * Defines the mixes and the resources that go into them.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& ConcreteDataSchema()
{
    // Neither table has a key, so each is indexed by its first column, Code and ConcreteKeys.
    // Putting another column first changes the index name, and an existing file would then gain a
    // second index.
    static const DatabaseSchema definition{u"ConcreteData"_s, QString(), {
        Table(u"Concrete", {
            {Text(255), u"Code Name Specs"},
            {Text(50), u"Unit"},
            {kBit, u"New"},
            {Text(50), u"ShortName"},
        }),
        Table(u"Con_GLJ", {
            {Text(255), u"ConcreteKeys GLJCode GLJName GLJSpecs GLJUnit"},
            {kDouble, u"AMount"},
            {kBit, u"New"},
        }),
    }};
    return definition;
}

} // namespace kovalt
