/*
 * Defines the versioned library of fee standards: regions, standard files, rate rows, categories
 * and explanatory texts.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/shared_tables.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& FeeStdLibSchema()
{
    // The key of StdList spans three columns, so rows (1, 2, 3) and (1, 2, 4) can stand side by
    // side while a second (1, 2, 3) is refused. Appendix8 has no key in spite of its ID column: an
    // ID may repeat there, and its rows are found by row ID, with the fallback index
    // Appendix8_by_ID.
    static const DatabaseSchema definition{u"FeeStdLib"_s, u"10.1.3.3"_s, {
        Table(u"RegionList", {
            {kInteger, u"ID", Key},
            {Text(255), u"Region Name ShortName"},
        }),
        Table(u"StdFileList", {
            {kInteger, u"ID", Key},
            {Text(255), u"Name"},
        }),
        Table(u"StdList", {
            {kInteger, u"StdID CategoryID Param", Key},
            {Text(255), u"Name"},
            {kDouble, u"Value1..18"},
        }),
        Table(u"FeeCategory", {
            {kInteger, u"ID", Key},
            {Text(255), u"Name"},
        }),
        Table(u"FeeTypeTips", {
            {kInteger, u"Code", Key},
            {kMemo, u"Memo"},
        }),
        Table(u"FeeRateTips", {
            {kSmallint, u"ID", Key},
            {Text(255), u"Name"},
            {kMemo, u"DJQ YJQ"},
        }),
        SandTipsTable(),
        Table(u"Appendix8", {
            {Text(50), u"ID"},
            {Text(128), u"ProjectKind RoadLevel Terrain"},
            {kInteger, u"RegionID"},
            {kDouble, u"EquipmentFeeRate RemoveFeeRate ResearchFeeRate PreWorkFeeRate SpecialAssessFeeRate"},
        }),
    }};
    return definition;
}

} // namespace kovalt
