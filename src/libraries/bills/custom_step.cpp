/*
 * Reads the custom step table into memory once and finds the units of a bill code in it.
 * GetCustomStepDM gives the shared table and supplies the path for its Open; later lookups search
 * the rows in memory in ID order.
 */
#include "libraries/bills/custom_step.h"

#include "foundation/codes/code_parts.h"
#include "foundation/messages/message_boxes.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFile>

namespace kovalt {

void TCustomStepDM::Open(const QString& fileName)
{
    // Both are reset first, so a missing file leaves an empty, closed table and not the rows of an
    // earlier one.
    m_steps.clear();
    m_open = false;
    if (!QFile::exists(fileName)) {
        HintMessageBox(u"抱歉！找不到文件: "_s + fileName, u"提示"_s);
        return;
    }
    const std::unique_ptr<SqlDatabase> database = ReadDatabaseFile(fileName);
    // The numbers in the row calls are positions in this SELECT list, from 0 for ID to 11 for
    // SubArea. A column put in the middle shifts all that follow.
    ForEachRow(*database,
               u"SELECT ID, BillsCode, DisName, FmtName, FmtName2, StartValue, StepValue, IsCode, Units, OldValue, "
               u"StartCodeID, SubArea FROM CustomStep ORDER BY ID",
               [this](const SqlStatement& row) {
                   m_steps.push_back({.id = row.IntAt(0),
                                      .billsCode = row.TextAt(1),
                                      .disName = row.TextAt(2),
                                      .fmtName = row.TextAt(3),
                                      .fmtName2 = row.TextAt(4),
                                      .startValue = row.DoubleAt(5),
                                      .stepValue = row.DoubleAt(6),
                                      .isCode = row.BoolAt(7),
                                      .units = row.TextAt(8),
                                      .oldValue = row.DoubleAt(9),
                                      .startCodeID = row.IntAt(10),
                                      .subArea = row.BoolAt(11)});
               });
    // Set last, so an exception while reading leaves the table marked as closed.
    m_open = true;
}

bool TCustomStepDM::FindUnits(const QString& code, QString& units) const
{
    // The last part of the code is cut off: "203-1-2" looks for "203-1". On failure `units` keeps
    // the caller's value.
    const QString billsCode = ExtractBeforeLastDash(code);
    for (const CustomStep& step : m_steps) {
        if (step.billsCode == billsCode) {
            units = step.units;
            return true;
        }
    }
    return false;
}

TCustomStepDM& GetCustomStepDM()
{
    return Libraries::Current().Shared<TCustomStepDM>(
        [](TCustomStepDM& table) { table.Open(GetAppPath() + u"Data/CustomStep.dat"_s); });
}

} // namespace kovalt
