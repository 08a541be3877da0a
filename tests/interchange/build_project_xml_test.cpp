#include "interchange/ebid/build_project_xml.h"
#include "interchange/tender/ztb_port.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_properties.h"
#include "model/ration_fixture.h"
#include "platform/zip.h"
#include "projects/catalogue/manage_projects.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class BuildProjectXml : public RationProject
{
protected:
    void SetUp() override
    {
        RationProject::SetUp();
        Project().Property().SetBuildProjectName(u"甲路"_s);
        ApplyRation(u"1-1-1-1"_s);
        Calculate();
        Save();
        for (const auto& [key, value] : {std::pair{u"ProjectNo"_s, u"ZJ-7"_s},
                                         {u"RoadLevel"_s, u"二级公路"_s},
                                         {u"ZhaoBiaoRen"_s, u"甲局"_s},
                                         {u"EditDate"_s, u"2026-01-05"_s}})
            Catalogue().SetBuildProjectProperty(BuildProjectID(), key, value);
    }

    TManageProjects& Catalogue() const { return GetWorkspace().Catalogue(); }

    QString ExportTender()
    {
        TZTBXMLPort port;
        port.SetExportKind(ExportKind::Tender);
        port.SetBuildProjectID(BuildProjectID());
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

    ScriptedPrompts m_user;
};

TEST_F(BuildProjectXml, AZhejiangFileBecomesAConstructionProjectWithItsPropertiesAndSections)
{
    const QString file = ExportTender();
    TKvXMLToBuildProject importer(GetWorkspace());
    const std::optional<int> id = importer.ImportZheJiang(file);

    ASSERT_TRUE(id);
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

    m_user.ExpectInput(u"建设项目[甲路]已存在，请重新命名"_s, QString());
    m_user.ExpectWarning(u"建设项目名不可为空。"_s);
    EXPECT_FALSE(importer.ImportZheJiang(file));
}

TEST_F(BuildProjectXml, ANameOfAnExistingConstructionProjectTakesNoFolderUnderIt)
{
    Project().Property().SetBuildProjectName(u"示范路"_s);
    Save();
    m_user.ExpectInput(u"建设项目[示范路]已存在，请重新命名"_s, u"丙路"_s);
    const std::optional<int> id = TKvXMLToBuildProject(GetWorkspace()).ImportZheJiang(ExportTender());
    ASSERT_TRUE(id);
    EXPECT_EQ(Catalogue().GetNodeFullName(*id), u"丙路"_s);
}

TEST_F(BuildProjectXml, ANationalExportOfTheConstructionProjectReadsBackAsANewOne)
{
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
    const auto nodes = imported->BillsTree().Nodes();
    const auto bill =
        std::ranges::find_if(nodes, [&](const TKvBillsItem* node) { return node->GetCode() == earthwork; });
    ASSERT_NE(bill, nodes.end());
    EXPECT_EQ((*bill)->Record().Quantity(), 1000);
}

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
    const auto rewrite = [&](const QByteArray& content) {
        ZipWriter archive(ZipWriter::NameEncoding::Gbk);
        archive.Add(u"main.xml"_s, content);
        archive.Save(file);
    };
    const auto import = [&] { TKvXMLToBuildProject(GetWorkspace()).ImportNational(file); };

    // Sixty-four megabytes of blanks pack to some sixty kilobytes, far beyond what real files reach.
    const qsizetype rootEnd = document.lastIndexOf("</");
    rewrite(document.first(rootEnd) + QByteArray(64 << 20, ' ') + document.sliced(rootEnd));
    EXPECT_EQ(ImportFailure(import),
              u"压缩文件中的“main.xml”解压后超过压缩数据的200倍，不是正常的文件，已拒绝读入。"_s);

    QByteArray named = document;
    const qsizetype nameStart = named.indexOf("CprjName=\"") + 10;
    named.replace(nameStart, named.indexOf('"', nameStart) - nameStart, QByteArray(256, 'x'));
    rewrite(named);
    EXPECT_EQ(ImportFailure(import), u"文件中的建设项目名称（CprjName）长于255个字符，无法导入。"_s);
    EXPECT_FALSE(Catalogue().FindBuildProjectByName(QString(256, u'x')));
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
    EXPECT_EQ(Catalogue().GetNodeFullName(buildProjectId), u"乙路"_s);
    EXPECT_EQ(SectionNames(buildProjectId), QStringList{u"一标"_s});
    EXPECT_EQ(section->BillsTree().FindItem(FixedBill::Chapters)->ChildCount(), 1);

    m_user.ExpectHint(u"已存在同名的项目！"_s);
    EXPECT_EQ(ImportKunmingFile(GetWorkspace(), file), nullptr);
    EXPECT_EQ(SectionNames(buildProjectId), QStringList{u"一标"_s});
}

} // namespace
} // namespace kovalt
