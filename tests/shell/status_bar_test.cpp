#include "shell/app_fixture.h"
#include "shell/main_window/status_display.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace kovalt {
namespace {

using StatusBar = AppFixture;

// Saving numbers the bills on its way and leaves the gauge a third of the way, whatever task saved: the price
// differences, a calculation, an import. Once the program waits for the user again, the task is over.
TEST_F(StatusBar, ATaskThatStopsPartWayLeavesNoGauge)
{
    const auto& gauge = Child<QProgressBar>(MainWindow(), u"xpiStatus"_s);
    const auto& operation = Child<QLabel>(MainWindow(), u"xsCurOperation"_s);
    MainWindow().Status().ShowProgress(30, 100, u"流水号计算完毕..."_s);
    EXPECT_TRUE(gauge.isVisible());
    EXPECT_EQ(operation.text(), u"流水号计算完毕..."_s);
    Settle();
    EXPECT_FALSE(gauge.isVisible());
    EXPECT_EQ(operation.text(), u"就绪"_s);
}

// Each export says what it wrote and where, as the reports' PDF does.
TEST_F(StatusBar, AnExportTellsWhatItWroteAndAPriceImportHowManyPricesItTook)
{
    NewProject();
    const auto& operation = Child<QLabel>(MainWindow(), u"xsCurOperation"_s);
    const struct
    {
        QStringView command;
        QString chosen;
        QString written;
    } exports[] = {
        {u"actnExportExcelFile", HomePath(u"out/清单.xls"_s), HomePath(u"out/清单.xls"_s)},
        {u"actnExpXML_QG_Cur", HomePath(u"out/全国"_s), HomePath(u"out/全国.qdys"_s)},
        {u"actnExpXML_CZ_TB", HomePath(u"out/池州"_s), HomePath(u"out/池州_投标.czgltb"_s)},
        {u"actnExpJSON_BillGLJQty", HomePath(u"out/计量"_s), HomePath(u"out/计量.json"_s)},
        {u"actnExportFeeFile", HomePath(u"out/费率"_s), HomePath(u"out/费率.zvf"_s)},
        {u"actnExportUnitPriceFile", HomePath(u"out/单价"_s), HomePath(u"out/单价.zvu"_s)},
        {u"actnExpBlock", HomePath(u"out/块"_s), HomePath(u"out/块.BLK"_s)},
    };
    for (const auto& [command, chosen, written] : exports) {
        ExpectFileDialog(chosen);
        Run(command);
        Settle();
        EXPECT_TRUE(QFileInfo::exists(written)) << written.toStdString();
        EXPECT_EQ(operation.text(), u"已导出 "_s + QDir::toNativeSeparators(written));
    }

    // A new section has none of the sample's nine resources; the example has them all.
    const QString prices = HomePath(u"例题/材料预算价示例.xls"_s);
    ExpectFileDialog(prices);
    ExpectHint(u"没有导入任何预算价"_s);
    Run(u"actnImportGLJPrice");
    Settle();
    // Nor has it a bill of those codes.
    ExpectQuestion(u"当前分段文件中的清单单价将从Excel文件中读取，是否继续？"_s, Answer::Ok);
    ExpectFileDialog(prices);
    ExpectHint(u"没有导入任何清单单价"_s);
    Run(u"actnImportBillsPriceFile");
    Settle();
    EXPECT_EQ(operation.text(), u"已导出 "_s + QDir::toNativeSeparators(exports[std::size(exports) - 1].written));

    OpenExample();
    ExpectFileDialog(prices);
    Run(u"actnImportGLJPrice");
    Settle();
    EXPECT_EQ(operation.text(), u"已从 %1 导入 9 条预算价"_s.arg(QDir::toNativeSeparators(prices)));
}

} // namespace
} // namespace kovalt
