/*
 * Runs the form's text export on two bills and checks that ".txt" is added to the chosen name and
 * the file holds GBK text.
 */
#include "views/bills/dialogs/check_bills_form.h"

#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "support/home_fixture.h"
#include "support/printers.h"

namespace kovalt {
namespace {

using CheckBillsForm = HomeFixture;

TEST_F(CheckBillsForm, SavesItsListAsText)
{
    const OrphanBill bills[] = {{1, u"7"_s, u"203-1"_s, u"路基挖方"_s, {}, {}},
                                {2, u"8"_s, u"-a"_s, u"挖土方"_s, u"m3"_s, u"12.5"_s}};
    // The second code, "-a", comes out with two spaces before it; empty fields still keep their
    // tabs.
    TKvCheckBillsForm form(bills);
    ExpectFileDialog(HomePath(u"清单.doc"_s));
    form.SaveAsText();
    EXPECT_EQ(FromGbk(ReadFile(HomePath(u"清单.doc.txt"_s))),
              u"行号\t编号\t名称\t单位\t数量\r\n7\t203-1\t路基挖方\t\t\r\n8\t  -a\t挖土方\tm3\t12.5\r\n"_s);
}

} // namespace
} // namespace kovalt
