/*
 * Feeds small XML texts to the ration importers of a test project and checks the rows that come
 * out under the earthwork bill. The fixture wraps item lines in a root element, passes pointers to
 * its children to the importer and collects the new rows by the range of IDs the import used up.
 * The tests cover priced items, equipment, library rations and costs, and the error raised when a
 * figure is written in words. A separate test of the value maps needs no project.
 */
#include "foundation/codes/value_maps.h"
#include "model/ration_fixture.h"
#include "platform/errors.h"
#include "platform/xml.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class XmlRowImport : public RationProject
{
protected:
    /// Reads the items of one `<Item .../>` line each under the current bill.
    std::vector<TKvRationRecord*> ImportItems(const QString& items, PickedAs kind = PickedAs::QuantityPriceItems)
    {
        // The nodes passed on below are pointers into this document, so it is held in a member
        // instead of a temporary. Another call replaces it, and pointers taken from the earlier
        // one then dangle.
        m_document = std::make_unique<XmlDocument>(XmlDocument::ParseText(u"<Bill>"_s + items + u"</Bill>"_s));
        std::vector<const XmlElement*> nodes;
        for (const XmlElement& node : m_document->Root().Children())
            nodes.push_back(&node);
        // Asking for the next ID does not use it up, so the IDs from this one up to the next free
        // one after the import are those of the new rows, in order of creation.
        const int first = Rations().NewRationID();
        Rations().ImportItemsXML(Earthwork(), nodes, 1, kind);
        std::vector<TKvRationRecord*> rows;
        for (int id = first; id < Rations().NewRationID(); ++id)
            rows.push_back(Rations().FindRation(id));
        return rows;
    }

private:
    std::unique_ptr<XmlDocument> m_document;
};

TEST_F(XmlRowImport, AdjustTextOfAnItemGivesItsPricesAndFlags)
{
    // The parts of AdjustStr go by position: 12.5 is the unit direct fee and also the building
    // unit price, 10 the ration's unit direct fee, 1 turns profit on, 0 leaves tax off, and 2
    // gives the kind Material.
    const auto rows = ImportItems(uR"(<Item Code="" Name="运费" Units="t" Quantity="3" AdjustStr="12.5,10,1,0,2"/>)"_s);
    ASSERT_EQ(rows.size(), 1u);
    const TKvRationRecord& item = *rows[0];
    EXPECT_EQ(item.UnitDirectFee(), 12.5_yuan);
    EXPECT_EQ(item.RationUnitDirectFee(), 10_yuan);
    EXPECT_EQ(item.BuildingUnitPrice(), 12.5_yuan);
    EXPECT_TRUE(item.IsCalcProfit());
    EXPECT_FALSE(item.IsCalcTax());
    EXPECT_EQ(item.CountPriceType(), ItemKind::Material);
    EXPECT_EQ(item.Quantity(), 3);
    EXPECT_EQ(item.SerialNo(), 1);
    EXPECT_EQ(item.BillsItemID(), Earthwork().ID());
}

TEST_F(XmlRowImport, ShortOrEmptyAdjustTextLeavesThoseColumnsEmpty)
{
    // A blank part after the comma and a part that is missing altogether are both accepted. The
    // columns they would fill stay null, which differs from a price of zero.
    const auto rows = ImportItems(uR"(<Item Name="甲" AdjustStr="7, "/><Item Name="乙" AdjustStr="8"/>)"_s);
    ASSERT_EQ(rows.size(), 2u);
    using Col = TKvRationRecord::Col;
    EXPECT_EQ(rows[0]->UnitDirectFee(), 7_yuan);
    EXPECT_TRUE(rows[0]->IsNull(Col::RationUnitDirectFee));
    EXPECT_TRUE(rows[0]->IsNull(Col::CountPriceType));
    EXPECT_EQ(rows[1]->UnitDirectFee(), 8_yuan);
    // Numbering starts at the 1 that ImportItems passes and goes up with the items, so the second
    // gets 2.
    EXPECT_EQ(rows[1]->SerialNo(), 2);
}

TEST_F(XmlRowImport, AFigureInWordsIsRefusedNamingTheBillTheRowAndTheText)
{
    // Each case pairs an item with the end of the message it must cause. For AdjustStr the message
    // quotes just the part that fails, x, and not the whole 7,x.
    const struct
    {
        QString items;
        QString named;
    } cases[] = {
        {uR"(<Item Code="C-1" Name="运费" Quantity="三"/>)"_s, u"“C-1 运费”的“Quantity”不是数字：三"_s},
        {uR"(<Item Code="C-1" Name="运费" Price="十二元"/>)"_s, u"“C-1 运费”的“Price”不是数字：十二元"_s},
        {uR"(<Item Code="C-1" Name="运费" AdjustStr="7,x"/>)"_s, u"“C-1 运费”的“AdjustStr”不是数字：x"_s},
    };
    for (const auto& [items, named] : cases) {
        // Read before the import and compared after it: a refused item must not use up an ID.
        const int next = Rations().NewRationID();
        try {
            ImportItems(items);
            // Reached only when the import throws nothing; the expected text tells which case it
            // was.
            ADD_FAILURE() << named.toStdString();
        } catch (const Error& error) {
            EXPECT_EQ(error.Message(), u"“203-1 路基土方”中"_s + named);
        }
        EXPECT_EQ(Rations().NewRationID(), next) << named.toStdString();
    }
}

TEST_F(XmlRowImport, EquipmentWithoutAdjustTextTakesPriceAndBasePrice)
{
    // With no AdjustStr, Price becomes the unit direct fee and BasePrice the unit price, while the
    // tax flag comes from its own attribute.
    const auto rows = ImportItems(
        uR"(<Item Code="E-1" Name="泵" Units="台" Price="120" BasePrice="100" CalcTax="1" Quantity="2"/>)"_s,
        PickedAs::Equipment);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]->IsMECalc());
    EXPECT_EQ(rows[0]->UnitDirectFee(), 120_yuan);
    EXPECT_EQ(rows[0]->UnitPrice(), 100_yuan);
    EXPECT_EQ(rows[0]->CountPriceType(), ItemKind::Machine);
    EXPECT_TRUE(rows[0]->IsCalcTax());
    // In the report form of the code, the hyphen is replaced by ～.
    EXPECT_EQ(rows[0]->CodeForReport(), u"E～1");
}

TEST(ValueMaps, LookUpIgnoresCaseAndTakesTheFirstRow)
{
    const ValueMap& feeKinds = GetValueMap(u"Map_GetFeeKind_GS");
    EXPECT_EQ(feeKinds.RowCount(), 18);
    // The numbers are the column searched and the column returned, counted from 0. This line goes
    // from column 2 to column 0 with lower-case text, and the next goes the other way.
    EXPECT_EQ(LookupValue(feeKinds, u"tf", 2, 0), u"1");
    EXPECT_EQ(LookupValue(feeKinds, u"13", 0, 2), u"GCJGJG(BJYH)");
    EXPECT_EQ(LookupValue(feeKinds, u"", 0, 2), u"");
    const ValueMap& libs = GetValueMap(u"Map_RationLib");
    EXPECT_EQ(libs.RowCount(), 260);
    EXPECT_EQ(LookupValue(libs, u"GSZB-000000-2018-86", 1, 0), u"部颁公路工程估算指标(2018)");
    EXPECT_EQ(LookupValue(libs, u"部颁单个工料机定额库(2018)", 0, 1), u"");
    // An unknown map name gives a map without rows, not an error.
    EXPECT_EQ(GetValueMap(u"Map_Nothing").RowCount(), 0);
}

} // namespace
} // namespace kovalt

namespace kovalt {
namespace {

TEST_F(XmlRowImport, RationsComeFromTheLibraryTheyNameOrNotAtAll)
{
    const XmlDocument document = XmlDocument::ParseText(
        uR"(<Bill><Norm Code="1-1-1-2" Name="挖土" Quantity="3" FeeType="2" BelongLibFileName="D:\别处\试验定额.zvr"/>)"
        uR"(<Norm Code="1-1-1-3" Quantity="4" BelongLibID="2"/><Norm Code="" Quantity="1"/></Bill>)"_s);
    std::vector<const XmlElement*> nodes;
    for (const XmlElement& node : document.Root().Children())
        nodes.push_back(&node);
    const int first = Rations().NewRationID();
    // Passed by reference and advanced by the import. It ends at 2, so the two elements that
    // create no ration, one of them for its empty code, leave no gap in the numbering.
    int serialNo = 1;
    Rations().ImportRationsXML(Earthwork(), nodes, serialNo);

    // The path of another computer is not opened: the file name is looked up in the library folders. The national
    // estimate book that `BelongLibID` 2 names is not installed here, so that ration is not created.
    ASSERT_EQ(Rations().NewRationID(), first + 1);
    const TKvRationRecord& ration = *Rations().FindRation(first);
    EXPECT_EQ(ration.Code(), u"1-1-1-2");
    EXPECT_EQ(ration.LibID(), LibID());
    EXPECT_EQ(ration.Name(), u"挖土");
    EXPECT_EQ(ration.Quantity(), 3);
    EXPECT_EQ(ration.GetFeeKind(), 2);
    EXPECT_EQ(ration.SerialNo(), 1);
    EXPECT_EQ(serialNo, 2);
    // The XML lists no labour, so this line shows that the ration's resources were filled in from
    // the library.
    EXPECT_EQ(Line(ration, kLabour).RationItemQuantity(), 3);
}

TEST_F(XmlRowImport, ARationOrCostWhoseQuantityIsInWordsIsRefused)
{
    const XmlDocument document = XmlDocument::ParseText(
        uR"(<Bill><Norm Code="1-1-1-2" Name="挖土" Quantity="三" BelongLibFileName="试验定额.zvr"/>)"
        uR"(<Cost Code="C-1" Name="运费" Num="三"/></Bill>)"_s);
    const XmlElement& norm = document.Root().Child(0);
    const XmlElement* rations[] = {&norm};
    int serialNo = 1;
    // Gives the message of the refusal, or an empty text if the import went through, so that a
    // missing refusal fails the comparison with both texts shown.
    const auto refused = [](const std::function<void()>& import) {
        try {
            import();
        } catch (const Error& error) {
            return error.Message();
        }
        return QString();
    };
    EXPECT_EQ(refused([&] { Rations().ImportRationsXML(Earthwork(), rations, serialNo); }),
              u"“203-1 路基土方”中“1-1-1-2 挖土”的“Quantity”不是数字：三"_s);

    // The cost importer takes a parent element and reads the costs beneath it, so the single cost
    // is copied under a new one. Its quantity is in Num, and the message must name that attribute.
    XmlElement costs(u"CostComposition"_s);
    costs.AddCopy(document.Root().Child(1));
    EXPECT_EQ(refused([&] { Rations().ImportNormCostXML(Earthwork(), costs, {}); }),
              u"“203-1 路基土方”中“C-1 运费”的“Num”不是数字：三"_s);
}

} // namespace
} // namespace kovalt
