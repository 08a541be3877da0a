#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

// The tables and columns that the outside metering system imports: section items (Partial), the bills template
// (BOQModel) with its drawing details, and per section the items (BDP), bills (BOQ), bill details and the drawing
// numbers and positions of items (MapLocation).
const DatabaseSchema& MeteringExportSchema()
{
    static const DatabaseSchema definition{u"MeteringExport"_s, QString(), {
        Table(u"HCM_PB_Partial", {
            {kInteger, u"Partial_ID", Key},
            {kInteger, u"Parent_ID"},
            {Text(255), u"Code Name Unit_Name"},
            {kMemo, u"Remark"},
        }),
        Table(u"HCM_PB_BOQModel", {
            {kInteger, u"BOQModel_ID", Key},
            {kInteger, u"Parent_ID"},
            {Text(255), u"Code Name Unit_Name"},
            {kMemo, u"Remark"},
        }),
        Table(u"HCM_PB_BOQModel_Detail", {
            {kInteger, u"Detail_ID", Key},
            {kInteger, u"BOQModel_ID"},
            {Text(255), u"Name Unit_Name"},
        }),
        Table(u"HCM_PB_BDP", {
            {kInteger, u"BDP_ID", Key},
            {kInteger, u"ParentBD_PID Partial_ID"},
            {Text(255), u"Code Name Unit_Name"},
            {kDouble, u"Contract_Quantity1 Contract_Quantity2"},
            {kMemo, u"Remark"},
            {Text(255), u"BD_Code"},
        }),
        Table(u"HCM_PB_BOQ", {
            {kInteger, u"BOQ_ID", Key},
            {kInteger, u"BOQModel_ID BDP_ID"},
            {kMemo, u"Remark"},
            {kDouble, u"Contract_Quantity Contract_Price Contract_Amount"},
            {Text(255), u"BD_Code"},
        }),
        Table(u"HCM_PB_BOQ_Detail", {
            {kInteger, u"BOQDetail_ID", Key},
            {kInteger, u"BOQ_ID BOQModelDetail_ID"},
            {kDouble, u"Contract_Quantity1 Contract_Quantity2"},
            {kMemo, u"Remark"},
            {Text(255), u"BD_Code"},
        }),
        Table(u"HCM_PB_BDP_MapLocation", {
            {kInteger, u"MapLocation_ID", Key},
            {kInteger, u"BDP_ID Type"},
            {Text(255), u"Drawing_Number Location"},
            {kInteger, u"Serial"},
        }),
    }};
    return definition;
}

} // namespace kovalt
