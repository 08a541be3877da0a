/*
 * Defines the rates of materials and the list of files that they belong to.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& MaterialDataSchema()
{
    // CreateTable writes no NOT NULL, so the database itself accepts nulls in the Required
    // columns. The fallback index of MaterialDatas falls on FileID, which also speeds up finding
    // the rows of one file.
    static const DatabaseSchema definition{u"MaterialData"_s, QString(), {
        Table(u"MaterialDatas", {
            {kInteger, u"FileID", Required},
            {Text(255), u"Code Name", Required},
            {Text(255), u"Specs Unit"},
            {kDouble, u"MZRate"},
            {kCurrency, u"SHRate ZXRate BGRate"},
            {kDouble, u"SRate"},
        }),
        Table(u"MtDataFile", {
            {kInteger, u"FileID", Key},
            {Text(255), u"FileName"},
        }),
    }};
    return definition;
}

} // namespace kovalt
