#include "shell/app_fixture.h"

namespace kovalt {
namespace {

using Documents = AppFixture;

TEST_F(Documents, ClosingTheLastProjectBringsTheManagerBack)
{
    NewProject();
    EXPECT_FALSE(MainWindow().IsManagerVisible());
    EXPECT_EQ(Frame().Widget().windowTitle(), u"工程量清单项目 - 示范路 - A标"_s);
    ExpectQuestion(u"您没有保存文件[A标]，是否保存？"_s, Answer::No);
    Run(u"actnClose");
    EXPECT_TRUE(MainWindow().IsManagerVisible());
    EXPECT_FALSE(IsEnabled(u"actnSave"));

    OpenExample();
    EXPECT_NE(TotalText(), u"总造价：0 元"_s);
}

} // namespace
} // namespace kovalt
