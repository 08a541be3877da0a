/*
 * Runs construction project imports end to end: most tests export the fixture's section or write a
 * document by hand, give the file to an importer and read the result back through the catalogue.
 * The base fixture calculates and saves one section first, because the tender export is told of
 * sections by file name. Prompts are scripted, so a test states the question or warning it expects
 * before the import that raises it. Tests of failure list the catalogue and the projects folder
 * before the import and compare the same list afterwards, which shows whether a broken file left
 * anything behind.
 */
#include "foundation/settings/config_info.h"
#include "interchange/ebid/build_project_xml.h"
#include "interchange/tender/ztb_port.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_list.h"
#include "model/project/project_properties.h"
#include "model/ration_fixture.h"
#include "national_fixture.h"
#include "platform/digests.h"
#include "platform/number_format.h"
#include "platform/zip.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/catalogue/manager_tree.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class BuildProjectXml : public NationalProject
{
protected:
    void SetUp() override
    {
        // The inherited set-up comes first, since the project and the catalogue used below are its
        // work.
        NationalProject::SetUp();
        // The section's property now names 甲路, while the fixture's construction project in the
        // catalogue is 示范路. An import of this section's export therefore meets no existing name
        // the first time.
        Project().Property().SetBuildProjectName(u"甲路"_s);
        // The order matters: the ration is applied before the calculation so that the bills carry
        // its amounts, and the save comes last so that the file on disk holds them.
        ApplyRation(u"1-1-1-1"_s);
        Calculate();
        Save();
        // These are the four values the first test expects back from an import. They are set on
        // the construction project in the catalogue, not on the section.
        for (const auto& [key, value] : {std::pair{u"ProjectNo"_s, u"ZJ-7"_s},
                                         {u"RoadLevel"_s, u"二级公路"_s},
                                         {u"ZhaoBiaoRen"_s, u"甲局"_s},
                                         {u"EditDate"_s, u"2026-01-05"_s}})
            Catalogue().SetBuildProjectProperty(BuildProjectID(), key, value);
    }

    TManageProjects& Catalogue() const { return GetWorkspace().Catalogue(); }

    /// The current section as often as asked, under one name.
    QString ExportTender(int sections = 1, ExportKind kind = ExportKind::Tender)
    {
        TZTBXMLPort port;
        port.SetExportKind(kind);
        port.SetBuildProjectID(BuildProjectID());
        // Each round adds the same file under the same title, so two sections differ in nothing
        // but their position. The test of duplicate names depends on that.
        for (int section = 0; section < sections; ++section)
            port.AddSection(
                {.fileName = Project().BaseData().FileName(), .buildProjectId = BuildProjectID(), .title = u"A标"_s});
        port.SetRootName(u"浙江交通建设工程"_s);
        port.SetFileName(HomePath(u"out/tender.xml"_s));
        port.Export(false);
        return port.FileName();
    }

    QStringList SectionNames(int buildProjectId) const
    {
        QStringList names;
        for (const TProjChapterSum& section : Catalogue().ListSectionSums(buildProjectId))
            names << section.name;
        return names;
    }

    /// The main.xml of the construction project's national export.
    XmlDocument ExportedNational()
    {
        // The export gets a path without an extension and returns the name it wrote, out/示范.qdys.
        // That returned name is the one to read.
        return ReadExported(ExportNationalBuildProject(Catalogue(), BuildProjectID(), HomePath(u"out/示范"_s)));
    }

    /// What a failed import must leave as it was: every node of the catalogue and every file of the projects folder.
    QStringList CatalogueAndDisk() const
    {
        // A flat list in a fixed order: each node's path, followed for a construction project by
        // the files recorded under it, then the files found on disk. Reading both sides shows a
        // file without a record as well as a record without a file.
        QStringList found;
        for (const auto* node : Catalogue().Tree().Nodes()) {
            found << TManageProjects::GetNodePath(node);
            if (node->IsBuildProject())
                found << Catalogue().ListRelaFileNames(node->ID(), TManageProjects::Listing::All);
        }
        const QDir projects(GetConfigInfo().GetProjectsPath());
        // Hidden files count too, so a leftover that a plain listing would pass over still shows.
        // QDir sorts by name unless told otherwise, which keeps two listings comparable. Names are
        // compared, not contents.
        for (const QString& file : projects.entryList(QDir::Files | QDir::Hidden))
            found << file;
        return found;
    }

    // Stands in for the user: a test queues the expected text, and for a question also the answer,
    // before the call that prompts.
    ScriptedPrompts m_user;
};

TEST_F(BuildProjectXml, AZhejiangFileBecomesAConstructionProjectWithItsPropertiesAndSections)
{
    const QString file = ExportTender();
    // One importer serves all three imports of this test, so a finished import or a refused name
    // must not affect the next one.
    TKvXMLToBuildProject importer(GetWorkspace());
    const std::optional<int> id = importer.ImportZheJiang(file);

    ASSERT_TRUE(id);
    // The full name starts with the folder. Without a folder argument the import makes one of the
    // name read, so 甲路 appears twice.
    EXPECT_EQ(Catalogue().GetNodeFullName(*id), u"甲路\\甲路"_s);
    EXPECT_EQ(SectionNames(*id), QStringList{u"A标"_s});
    EXPECT_EQ(Catalogue().GetBuildProjectProperty(*id, u"ProjectNo"_s), u"ZJ-7"_s);
    EXPECT_EQ(Catalogue().GetBuildProjectProperty(*id, u"RoadLevel"_s), u"二级公路"_s);
    EXPECT_EQ(Catalogue().GetBuildProjectProperty(*id, u"ZhaoBiaoRen"_s), u"甲局"_s);
    EXPECT_EQ(Catalogue().GetBuildProjectProperty(*id, u"EditDate"_s), u"2026-01-05"_s);

    // A second import is renamed, and stays in the folder of the name read.
    m_user.ExpectInput(u"建设项目[甲路]已存在，请重新命名"_s, u"乙路"_s);
    const std::optional<int> renamed = importer.ImportZheJiang(file);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(Catalogue().GetNodeFullName(*renamed), u"甲路\\乙路"_s);

    // An empty answer gives up the import: one warning, no id and no exception. The name is not
    // asked for a second time.
    m_user.ExpectInput(u"建设项目[甲路]已存在，请重新命名"_s, QString());
    m_user.ExpectWarning(u"建设项目名不可为空。"_s);
    EXPECT_FALSE(importer.ImportZheJiang(file));
}

/// Bill 8 at 5 % of the chapters, in whole yuan: 11,835 on the earthwork's 236,690, for a grand total of 248,525.
class ProvisionalSumXml : public BuildProjectXml
{
protected:
    void SetUp() override
    {
        BuildProjectXml::SetUp();
        // 5 % of 236,690 is 11,834.5, which becomes 11,835 in whole yuan; 236,690 + 11,835 =
        // 248,525.
        Type(Bill(FixedBill::ProvisionalSum), u"TotalPrice", u"={各章清单合计}*0.05"_s);
        // The inherited set-up saved the section before the formula existed, so it is calculated
        // and saved again for the export to find the sum.
        Calculate();
        Save();
    }

    /// The one section of the construction project.
    TKvProject& ImportedSection(int buildProjectId) const
    {
        const TProjChapterSum section = Catalogue().ListSectionSums(buildProjectId).front();
        TKvProject* opened = GetWorkspace().OpenProject(section.fileName, buildProjectId);
        EXPECT_TRUE(opened);
        return *opened;
    }

    /// Every element of the name below the root.
    static std::vector<XmlElement*> ElementsNamed(XmlElement& root, QStringView name)
    {
        // Walks with a stack instead of recursion. The root itself is tested too, and matches
        // inside matches are found, since the children are pushed whatever the element's name. The
        // last child pushed is taken first, so the result is not in document order and front() is
        // a sure choice only where there is a single match.
        std::vector<XmlElement*> found;
        std::vector<XmlElement*> pending{&root};
        while (!pending.empty()) {
            XmlElement& element = *pending.back();
            pending.pop_back();
            for (XmlElement& child : element.Children())
                pending.push_back(&child);
            if (element.Name() == name)
                found.push_back(&element);
        }
        return found;
    }
};

TEST_F(ProvisionalSumXml, TheProvisionalSumOfATenderOrABidIsTakenAsTheFileStatesIt)
{
    // Fixes the starting figure, so that a wrong amount after the import cannot come from the
    // fixture.
    ASSERT_EQ(GrandTotal(), 248525_yuan);
    // A tender names bill 8 by category 5; a bid of a section built here leaves the category empty.
    for (const ExportKind kind : {ExportKind::Tender, ExportKind::Bid}) {
        // Both files name the construction project 甲路. A folder for each kind keeps the second
        // import from meeting the first and asking for a new name, and no question is scripted
        // here.
        const QString folder = kind == ExportKind::Tender ? u"招标"_s : u"投标"_s;
        const std::optional<int> id =
            TKvXMLToBuildProject(GetWorkspace()).ImportZheJiang(ExportTender(1, kind), folder);
        ASSERT_TRUE(id);
        TKvProject& section = ImportedSection(*id);
        const TKvBillsItem* provisional = section.BillsTree().FindItem(FixedBill::ProvisionalSum);
        ASSERT_TRUE(provisional);
        EXPECT_EQ(provisional->GetName(), u"暂列金额（不含计日工总额）"_s) << folder.toStdString();
        // The amount must be the one stated in the file for both kinds, although they mark bill 8
        // differently.
        EXPECT_EQ(provisional->GetTotalPriceValue(Side::Budget), 11835_yuan) << folder.toStdString();
        // The grand total is checked for the bid alone; of the tender the test claims no more than
        // its provisional sum.
        if (kind == ExportKind::Bid) {
            EXPECT_EQ(section.BillsModule().GetGrandTotal(), 248525_yuan);
        }
    }
}

TEST_F(ProvisionalSumXml, ABidWhoseBillsFallShortOfItsTotalsIsNamedWithTheDifference)
{
    // The bid as written adds up, and so does one whose section states no amount.
    const QString file = ExportTender(1, ExportKind::Bid);
    // No warning is scripted for this import or the next, so both have to pass in silence. Each
    // import in this test has its own folder, as all of them bring the name 甲路.
    EXPECT_TRUE(TKvXMLToBuildProject(GetWorkspace()).ImportZheJiang(file, u"原样"_s));
    // The document stays loaded through both changes. The section and the rows point into it, so
    // each save writes all the edits made so far.
    XmlDocument bid = XmlDocument::Load(file);
    XmlElement& section = *ElementsNamed(bid.Root(), u"公路标段工程").front();
    section.SetAttribute(u"金额"_s, QString());
    bid.Save(file);
    EXPECT_TRUE(TKvXMLToBuildProject(GetWorkspace()).ImportZheJiang(file, u"无金额"_s));

    // The earthwork's 236,690 taken out of the bills, the totals left standing.
    section.SetAttribute(u"金额"_s, u"248525"_s);
    for (XmlElement* row : ElementsNamed(bid.Root(), u"工程量清单明细")) {
        if (row->Attribute(u"子目名称") == Earthwork().GetName()) {
            // With the earthwork at zero, the bills still hold the provisional sum of 11,835. It
            // is kept as stated and not worked out anew as 5 % of nothing.
            row->SetAttribute(u"单价"_s, u"0"_s);
            row->SetAttribute(u"合价"_s, u"0"_s);
        }
    }
    // With a single section, the section's line and the bid's line show the same figures: 248,525
    // − 11,835 = 236,690.
    bid.Save(file);
    m_user.ExpectWarning(u"文件中的清单与它所写的金额不符，清单已照文件导入，请核对：\n"
                         "标段“A标”的金额为 248,525.00，清单合计为 11,835.00，相差 236,690.00。\n"
                         "投标总价为 248,525.00，清单合计为 11,835.00，相差 236,690.00。"_s);
    // The mismatch is reported but does not stop the import, which still returns an id.
    EXPECT_TRUE(TKvXMLToBuildProject(GetWorkspace()).ImportZheJiang(file, u"改过"_s));
}

TEST_F(BuildProjectXml, AnEBidPackageIsNamedForWhatItIsByTheImportsThatTakeOtherFiles)
{
    const QString package = HomePath(u"out/甲路.tbjtgcl"_s);
    ZipWriter zip;
    // The inner document has the root name of a Zhejiang file, yet the import does not look for it
    // inside the package; it asks the user to unpack first.
    zip.Add(u"jt-1.xml"_s, XmlDocument(u"浙江交通建设工程"_s).ToBytes());
    zip.Add(u"jt-1.pdf"_s, QByteArray("%PDF-1.4"));
    zip.Save(package);
    const QString disguised = HomePath(u"out/甲路.xml"_s);
    // The copy has the extension the import asks for, so only its content can give it away as a
    // package.
    QFile::copy(package, disguised);

    // Returns the refusal's text, or an empty string if the import went through, so an import that
    // wrongly succeeds fails the comparison. Errors of another type are not caught here.
    const auto refusal = [this](const std::function<void(TKvXMLToBuildProject&)>& import) {
        TKvXMLToBuildProject importer(GetWorkspace());
        try {
            import(importer);
        } catch (const Error& error) {
            return error.Message();
        }
        return QString();
    };
    // The part both refusals share. They differ in their opening: .tbjtgcl tells that the package
    // is a bid, while under .xml it can only be called a package.
    const QString zhejiang =
        u"不是电子招标文件。导入电子标接口(浙江)读的是电子招标文件（*.xml）：电子标文件请先解压，再选择其中"
        "的 XML 文件。"_s;
    EXPECT_EQ(refusal([&](auto& importer) { importer.ImportZheJiang(package); }),
              u"“甲路.tbjtgcl”是投标电子标文件（.tbjtgcl），"_s + zhejiang);
    EXPECT_EQ(refusal([&](auto& importer) { importer.ImportZheJiang(disguised); }),
              u"“甲路.xml”是电子标文件，"_s + zhejiang);
    // A national file is itself an archive, so here the reason is the missing main.xml and not the
    // packing.
    EXPECT_EQ(refusal([&](auto& importer) { importer.ImportNational(package); }),
              u"“甲路.tbjtgcl”是投标电子标文件（.tbjtgcl），其中没有“main.xml”，不是全国造价数据标准文件。"_s);
    // After the three refusals the existing construction project still has just its one section.
    EXPECT_EQ(SectionNames(BuildProjectID()), QStringList{u"A标"_s});
}

TEST_F(BuildProjectXml, ANameOfAnExistingConstructionProjectTakesNoFolderUnderIt)
{
    // The property now repeats the name of the construction project in the catalogue. It is saved
    // because the export works from the section's file.
    Project().Property().SetBuildProjectName(u"示范路"_s);
    Save();
    m_user.ExpectInput(u"建设项目[示范路]已存在，请重新命名"_s, u"丙路"_s);
    const std::optional<int> id = TKvXMLToBuildProject(GetWorkspace()).ImportZheJiang(ExportTender());
    ASSERT_TRUE(id);
    // The import would normally make a folder of the name read, but 示范路 is a construction project
    // already, so the renamed one stands at the top level without a folder.
    EXPECT_EQ(Catalogue().GetNodeFullName(*id), u"丙路"_s);
}

TEST_F(BuildProjectXml, TwoSectionsOfOneNameBecomeTwoSectionsAndTheSecondIsNamedAsACopy)
{
    const QString file = ExportTender(2);
    // The new name is told in a hint and not asked for: the first section keeps A标, the second
    // gets (2) appended.
    m_user.ExpectHint(u"A标 → A标(2)"_s);
    const std::optional<int> id = TKvXMLToBuildProject(GetWorkspace()).ImportZheJiang(file);
    ASSERT_TRUE(id);
    EXPECT_EQ(SectionNames(*id), (QStringList{u"A标"_s, u"A标(2)"_s}));
    const std::vector<TProjChapterSum> sections = Catalogue().ListSectionSums(*id);
    ASSERT_EQ(sections.size(), 2U);
    // Both came from one source file, yet each must have a file of its own, or a change to one
    // section would change the other.
    EXPECT_NE(sections[0].fileName, sections[1].fileName);
    for (const TProjChapterSum& section : sections) {
        TKvProject* opened = GetWorkspace().OpenProject(section.fileName, *id);
        ASSERT_TRUE(opened);
        // The name is kept in the catalogue and inside the section's file; the renaming has to
        // reach both.
        EXPECT_EQ(opened->BaseData().GetProjectName(), section.name);
        EXPECT_GT(opened->BillsTree().FindItem(FixedBill::Chapters)->ChildCount(), 0);
    }
}

TEST_F(BuildProjectXml, ANationalExportOfTheConstructionProjectReadsBackAsANewOne)
{
    // The code serves as the key for finding the same bill in the imported tree, which has items
    // of its own.
    const QString earthwork = Earthwork().GetCode();
    const QString file = ExportNationalBuildProject(Catalogue(), BuildProjectID(), HomePath(u"out/示范"_s));
    EXPECT_EQ(file, HomePath(u"out/示范.qdys"_s));

    const std::optional<int> id = TKvXMLToBuildProject(GetWorkspace()).ImportNational(file);
    ASSERT_TRUE(id);
    EXPECT_EQ(Catalogue().GetNodeFullName(*id), u"甲路\\甲路"_s);
    EXPECT_EQ(SectionNames(*id), QStringList{u"A标"_s});
    const TProjChapterSum section = Catalogue().ListSectionSums(*id).front();
    TKvProject* imported = GetWorkspace().OpenProject(section.fileName, *id);
    ASSERT_TRUE(imported);
    EXPECT_TRUE(imported->IsBillsProject());
    // The list is kept in a variable so that the iterator found and the end it is compared with
    // belong to the same container.
    const auto nodes = imported->BillsTree().Nodes();
    const auto bill =
        std::ranges::find_if(nodes, [&](const TKvBillsItem* node) { return node->GetCode() == earthwork; });
    ASSERT_NE(bill, nodes.end());
    EXPECT_EQ((*bill)->Record().Quantity(), 1000);
}

// Gives the text of the error that stopped the import, or an empty string when it finished.
QString ImportFailure(const std::function<void()>& import)
{
    try {
        import();
    } catch (const Error& error) {
        return error.Message();
    }
    return {};
}

TEST_F(BuildProjectXml, ANationalFileThatUnpacksBeyondReasonOrHasANameTooLongIsRefusedWhole)
{
    const QString file = ExportNationalBuildProject(Catalogue(), BuildProjectID(), HomePath(u"out/示范"_s));
    const QByteArray document = ZipReader::Open(file).Read(u"main.xml");
    // Writes over the exported file under the same name, so the import below reads whichever
    // content was packed last.
    const auto rewrite = [&](const QByteArray& content) {
        ZipWriter archive(ZipWriter::NameEncoding::Gbk);
        archive.Add(u"main.xml"_s, content);
        archive.Save(file);
    };
    const auto import = [&] { TKvXMLToBuildProject(GetWorkspace()).ImportNational(file); };

    // Blanks pack as well as deflate can; past what is taken at any ratio, they are refused as they unpack.
    const qsizetype rootEnd = document.lastIndexOf("</");
    // The filling goes just before the root's closing tag, which keeps the document well formed,
    // so its size is the one thing wrong with it. 97 MiB of blanks pack to roughly 100 KB, a ratio
    // near 1000 against the 50 allowed.
    rewrite(document.first(rootEnd) + QByteArray(97 << 20, ' ') + document.sliced(rootEnd));
    EXPECT_EQ(ImportFailure(import),
              u"无法读取文件“%1”：压缩文件中的“main.xml”解压后超过压缩数据的50倍，不是正常的文件，已拒绝读入。"_s.arg(
                  QFileInfo(file).fileName()));

    QByteArray named = document;
    // The 10 is the length of the text searched for, up to and including the opening quote, so
    // nameStart is the first character of the value. What lies between it and the next quote is
    // replaced by 256 characters, one more than the limit of 255.
    const qsizetype nameStart = named.indexOf("CprjName=\"") + 10;
    named.replace(nameStart, named.indexOf('"', nameStart) - nameStart, QByteArray(256, 'x'));
    rewrite(named);
    EXPECT_EQ(ImportFailure(import), u"文件中的建设项目名称（CprjName）长于255个字符，无法导入。"_s);
    EXPECT_FALSE(Catalogue().FindBuildProjectByName(QString(256, u'x')));

    // A document as large, which packs as an honest one does, is the file of a large section, and is read.
    constexpr int kRemarkBytes = 1000;
    // Each random byte becomes two hex digits, which makes 98 MiB, more than the blanks above. A
    // digit carries 4 bits in an 8-bit character, so the text packs to about half, far below a
    // ratio of 50. Hex digits also contain no hyphen that could end an XML comment early.
    const QByteArray letters = RandomBytes(49 << 20).toHex();
    QByteArray remarks;
    for (qsizetype at = 0; at < letters.size(); at += kRemarkBytes)
        remarks += "<!--" + letters.mid(at, kRemarkBytes) + "-->\n";
    rewrite(document.first(rootEnd) + remarks + document.sliced(rootEnd));
    EXPECT_EQ(ImportFailure(import), QString());
}

TEST_F(BuildProjectXml, ANationalFileThatFailsToImportLeavesTheCatalogueAndTheDiskAsTheyWere)
{
    // One way to break a sound export: the element to reach, the attribute to overwrite and the
    // text the error must contain.
    struct Case
    {
        std::vector<QStringView> path; // each the first of its name below the one before
        QStringView attribute;
        QString value;
        QString message; // part of the failure's text
    };
    // The first two are refused as they are read; the ration's amount overflows the fees once they are calculated.
    const Case cases[] = {
        {{u"Mp"}, u"BudgetPrice", u"1e300"_s, u"“BudgetPrice”超出范围：1e300"_s},
        {{u"Item", u"Item"}, u"Num", u"1e308"_s, u"“Num”超出范围：1e308"_s},
        {{u"Norm"}, u"Num", u"1e12"_s, u"数值超出范围"_s},
    };
    const XmlDocument exported = ExportedNational();
    // Taken once, after the export and before the first broken file. Each case is compared with
    // it, so a trace left by one case would also fail the later ones.
    const QStringList before = CatalogueAndDisk();
    for (const Case& broken : cases) {
        // Each case starts from a fresh copy, so the value broken before does not hide the next
        // one.
        XmlDocument document = XmlDocument::Parse(exported.ToBytes());
        XmlElement* element = &document.Root();
        for (const QStringView name : broken.path) {
            // Each step searches below the element found last, so the path Item, Item reaches the
            // first Item inside the first Item.
            element = element->FindDescendant(name);
            ASSERT_TRUE(element) << name.toString().toStdString();
        }
        const QString named = broken.path.back().toString();
        element->SetAttribute(broken.attribute.toString(), broken.value);
        const QString file = WriteHomeFile(u"broken.qdys"_s, document.ToBytes());
        try {
            TKvXMLToBuildProject(GetWorkspace()).ImportNational(file);
            ADD_FAILURE() << named.toStdString() << " imported";
        } catch (const Error& error) {
            // Part of the text is enough, because the message also says where in the file the
            // value stands.
            EXPECT_TRUE(MessageOf(error).contains(broken.message)) << MessageOf(error).toStdString();
            // A resource is named by its element and code, a bill by its code and name.
            if (named == u"Mp") {
                EXPECT_TRUE(MessageOf(error).contains(named)) << MessageOf(error).toStdString();
            }
        }
        EXPECT_EQ(CatalogueAndDisk(), before) << named.toStdString();
        // The one project still open is the fixture's own; a section opened for the failed import
        // must have been closed again.
        EXPECT_EQ(GetWorkspace().Projects().Count(), 1) << named.toStdString();
    }
}

TEST_F(BuildProjectXml, ANationalFileWithoutAWholeSectionMakesNothing)
{
    XmlDocument document = ExportedNational();
    // Without Rate the document is still valid XML but its section is not whole. That is answered
    // with a warning and no id, not with an exception.
    document.Root().RemoveChild(*document.Root().FindChild(u"Rate"));
    const QString file = WriteHomeFile(u"no-rate.qdys"_s, document.ToBytes());
    const QStringList before = CatalogueAndDisk();
    m_user.ExpectWarning(u"文件中没有完整的分段（Rate、Pract、EprjInfo），没有导入任何内容。"_s);
    EXPECT_FALSE(TKvXMLToBuildProject(GetWorkspace()).ImportNational(file));
    EXPECT_EQ(CatalogueAndDisk(), before);
}

TEST_F(BuildProjectXml, AKunmingFileThatCannotBeReadLeavesNothing)
{
    const QString head = uR"xml(<?xml version="1.0" encoding="utf-8"?>
<ConstructProject Code="0" Name="乙路" FileType="0">)xml"_s;
    const QString noUnit = head + u"<SingleProject Name=\"乙路\"/></ConstructProject>"_s;
    const QString hugeRate = head + uR"xml(<SingleProject Name="乙路"><UnitProject Name="一标"><BQTable>
      <BQTitle Name="清单 第200章 路基"><BQItem Code="203-1" Name="挖土方" Quantity="10" Rate="1e300"/></BQTitle>
    </BQTable></UnitProject></SingleProject></ConstructProject>)xml"_s;
    // Into a construction project that is there already, with two totals whose sum overflows once it is calculated.
    const QString overflow = uR"xml(<?xml version="1.0" encoding="utf-8"?>
<ConstructProject Code="0" Name="示范路" FileType="0"><SingleProject Name="示范路"><UnitProject Name="二标"><BQTable>
      <BQTitle Name="清单 第200章 路基">
        <BQItem Code="203-1" Name="挖土方" Quantity="1" Rate="9" Total="900000000000000"/>
        <BQItem Code="203-2" Name="挖石方" Quantity="1" Rate="9" Total="900000000000000"/></BQTitle>
    </BQTable></UnitProject></SingleProject></ConstructProject>)xml"_s;
    const std::pair<QString, QString> cases[] = {
        {noUnit, u"UnitProject"_s},
        {hugeRate, u"“203-1 挖土方”的“Rate”超出范围：1e300"_s},
        {overflow, QString()}, // told by the calculation, then silent
    };
    // The overflow case aims at 示范路, so this list must also show that the existing project gained
    // no section 二标. Each total of 900,000,000,000,000 is accepted alone; only their sum,
    // 1,800,000,000,000,000, is too large.
    const QStringList before = CatalogueAndDisk();
    for (const auto& [content, message] : cases) {
        const QString file = WriteHomeFile(u"in.YGLZ"_s, content.toUtf8());
        if (content == overflow)
            m_user.ExpectWarning(u"RecursiveCalcItem"_s); // the calculation's own word on the bill it stopped at
        try {
            ImportKunmingFile(GetWorkspace(), file);
            ADD_FAILURE() << message.toStdString();
        } catch (const Error& error) {
            EXPECT_TRUE(MessageOf(error).contains(message)) << MessageOf(error).toStdString();
        }
        EXPECT_EQ(CatalogueAndDisk(), before) << message.toStdString();
    }
}

TEST_F(BuildProjectXml, AKunmingFileBecomesANewSectionOnce)
{
    const QString file = WriteHomeFile(u"in.YGLZ"_s, R"xml(<?xml version="1.0" encoding="utf-8"?>
<ConstructProject Code="0" Name="乙路" FileType="0">
  <SingleProject ProjectID="0" Name="乙路"><UnitProject ProjectID="1" Name="一标">
    <BQTable>
      <BQTitle Name="清单 第200章 路基" Remark="">
        <BQItem Code="203-1" Name="挖土方" Unit="m3" Quantity="10" Rate="12.5" Total="125"/>
      </BQTitle>
    </BQTable>
  </UnitProject></SingleProject>
</ConstructProject>)xml");
    TKvProject* section = ImportKunmingFile(GetWorkspace(), file);
    ASSERT_TRUE(section);
    const int buildProjectId = section->BaseData().BuildProjectID();
    // Unlike the Zhejiang import, this one makes no folder: the construction project stands
    // directly under its own name.
    EXPECT_EQ(Catalogue().GetNodeFullName(buildProjectId), u"乙路"_s);
    EXPECT_EQ(SectionNames(buildProjectId), QStringList{u"一标"_s});
    // The single BQTitle becomes the single child of the chapters.
    EXPECT_EQ(section->BillsTree().FindItem(FixedBill::Chapters)->ChildCount(), 1);

    m_user.ExpectHint(u"已存在同名的项目！"_s);
    // A section of the same name is not renamed or replaced: the user gets a hint, the result is
    // null and the list of sections stays as it was.
    EXPECT_EQ(ImportKunmingFile(GetWorkspace(), file), nullptr);
    EXPECT_EQ(SectionNames(buildProjectId), QStringList{u"一标"_s});
}

} // namespace
} // namespace kovalt
