/*
 * Pins how text passes between QString, GBK bytes and INI files. The encoding tests compare exact
 * bytes, so a change in substitution, guessing or cutting shows at once. The INI tests edit a
 * parsed text in memory and compare what is written back, order and comments included.
 */
#include "platform/ini_file.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

TEST(TextEncoding, GbkBothWays)
{
    EXPECT_EQ(ToGbk(u"a中㎡").toHex(), "61d6d0a94f");
    EXPECT_EQ(FromGbk(QByteArray::fromHex("61d6d0a94f")), u"a中㎡"_s);
    EXPECT_EQ(FromGbk(ToGbk(u"kW·h—Ⅱ")), u"kW·h—Ⅱ"_s);
    // ³ falls back to a plain 3, while 𠀀, two UTF-16 units, becomes a single question mark.
    EXPECT_EQ(ToGbk(u"m³𠀀"), "m3?");
    EXPECT_EQ(FromGbk("a\xD6"), u"a\uFFFD"_s);
}

TEST(TextEncoding, InputIsUtf8ElseGbk)
{
    for (const char* hex : {"e4b8ad", "efbbbfe4b8ad", "d6d0", "fffe2d4e"})
        EXPECT_EQ(DecodeText(QByteArray::fromHex(hex)), u"中"_s) << hex;
    // As UTF-8 these bytes would be an unfinished character.
    EXPECT_EQ(DecodeText("\xE4\xAF"), u"浏"_s);
}

TEST(TextEncoding, CutsNeverSplitACharacter)
{
    EXPECT_EQ(CutToGbkLength(u"a路基"_s, 4), u"a路"_s);
    // 𠀀 counts as two bytes: together with a it needs 3, so a limit of 2 leaves just a.
    EXPECT_EQ(CutToGbkLength(u"a𠀀b"_s, 2), u"a"_s);
    EXPECT_EQ(CutToGbkLength(u"a𠀀b"_s, 3), u"a𠀀"_s);
    EXPECT_EQ(ToShortString(u"中中"_s, 3).toHex(), "02d6d000");
    // The length byte claims 255, but two bytes follow, so reading ends with the data.
    EXPECT_EQ(FromShortString("\xFF\xD6\xD0"), u"中"_s);
}

TEST(TextEncoding, OrderIsPinyinAndUnitsHaveSpellings)
{
    QStringList names{u"桥梁"_s, u"路基"_s, u"隧道"_s, u"z"_s, u"安全"_s, u"路"_s};
    std::sort(names.begin(), names.end(), OrdinalLess());
    EXPECT_EQ(names.join(u' '), u"z 安全 路 路基 桥梁 隧道"_s);
    EXPECT_TRUE(SameText(u"Kg路", u"kG路"));
    EXPECT_TRUE(SameUnit(u"1000à", u"1000m³"));
    EXPECT_FALSE(SameUnit(u"m2", u"m3"));
}

TEST(IniFile, KeepsOrderCommentsAndOddCharacters)
{
    IniFile ini = IniFile::FromText(u"; top\n[B]\nz = a\\b/c,d=e \n;k=1\nn=x\nN=2\n\n[A]\nq=\" 1 \"\n");
    EXPECT_EQ(ini.ReadString(u"b", u"Z"), u"a\\b/c,d=e"_s);
    // Keys match whatever their case and the first one wins: n=x is no number, so the default 7
    // comes back, not the 2 of N.
    EXPECT_EQ(ini.ReadInteger(u"B", u"n", 7), 7);
    EXPECT_EQ(ini.ReadString(u"A", u"q"), u" 1 "_s);
    EXPECT_FALSE(ini.ValueExists(u"B", u";k"));

    ini.DeleteKey(u"B", u"n");
    ini.WriteBool(u"b", u"on", true);
    ini.WriteString(u"A", u"Q", u"1\n[B]"_s);
    EXPECT_EQ(ini.ToText(), u"; top\r\n[B]\r\nz=a\\b/c,d=e\r\n;k=1\r\non=1\r\n\r\n[A]\r\nq=1 [B]\r\n"_s);
}

TEST(IniFile, ValuesComeBackAsWritten)
{
    for (const QString& value : {u" a "_s, u"'a'"_s, u"\""_s, u"　表　"_s, u""_s}) {
        IniFile ini;
        ini.WriteString(u"S", u"k", value);
        EXPECT_EQ(IniFile::FromText(ini.ToText()).ReadString(u"S", u"k", u"missing"_s), value);
    }
}

} // namespace
} // namespace kovalt
