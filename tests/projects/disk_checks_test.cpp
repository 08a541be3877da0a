/*
 * Holds both disk warnings to their limits from either side: 2000 MB free is silent, 1999 warns.
 */
#include "platform/strings.h"
#include "projects/disk_checks.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

TEST(DiskChecks, WarnOnlyBeyondTheirLimits)
{
    EXPECT_FALSE(LowDiskWarning(u"/"_s, 2000));
    EXPECT_TRUE(LowDiskWarning(u"/"_s, 1999).value().startsWith(u"硬盘[/]的可用空间只有1999MB"));

    // 106 of these make 1.06 GB, which the message rounds up to 1.10GB.
    constexpr qint64 kHundredth = (qint64(1) << 30) / 100;
    EXPECT_FALSE(LargeBackupsWarning(104 * kHundredth));
    EXPECT_EQ(LargeBackupsWarning(106 * kHundredth).value(), u"备份文件已超过1.10GB，请清理不需要的备份！"_s);
}

} // namespace
} // namespace kovalt
