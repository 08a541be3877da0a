/*
 * Declares builders that return a TableSchema by value, so each schema gets its own copy to place
 * in its table list; BudgetFeesTable and PropertyTable take the table name from the caller.
 */
#pragma once

#include "data/schema/tables/notation.h"

// Tables that several kinds of file have in common.
namespace kovalt::schema {

TableSchema MachineDetailTable();
TableSchema MaterialGLJListTable();
TableSchema MaterialMinorRationTable();
TableSchema MaterialConveyanceTable();
TableSchema MaterialXSAdjustTable();
TableSchema MachineLaboursTable();
TableSchema BudgetFeesTable(QStringView name);
TableSchema FeeParamsTable();
TableSchema FeeCrossBlockTable();
TableSchema PropertyTable(QStringView name);
TableSchema GLJTypeTreeTable();
TableSchema FeeTaxTable();
TableSchema SandTipsTable();

} // namespace kovalt::schema
