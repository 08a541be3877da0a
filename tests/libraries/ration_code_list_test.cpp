/*
 * Checks how dashed ration codes turn into numbers and back, and how the code list uses both forms
 * to offer entries while a user types. The form depends on the library type, which sets how many
 * digits each part takes. The list test builds a small library with two chapters and three rations
 * and feeds one list a series of inputs.
 */
#include "libraries/libraries_fixture.h"
#include "libraries/rations/ration_code_list.h"
#include "libraries/rations/ration_lib.h"

namespace kovalt {
namespace {

using Cause = RationCodeList::Cause;

TEST(RationCodeForm, ConvertsWholeAndPartialCodesOfEachLibraryType)
{
    // Parts after the first are padded with zeros to a width set by the type. Type 0 uses 2, 2 and
    // 3 digits, so 1-1-9-2 becomes 1 01 09 002; type 1 uses 1, 2 and 3. In type 2 the last part
    // takes two digits, or three from 100 on: 40501 but 405101.
    const struct
    {
        int libType;
        QString code;
        int number;
        bool whole;
    } cases[] = {
        {0, "1", 1, false},         {0, "1-1", 101, false},
        {0, "1-1-9", 10109, false}, {0, "1-1-9-2", 10109002, true},
        {1, "1-2-3", 1203, false},  {1, "1-2-3-4", 1203004, true},
        {2, "4-5-1", 40501, true},  {2, "4-5-101", 405101, true},
        {10, "1-12", 1012, false},  {10, "1-12-3", 1012003, true},
    };
    for (const auto& [libType, code, number, whole] : cases) {
        SCOPED_TRACE(code.toStdString());
        const RationCodeForm form(libType);
        EXPECT_EQ(form.CodeToNumber(code), number);
        EXPECT_EQ(form.NumberToCode(number), code);
        EXPECT_EQ(form.IsWhole(number), whole);
        EXPECT_EQ(form.IsComplete(number), whole);
    }
    // A trailing dash adds no part. Too many parts or an unknown type give -1.
    EXPECT_EQ(RationCodeForm(0).CodeToNumber("1-1-"), 101);
    EXPECT_EQ(RationCodeForm(0).CodeToNumber("1-1-1-1-1"), -1);
    EXPECT_EQ(RationCodeForm(7).CodeToNumber("1-1"), -1);
}

TEST_F(SmallLibraries, TheCodeListOffersWhatBeginsWithTheTypedText)
{
    // In the tree, -1 stands for no parent or no next sibling; SectionID ties a ration to its tree
    // node.
    const QString file =
        Build("定额库/甲.zvr", "RationLib", "RationLib",
              {{"RationTree", "ID,ParentID,NextSiblingID,Code,FullCode,Name\n1,-1,2,1,1,路基\n2,-1,-1,2,2,路面\n"
                              "3,1,-1,1,1-1,土方\n4,3,5,1,1-1-1,伐树\n5,3,-1,11,1-1-11,运土\n"},
               {"RationItems", "ID,IDCode,Code,Name,SectionID\n1,10101001,1-1-1-1,甲,4\n2,10101002,1-1-1-2,乙,4\n"
                               "3,10111001,1-1-11-1,丙,5\n"}});
    TKvRationLib library;
    ASSERT_TRUE(library.Open(file));
    const RationCodeForm form(0);
    const struct
    {
        QString typed;
        Cause cause;
        size_t count;
        // Typing a dashed code lists its whole level and selects the match, so 1-1-11 still shows
        // 1-1-1 beside it. Enter or a trailing dash goes one level down. Digits such as 101 match
        // the numbers of the rations instead, and the picked text is then a number too.
        QString picked;
    } cases[] = {
        {"", Cause::Typing, 2, "1"},
        {"2", Cause::Typing, 2, "2"},
        {"1", Cause::Enter, 1, "1-1"},
        {"1-", Cause::Typing, 1, "1-1"},
        {"1-1-11", Cause::Typing, 2, "1-1-11"},
        {"1-1-1", Cause::Enter, 2, "1-1-1-1"},
        {"1-1-1-9", Cause::Typing, 0, ""},
        {"1-1-1-2", Cause::Typing, 2, "1-1-1-2"},
        {"101", Cause::Typing, 3, "10101001"},
        {"10111001", Cause::Typing, 3, "10111001"},
        {"109", Cause::Typing, 0, ""},
        {"101", Cause::Typing, 3, "10101001"},
    };
    // One list serves all the cases, so their order matters: the last one checks that 101 finds
    // its three rations again after 109 has emptied the list.
    RationCodeList list;
    for (const auto& [typed, cause, count, picked] : cases) {
        SCOPED_TRACE(typed.toStdString());
        list.Update(library.Book(), form, typed, cause);
        EXPECT_EQ(list.Entries().size(), count);
        // With nothing selected the index is negative, and PickedText() is not called.
        EXPECT_EQ(list.Selected() >= 0 ? list.PickedText(form) : QString(), picked);
    }
}

} // namespace
} // namespace kovalt
