/*
 * Defines the tables of a unit price file, partly written out here and partly taken from the
 * shared builders. UpgradeUnitPriceFile brings a file to this definition on every call and, if
 * that succeeds, stamps it with the version given here. Its unit repair refers to the Unit columns
 * of GLJList, MaterialPrice and MachinePrice by literal name and passes over a column it does not
 * find.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/shared_tables.h"

namespace kovalt {

using namespace schema;

// The order of columns here does not reorder a stored table: the updater matches by name, appends
// what is missing and keeps the stored order when it rebuilds. Upgraded and new files may
// therefore differ in column order, and queries should name their columns. A Required number that
// is added to old rows, such as MaterialRations.SerialNo, starts at 0, while an optional one
// starts as null.
const DatabaseSchema& UnitPriceSchema()
{
    // Text widths count when a stored table is compared. GLJList.ShortName is Text(20) here but
    // Text(255) in the ration library, so changing the width in one schema makes the upgrade
    // rebuild that table in files that still have the old width. MaterialRations has no
    // WithKeyRebuild: marking another column as Key would affect newly created tables and leave
    // the key of stored ones as it is.
    static const DatabaseSchema definition{u"UnitPrice"_s, u"10.1.5.1006"_s, {
        Table(u"GLJList", {
            {kInteger, u"ID", Key},
            {Text(255), u"Code Name Specs Unit"},
            {kCurrency, u"Price"},
            {kInteger, u"Type DetailType"},
            {kBit, u"New"},
            {Text(20), u"ShortName"},
            {kCurrency, u"BasePrice"},
            {kInteger, u"SortParam CalculateType TypeSort"},
            {Text(255), u"Name2"},
            {Text(16), u"Unit2"},
            {kCurrency, u"DutiablePrice"},
            {kDouble, u"TaxFeeRate"},
            {kBit, u"IsPriceMinusTax LoadedTax"},
            {Text(255), u"TaxMemoStr"},
        }).WithKeyRebuild(),
        Table(u"MachinePrice", {
            {kInteger, u"ID", Key},
            {Text(255), u"Code Name Specs Unit"},
            {kCurrency, u"ZJ DXL JCXL AZFZ RG ZY QY CY Mei Dian Shui MC MeiQ YHQ TRQ YLCC Price BBFee KBFee DLRL"},
            {kInteger, u"RGType"},
        }).WithKeyRebuild(),
        MachineDetailTable(),
        MachineLaboursTable(),
        Table(u"MaterialPrice", {
            {kInteger, u"ID", Key},
            {Text(255), u"Code Name Specs Unit"},
            {kInteger, u"LibID"},
            {Text(255), u"ProvidePlace"},
            {kCurrency, u"OrgPrice TransPrice"},
            {kDouble, u"MZRate"},
            {kInteger, u"ZXCount"},
            {kCurrency, u"ZXRate SHRate SHValue BGRate BGValue HSValue"},
            {Text(255), u"Exprs"},
            {kBit, u"Deleted"},
        }).WithKeyRebuild(),
        Table(u"MaterialTransPrice", {
            {kInteger, u"ID", Key},
            {kInteger, u"OwnerID LibID"},
            {Text(100), u"Locations"},
            {kSmallint, u"Conveyance"},
            {kCurrency, u"SumRate Length UnitPrice Price ZXPrice"},
            {kInteger, u"ZXCount"},
            {kCurrency, u"OtherPrice AddRate"},
            {Text(255), u"Exprs"},
            {kInteger, u"SerialNo CalculateType MaterialType"},
        }),
        Table(u"MaterialOrgPrice", {
            {kInteger, u"ID", Key},
            {kInteger, u"OwnerID LibID"},
            {Text(255), u"Location"},
            {kCurrency, u"SumRate Price XCPrice GYPrice"},
            {kInteger, u"SerialNo"},
        }),
        Table(u"MaterialRations", {
            {kInteger, u"SerialNo", Required},
            {kInteger, u"ID", Key},
            {kInteger, u"LibID"},
            {Text(50), u"Code"},
            {kInteger, u"OwnerID BillsID"},
            {Text(255), u"Name MaskName"},
            {Text(50), u"Unit"},
            {kDecimal, u"Quantity"},
            {kSmallint, u"GYFeeKind"},
            {Text(255), u"AdjustState"},
            {kCurrency, u"LabourFee MaterialFee MachineFee RLabourFee RMaterialFee RMachineFee DirectFee"},
            {kCurrency, u"RationDirectFee GYFee FZFee RationDirectWorkFee DirectWorkFee RationBuildingFee"},
            {kCurrency, u"BuildingFee UnitPrice"},
            {Text(50), u"RationProjName"},
            {kInteger, u"Type"},
        }),
        MaterialGLJListTable(),
        MaterialMinorRationTable(),
        MaterialConveyanceTable(),
        MaterialXSAdjustTable(),
        Table(u"MaterialRationLibs", {
            {kInteger, u"ID", Key},
            {Text(255), u"FileName"},
            {kBit, u"IsExist"},
        }),
        PropertyTable(u"Property"),
        GLJTypeTreeTable(),
        Table(u"StdFiles", {
            {kInteger, u"ID", Key},
            {Text(255), u"Name FileName"},
            {kInteger, u"FileType"},
        }),
        FeeTaxTable(),
    }};
    return definition;
}

} // namespace kovalt
