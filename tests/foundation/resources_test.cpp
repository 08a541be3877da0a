/*
 * Checks text keys that join the four parts of a resource, translation between names, codes and
 * grades, and the reading of a server address from an argument. Odd input has a fixed outcome in
 * these tests: no key, the text unchanged, or the given base address.
 */
#include "foundation/constants.h"
#include "foundation/resources/mix_table.h"
#include "foundation/resources/resource_key.h"
#include "foundation/resources/resource_types.h"
#include "platform/files.h"
#include "support/printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

TEST(ResourceKeys, AnyPartSurvivesTheKey)
{
    EXPECT_EQ(MakeGLJKey("3003002", "汽油", "92号", "kg"), "3003002;汽油;92号;kg");
    const ResourceKey awkward{"", "钢管;镀锌", "2' 以内", "'"};
    // A part with a semicolon or a quote is put in quotes and its own quotes are doubled, so a
    // lone ' becomes four of them.
    EXPECT_EQ(MakeGLJKey(awkward), ";'钢管;镀锌';'2'' 以内';''''");
    EXPECT_EQ(ParseGLJKey(MakeGLJKey(awkward)), awkward);
}

TEST(ResourceKeys, AKeyHasExactlyFourParts)
{
    EXPECT_EQ(ParseGLJKey(u" 1 ; 普通 水泥;;"), (ResourceKey{"1", "水泥", "", ""}));
    // In the last of these the quote is not closed, so the key is refused.
    for (const QStringView key : {u"", u"1;2;3", u"1;2;3;4;", u"1;'2;3;4"})
        EXPECT_FALSE(ParseGLJKey(key)) << key.toString().toStdString();
}

TEST(ResourceKeys, FuelIsKnownByItsWholeKey)
{
    EXPECT_TRUE(IsFuelPowerGLJKey(u"3005002;电;;kW·h"));
    EXPECT_TRUE(IsFuelPowerGLJKey(u"3005004;水;;m³"));
    EXPECT_FALSE(IsFuelPowerGLJKey(u"3003002;汽油;95号;kg"));
    EXPECT_FALSE(IsFuelPowerGLJKey(u"3003002;汽油"));
}

TEST(ResourceNames, TranslateBothWays)
{
    using enum MixColumn;
    EXPECT_EQ(GetGLJTypeByName(GetGLJTypeName(ResourceType::Equipment)), ResourceType{6});
    EXPECT_EQ(GetGLJTypeName(ResourceType{3}), "");
    EXPECT_EQ(GetMaterialCategoryIndex(u"砂"), MaterialCategory::Unknown);
    EXPECT_EQ(TranslateMixItem("M7.5", ShortGrade, Code), "1501002");
    EXPECT_EQ(TranslateMixItem("浆1:2.5", ShortGrade, Name), "1:2.5水泥砂浆");
    EXPECT_EQ(TranslateMixItem("1503045", Code, ShortGrade), "普C55-52.5-4");
    EXPECT_EQ(TranslateMixItem("FC3.0气泡混合轻质土", Name, Code), "1507043");
    EXPECT_EQ(TranslateMixItem("M99", ShortGrade, Code), "M99");
}

TEST(ServerArgument, AFileNameNeverReplacesTheWebAddress)
{
    const QTemporaryDir folder;
    const QString project = folder.filePath("路基&路面.zvp");
    WriteScratchFile(project, "");
    // The & in the file name is also the sign before a host, as in the last case; read that way,
    // 路面.zvp would replace the base.
    EXPECT_EQ(ParseServerArgument(project, "base/"), "base/");
    EXPECT_EQ(ParseServerArgument("id:7", "base/"), "base/");
    EXPECT_EQ(ParseServerArgument("id:7&example.org", "base/"), "http://example.org/");
}

} // namespace
} // namespace kovalt
