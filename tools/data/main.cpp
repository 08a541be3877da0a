/*
 * Runs one of four builders, chosen by the first argument. The exit code is 0 on success, 1 when a
 * builder throws, with its message on stderr, and 2 for a wrong number of arguments.
 */
#include "platform/errors.h"
#include "tools/data/data_builder.h"
#include "tools/data/example/example_builder.h"
#include "tools/data/reports/report_builder.h"
#include "tools/data/sample_workbook.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Must exist before the arguments are asked for.
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream errors(stderr);
    // value() gives an empty string when there is no such argument, so this can come before the
    // count is checked.
    const bool example = arguments.value(1) == u"--example";
    const bool reports = arguments.value(1) == u"--reports";
    const bool workbook = arguments.value(1) == u"--workbook";
    // The program's name counts too: "--workbook" and its three operands make 5. "--example" with
    // one operand makes 3 and is refused, not taken for a source folder.
    if (arguments.size() != (workbook ? 5 : example || reports ? 4 : 3)) {
        errors << "Usage: kovalt-data <source folder or manifest> <output file>\n"
                  "       kovalt-data --example <source folder> <folder of shipped data>\n"
                  "       kovalt-data --reports <source folder> <output folder>\n"
                  "       kovalt-data --workbook <csv file> <sheet name> <output .xls or .xlsx>\n";
        return 2;
    }
    try {
        if (example)
            kovalt::datatool::BuildExample(arguments[2], arguments[3]);
        else if (workbook)
            kovalt::datatool::BuildSampleWorkbook(arguments[2], arguments[3], arguments[4]);
        else if (reports)
            kovalt::datatool::BuildReports(arguments[2], arguments[3]);
        else
            kovalt::datatool::BuildDataFile(arguments[1], arguments[2]);
        return 0;
    } catch (const std::exception& exception) {
        errors << kovalt::MessageOf(exception) << '\n';
        return 1;
    }
}
