/*
 * Parses a small text of bill sections and looks them up by name, project type and minor type,
 * where -1 asks for the section that gives no minor type.
 */
#include "model/project/init_bills.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "support/printers.h"

namespace kovalt {
namespace {

using InitialBills = HomeFixture;

TEST_F(InitialBills, ASectionIsChosenByNameTypeAndMinorType)
{
    // The sample mixes CRLF with LF, pads fields with blanks, has an empty line and leaves out
    // trailing fields. All of these must load.
    const TKvInitBillsManager manager(WriteHomeFile(u"InitBills.txt"_s, "[路线:0]\r\n"
                                                                        "1, -1, , 合计, 元, True, =@5, 100, 1\r\n"
                                                                        "\r\n"
                                                                        "2,1,101,通则,总额\r\n"
                                                                        "[路线:0|2]\n"
                                                                        "7,-1,,其他,\n"));

    const auto bills = manager.LoadSection(u"路线"_s, ProjectType::Bills, -1);
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_EQ(bills[0].formula, u"=@5"_s);
    // The sample writes one flag as True and the other as 1, and both count as set.
    EXPECT_TRUE(bills[0].isPreDefine && bills[0].isQDYS);
    EXPECT_EQ(bills[1].parentId, 1);
    EXPECT_EQ(bills[1].units, u"总额"_s);
    EXPECT_FALSE(bills[1].isPreDefine || bills[1].isQDYS);

    // The same name and type with minor type 2 reach the second section, whose bill is 7.
    EXPECT_EQ(manager.LoadSection(u"路线"_s, ProjectType::Bills, 2).at(0).id, 7);
    // An unknown combination gives an empty list, not an exception.
    EXPECT_TRUE(manager.LoadSection(u"路线"_s, ProjectType::Budget, -1).empty());
    // The constructor parses the file, so a type that is no number throws there and not at the
    // first lookup.
    EXPECT_THROW(TKvInitBillsManager(WriteHomeFile(u"bad.txt"_s, "[路线:x]")), Error);
}

} // namespace
} // namespace kovalt
