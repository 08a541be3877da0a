#include "foundation/text/input_filters.h"
#include "foundation/text/sorting.h"
#include "foundation/text/text_helpers.h"
#include "platform/digests.h"
#include "platform/strings.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <numeric>

namespace kovalt {
namespace {

QString Typed(QString keys, bool (*filter)(QChar&))
{
    for (QChar& key : keys) {
        const bool kept = filter(key);
        EXPECT_EQ(kept, !key.isNull());
    }
    return keys.remove(QChar::Null);
}

TEST(InputFilters, KeepOnlyTheirKeys)
{
    const QString keys = u"(1。5)a#-\r"_s;
    EXPECT_EQ(Typed(keys, FilterNumericKey), u"1.5-\r"_s);
    EXPECT_EQ(Typed(keys, FilterNumericKeyAscii), u"15-\r"_s);
    EXPECT_EQ(Typed(keys, FilterDecimalKey), u"1.5"_s);
    for (const auto filter : {FilterNumericKey, FilterDecimalKey})
        EXPECT_EQ(Typed(u"3×÷、～—　．5"_s, filter), u"3.5"_s);

    QString formula = u"1。5 （2）"_s;
    EXPECT_TRUE(NormalizeFormulaText(formula));
    EXPECT_EQ(formula, u"1.5(2)"_s);
    EXPECT_FALSE(NormalizeFormulaText(formula += u'x'));
}

TEST(InputFilters, FileNames)
{
    EXPECT_TRUE(CheckFileNameText(u"a|b", CheckFileNameKind::AllowBar));
    EXPECT_FALSE(CheckFileNameText(u"a|b", CheckFileNameKind::Strict));
    // In GBK the second byte of this character is a backslash.
    EXPECT_TRUE(CheckFileNameText(u"錦", CheckFileNameKind::Strict));
    EXPECT_FALSE(HasInvalidFileNameChar(u"a|b"));
    EXPECT_TRUE(HasInvalidFileNameChar(u"a;b"));
    EXPECT_EQ(ReplaceInvalidFileNameChars(uR"( *<>/\?:|"; )"_s), u"×＜＞／＼？：｜＂；"_s);
}

TEST(TextHelpers, SplitTrimAndDigest)
{
    EXPECT_EQ(SplitByChar(u';', u"a;b;"_s), (QStringList{u"a"_s, u"b"_s, u""_s}));
    EXPECT_TRUE(SplitByChar(u';', {}).isEmpty());
    EXPECT_EQ(Trim(u"\x01 　路\r\n"_s), u"　路"_s);
    EXPECT_EQ(TextAfterNumber(u" 1.5 m3"_s), u"m3"_s);
    EXPECT_EQ(TextAfterNumber(u" 100 "_s), u"100"_s);
    EXPECT_EQ(MD5OfTrimmedText(u" 中\n"_s), Md5Hex("\xD6\xD0"));
    EXPECT_FALSE(IsYesText(u"true"));
}

TEST(TextHelpers, TypedDates)
{
    EXPECT_EQ(ParseDateText(u"2020/5/6 星期三"_s).Date(), QDate(2020, 5, 6));
    EXPECT_EQ(ParseDateText(u"2020.2.30"_s).Date(), QDate(2016, 1, 1));
    EXPECT_EQ(ParseDateTimeText(u"2020.5.6 星期三 8:30:00"_s).ToString(), u"2020-05-06 8:30:00"_s);
}

TEST(Sorting, SortsOnlyItsRange)
{
    std::vector<int> values{9, 5, 3, 8, 3, 1, 7, 2, 0};
    SortListRange(values, 1, 7, std::minus<>());
    EXPECT_EQ(values, (std::vector{9, 1, 2, 3, 3, 5, 7, 8, 0}));
}

TEST(Sorting, SurvivesAComparisonThatIsNoOrder)
{
    std::vector<int> original(200);
    std::iota(original.begin(), original.end(), 0);
    const std::function<int(int, int)> comparisons[] = {[](int, int) { return -1; }, [](int, int) { return 1; },
                                                        [](int a, int b) { return (a + 2 * b) % 3 - 1; }};
    for (const auto& compare : comparisons) {
        std::vector<int> values = original;
        SortListRange(values, 0, std::ssize(values) - 1, compare);
        EXPECT_TRUE(std::ranges::is_permutation(values, original));
    }
}

} // namespace
} // namespace kovalt
