/*
 * Defines the file that holds a tree of bills and the drawing quantities that refer to them
 * through BillsID.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& BillsLibSchema()
{
    // Built on the first call and shared afterwards, so the reference stays valid. The empty
    // second value means that this kind of file has no version. BillsID is not part of the key of
    // DrawingQuantity, so it gets an index of its own; without one, finding the quantities of a
    // bill would scan the table.
    static const DatabaseSchema definition{u"BillsLib"_s, QString(), {
        Table(u"BillsTree", {
            {kInteger, u"ID", Key},
            {kInteger, u"ParentID NextID"},
            {Text(50), u"Code B_Code"},
            {Text(255), u"Name"},
            {Text(50), u"Unit"},
            {kInteger, u"StaticID"},
            {Text(255), u"Expr"},
            {Text(50), u"Fee"},
            {Text(255), u"MemoStr"},
            {kInteger, u"RelateBillID"},
            {Text(50), u"OfficialCode"},
            {kBit, u"IsQDYS"},
            {Text(255), u"JobContent"},
            {kInteger, u"GroundKindID"},
        }),
        Table(u"DrawingQuantity", {
            {kInteger, u"ID", Key},
            {Text(255), u"Name"},
            {Text(50), u"Units"},
            {kDouble, u"DesignQuantity"},
            {Text(255), u"MemoStr"},
            {kInteger, u"BillsID"},
        }).WithIndexes(u"BillsID"),
    }};
    return definition;
}

} // namespace kovalt
