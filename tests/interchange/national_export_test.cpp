/*
 * Changes small projects, exports them and checks the XML inside the zipped result: root
 * attributes, child order, formulas, adjustment texts and resource codes. The path is Export(),
 * then ReadExported(), then Descendant() or FindItem() to reach an element. The adjustment rules
 * are the exception: they are checked by calling StandardAdjustText directly with made-up facts.
 * The last test also looks at the project's database afterwards, because an export must leave it
 * as it was.
 */
#include "interchange/xml/adjust_notation.h"
#include "model/bills/bills_item.h"
#include "model/fees/fee_rates.h"
#include "model/formulas/exprs_data.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "model/resources/project_glj_record.h"
#include "national_fixture.h"
#include "platform/files.h"
#include "platform/sqlite.h"
#include "platform/zip.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

using NationalExport = NationalProject;

TEST_F(NationalExport, ABudgetIsAZippedSgysWithItsSettings)
{
    NewProject(ProjectType::Budget, u"预算段"_s);
    PrepareProject();
    TKvFeeRates& rates = Project().FeeRates();
    // Only the caption is set, so the 440000 expected in PrjArea below has to be derived from the
    // name 广东.
    if (FeeParamRecord* province = rates.FindFeeParam(1)) {
        const RecordEdit edit(*province);
        province->SetCaption(u"广东"_s);
    }
    Project().Property().SetString(u"Topography", u"平原微丘"_s);
    Project().Property().SetString(u"RoadLevel", u"二级公路"_s);
    // Has the same name as the archive's entry and lies in the folder the export writes to. An
    // export that put its XML there before zipping it would overwrite this text.
    const QString neighbour = WriteHomeFile(u"main.xml"_s, "mine");

    const QString file = Export();
    // Export() passes only "x"; the extension follows from the project type, .sgys for a budget.
    EXPECT_EQ(file, HomePath(u"x.sgys"_s));
    const ZipReader archive = ZipReader::Open(file);
    EXPECT_EQ(archive.Names(), QStringList{u"main.xml"_s});
    EXPECT_EQ(archive.Comment(), u"Tarnex软件导出接口数据"_s);
    EXPECT_EQ(ReadFile(neighbour), "mine");

    const XmlDocument document = ReadExported(file);
    const XmlElement& root = document.Root();
    EXPECT_EQ(root.Name(), u"CprjInfo"_s);
    EXPECT_EQ(root.Attribute(u"CprjType"), u"SGYS"_s);
    EXPECT_EQ(root.Attribute(u"KovaltDigit"), u"True"_s);
    const XmlElement& params = Descendant(root, u"Params");
    EXPECT_EQ(params.Attribute(u"PrjArea"), u"440000"_s);
    // The texts set above come out as codes: 平原微丘 as 0 and 二级公路 as 2.
    EXPECT_EQ(params.Attribute(u"Terrain"), u"0"_s);
    EXPECT_EQ(params.Attribute(u"RoadGrade"), u"2"_s);
    QStringList order;
    for (const XmlElement& child : root.Children())
        order += child.Name();
    // The lists are compared position by position, so a swapped, absent or additional child of the
    // root fails here.
    EXPECT_EQ(order, (QStringList{u"DecimalOption"_s, u"SystemInfo"_s, u"CostBasis"_s, u"Rate"_s, u"Pract"_s,
                                  u"EprjInfo"_s, u"Indexs"_s}));
    EXPECT_EQ(Descendant(root, u"CostBasis").Attribute(u"MakeRuleNo"), u"GYSBB-000000-2018-86"_s);
    EXPECT_EQ(Descendant(root, u"NormLib").Attribute(u"Type"), u"ZDEK"_s);
}

TEST_F(NationalExport, FormulasAndAdjustmentsAreWrittenInTheStandardsNotation)
{
    // Must come before the AddBill calls: a ration goes to the bill that is current, and the Norm
    // is looked for under 203-1.
    TKvRationRecord& ration = ApplyRation(u"1-1-1-1"_s);
    {
        const RecordEdit edit(ration);
        ration.SetAdjustState(u"人工×1.1;+2"_s);
    }
    const TKvBillsItem& known = AddBill({.code = u"203-2"_s, .name = u"甲"_s, .units = u"m"_s, .quantity = u"1"_s});
    const TKvBillsItem& unknown = AddBill({.code = u"203-3"_s, .name = u"乙"_s, .units = u"m"_s, .quantity = u"1"_s});
    // Expected as {JRG}+{@999}: the leading = goes, @4 becomes a name, and @999 keeps its number
    // inside braces. The second formula, =@12345 by itself, is expected as a plain 0.
    Project().ExprsData().SetExpr({ExprOwner::Bill, ExprKind::Amount, known.ID()}, u"=@4+@999"_s);
    Project().ExprsData().SetExpr({ExprOwner::Bill, ExprKind::Amount, unknown.ID()}, u"=@12345"_s);
    Calculate();

    const QString exported = Export();
    // With KOVALT_DUMP set to a path, the exported file is also copied there for inspection.
    // QFile::copy does not overwrite, so a file already at that path stays.
    if (qEnvironmentVariableIsSet("KOVALT_DUMP"))
        QFile::copy(exported, qEnvironmentVariable("KOVALT_DUMP"));
    const XmlDocument document = ReadExported(exported);
    EXPECT_EQ(document.Root().Attribute(u"CprjType"), u"QDYS"_s);
    const XmlElement& earthwork = *FindItem(document.Root(), u"203-1"_s);
    const XmlElement& norm = Descendant(earthwork, u"Norm");
    EXPECT_EQ(norm.Attribute(u"DisplayCode"), u"1-1-1-1"_s);
    // 人工 is shortened to 工, and the bare +2 gets the ration's own code in front.
    EXPECT_EQ(norm.Attribute(u"AdjustStatus"), u"工×1.1;1-1-1-1 +2"_s);
    EXPECT_EQ(Descendant(norm, u"Consume").ChildCount(), 3);
    EXPECT_EQ(Descendant(*FindItem(document.Root(), u"203-2"_s), u"Formula").Attribute(u"Formulas"), u"{JRG}+{@999}"_s);
    EXPECT_EQ(Descendant(*FindItem(document.Root(), u"203-3"_s), u"Formula").Attribute(u"Formulas"), u"0"_s);
    // The fixed summary bills of a bills project.
    EXPECT_EQ(Descendant(*FindItem(document.Root(), QString()), u"CostStructure").ChildCount(), 14);
}

TEST_F(NationalExport, AdjustTextsFollowTheStandardsRules)
{
    // Gives the standard's text for one adjust state. Names reported in the missing list are
    // appended after " ?", so an expected text without that mark also states that nothing was
    // reported.
    const auto standard = [](const QString& adjustState, double ratio = 0) {
        QStringList missing;
        const RationAdjustFacts facts{.adjustState = adjustState,
                                      .code = u"1-1-1"_s,
                                      .mixText = u"5:15:80"_s,
                                      .ratioValue = ratio,
                                      .lineCode = [](const QString& code) -> std::optional<QString> {
                                          // The ration is taken to have one line, 5509001; for any
                                          // other text the lookup gives nothing.
                                          return code == u"5509001" ? std::optional(code) : std::nullopt;
                                      }};
        const QString text = StandardAdjustText(facts, missing);
        return missing.isEmpty() ? text : text + u" ?"_s + missing.join(u',');
    };
    EXPECT_EQ(standard(u"人工×1.2;添水泥量5"_s), u"工×1.2;[水泥]0量5"_s);
    EXPECT_EQ(standard(u"材料×1.1;机械×0.9;定额×2"_s), u"料×1.1;机×0.9;定额×2"_s);
    EXPECT_EQ(standard(u"5509001量3"_s), u"[5509001]5509001量3"_s);
    EXPECT_EQ(standard(u"水泥量3"_s), u"[水泥]??量3 ?水泥"_s);
    // Written as a mix ratio because the amount equals the ratioValue passed in; the other cases
    // leave that at 0 and keep the 量 form.
    EXPECT_EQ(standard(u"沥青量5.2"_s, 5.2), u"配比[沥青]=5.2"_s);
    // The result is the mixText of the facts, not the proportions in the adjust state.
    EXPECT_EQ(standard(u"6:14:80"_s), u"5:15:80"_s);
    EXPECT_EQ(standard(u"+2"_s), u"1-1-1 +2"_s);
    // This program's own separator.
    EXPECT_EQ(standard(u"人工×1.1; +2"_s), u"工×1.1;1-1-1 +2"_s);
    EXPECT_EQ(standard(u"人工×1.2; 添水泥量5"_s), u"工×1.2;[水泥]0量5"_s);
    EXPECT_EQ(standard(u"  "_s), QString());
}

TEST_F(NationalExport, EachConsumptionNamesItsVariantAndTheSectionStaysAsItWas)
{
    ApplyRation(u"1-1-1-1"_s);
    const TKvBillsItem& second = AddBill({.code = u"203-2"_s, .name = u"甲"_s, .units = u"m3"_s, .quantity = u"10"_s});
    ApplyRation(u"1-1-1-1"_s);
    Calculate();
    // The statements below change the tables directly, so the rows of both rations have to be in
    // the database first.
    Save();
    const int cement = Resource(kCement).ID();
    SqlDatabase& database = Project().GetConnection();
    // Gives cement a price of its own in the second bill only. The two bills then need different
    // codes in the file: 5509001 for the first and 5509001-1 for the second.
    database.Execute(u"UPDATE GLJList SET RationPrice = 360 WHERE BillsItemID = ? AND GLJID = ?",
                     {second.ID(), cement});
    // Read back after the export: a -1 that has changed shows that the export wrote to the
    // project's own resource table.
    database.Execute(u"UPDATE ProjectGLJ SET CalculateType = -1 WHERE ID = ?", {cement});
    // Taken after the direct updates, so the comparison below covers the export alone.
    const bool modifiedBefore = Project().IsModified();

    const XmlDocument document = ReadExported(Export());
    const auto codesOf = [&](const QString& bill) {
        QStringList codes;
        for (const XmlElement& item : Descendant(*FindItem(document.Root(), bill), u"Consume").Children())
            codes += item.Attribute(u"Code");
        return codes;
    };
    EXPECT_TRUE(codesOf(u"203-1"_s).contains(u"5509001"_s));
    EXPECT_TRUE(codesOf(u"203-2"_s).contains(u"5509001-1"_s));
    EXPECT_EQ(database.QueryValue(u"SELECT CalculateType FROM ProjectGLJ WHERE ID = ?", {cement}).ToInt(), -1);
    EXPECT_EQ(Project().IsModified(), modifiedBefore);
    // Neither the project's tables nor the connection's temporary ones may keep a Port_ table.
    // Case is ignored, as SQLite ignores it in table names.
    for (const QString& table : database.TableNames())
        EXPECT_FALSE(table.startsWith(u"Port_", Qt::CaseInsensitive)) << table.toStdString();
    EXPECT_TRUE(database.TempTableNames().filter(u"Port_"_s, Qt::CaseInsensitive).isEmpty());
}

} // namespace
} // namespace kovalt
