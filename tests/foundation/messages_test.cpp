/*
 * Checks what the user is asked, told and shown: password and file prompts, warnings about texts
 * cut short, the progress window and message listeners. Prompt tests queue the expected prompts
 * with their answers before they run the code; one that comes unannounced or stays away is a
 * failure. Progress tests take the place of the display instead and compare the lines it was
 * given.
 */
#include "foundation/messages/cut_texts.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/message_listeners.h"
#include "foundation/messages/progress.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

namespace kovalt {
namespace {

using testing::ElementsAre;

class Prompts : public testing::Test, public ScriptedPrompts
{};

TEST(ScriptedUser, FailsTheTestOnAnUnexpectedOrMissingPrompt)
{
    ScriptedPrompts user;
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(AskYesNo("删除吗？")), "Unexpected question");
    user.ExpectError("出错");
    EXPECT_NONFATAL_FAILURE(user.VerifyPrompts(), "never came");
}

TEST_F(Prompts, ANewPasswordMustFollowTheRules)
{
    // Blanks alone count as no password, not as a blank inside one. 1234密 has five characters like
    // 12345, yet the hint about Chinese characters is the one given.
    const std::pair<QString, QString> refused[] = {
        {"   ", "请不要输入空密码。"},     {"abc def", "请不要在密码中输入空格。"}, {"12345", "长度不合规范"},
        {"1234567890123", "长度不合规范"}, {"1234密", "请不要在密码中输入汉字。"},
    };
    for (const auto& [password, hint] : refused) {
        ExpectInput("请输入新密码", password);
        ExpectHint(hint);
        EXPECT_FALSE(AskNewFilePassword());
    }
}

TEST_F(Prompts, ANewPasswordMustBeRepeatedExactly)
{
    // The first entry has blanks around it and still matches Secret1, which is also what comes
    // back, so they are trimmed. Case does count, and giving up on the repeat ends the call
    // without a hint.
    const auto enter = [this](const std::optional<QString>& second) {
        ExpectInput("请输入新密码", " Secret1 ");
        ExpectInput("请再输入一遍新密码", second);
    };
    enter("secret1");
    ExpectHint("两次输入的密码不同，无法设置密码。");
    EXPECT_FALSE(AskNewFilePassword());
    enter(std::nullopt);
    EXPECT_FALSE(AskNewFilePassword());
    enter("Secret1");
    EXPECT_EQ(AskNewFilePassword(), "Secret1");
    EXPECT_EQ(LastTextRequest().kind, InputKind::Password);
}

TEST_F(Prompts, ASuppressedNoticeStaysAway)
{
    const QString key = QUuid::createUuid().toString();
    ExpectNotice("甲");
    ShowAdvMessage("甲", key);
    ExpectNotice("甲", true);
    ShowAdvMessage("甲", key);
    ExpectNotice("乙", true);
    ShowAdvMessage("乙", key + "2");
    // Nothing is queued here, so a notice would fail the test; further down, false as the third
    // argument shows it in spite of the suppression.
    ShowAdvMessage("甲", key);
    ExpectNotice("甲");
    ShowAdvMessage("甲", key, false);
}

TEST_F(Prompts, SavingAsksBeforeReplacingAndLeavesTheOldFile)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("book.xls.xlsx");
    WriteScratchFile(path, "old");

    ExpectFileDialog(path);
    ExpectQuestion("该文件已存在，是否替换？", Answer::No);
    EXPECT_FALSE(ExecuteSaveDialog({}, {}, {}));
    // The name gets .xlsx added before the check for an existing file; checked as typed, book.xls
    // would not be found and no question would come. Answering yes settles the name and leaves the
    // old content alone.
    ExpectFileDialog(folder.filePath("book.xls"), 1);
    ExpectQuestion("该文件已存在，是否替换？", Answer::Yes);
    EXPECT_EQ(SelectExcelFileToSave({}), path);
    EXPECT_EQ(ReadFile(path), "old");
}

TEST_F(Prompts, OpeningAnExcelFileOffersBothKinds)
{
    ExpectFileDialog("/book.xlsx");
    EXPECT_EQ(SelectExcelFileToOpen(), "/book.xlsx");
    const QStringList entries = LastFileRequest().filter.split(u'|');
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], "Excel文件(*.xls;*.xlsx)");
    EXPECT_EQ(entries[1], "*.xls;*.xlsx");
}

// A dialog's own edit inside a command is told when it ends; a failed one tells nothing, since nothing was kept.
TEST_F(Prompts, CutTextsAreToldOnceByTheWorkThatCutThem)
{
    const QString longName(300, u'长');
    // The inner run ends first and tells about its own text alone, which VerifyPrompts() confirms
    // while the outer run is still going. 外, noted earlier, waits for the outer end together with
    // the long name, which is shown shortened but counted in full.
    EXPECT_TRUE(RunGuarded([&] {
        NoteCutText(u"外"_s, 0);
        ExpectWarning(u"以下文字超出了所能保存的长度，超出的部分没有保存：\n“短”（1字，保存了前0字）"_s);
        RunGuarded([] { NoteCutText(u"短"_s, 0); });
        VerifyPrompts();
        NoteCutText(longName, 255);
        ExpectWarning(
            u"“外”（1字，保存了前0字）\n“长长长长长长长长长长长长长长长长长长长长……”（300字，保存了前255字）"_s);
    }));
    VerifyPrompts();

    EXPECT_FALSE(RunGuarded([] {
        NoteCutText(u"失败"_s, 1);
        throw Abort();
    }));

    // Ten are named, and the same text twice is one.
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << u"“%1”（1字，保存了前0字）"_s.arg(i);
    // Numbers 0 to 10 make eleven texts: ten lines, then the total. The second 0 changes neither.
    ExpectWarning(lines.join(u'\n') + u"\n……共11处"_s);
    RunGuarded([] {
        for (int i = 0; i <= 10; ++i)
            NoteCutText(QString::number(i), 0);
        NoteCutText(u"0"_s, 0);
    });
}

TEST(FileFilters, ListEachKindThenAllFiles)
{
    EXPECT_EQ(GetFileDialogFilter(FileDialogKind::UnitPriceOrFeeRate),
              "Kovalt单价文件及费率文件(*.zvu;*.zvf)|*.zvu;*.zvf|所有文件|*.*");
    EXPECT_EQ(GetFileDialogFilter(FileDialogKind::AllDataFiles).split(u'|').size(), 16);
    EXPECT_EQ(GetFileDialogFilter(FileDialogKind{24}), "");
}

// Stands in for the progress window and records each call to Show() as title, percentage and
// message, so a test can compare the whole sequence. Status and busy calls are ignored.
class Progress : public testing::Test, public ProgressDisplay
{
protected:
    void Show(const ProgressState& state) override
    {
        shown << u"%1 %2% %3"_s.arg(state.title).arg(state.Percent()).arg(state.message);
        minutes = state.minutesNeeded;
    }
    void Close(bool pause) override { shown << (pause ? "paused" : "closed"); }
    bool IsCancelRequested() override { return wantsToStop; }
    void SetStatus(int, const QString&, int) override {}
    void StepStatus(int, const QString&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}

    QStringList shown;
    int minutes = 0;
    bool wantsToStop = true;
    // Declared last so that it is destroyed first, while the members Show() writes to still exist.
    ProgressDisplayScope scope{*this};
};

TEST_F(Progress, TheGaugeWrapsAndEndsFull)
{
    ShowProgress(0, "无");
    StepProgress();
    CloseProgress();
    EXPECT_TRUE(shown.isEmpty());

    ShowProgress(100, "导入");
    // 95 + 10 passes the end, so the gauge starts over with the step itself, at 10. Closing jumps
    // to 100 before the pause.
    SetProgress(95, "路基");
    StepProgress(10);
    CloseProgress(ProgressPause::Yes);
    EXPECT_THAT(shown.mid(1), ElementsAre("导入 95% 路基", "导入 10% 路基", "导入 100% 已完成。", "paused"));
}

TEST_F(Progress, TheEstimateRoundsHalvesToEven)
{
    const ProgressScope progress(10, "导入");
    // Rows count as thousandths of a minute: 1.499 gives 1, 0.499 gives 0, and 2.5 goes to the
    // even 2.
    for (const auto& [rows, expected] : {std::pair{1499, 1}, {499, 0}, {2500, 2}}) {
        SetProgressTimeEstimate(rows);
        EXPECT_EQ(minutes, expected);
    }
}

TEST_F(Progress, AnInnerScopeHandsBackAndAFailureIsNotShownAsDone)
{
    try {
        const ProgressScope outer(4, "汇总", ProgressPause::Yes);
        StepProgress(1, "一标");
        {
            // The inner operation starts at 0% but keeps the last message; its end brings the
            // outer title and 25% back. The abort then closes without a 100% line and without the
            // pause asked for.
            const ProgressScope inner(10, "计算");
        }
        throw Abort();
    } catch (const Abort&) {
        EXPECT_THAT(shown.mid(1), ElementsAre("汇总 25% 一标", "计算 0% 一标", "汇总 25% 一标", "closed"));
    }
}

TEST_F(Progress, OnlyAnOperationThatAllowsItCanBeCancelled)
{
    EXPECT_FALSE(IsProgressCancelled());
    const ProgressScope outer(4, "读取报表");
    EXPECT_FALSE(IsProgressCancelled());
    AllowProgressCancel();
    EXPECT_TRUE(IsProgressCancelled());
    {
        // Permission to cancel is not inherited, and comes back once the inner scope ends.
        const ProgressScope inner(10, "生成临时表");
        EXPECT_FALSE(IsProgressCancelled());
    }
    EXPECT_TRUE(IsProgressCancelled());
    wantsToStop = false;
    EXPECT_FALSE(IsProgressCancelled());
}

// The program's heap keeps what is freed, for the next large open or save; what a long operation took and freed must
// still go back to the system once its window closes, or it stays with the program until it ends.
TEST_F(Progress, WhatAnOperationFreedGoesBackToTheSystemWhenItEnds)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer has a heap of its own, which keeps freed blocks in quarantine";
#endif
    constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    constexpr int kBlocks = 512;
    constexpr std::size_t kMostKept = std::size_t{100} << 20;
    PrepareHeapForLargeProjects();
    std::unique_ptr<char[]> after; // keeps the freed blocks in the middle of the heap, where it cannot shrink
    std::size_t residentWithFreedBlocks = 0;
    {
        const ProgressScope progress(kBlocks, "导入");
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int block = 0; block < kBlocks; ++block) {
            blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
            // Writing to the blocks makes the system back them with real memory; untouched, they
            // would hardly show in the resident size.
            std::fill_n(blocks.back().get(), kBlockBytes, 'x');
            StepProgress();
        }
        after = std::make_unique<char[]>(kBlockBytes);
        blocks.clear();
        // Measured after the blocks are freed but before the scope ends, so the check below sees
        // what the end of the operation gives back: more than 512 - 100 = 412 MiB.
        residentWithFreedBlocks = ResidentBytes();
        ASSERT_GT(residentWithFreedBlocks, kBlocks * kBlockBytes) << "the heap gave the blocks back by itself";
    }
    EXPECT_LT(ResidentBytes(), residentWithFreedBlocks - kBlocks * kBlockBytes + kMostKept);
}

TEST(MessageListeners, EachLivingListenerIsToldOnceInOrder)
{
    TKvMessagelisteners listeners;
    std::vector<int> told;
    const auto answering = [&](int answer) {
        return [&told, answer](int, int, int) { return told.emplace_back(answer); };
    };
    QObject first;
    auto second = std::make_unique<QObject>();
    listeners.AddListener(&first, answering(1));
    listeners.AddListener(second.get(), answering(2));
    // first is already registered, so this callback is not called: 3 does not appear in told.
    listeners.AddListener(&first, answering(3));
    EXPECT_EQ(listeners.Broadcast(1, 0, 0), 2);
    second.reset();
    EXPECT_EQ(listeners.Broadcast(1, 0, 0), 1);
    listeners.RemoveListener(&first);
    EXPECT_EQ(listeners.Broadcast(1, 0, 0), 0);
    EXPECT_THAT(told, ElementsAre(1, 2, 1));
}

} // namespace
} // namespace kovalt
