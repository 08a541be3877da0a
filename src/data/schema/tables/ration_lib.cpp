/*
 * Defines the tables of a ration library file. UpgradeRationLibFile compares a file with this
 * definition on every call, whatever version the file has, and writes the version given here into
 * the file once the upgrade has succeeded. Links between tables, such as RationID in Ration_GLJ,
 * are plain columns without a foreign key, so nothing in the definition keeps both sides in step.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/shared_tables.h"

namespace kovalt {

using namespace schema;

// Where a table has WithKeyRebuild, a stored key whose columns differ from those marked Key is
// replaced during the upgrade; the other tables keep the key they were stored with. The key of
// Ration_Coe starts with SectionID and that of Ration_GLJ with RationID, so a search by RationID
// in the first or by GLJID in the second cannot start from the key and depends on the extra index.
const DatabaseSchema& RationLibSchema()
{
    // A run has one type, so Coelist alternates short runs to keep GLJ1, Count1 and Type1 side by
    // side; a range such as GLJ1..10 would group them by name instead. Type10 shares its run with
    // Expression1..5, which makes six text columns. MachineDetail differs from
    // MachineDetailTable(), which also has BudgetPrice and an index on OwnerID; switching to it
    // would add both to library files. UpgradeRationLibFile refers to GLJList.Unit by its literal
    // name and skips the unit repair if that column is not found.
    static const DatabaseSchema definition{u"RationLib"_s, u"10.1.4.1001"_s, {
        Table(u"LibInfo", {
            {kInteger, u"LibID", Key},
            {Text(100), u"LibName"},
            {Text(10), u"ShortName"},
            {kMemo, u"Content"},
            {kInteger, u"LibType"},
            {Text(50), u"LibTypeName"},
            {kInteger, u"CodeLength"},
        }),
        Table(u"RationItems", {
            {kInteger, u"ID", Key},
            {kInteger, u"IDCode"},
            {Text(255), u"Code Name Unit"},
            {kCurrency, u"BasePrice"},
            {kInteger, u"SectionID"},
            {Text(255), u"Caption"},
            {kSmallint, u"FeeType"},
            {Text(255), u"Name2 Unit2 UUID"},
        }).WithIndexes(u"IDCode Code SectionID"),
        Table(u"Ration_Coe", {
            {kInteger, u"SectionID RationID CoeID", Key},
            {kInteger, u"Order GroupIdx Param"},
        }).WithIndexes(u"RationID"),
        Table(u"Coelist", {
            {kInteger, u"ID", Key},
            {Text(255), u"Name"},
            {kInteger, u"Param"},
            {Text(255), u"Type"},
            {kDouble, u"G L J", Required},
            {Text(255), u"Content"},
            {kInteger, u"MutexCoeID", Required},
            {kInteger, u"GLJ1"},
            {kDouble, u"Count1"},
            {Text(255), u"Type1"},
            {kInteger, u"GLJ2"},
            {kDouble, u"Count2"},
            {Text(255), u"Type2"},
            {kInteger, u"GLJ3"},
            {kDouble, u"Count3"},
            {Text(255), u"Type3"},
            {kInteger, u"GLJ4"},
            {kDouble, u"Count4"},
            {Text(255), u"Type4"},
            {kInteger, u"GLJ5"},
            {kDouble, u"Count5"},
            {Text(255), u"Type5"},
            {kInteger, u"GLJ6"},
            {kDouble, u"Count6"},
            {Text(255), u"Type6"},
            {kInteger, u"GLJ7"},
            {kDouble, u"Count7"},
            {Text(255), u"Type7"},
            {kInteger, u"GLJ8"},
            {kDouble, u"Count8"},
            {Text(255), u"Type8"},
            {kInteger, u"GLJ9"},
            {kDouble, u"Count9"},
            {Text(255), u"Type9"},
            {kInteger, u"GLJ10"},
            {kDouble, u"Count10"},
            {Text(255), u"Type10 Expression1..5"},
            {kDouble, u"Value1 Min1 Max1 Value2 Min2 Max2 Value3 Min3 Max3 Value4 Min4 Max4 Value5 Min5 Max5"},
        }),
        Table(u"Ration_GLJ", {
            {kInteger, u"RationID GLJID", Key},
            {kDouble, u"Amount Proportion"},
            {kInteger, u"Type"},
        }).WithKeyRebuild().WithIndexes(u"GLJID"),
        Table(u"GLJList", {
            {kInteger, u"ID", Key},
            {Text(255), u"Code Name Specs Unit"},
            {kCurrency, u"BasePrice"},
            {kBit, u"Main New"},
            {kInteger, u"Type DetailType"},
            {Text(255), u"ShortName Name2 Unit2"},
            {kInteger, u"SortParam CalculateType"},
            {Text(255), u"UUID"},
        }).WithKeyRebuild(),
        Table(u"MinorRation", {
            {kInteger, u"RationID MinorIndex", Key},
            {kDouble, u"MinorParam"},
            {Text(50), u"MinorName"},
            {Text(10), u"Param1"},
            {kInteger, u"MinorID1"},
            {kDouble, u"StdValue1 Step1"},
            {Text(10), u"Param2"},
            {kInteger, u"MinorID2"},
            {kDouble, u"StdValue2 Step2"},
            {kInteger, u"MinorID3 RoundDigit1 RoundDigit2 RoundMode1 RoundMode2"},
        }).WithKeyRebuild(),
        Table(u"RationTree", {
            {kInteger, u"ID", Key},
            {kInteger, u"ParentID NextSiblingID"},
            {Text(255), u"Name Name2"},
            {kInteger, u"Code"},
            {Text(255), u"FullCode"},
        }),
        Table(u"YSRate", {
            {kInteger, u"RationID", Key},
            {kDouble, u"YSRate"},
        }),
        PropertyTable(u"Property"),
        Table(u"MachinePrice", {
            {kInteger, u"ID", Key},
            {Text(255), u"Code Name Specs Unit"},
            {kCurrency, u"BasePrice BBFee KBFee ZJ DXL JCXL AZFZ RG DLRL ZY QY CY Mei Dian Shui MC MeiQ YHQ TRQ"},
            {kCurrency, u"YLCC"},
            {kInteger, u"RGType"},
            {kBit, u"Visible"},
            {kInteger, u"LibID"},
        }).WithKeyRebuild(),
        Table(u"MachineDetail", {
            {kInteger, u"ID OwnerID", Key},
            {Text(255), u"OwnerCode OwnerName OwnerSpecs OwnerUnit Code Name Specs Unit"},
            {kCurrency, u"BasePrice"},
            {kDouble, u"Quantity", Required},
        }).WithKeyRebuild(),
        Table(u"SectionText", {
            {kInteger, u"SectionID", Key},
            {kMemo, u"Note Content"},
        }),
    }};
    return definition;
}

} // namespace kovalt
