#include "platform/files.h"
#include "platform/held_file.h"
#include "platform/strings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {
namespace {

TEST(HeldFiles, AnotherProgramsSweepRemovesOnlyTheCopiesThatNobodyHolds)
{
    const QTemporaryDir folder;
    const QString held = folder.filePath(u".copy-held"_s);
    const QString left = folder.filePath(u".copy-left"_s);
    const QString other = folder.filePath(u"copy-other"_s);
    for (const QString& path : {held, left, other})
        WriteScratchFile(path, "content");
    {
        const HeldFile holding(held);
        const pid_t sweeper = fork();
        if (sweeper == 0) {
            RemoveUnheldFiles(folder.path(), u".copy-*"_s);
            _exit(0);
        }
        ASSERT_GT(sweeper, 0);
        waitpid(sweeper, nullptr, 0);
        EXPECT_TRUE(QFileInfo::exists(held));
        EXPECT_FALSE(QFileInfo::exists(left));
    }
    RemoveUnheldFiles(folder.path(), u".copy-*"_s);
    EXPECT_FALSE(QFileInfo::exists(held));
    EXPECT_TRUE(QFileInfo::exists(other));
}

} // namespace
} // namespace kovalt
