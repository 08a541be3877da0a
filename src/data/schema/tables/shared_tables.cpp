/*
 * Builds table definitions that database schemas insert among their own tables. Each function
 * returns a new value, and the modifiers chained after Table say whether an upgrade may replace
 * the stored key and which columns get an index. A change here reaches each schema that calls the
 * function, so files of more than one kind may be altered at their next upgrade.
 */
#include "data/schema/tables/shared_tables.h"

namespace kovalt::schema {

// The key is ID followed by OwnerID, so finding the rows of one owner cannot start from the key
// and relies on the OwnerID index.
TableSchema MachineDetailTable()
{
    return Table(u"MachineDetail", {
        {kInteger, u"ID OwnerID", Key},
        {Text(255), u"OwnerCode OwnerName OwnerSpecs OwnerUnit Code Name Specs Unit"},
        {kCurrency, u"BasePrice BudgetPrice"},
        {kDouble, u"Quantity", Required},
    }).WithKeyRebuild().WithIndexes(u"OwnerID");
}

// Key columns need not stand together: RGLJID and RationID form the key although OwnerID and
// BillsID lie between them. RationID comes second in it, hence its separate index.
TableSchema MaterialGLJListTable()
{
    return Table(u"MaterialGLJList", {
        {kInteger, u"RGLJID", Key},
        {kInteger, u"OwnerID BillsID", Required},
        {kInteger, u"RationID", Key},
        {kInteger, u"GLJID", Required},
        {kDouble, u"OrgRQuantity RQuantity", Required},
        {kDouble, u"CustomQuantity"},
        {kDouble, u"Quantity", Required},
        {kCurrency, u"BudgetPrice RationPrice", Required},
        {kInteger, u"Flag"},
        {kByte, u"Type", Required},
        {kInteger, u"MPType", Required},
        {kDouble, u"MinorRQ1 MinorRQ2 MinorRQ3"},
        {kSmallint, u"LibID", Required},
        {kDouble, u"RationItemQuantity", Required},
    }).WithKeyRebuild().WithIndexes(u"RationID");
}

TableSchema MaterialMinorRationTable()
{
    return Table(u"MaterialMinorRation", {
        {kInteger, u"RationID ParamIndex", Key},
        {Text(50), u"ParamName"},
        {kDouble, u"NewValue BaseValue IncStep", Required},
        {Text(255), u"RationCode"},
    });
}

TableSchema MaterialConveyanceTable()
{
    return Table(u"MaterialConveyance", {
        {kSmallint, u"ID", Key},
        {Text(12), u"Name"},
    });
}

TableSchema MaterialXSAdjustTable()
{
    return Table(u"MaterialXSAdjust", {
        {kInteger, u"RationID CoeID", Key},
        {kBit, u"Selected"},
        {kByte, u"CalcOrder Flag"},
        {Text(255), u"Data"},
    });
}

TableSchema MachineLaboursTable()
{
    return Table(u"MachineLabours", {
        {kInteger, u"Code", Key},
        {Text(32), u"Name"},
        {kCurrency, u"Price"},
    });
}

// The name is copied into the schema, so the view has to last just for the call. The ranges unfold
// to 11, 5 and 5 value columns; with the four sums that makes 25 doubles after Code and Name.
TableSchema BudgetFeesTable(QStringView name)
{
    return Table(name, {
        {kSmallint, u"Code", Key},
        {Text(255), u"Name"},
        {kDouble, u"Value101..111 Sum1 Sum2 Value201..205 Sum3 Value301..305 Sum4"},
    });
}

TableSchema FeeParamsTable()
{
    return Table(u"FeeParams", {
        {kInteger, u"ID MinorID", Key},
        {Text(20), u"Name"},
        {kDouble, u"Param"},
        {Text(40), u"Caption"},
        {kInteger, u"SerialNo"},
    });
}

TableSchema FeeCrossBlockTable()
{
    return Table(u"FeeCrossBlock", {
        {kInteger, u"ParamID BlockID", Key},
        {Text(50), u"BlockName"},
        {kDouble, u"Length"},
    });
}

// The caller's name matters to upgrades: UpgradeUserGLJLib leaves out the table called
// "Properties", while tables called "Property" are upgraded with the rest of their schema.
TableSchema PropertyTable(QStringView name)
{
    return Table(name, {
        {kInteger, u"ID", Key},
        {Text(255), u"Name ItemValue"},
    });
}

TableSchema GLJTypeTreeTable()
{
    return Table(u"GLJTypeTree", {
        {kInteger, u"ID", Key},
        {kInteger, u"ParentID NextSiblingID"},
        {Text(255), u"Name"},
        {kInteger, u"Type DetailType CalculateType"},
    });
}

// No column is marked Key, so the definition allows several rows with the same Code.
TableSchema FeeTaxTable()
{
    return Table(u"FeeTax", {
        {Text(255), u"Code"},
        {Text(32), u"Name"},
        {Text(255), u"Specs Unit"},
        {kCurrency, u"FeeTax"},
        {kDouble, u"RoadFee RoadTon Tax TaxTon"},
        {kInteger, u"Months Schedules"},
    });
}

TableSchema SandTipsTable()
{
    return Table(u"SandTips", {
        {kInteger, u"Code", Key},
        {kMemo, u"Tips"},
    });
}

} // namespace kovalt::schema
