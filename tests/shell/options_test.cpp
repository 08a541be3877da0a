/*
 * Works the options dialog and checks what reaches the configuration, the menus and the status
 * bar, then covers the help key, the search address and the failure report. Tests of saved options
 * call Restart before they look, so the values come from what was stored and not from the dialog.
 * The help tests put their own opener at the front of the PATH and read back what it was given.
 */
#include "foundation/settings/config_info.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "shell/app_fixture.h"
#include "shell/main_window/web_search.h"
#include "shell/startup/companions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

namespace kovalt {
namespace {

using Options = AppFixture;

TEST_F(Options, AreSavedWithoutAnIniFileAndKeepWhatWasNotTouched)
{
    // With the file gone, saving has to create it, and options that the dialog did not change must
    // still come back with their usual values.
    QFile::remove(TKvConfigInfo::GetIniFileName());
    OnDialog([&](QDialog& dialog) {
        ClickButton(dialog, u"显示“分解系数”列"_s);
        Child<QTabWidget>(dialog).setCurrentIndex(1);
        auto& share = Child<QLineEdit>(dialog, u"leMaterialProp"_s);
        // The share can be edited only once automatic filtering is chosen, so the click below has
        // to come before the typing.
        EXPECT_FALSE(share.isEnabled());
        ClickButton(dialog, u"自动筛选主材，金额比重："_s);
        Focus(share);
        share.selectAll();
        Type(u"7。0/2"_s); // 3.5
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"xbOptions");

    Restart();
    const TKvConfigInfo& config = GetConfigInfo();
    EXPECT_TRUE(config.GetShowFJXS());
    EXPECT_EQ(config.GetAutoFilterMainGLJ(), 2);
    // The field takes a percentage and also a sum, with the Chinese full stop as decimal point:
    // 7。0/2 is 3.5 %, stored as 0.035. The machine share was not touched and stays at 0.01.
    EXPECT_EQ(config.GetAutoFilterMaterialProp(), 0.035);
    EXPECT_EQ(config.GetAutoFilterMachineProp(), 0.01);
    EXPECT_EQ(config.GetAutoSaveTime(), 10);
}

TEST_F(Options, LeadToTheSettingThatIsWrongAndCanStillBeCancelled)
{
    // This adds a library file that does not exist, so the dialog opens with a setting that it
    // must refuse.
    GetConfigInfo().GetRationLibs() << HomePath(u"gone.zvr"_s);
    OnDialog([&](QDialog& dialog) {
        ClickButton(dialog, u"清单实时计算"_s);
        auto& share = Child<QLineEdit>(dialog, u"leMachineProp"_s);
        share.clear();
        ExpectWarning(u"您输入的主要机械金额比重有误"_s);
        ClickButton(dialog, u"确定"_s);
        // The refused dialog stays open with the wrong field in view. Once that field is mended,
        // the next click on 确定 gets as far as the libraries.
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
    // Cancelling drops both the click on real-time calculation and the clearing of the list: the
    // library from before and the one added above are still there.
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
    // The digits are read after a restart, so this shows that they were stored and not merely used
    // for the calculation.
    EXPECT_EQ(DigitConfigInfo().TotalPriceDigit(), 2);
}

TEST_F(Options, DecideWhichContactsAndWebPagesAreOffered)
{
    // This is the state without the settings written below: a single label in the status bar, no
    // knowledge base command and no search field.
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
    // The web site was given as a file address, and no home page command is offered for it,
    // whereas the https address above did bring its command.
    EXPECT_FALSE(Commands().Action(u"xbHomePage"));
}

/// The desktop's opener stands in for the user's browser: it notes what it is given and ends with a code.
class Help : public AppFixture
{
protected:
    void PressF1WithOpenerEnding(int code)
    {
        // Both values go into the script with one call of arg, so a percent sign in the path of
        // the home folder cannot be taken for the second place marker.
        const QString folder = HomePath(u"bin"_s);
        QDir().mkpath(folder);
        WriteScratchFile(
            folder + u"/xdg-open"_s,
            u"#!/bin/sh\nprintf %s \"$1\" > \"%1\"\nexit %2\n"_s.arg(m_given, QString::number(code)).toUtf8());
        QFile::setPermissions(folder + u"/xdg-open"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The folder goes in front, so that this xdg-open is found before an installed one. A
        // child process gets its environment when it starts, so the old PATH can come back right
        // after the key.
        qputenv("PATH", QFile::encodeName(folder) + ':' + path);
        Key(Qt::Key_F1);
        qputenv("PATH", path);
        // The opener runs beside the test. Its process object is a child of the application and
        // goes when it is done with, so waiting for none to be left makes the note complete before
        // Given reads it.
        EXPECT_TRUE(QTest::qWaitFor([] { return qApp->findChildren<QProcess*>().isEmpty(); }, 60'000));
    }
    QString Given() const { return QString::fromUtf8(ReadFile(m_given)); }

private:
    QString m_given = HomePath(u"given.txt"_s);
};

TEST_F(Help, OpensTheShippedUserGuide)
{
    PressF1WithOpenerEnding(0);
    EXPECT_EQ(Given(), GetConfigInfo().GetHelpFile());
}

// Where no browser is installed the opener fails: the guide is a page that the program shows itself.
TEST_F(Help, ShowsTheGuideItselfWhenNothingOpensIt)
{
    PressF1WithOpenerEnding(3);
    QTextBrowser* guide = nullptr;
    // The pointer stays null unless a visible text browser with this name is among the top-level
    // windows, and the assertion below then ends the test before it is used.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"UserGuide" && window->isVisible())
            guide = qobject_cast<QTextBrowser*>(window);
    }
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->windowTitle(), u"用户手册"_s);
    EXPECT_EQ(guide->source(), QUrl::fromLocalFile(GetConfigInfo().GetHelpFile()));
    EXPECT_TRUE(guide->toPlainText().startsWith(u"Kovalt 用户手册"_s));
    guide->close();
}

TEST(WebSearch, EncodesTheKeyword)
{
    const QString base = u"https://example.org/knowledge"_s;
    // The blanks around the keyword are dropped, and the slash becomes %2F, so the two dots stay
    // part of the keyword and do not lead up the path. Question mark, hash and percent sign are
    // encoded too, or they would start a query, a fragment or an escape.
    EXPECT_EQ(KnowledgeBaseSearchUrl(base, u" ../土?a#5% "_s).toEncoded(),
              "https://example.org/knowledge/search/..%2F%E5%9C%9F%3Fa%235%25");
    // A blank keyword leads to the knowledge base itself, and a base that is not a web address
    // gives an empty URL.
    EXPECT_EQ(KnowledgeBaseSearchUrl(base, u" "_s), QUrl(base));
    EXPECT_TRUE(KnowledgeBaseSearchUrl(u"ftp://example.org"_s, u"a"_s).isEmpty());
}

TEST(FailureReport, AlwaysHasTenArguments)
{
    const QStringList arguments = FailureReportArguments(u"字段\"Code\"无效"_s);
    EXPECT_EQ(arguments.size(), 10);
    // Both straight quotes come out as the closing Chinese quote, so no straight quote is left
    // inside the argument.
    EXPECT_EQ(arguments.first(), u"字段”Code”无效"_s);
}

} // namespace
} // namespace kovalt
