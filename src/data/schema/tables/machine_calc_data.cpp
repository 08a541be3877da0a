/*
 * Defines the shift prices of machines, split into their cost parts, and a second list of prices
 * by type.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& MachineCalcDataSchema()
{
    // Both tables lack a key, so two rows may share a Code, and each table gets a fallback index
    // on that column.
    static const DatabaseSchema definition{u"MachineCalcData"_s, QString(), {
        Table(u"MachinePrice", {
            {Text(255), u"Code Name Specs Unit"},
            {kCurrency, u"Price BBFee KBFee ZJ DXL JCXL AZFZ RG DLRL ZY QY CY Mei Dian Shui MC MeiQ YHQ TRQ YLCC"},
            {kInteger, u"RGType"},
            {kBit, u"New"},
        }),
        Table(u"MMPrice", {
            {Text(255), u"Code Name Specs Unit"},
            {kCurrency, u"Price"},
            {kInteger, u"Type DetailType"},
            {Text(255), u"Name2 Unit2"},
        }),
    }};
    return definition;
}

} // namespace kovalt
