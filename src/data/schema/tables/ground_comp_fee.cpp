/*
 * Defines the compensation fees by kind of land and category of area, the tree of areas, and the
 * forest recovery fees.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& GroundCompFeeSchema()
{
    // GroundCompFee refers to GroundKind and AreaCategory by ID, and Area refers to AreaCategory.
    // CreateTable writes no foreign keys, so deleting a kind or category leaves the rows that name
    // it. The small and full integer IDs still match, because both are stored as Integer.
    static const DatabaseSchema definition{u"GroundCompFee"_s, QString(), {
        Table(u"GroundKind", {
            {kSmallint, u"ID", Key},
            {Text(50), u"Name"},
        }),
        Table(u"AreaCategory", {
            {kSmallint, u"ID", Key},
            {Text(50), u"Name"},
        }),
        Table(u"GroundCompFee", {
            {kInteger, u"ID", Key},
            {kInteger, u"GroundKindID AreaCategoryID"},
            {kDouble, u"FeeValue Resettle"},
        }),
        Table(u"Area", {
            {kInteger, u"ID", Key},
            {kInteger, u"ParentID NextSiblingID"},
            {Text(50), u"Name"},
            {kSmallint, u"AreaCategoryID"},
            {Text(255), u"MemoStr"},
            {kDouble, u"TilthImprTax TilthAssartFee TilthImprTax2010 TilthAssartFee2010"},
        }),
        Table(u"ForestRecoverFee", {
            {kSmallint, u"ID", Key},
            {Text(50), u"Name"},
            {kDouble, u"FeeValue"},
        }),
    }};
    return definition;
}

} // namespace kovalt
