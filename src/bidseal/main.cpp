#include "bidseal/seal_window.h"
#include "bidseal/stamp.h"
#include "platform/qt_texts.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace kovalt;
using namespace Qt::StringLiterals;

namespace {

// With the package as its one argument the tool stamps it and ends, without a window: the main program's e-bid
// export starts it so and reads the exit code. A failure goes to standard error.
int StampFromCommandLine(const QString& path)
{
    const StampResult result = StampBidFile(path);
    if (!result.Succeeded())
        QTextStream(stderr) << result.message << Qt::endl;
    return static_cast<int>(result.outcome);
}

void UseChineseTexts()
{
    UseQtChineseTexts();
    QFont font(u"Noto Sans CJK SC"_s);
    font.setPointSizeF(10);
    QApplication::setFont(font);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2) {
        const QCoreApplication application(argc, argv);
        return StampFromCommandLine(QCoreApplication::arguments().at(1));
    }

    QApplication application(argc, argv);
    UseChineseTexts();
    SealWindow window;
    window.show();
    return QApplication::exec();
}
