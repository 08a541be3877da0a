/*
 * Defines three template tables that differ mainly in the columns that identify a row.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& IndicatorsSchema()
{
    // None of the tables has a key, so a repeated Code or Specs is accepted. The fallback indexes
    // are ZB00_by_Code, ZB03_by_Code and ZB04_by_Specs. SerialNo is a plain column: a reader that
    // needs its order must sort by it.
    static const DatabaseSchema definition{u"Indicators"_s, QString(), {
        Table(u"ZB00", {
            {Text(100), u"Code"},
            {Text(255), u"Name"},
            {Text(50), u"Unit"},
            {Text(255), u"UnionValue"},
            {kInteger, u"SerialNo"},
        }),
        Table(u"ZB03", {
            {Text(50), u"Code Kind1 Kind2 Kind3"},
            {Text(255), u"Name"},
            {Text(50), u"Unit"},
            {Text(255), u"UnionValue"},
            {kInteger, u"SerialNo"},
        }),
        Table(u"ZB04", {
            {Text(100), u"Specs"},
            {Text(255), u"Name"},
            {Text(50), u"Unit"},
            {Text(255), u"UnionValue"},
            {kInteger, u"SerialNo"},
        }),
    }};
    return definition;
}

} // namespace kovalt
