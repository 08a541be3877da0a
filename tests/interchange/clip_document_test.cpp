/*
 * Checks the clipboard's XML from both sides. The first test copies a bill tree and walks the
 * elements of the block that comes out. The others feed hand-written XML to the reader, to try the
 * version gate, the nesting limit and the refitting of a quantity formula when a ration lands
 * under a new bill. SetUp runs anew for each test, so what one test pastes is not seen by the
 * next.
 */
#include "clipboard_fixture.h"

#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/clip_writer.h"
#include "interchange/clipboard/pastable_document.h"
#include "model/bills/bills_data.h"
#include "platform/xml.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

using ClipDocuments = ClipboardProject;

TEST_F(ClipDocuments, BillsBlockFollowsTheVocabulary)
{
    // P is both the first and the last row, yet its leaves travel with it: A is looked up below as
    // a child of P.
    const QByteArray bytes = CopyBills(P(), P());
    EXPECT_TRUE(bytes.startsWith(R"(<?xml version="1.0" encoding="GBK"?>)"));
    const XmlDocument document = XmlDocument::Parse(bytes);
    const XmlElement& root = document.Root();
    ASSERT_EQ(root.Name(), u"Kovalt");
    QStringList children;
    for (const XmlElement& child : root.Children())
        children << child.Name();
    EXPECT_EQ(children, (QStringList{u"块信息"_s, u"HeadInfo"_s, u"定额库列表"_s, u"清单列表"_s}));
    EXPECT_EQ(root.FindChild(u"HeadInfo")->Attribute(u"XMLVer"), u"10.0.0.2");
    EXPECT_EQ(root.FindChild(u"块信息")->Attribute(u"版本号"), u"3");
    // The library of the rations, then that of the items, which have none of their own.
    const XmlElement& libraries = *root.FindChild(u"定额库列表");
    ASSERT_EQ(libraries.ChildCount(), 2);
    EXPECT_EQ(libraries.Child(0).Attribute(u"名称"), u"试验定额");

    const XmlElement& p = *root.FindChild(u"清单列表")->FindChild(u"项目");
    EXPECT_EQ(p.Attributes().front().name, u"序号");
    EXPECT_EQ(p.Attribute(u"编号"), u"203-2");
    // A null value is left out of the element, while an empty text is written as an empty
    // attribute, as the ration's keyword below shows.
    EXPECT_FALSE(p.HasAttribute(u"计算类型")); // null
    // P has no rows, so only its drawing list comes before its children.
    EXPECT_EQ(p.Child(0).Name(), u"图纸工程量列表");
    const XmlElement& a = p.Child(1);
    QStringList ofA;
    for (const XmlElement& child : a.Children())
        ofA << child.Name();
    EXPECT_EQ(ofA, (QStringList{u"定额计算类"_s, u"数量单价类"_s, u"图纸工程量列表"_s}));
    const XmlElement& ration = *a.FindChild(u"定额计算类")->FindChild(u"定额");
    // The fallback "absent" comes back only for a missing attribute, so an empty result proves
    // that the attribute was written.
    EXPECT_EQ(ration.Attribute(u"工料机关键字", u"absent"_s), u"");
    EXPECT_EQ(ration.Attribute(u"工程量计算公式"), u"QDL*2");
    QStringList groups;
    for (const XmlElement& child : ration.Children())
        groups << child.Name();
    // The resource lines come first, then one group for each of the six adjustment tables that
    // BuildP fills.
    EXPECT_EQ(groups, (QStringList{u"工料机列表"_s, u"辅助定额调整"_s, u"配合比"_s, u"工料机乘系数调整"_s,
                                   u"油石比调整"_s, u"辅助定额"_s, u"辅助工料机"_s}));
    const XmlElement& line = *ration.FindChild(u"工料机列表")->FindChild(u"工料机");
    EXPECT_EQ(line.ChildCount(), 1); // its own resource is the library's
}

TEST_F(ClipDocuments, ClipboardTakesVersionsFrom10001)
{
    const auto head = [](const char* version) {
        return Read(QByteArray(R"(<?xml version="1.0" encoding="gb2312"?><Kovalt><HeadInfo XMLVer=")") + version +
                    R"("/></Kovalt>)");
    };
    EXPECT_TRUE(CheckClipboardVersion(head("10.0.0.1")));
    ExpectHint(u"不可粘贴V10版本以前的数据。"_s);
    EXPECT_FALSE(CheckClipboardVersion(head("10.0.0.0")));
    ExpectHint(u"不可粘贴V10版本以前的数据。"_s);
    // A block with no HeadInfo has no version to read and is refused with the same hint as an old
    // one.
    EXPECT_FALSE(CheckClipboardVersion(Read(R"(<Kovalt><清单列表/></Kovalt>)")));
}

TEST_F(ClipDocuments, NestingPastTheLimitIsRefused)
{
    QByteArray bytes = R"(<Kovalt><HeadInfo XMLVer="10.0.0.2"/><清单列表>)";
    for (int i = 0; i < 1001; ++i)
        bytes += R"(<项目 编号="x">)";
    // Every element is closed again, so the text is well formed and only its depth can make the
    // reader throw.
    for (int i = 0; i < 1001; ++i)
        bytes += "</项目>";
    bytes += "</清单列表></Kovalt>";
    EXPECT_THROW(Read(bytes), XmlError);
}

TEST_F(ClipDocuments, QuantityFormulaIsFittedToTheNewBill)
{
    // "QDL*2" under a bill of 50: V = 100, so 1 of 100m3 with a share of 2, whatever the letter case. A unit whose
    // number is 0 counts as one of its unit.
    struct Case
    {
        const char* formula;
        const char* rationUnit;
        const char* billUnit;
        double quantity;
    };
    const Case cases[] = {
        {"QDL*2", "100m3", "m3", 1},
        {"qdl*2", "100m3", "m3", 1},
        {"QDL*2", "100m3", "0m3", 1},
        {"QDL*2", "0m3", "m3", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(u"%1 in %2 under %3"_s).arg(c.formula, c.rationUnit, c.billUnit).toStdString());
        // The ration's stored quantity of 7 matches no expected result, so a paste that kept it
        // instead of working out the formula would fail in every case.
        const QString list =
            QStringLiteral(
                R"(<?xml version="1.0" encoding="gb2312"?><Kovalt><HeadInfo XMLVer="10.0.0.2"/><定额库列表/><清单列表>)"
                R"(<项目 序号="1" 编号="1" 单位="%1" 数量="50" 包含定额="True"><定额计算类>)"
                R"(<定额 ID="9" 编号="1-1-1-2" 单位="%2" 数量="7" 工程量计算公式="%3" 类型="0"/>)"
                R"(</定额计算类></项目></清单列表></Kovalt>)")
                .arg(QString::fromUtf8(c.billUnit), QString::fromUtf8(c.rationUnit), QString::fromUtf8(c.formula));
        // The ID is read before the paste and used after it to find the new bill's rows, so
        // nothing that takes a bill ID may come between.
        const int id = Project().BillsData().NewBillID();
        ASSERT_TRUE(PasteBills(Project(), Read(ToGbk(list)), {.anchorId = Earthwork().ID()}));
        const TKvRationRecord& row = *Rations().ListBillRations(id).begin();
        EXPECT_EQ(row.Quantity(), c.quantity);
        EXPECT_EQ(row.QuantityXS(), 2);
    }
}

} // namespace
} // namespace kovalt
