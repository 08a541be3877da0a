#include "platform/errors.h"
#include "tools/data/data_builder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream errors(stderr);
    if (arguments.size() != 3) {
        errors << "Usage: kovalt-data <source folder or manifest> <output file>\n";
        return 2;
    }
    try {
        kovalt::datatool::BuildDataFile(arguments[1], arguments[2]);
        return 0;
    } catch (const std::exception& exception) {
        errors << kovalt::MessageOf(exception) << '\n';
        return 1;
    }
}
