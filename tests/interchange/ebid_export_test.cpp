/*
 * Exports a small project as an e-bid package and checks what is left in the output folder. A test
 * fills the properties that a tender or a bid needs, calls Export, and then looks at the outcome,
 * the files and, after a success, the entries of the zip. Tests that change a bill save the
 * project before they export it. The last two go past the export and ask the PDF data and the
 * naming functions directly.
 */
#include "foundation/messages/progress_display.h"
#include "interchange/ebid/bid_pdf.h"
#include "interchange/ebid/ebid_export.h"
#include "model/bills/bills_item.h"
#include "model/bills/page/zero_bills.h"
#include "model/ration_fixture.h"
#include "platform/digests.h"
#include "platform/files.h"
#include "platform/xml.h"
#include "platform/zip.h"
#include "projects/catalogue/manage_projects.h"
#include "reporting/catalogue/template_file.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

// The time is fixed so that the entry names are known beforehand. It carries no zone, and its
// clock reading counts as UTC, so the result is the same on every machine: 20454 * 86400 + 8 *
// 3600 = 1767254400.
const QDateTime kExportTime(QDate(2026, 1, 1), QTime(8, 0));
// 2026-01-01 08:00:00 read as UTC: 20454 days and eight hours.
const QString kEntryTitle = u"jt-1767254400"_s;

/// Keeps what the progress window was asked to show.
class RecordedProgress : public ProgressDisplay
{
public:
    void Show(const ProgressState& state) override
    {
        // A line equal to the last one is dropped, so repeated updates of one step leave a single
        // entry, while a text that returns later is kept again. isEmpty is tested first because
        // back() needs an element.
        if (const QString line = state.title + u' ' + state.message; shown.isEmpty() || shown.back() != line)
            shown.append(line);
    }
    void Close(bool) override {}
    void SetStatus(int, const QString&, int) override {}
    void StepStatus(int, const QString&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}

    QStringList shown;
};

class EBidPackage : public RationProject
{
protected:
    void SetUp() override
    {
        RationProject::SetUp();
        ApplyRation(u"1-1-1-1"_s);
        // Calculated before it is saved, so that the stored project holds its totals.
        Calculate();
        Save();
    }

    void SetProperties(std::initializer_list<std::pair<QString, QString>> properties)
    {
        // A later value for the same key replaces the earlier one, which lets a test fill
        // everything and then spoil a single property.
        for (const auto& [key, value] : properties)
            Catalogue().SetBuildProjectProperty(BuildProjectID(), key, value);
    }

    void FillBidProperties()
    {
        // These four are all that a bid asks for.
        SetProperties({{u"ProjectNo"_s, u"ZJ-2026-01"_s},
                       {u"BuildUnit"_s, u"甲交通局"_s},
                       {u"RoadLevel"_s, u"二级公路"_s},
                       {u"TouBiaoRen"_s, u"丙公司"_s}});
    }

    void FillTenderProperties()
    {
        // A tender asks for more, but not for the bidder (TouBiaoRen), so this set alone does not
        // satisfy a bid.
        SetProperties({{u"ProjectNo"_s, u"ZJ-2026-01"_s},
                       {u"BuildUnit"_s, u"甲交通局"_s},
                       {u"EditDate"_s, u"2026-01-05"_s},
                       {u"RoadLevel"_s, u"二级公路"_s},
                       {u"ZhaoBiaoRen"_s, u"甲交通局"_s},
                       {u"ZhaoBiaoAgent"_s, u"乙代理"_s},
                       {u"ZhaoBiaoCalendarDay"_s, u"300"_s}});
    }

    TManageProjects& Catalogue() const { return GetWorkspace().Catalogue(); }

    // With a blank, which the stamp tool must get as one argument.
    QString Folder() const { return HomePath(u"e-bid out/"_s); }

    // The stamp tool defaults to the program named by the build, and a test can pass an empty path
    // to export without it.
    EBidResult Export(ExportKind kind, const QString& stampTool = QStringLiteral(BIDSEAL_PROGRAM))
    {
        CreateFolder(Folder());
        // The extension follows the kind: .tbjtgcl for a bid and .zbjtgcl for a tender.
        return ExportEBidPackage(Catalogue(), {.buildProjectId = BuildProjectID(),
                                               .kind = kind,
                                               .packagePath = Folder() + u"甲"_s + EBidExtension(kind),
                                               .stampTool = stampTool,
                                               .exportTime = kExportTime,
                                               .sectionPasses = [](TKvProject& section) {
                                                   // A section passes when the scan finds no zero bill
                                                   // in it. One section that fails is enough to refuse
                                                   // the export.
                                                   return FindZeroBills(section, ZeroBillsScan::Check).empty();
                                               }});
    }

    QStringList FilesInFolder() const { return QDir(Folder()).entryList(QDir::Files | QDir::NoDotAndDotDot); }
};

TEST_F(EBidPackage, ABidWithOnlyItsNumberNamesTheMissingPropertiesAndWritesNothing)
{
    SetProperties({{u"ProjectNo"_s, u"ZJ-2026-01"_s}});
    const EBidResult result = Export(ExportKind::Bid);

    EXPECT_EQ(result.outcome, EBidResult::Outcome::Refused);
    // The message lists the three unfilled properties by their display names. The project number
    // is set, so it is not among them.
    EXPECT_EQ(result.message, u"检测到建设项目属性（建设单位、公路技术等级、投标人）未填写，请填写完再导出电子标。"_s);
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_F(EBidPackage, AnEditDateStoredAsZeroIsNotFilled)
{
    FillTenderProperties();
    // Everything else is filled, so the zero is the only reason left for a property to be
    // reported.
    SetProperties({{u"EditDate"_s, u"0"_s}});
    EXPECT_EQ(MissingEBidProperties(Catalogue(), BuildProjectID(), ExportKind::Tender), QStringList{u"编制日期"_s});
    // A bid does not ask for it.
    FillBidProperties();
    // The edit date is still "0" at this point. Filling the bid's set adds the bidder, which the
    // tender's set lacks.
    EXPECT_TRUE(MissingEBidProperties(Catalogue(), BuildProjectID(), ExportKind::Bid).isEmpty());
}

TEST_F(EBidPackage, ACleanBidLeavesOneStampedPackageOfTheDocumentAndItsReports)
{
    FillBidProperties();
    const EBidResult result = Export(ExportKind::Bid);
    ASSERT_EQ(result.outcome, EBidResult::Outcome::Written) << result.message.toStdString();
    EXPECT_TRUE(result.stamped) << result.message.toStdString();
    // The package must be the only file, with no loose XML or PDF left beside it.
    ASSERT_EQ(FilesInFolder(), QStringList{u"甲.tbjtgcl"_s});

    const ZipReader package = ZipReader::Open(Folder() + u"甲.tbjtgcl"_s);
    // The stamp puts the document back after the other entry.
    ASSERT_EQ(package.Names(), (QStringList{kEntryTitle + u".pdf"_s, kEntryTitle + u".xml"_s}));
    const QByteArray pdf = package.Read(0);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    const QByteArray xml = package.Read(1);
    const XmlDocument document = XmlDocument::Parse(xml);
    EXPECT_EQ(document.Root().Name(), u"浙江交通建设工程"_s);
    const XmlElement* info = document.Root().FindChild(u"工程信息");
    ASSERT_TRUE(info);
    // The check code in the XML ends with "@" and the MD5 of the PDF entry. The two entries belong
    // together: a PDF changed after the code is set no longer matches it.
    EXPECT_TRUE(info->Attribute(u"软件校验码").endsWith(u"@"_s + Md5Hex(pdf)))
        << info->Attribute(u"软件校验码").toStdString();
    // The schema is applied to the bytes taken from the finished package, so the document has to
    // be valid after the stamp too.
    EXPECT_EQ(FindSchemaViolation(xml, ReadFile(EBidSchemaFile())), std::nullopt);
}

TEST_F(EBidPackage, TheExportShowsItsStepsInTheProgressWindow)
{
    FillBidProperties();
    RecordedProgress progress;
    {
        // The recorder is declared outside the block, so it outlives the scope that points to it
        // and can be read afterwards.
        const ProgressDisplayScope recorded(progress);
        ASSERT_EQ(Export(ExportKind::Bid).outcome, EBidResult::Outcome::Written);
    }
    // indexOf gives the first place of a line, or -1 if it was never shown.
    const auto shownAt = [&progress](const QString& line) { return progress.shown.indexOf(line); };
    // Each entry is a title and a message joined by a blank, the form in which Show stores them.
    const QString steps[] = {
        u"导出XML文件>>> 正在后台打开第 1 个项目..."_s,
        u"导出XML文件-投标 >>> 生成根结点..."_s,
        u"导出XML文件-投标 >>> 存储XML文件..."_s,
        u"导出XML文件>>> 校验XML文件..."_s,
        u"导出XML文件>>> 生成PDF文件..."_s,
        u"导出XML文件>>> 压缩电子标文件..."_s,
        u"导出XML文件>>> 电子标文件校验..."_s,
    };
    for (int step = 0; step < static_cast<int>(std::size(steps)); ++step) {
        EXPECT_GE(shownAt(steps[step]), 0) << steps[step].toStdString() << "\n"
                                           << progress.shown.join(u'\n').toStdString();
        if (step > 0) {
            // Only the order counts, so other lines may be shown in between.
            EXPECT_GT(shownAt(steps[step]), shownAt(steps[step - 1])) << steps[step].toStdString();
        }
    }
}

TEST_F(EBidPackage, ATenderWithAZeroQuantityInItsFirstSectionLeavesTheOlderPackage)
{
    FillTenderProperties();
    TKvBillsItem& zero = AddBill({.code = u"203-1"_s, .name = u"挖土方"_s, .units = u"m3"_s, .quantity = u"0"_s});
    Save();
    // The second section has no zero bill, so the check has to cover the first one as well and not
    // just the section added last.
    GetWorkspace().NewProject(
        {.title = u"二标"_s, .buildProjectId = BuildProjectID(), .fileName = HomePath(u"{B2}.zvp"_s)});
    CreateFolder(Folder());
    // Takes the very name that the tender export would write, so a refused run that touched the
    // file would show.
    WriteScratchFile(Folder() + u"甲.zbjtgcl"_s, "older");

    EXPECT_EQ(Export(ExportKind::Tender).outcome, EBidResult::Outcome::Refused);
    EXPECT_EQ(FilesInFolder(), QStringList{u"甲.zbjtgcl"_s});
    EXPECT_EQ(ReadFile(Folder() + u"甲.zbjtgcl"_s), "older");

    // Mending this one quantity is enough for the export to go through, which shows that it was
    // the only reason for the refusal. The older file is then replaced.
    Type(zero, u"Quantity", u"5"_s);
    Save();
    EXPECT_EQ(Export(ExportKind::Tender).outcome, EBidResult::Outcome::Written);
    EXPECT_NE(ReadFile(Folder() + u"甲.zbjtgcl"_s), "older");
}

TEST_F(EBidPackage, WithoutTheStampToolThePackageIsWrittenAndTheUserTold)
{
    FillBidProperties();
    const EBidResult result = Export(ExportKind::Bid, {});
    EXPECT_EQ(result.outcome, EBidResult::Outcome::Written);
    // A missing stamp does not fail the export. It is reported through this flag and a message
    // that names the tool.
    EXPECT_FALSE(result.stamped);
    EXPECT_TRUE(result.message.contains(u"bidseal"));
    const ZipReader package = ZipReader::Open(Folder() + u"甲.tbjtgcl"_s);
    // Unstamped, the XML comes first. In the stamped package above the order is reversed, so code
    // that reads entries by index depends on the stamp.
    EXPECT_EQ(package.Names(), (QStringList{kEntryTitle + u".xml"_s, kEntryTitle + u".pdf"_s}));
}

TEST_F(EBidPackage, APdfWithoutTemplatesIsRefusedNamingThem)
{
    FillBidProperties();
    // Removes every template that an unadjusted bid uses. The export must notice this before it
    // leaves anything in the folder.
    for (const QString& file : BidTemplateFiles(ExportKind::Bid, false))
        QFile::remove(file);
    const EBidResult result = Export(ExportKind::Bid);
    EXPECT_EQ(result.outcome, EBidResult::Outcome::Refused);
    EXPECT_TRUE(result.message.contains(u"【表12】工程量清单单价分析表(投标)"_s)) << result.message.toStdString();
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_F(EBidPackage, OnlyABidGathersTheSectionTotals)
{
    for (const ExportKind kind : {ExportKind::Tender, ExportKind::Bid}) {
        const TKvExportPDF_ZheJiang pdf(Catalogue(), BuildProjectID(), kind, false);
        const TlmDataView* gather = pdf.GatherView(170);
        ASSERT_TRUE(gather);
        ASSERT_EQ(gather->RecordCount(), 1);
        const TlmDataRecord& row = *gather->GetRecord(0);
        EXPECT_EQ(row.GetValue(0).GetAsString(), u"1"_s);
        EXPECT_EQ(row.GetValue(1).GetAsString(), u"A标"_s);
        // In a tender the total is null and not zero, so a report can tell a missing total from
        // one of 0.
        if (kind == ExportKind::Tender)
            EXPECT_TRUE(row.GetValue(2).GetIsNull());
        else
            EXPECT_EQ(row.GetValue(2).GetAsCurrency(), GrandTotal());
        // 171 must return the same view object as 170, as the pointers are compared. An unknown
        // number such as 173 gives null.
        EXPECT_EQ(pdf.GatherView(171), gather);
        EXPECT_EQ(pdf.GatherView(172)->GetRecord(0)->GetValue(0).GetAsString(), u"示范路"_s);
        EXPECT_EQ(pdf.GatherView(173), nullptr);
    }
}

TEST(EBidNames, EntriesTemplatesAndExtensions)
{
    EXPECT_EQ(EBidEntryTitle(kExportTime), kEntryTitle);
    // Rounded to the nearest second.
    EXPECT_EQ(EBidEntryTitle(kExportTime.addMSecs(600)), u"jt-1767254401"_s);
    // The extension is added when the name lacks it. A name that already ends in it, in whatever
    // letter case, stays as typed and does not get a second one.
    EXPECT_EQ(EBidPackageName(u"/a/甲"_s, ExportKind::Tender), u"/a/甲.zbjtgcl"_s);
    EXPECT_EQ(EBidPackageName(u"/a/甲.TBJTGCL"_s, ExportKind::Bid), u"/a/甲.TBJTGCL"_s);

    // Only a bid has adjusted templates.
    EXPECT_EQ(BidTemplateFiles(ExportKind::Tender, true), BidTemplateFiles(ExportKind::Tender, false));
    const QStringList adjusted = BidTemplateFiles(ExportKind::Bid, true);
    // Asserted so that front() is not called on an empty list.
    ASSERT_EQ(adjusted.size(), 11);
    EXPECT_EQ(adjusted.front(), ReportsFolder() + u"【表2】报价汇总表(投标)(调价后).zrt"_s);
    EXPECT_EQ(BidTemplateFiles(ExportKind::Tender, false).at(1),
              ReportsFolder() + u"【表2】工程量清单编制及计价说明(招标).zrt"_s);
}

} // namespace
} // namespace kovalt
