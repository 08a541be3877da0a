/*
 * Exports the fixture's project, changes the parsed XML where a case needs it, imports it into a
 * new section and checks either the bills, rates and prices read or the refusal. Creating the
 * target section makes it the current project, so Project() and Export() no longer mean the source
 * afterwards. The tests therefore export, and note what they need of the source, before they
 * import. Refusals are compared by their full message, which names the section and the element at
 * fault.
 */
#include "foundation/settings/digit_config.h"
#include "interchange/xml/adjust_notation.h"
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/texts/resolvers.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/fees/fee_rates.h"
#include "model/formulas/exprs_data.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_properties.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "model/resources/project_glj_record.h"
#include "national_fixture.h"
#include "platform/files.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class NationalImport : public NationalProject
{
protected:
    /// Reads the first section of the document into a new bills project, which becomes the current one.
    TKvProject& ImportInto(const XmlDocument& document)
    {
        // Looked up before NewProject, so a document without a section throws without leaving an
        // empty project behind.
        const std::vector<NationalSection> sections = NationalSections(document.Root());
        if (sections.empty())
            throw Error(u"没有标段"_s);
        TKvProject& imported = NewProject(ProjectType::Bills, u"导入"_s);
        TQGXMLPort().ImportProject(imported, sections.front());
        return imported;
    }

    // Lists the bills at any depth below the chapters bill, in tree order. The chapters bill
    // itself is left out explicitly.
    static std::vector<const TKvBillsItem*> BillsUnder(const TKvProject& project)
    {
        std::vector<const TKvBillsItem*> bills;
        const TKvBillsItem* chapters = project.BillsTree().FindItem(FixedBill::Chapters);
        for (const TKvBillsItem* bill : project.BillsTree().Nodes()) {
            if (bill != chapters && bill->IsUnderBill(FixedBill::Chapters))
                bills.push_back(bill);
        }
        return bills;
    }
};

TEST_F(NationalImport, AnExportedSectionComesBackWithItsBillsRationsRatesAndPrices)
{
    TKvRationRecord& ration = ApplyRation(u"1-1-1-5"_s);
    // Applied for real, so that the exported totals carry the labour factor.
    const QString adjustText = u"人工×1.1;+2;"_s;
    TKvRAdjustData& adjust = Project().RationData().AdjustData();
    // The text is resolved into steps and applied to the ration, and the state that comes back is
    // stored. It is normalised on the way: "人工×1.1;+2;" becomes "人工×1.1; +2".
    TKvRAdjustData::SetAdjustState(
        ration, adjust.ApplyCodeItems(TDrawingRationResolver().Resolve(adjustText), ration,
                                      {.libId = ration.LibID(), .exactCoefText = true, .adjustText = adjustText}));
    ASSERT_EQ(ration.AdjustState(), u"人工×1.1; +2"_s);
    AddBill({.code = u"203-2"_s, .name = u"挖方"_s, .units = u"m3"_s, .quantity = u"20"_s});
    // The current bill is the one just added, and the value 20 passed with 4*5 equals the quantity
    // it was given.
    Project().ExprsData().SetExpr({ExprOwner::Bill, ExprKind::Quantity, Project().BillsData().GetCurrentBillID()},
                                  u"4*5"_s, 20);
    Calculate();
    const double rationQuantity = ration.Quantity();
    // The user's general setting, noted to show that the import gives the section digits of its
    // own (IsAlone below) and leaves this one alone.
    const int globalTotalDigits = DigitConfigInfo().GetDigit(Digit::TotalPrice);
    const XmlDocument document = ReadExported(Export());

    TKvProject& imported = ImportInto(document);
    std::vector<const TKvBillsItem*> bills;
    // Only the two bills of the source are of interest; the chapters also hold bills with other
    // codes.
    for (const TKvBillsItem* bill : BillsUnder(imported)) {
        if (bill->GetCode().startsWith(u"203-"))
            bills.push_back(bill);
    }
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_EQ(bills[0]->GetCode(), u"203-1"_s);
    EXPECT_EQ(bills[0]->GetName(), u"路基土方"_s);
    EXPECT_EQ(bills[0]->Record().Units(), u"m3"_s);
    EXPECT_EQ(bills[0]->Record().Quantity(), 1000);
    EXPECT_EQ(imported.ExprsData().GetExpr({ExprOwner::Bill, ExprKind::Quantity, bills[1]->ID()}), u"4*5"_s);

    const auto rows = imported.RationData().ListBillRations(bills[0]->ID());
    // Has to stop the test on an empty list, because the next line dereferences begin().
    ASSERT_EQ(rows.size(), 1);
    const TKvRationRecord& read = *rows.begin();
    EXPECT_EQ(read.Code(), u"1-1-1-5"_s);
    EXPECT_EQ(read.Quantity(), rationQuantity);
    // The labour factor is applied again, and "+2", which gives no steps, stays as it was written.
    EXPECT_EQ(read.AdjustState(), u"人工×1.1; +2"_s);

    // Rates are fractions here: 0.0742 stands for 7.42 %.
    EXPECT_EQ(imported.FeeRates().GetRate(RateType::Profit), 0.0742);
    EXPECT_EQ(imported.FeeRates().GetRate(RateType::Tax), 0.09);
    EXPECT_EQ(imported.FeeRates().FindFeeKind(1)->Sum1(), 2);
    // The two prices of labour differ, 120 and 100, so an import that filled both from one
    // attribute would fail one of these checks.
    EXPECT_EQ(imported.ProjectGLJ().FindByCode(kLabour)->BudgetPrice(), 120_yuan);
    EXPECT_EQ(imported.ProjectGLJ().FindByCode(kLabour)->BasePrice(), 100_yuan);
    EXPECT_EQ(DigitConfigInfo().GetDigit(Digit::TotalPrice), globalTotalDigits);
    EXPECT_TRUE(imported.Digits().IsAlone());

    const XmlElement& section = *document.Root().FindChild(u"EprjInfo");
    // Measured against the total that the file states for itself, so the imported section has to
    // arrive at the exported sum.
    EXPECT_EQ(imported.BillsData().GetProjectTotal(), Currency::Parse(section.Attribute(u"Sums")));
}

TEST_F(NationalImport, ARationComesFromTheLibraryThatGivesItItsUnit)
{
    // The sample budget library, which the section also has, holds a 1-1-1-1 of its own (per 10 trees).
    ApplyRation(u"1-1-1-1"_s);
    Calculate();
    // Pins the total on the source side first; a difference after the import then comes from the
    // round trip and not from the setup.
    ASSERT_EQ(Project().BillsData().GetProjectTotal(), 236690_yuan);
    const XmlDocument document = ReadExported(Export());

    TKvProject& imported = ImportInto(document);
    // Kept in a variable because std::ranges::find_if on a temporary vector gives no usable
    // iterator.
    const auto bills = BillsUnder(imported);
    const auto bill = std::ranges::find_if(bills, [](const TKvBillsItem* node) { return node->GetCode() == u"203-1"; });
    ASSERT_NE(bill, bills.end());
    const auto rows = imported.RationData().ListBillRations((*bill)->ID());
    ASSERT_EQ(rows.size(), 1);
    // The code 1-1-1-1 exists in both libraries, so only the library's name tells which one was
    // taken.
    EXPECT_EQ(imported.RationLibs().LibByID(rows.begin()->LibID())->GetLibName(), u"试验定额"_s);
    // The machine's shift comes from the file, so the operators' 2 × 110 in each of the 50 shifts still count as
    // labour for the 30% rate.
    EXPECT_EQ(imported.BillsData().GetProjectTotal(), 236690_yuan);
}

TEST_F(NationalImport, DigitsThatCannotBeReadKeepTheSectionsOwn)
{
    XmlDocument document = ReadExported(Export());
    XmlElement& digits = *document.Root().FindChild(u"DecimalOption");
    // Three ways for a digit to be unusable: not a number, out of range (99) and, with Consumption
    // below, absent. The first two must leave total and unit price at the digits the section had.
    digits.SetAttribute(u"ItemSumPrecision"_s, u"abc"_s);
    digits.SetAttribute(u"ItemPricePrecision"_s, u"99"_s);
    // A readable value beside the unusable ones still counts: the rate digits become 4.
    digits.SetAttribute(u"RatePrecision"_s, u"4"_s);
    digits.RemoveAttribute(u"Consumption");
    const int before = DigitConfigInfo().GetDigit(Digit::UnitPrice);

    TKvProject& imported = ImportInto(document);
    EXPECT_EQ(imported.Digits().GetDigit(Digit::TotalPrice), DigitConfigInfo().GetDigit(Digit::TotalPrice));
    EXPECT_EQ(imported.Digits().GetDigit(Digit::UnitPrice), before);
    EXPECT_EQ(imported.Digits().GetDigit(Digit::Rate), 4);
    EXPECT_EQ(DigitConfigInfo().GetDigit(Digit::UnitPrice), before);
}

TEST_F(NationalImport, ANumberWrittenInWordsOrBeyondRangeIsRefusedBeforeTheSectionChanges)
{
    // A ration with a machine, for a shift's cost items.
    ApplyRation(u"1-1-1-1"_s);
    Calculate();
    // Read afresh for each case: the section imported into becomes the open one.
    const QString file = Export();
    // Serves only to build the expected messages and stays unchanged; each case alters a copy of
    // its own.
    const XmlDocument exported = ReadExported(file);
    // Each expected message begins with this section prefix; the table below holds only what
    // follows it.
    const QString section = u"标段“%1”："_s.arg(Descendant(exported.Root(), u"EprjInfo").Attribute(u"Name"));
    const XmlElement& norm = Descendant(exported.Root(), u"Norm");
    const QString ration = u"“203-1 路基土方”中“%1 %2”"_s.arg(norm.Attribute(u"DisplayCode"), norm.Attribute(u"Name"));
    const QString labour = u"“Mp %1”"_s.arg(Descendant(exported.Root(), u"Mp").Attribute(u"Code"));
    const QString machine = u"“Mech %1”"_s.arg(Descendant(exported.Root(), u"Mech").Attribute(u"Code"));
    const QString fixedCost = Descendant(exported.Root(), u"FixedCostItem").Attribute(u"FixedCostNo");
    // Each case overwrites one attribute of the first element with that name, the same element
    // whose code or number went into the message. A cost item is reported within its machine, a
    // ration within its bill.
    const struct
    {
        QStringView element;
        QStringView attribute;
        QString text;
        QString message;
    } cases[] = {
        {u"Mp", u"BudgetPrice", u"1e300"_s, labour + u"的“BudgetPrice”超出范围：1e300"_s},
        {u"Mp", u"BudgetPrice", u"一百二十"_s, labour + u"的“BudgetPrice”不是数字：一百二十"_s},
        {u"FixedCostItem", u"Sum", u"五元"_s, u"%1中“FixedCostItem %2”的“Sum”不是数字：五元"_s.arg(machine, fixedCost)},
        {u"FixedCost", u"FixedRate", u"一"_s, machine + u"的“FixedRate”不是数字：一"_s},
        {u"RateParam", u"RateParamNo", u"七点四"_s, u"“RateParam DJSGZJFFL”的“RateParamNo”不是数字：七点四"_s},
        {u"Norm", u"Num", u"十"_s, ration + u"的“Num”不是数字：十"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        XmlDocument document = ReadExported(file);
        // A valid digit that differs from the section's own, as the ASSERT_NE below makes sure.
        // Had the import taken over the digits before it met the bad number, the check after the
        // catch would find 4.
        document.Root().FindChild(u"DecimalOption")->SetAttribute(u"RatePrecision"_s, u"4"_s);
        XmlElement* element = document.Root().FindDescendant(c.element);
        ASSERT_NE(element, nullptr);
        element->SetAttribute(c.attribute.toString(), c.text);
        // Created here and not through ImportInto(), because the digits and the bill count must be
        // noted between creating the section and importing into it.
        TKvProject& imported = NewProject(ProjectType::Bills, u"导入"_s);
        const int rateDigits = imported.Digits().GetDigit(Digit::Rate);
        const int bills = imported.BillsTree().Count();
        ASSERT_NE(rateDigits, 4);
        try {
            TQGXMLPort().ImportProject(imported, NationalSections(document.Root()).front());
            ADD_FAILURE() << "imported";
        } catch (const XmlError& error) {
            EXPECT_EQ(MessageOf(error), section + c.message);
        }
        // The refusal must leave nothing half done: neither the file's digits nor any of its bills
        // may have reached the section.
        EXPECT_EQ(imported.Digits().GetDigit(Digit::Rate), rateDigits);
        EXPECT_EQ(imported.BillsTree().Count(), bills);
    }
}

TEST_F(NationalImport, ABillsNumberWrittenInWordsIsRefusedAndAnEmptyOneLeavesItEmpty)
{
    // Exported once, before the first import makes another project current; the same document then
    // serves all the rounds.
    XmlDocument document = ReadExported(Export());
    XmlElement& bill = *FindItem(document.Root(), u"203-1"_s);
    const QString section = Descendant(document.Root(), u"EprjInfo").Attribute(u"Name");
    for (const QStringView attribute : {u"Num", u"Num1", u"Price", u"Sum"}) {
        SCOPED_TRACE(attribute.toString().toStdString());
        // Put back at the end of the round, so that each import meets exactly one bad attribute
        // and the message can name only that one.
        const QString written = bill.Attribute(attribute);
        bill.SetAttribute(attribute.toString(), u"三"_s);
        try {
            ImportInto(document);
            ADD_FAILURE() << "imported";
        } catch (const XmlError& error) {
            EXPECT_EQ(MessageOf(error), u"标段“%1”：“203-1 路基土方”的“%2”不是数字：三"_s.arg(section, attribute));
        }
        bill.SetAttribute(attribute.toString(), written);
    }

    // A blank counts as empty and not as a bad number.
    bill.SetAttribute(u"Num"_s, u" "_s);
    TKvProject& imported = ImportInto(document);
    const auto bills = BillsUnder(imported);
    const auto read = std::ranges::find_if(bills, [](const TKvBillsItem* node) { return node->GetCode() == u"203-1"; });
    ASSERT_NE(read, bills.end());
    // Null and not 0: an empty quantity has to stay distinguishable from a typed zero.
    EXPECT_TRUE((*read)->Record().IsNull(TKvBillsRecord::Col::Quantity));
}

TEST_F(NationalImport, RateParametersAndAdjustmentsAreTranslatedBack)
{
    // The reverse of StandardAdjustText: a resource that starts from 0 is read as an added one,
    // 添水泥量5.
    EXPECT_EQ(StandardToAdjustText(u"工×1.2;[水泥]0量5"_s, u"1-1-1"_s), u"人工×1.2;添水泥量5"_s);
    // The ration code in front of +2 is dropped; it is the code passed as the second argument.
    EXPECT_EQ(StandardToAdjustText(u"工×1.1;1-1-1 +2"_s, u"1-1-1"_s), u"人工×1.1;+2"_s);
    // Words already in full stay as they are, only the short 机 is expanded, and the comma and
    // semicolon are kept.
    EXPECT_EQ(StandardToAdjustText(u"人工×1.1, 材料×1.05;机×1.2"_s, {}), u"人工×1.1, 材料×1.05;机械×1.2"_s);
    EXPECT_EQ(StandardToAdjustText(u"[1501002]换[1501003]"_s, {}), u"1501002换1501003"_s);
    EXPECT_EQ(StandardToAdjustText(u"配比[沥青]=5.2"_s, {}), u"沥青量5.2"_s);

    XmlDocument document = ReadExported(Export());
    for (XmlElement* param : document.Root().FindDescendant(u"RateParams")->ChildrenNamed(u"RateParam")) {
        // The number arrives as parameter 101, whose caption is then that of choice 3.
        if (param->Attribute(u"RateTypeNo") == u"DJSGZJFFL")
            param->SetAttribute(u"RateParamNo"_s, u"3"_s);
        // For this rate a text is accepted and read as 0, whereas words in DJSGZJFFL are refused,
        // as the test of refused numbers shows.
        if (param->Attribute(u"RateTypeNo") == u"YUJSGZJFFL")
            param->SetAttribute(u"RateParamNo"_s, u"跨区加权计算"_s);
    }
    TKvProject& imported = ImportInto(document);
    const FeeParamRecord& winter = *imported.FeeRates().FindFeeParam(101);
    EXPECT_EQ(winter.Param(), 3);
    EXPECT_EQ(winter.Caption(), u"冬二区Ⅰ -1～-4"_s);
    EXPECT_EQ(imported.FeeRates().FindFeeParam(102)->Param(), 0);
}

TEST_F(NationalImport, AFlatListOfManyBillsIsReadWithoutRecursion)
{
    // As many bills as a section may hold, 100,000 and the 99 fixed bills that a section may have, the bills of the top
    // level among them; one more is a file made to fill the memory, refused before the section changes.
    constexpr int kMostBills = 100'000 + 99;
    XmlDocument document = ReadExported(Export());
    XmlElement& items = *document.Root().FindDescendant(u"Items");
    // Emptied and then filled with all the new bills, so that they are siblings on one level.
    XmlElement& bill1 = items.Child(0);
    while (bill1.ChildCount() > 0)
        bill1.RemoveChild(bill1.Child(0));
    int others = 0;
    // Counts the Item elements that are left, bill1 included, with a stack in place of recursion.
    // The starting element is named Items and does not count.
    for (std::vector<const XmlElement*> pending{&items}; !pending.empty();) {
        const XmlElement& element = *pending.back();
        pending.pop_back();
        others += element.Name() == u"Item" ? 1 : 0;
        for (const XmlElement& child : element.Children())
            pending.push_back(&child);
    }
    // Fills the section exactly to the limit: with 40 items left, 100,099 - 40 = 100,059 are
    // added.
    const int siblings = kMostBills - others;
    for (int number = 0; number < siblings; ++number)
        bill1.AddChild(u"Item"_s).SetAttribute(u"ListCode"_s, QString::number(number));
    // Through the file, as a user's import reads it.
    const auto import = [&](const QString& name) {
        // Import() reads the file that SetFileName() names, and only then does Root() give the
        // document whose section is imported.
        TQGXMLPort port;
        port.SetFileName(WriteHomeFile(name, document.ToBytes()));
        port.Import();
        TKvProject& imported = NewProject(ProjectType::Bills, u"导入"_s);
        port.ImportProject(imported, NationalSections(port.Root()).front());
        return imported.BillsTree().FindItem(FixedBill::Chapters)->ChildCount();
    };
    // bill1 is read as the chapters bill, so each of its children must be found directly beneath
    // it.
    EXPECT_EQ(import(u"flat.qdys"_s), siblings);

    // One bill above the limit, which turns the same import into a refusal.
    bill1.AddChild(u"Item"_s).SetAttribute(u"ListCode"_s, QString::number(siblings));
    try {
        import(u"过多.qdys"_s);
        ADD_FAILURE() << "imported";
    } catch (const Error& error) {
        // The message quotes the round 100000, although the limit tested here also leaves room for
        // the 99 fixed bills.
        EXPECT_EQ(MessageOf(error),
                  u"文件“过多.qdys”的标段“%1”中有100000条以上清单，远多于一个标段所能有的，已拒绝导入。"_s.arg(
                      document.Root().FindDescendant(u"EprjInfo")->Attribute(u"Name")));
    }
}

} // namespace
} // namespace kovalt
