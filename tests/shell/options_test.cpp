#include "foundation/settings/config_info.h"
#include "platform/ini_file.h"
#include "shell/app_fixture.h"
#include "shell/main_window/web_search.h"
#include "shell/startup/companions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>

namespace kovalt {
namespace {

using Options = AppFixture;

TEST_F(Options, AreSavedWithoutAnIniFileAndKeepWhatWasNotTouched)
{
    QFile::remove(TKvConfigInfo::GetIniFileName());
    OnDialog([&](QDialog& dialog) {
        ClickButton(dialog, u"显示“分解系数”列"_s);
        Child<QTabWidget>(dialog).setCurrentIndex(1);
        auto& share = Child<QLineEdit>(dialog, u"leMaterialProp"_s);
        EXPECT_FALSE(share.isEnabled());
        ClickButton(dialog, u"自动筛选主材，金额比重："_s);
        Focus(share);
        share.selectAll();
        Type(u"3。5x"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"xbOptions");

    Restart();
    const TKvConfigInfo& config = GetConfigInfo();
    EXPECT_TRUE(config.GetShowFJXS());
    EXPECT_EQ(config.GetAutoFilterMainGLJ(), 2);
    EXPECT_EQ(config.GetAutoFilterMaterialProp(), 0.035);
    EXPECT_EQ(config.GetAutoFilterMachineProp(), 0.01);
    EXPECT_EQ(config.GetAutoSaveTime(), 10);
}

TEST_F(Options, LeadToTheSettingThatIsWrongAndCanStillBeCancelled)
{
    GetConfigInfo().GetRationLibs() << HomePath(u"gone.zvr"_s);
    OnDialog([&](QDialog& dialog) {
        ClickButton(dialog, u"清单实时计算"_s);
        auto& share = Child<QLineEdit>(dialog, u"leMachineProp"_s);
        share.clear();
        ExpectWarning(u"您输入的主要机械金额比重有误"_s);
        ClickButton(dialog, u"确定"_s);
        EXPECT_TRUE(share.isVisible());

        share.setText(u"2"_s);
        ExpectWarning(u"您选择的某个默认定额库文件不存在"_s);
        ClickButton(dialog, u"确定"_s);
        ClickButton(dialog, u"清空"_s);
        ExpectWarning(u"您没有选择默认定额库文件"_s);
        ClickButton(dialog, u"确定"_s);
        ClickButton(dialog, u"取消"_s);
        EXPECT_FALSE(dialog.isVisible());
    });
    Run(u"xbOptions");
    EXPECT_TRUE(GetConfigInfo().GetBillsRealTimeCalc());
    EXPECT_EQ(GetConfigInfo().GetRationLibs().size(), 2);
}

TEST_F(Options, OfferToCalculateAfterAChangeOfDecimals)
{
    NewProject();
    OnDialog([&](QDialog& dialog) {
        Child<QSpinBox>(dialog, u"TotalPriceDigit"_s).setValue(2);
        ExpectQuestion(u"是否对有需要的项目进行造价计算？"_s, Answer::Ok);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"xbOptions");
    Restart();
    EXPECT_EQ(DigitConfigInfo().TotalPriceDigit(), 2);
}

TEST_F(Options, DecideWhichContactsAndWebPagesAreOffered)
{
    EXPECT_EQ(MainWindow().statusBar()->findChildren<QLabel*>().size(), 1);
    EXPECT_FALSE(Commands().Action(u"xbKnowledgeBase"));
    EXPECT_FALSE(MainWindow().findChild<QLineEdit*>(u"edtWebSearch"_s));

    IniFile ini(TKvConfigInfo::GetIniFileName());
    ini.WriteString(u"Options", u"ServicePhone", u"12345"_s);
    ini.WriteString(u"Options", u"KnowledgeBaseURL", u"https://example.org/knowledge"_s);
    ini.WriteString(u"Product", u"WebSite", u"file:///etc/passwd"_s);
    ini.Save();
    Restart();
    EXPECT_EQ(MainWindow().statusBar()->findChildren<QLabel*>().last()->text().trimmed(), u"服务热线：12345"_s);
    EXPECT_TRUE(Commands().Action(u"xbKnowledgeBase"));
    EXPECT_TRUE(MainWindow().findChild<QLineEdit*>(u"edtWebSearch"_s));
    EXPECT_FALSE(Commands().Action(u"xbHomePage"));
}

using Help = AppFixture;

TEST_F(Help, OpensTheShippedUserGuide)
{
    // Stands in for the user's browser: any object with a slot that takes the address will do.
    QTextBrowser browser;
    QDesktopServices::setUrlHandler(u"file"_s, &browser, "setSource");
    Key(Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(u"file"_s);
    EXPECT_TRUE(browser.toPlainText().contains(u"Kovalt"));
}

TEST(WebSearch, EncodesTheKeyword)
{
    const QString base = u"https://example.org/knowledge"_s;
    EXPECT_EQ(KnowledgeBaseSearchUrl(base, u" ../土?a#5% "_s).toEncoded(),
              "https://example.org/knowledge/search/..%2F%E5%9C%9F%3Fa%235%25");
    EXPECT_EQ(KnowledgeBaseSearchUrl(base, u" "_s), QUrl(base));
    EXPECT_TRUE(KnowledgeBaseSearchUrl(u"ftp://example.org"_s, u"a"_s).isEmpty());
}

TEST(FailureReport, AlwaysHasTenArguments)
{
    const QStringList arguments = FailureReportArguments(u"字段\"Code\"无效"_s);
    EXPECT_EQ(arguments.size(), 10);
    EXPECT_EQ(arguments.first(), u"字段”Code”无效"_s);
}

} // namespace
} // namespace kovalt
