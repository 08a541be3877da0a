/*
 * Packs sections with their related files, imports them into other construction projects of the
 * same catalogue, and checks the status offered for each file. A package goes from
 * WriteSectionPackage to ImportInto, where a chooser callback cuts the list of files down to those
 * to import; Describe shows the same list without importing. The tests share the fixture's
 * catalogue and its list of open files, so what an earlier step imported decides the statuses and
 * name prompts of the next one.
 */
#include "projects/packages/section_packages.h"

#include "../catalogue/catalogue_fixture.h"
#include "data/archive/file_probes.h"
#include "foundation/settings/config_info.h"
#include "libraries/fee_rates/fee_rate_lib.h"
#include "libraries/resources/user_glj_lib.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "projects/packages/build_project_saver.h"

#include <QFileInfo>

namespace kovalt {
namespace {

class SectionPackageTest : public CatalogueFixture
{
protected:
    SectionPackageTest()
    {
        CreateFolder(QFileInfo(GetUserGLJLibFileName()).absolutePath());
        WriteScratchFile(GetUserGLJLibFileName(), "user library");
    }

    // Writes the package of section 一标 of construction project 甲, which also holds fee-rate file 费率.
    QString PackSection()
    {
        const int owner = BuildProject(u"甲"_s);
        const int section = Import(owner, u"一标"_s);
        // The library is attached to the section and not just to the construction project, which
        // is what makes it travel in the section's package.
        catalogue.AddSectionRelaFile(MakeLibrary(u"FeeRate"_s, u"费率"_s, HomePath(u"f.zvf"_s)), owner, section);
        const QString package = HomePath(u"out/一标.zvpx"_s);
        WriteSectionPackage(catalogue, section, package);
        return package;
    }

    bool ImportInto(int buildProjectId, const QString& path, const PackageFilesChooser& choose = TakeAsOffered)
    {
        return ImportSectionFile(catalogue, openFiles, buildProjectId, path, choose);
    }

    // Plays a user who confirms the list unchanged. What stays in the vector is what gets
    // imported, so entries without a tick are erased, and true lets the import go on.
    static bool TakeAsOffered(std::vector<PackageFile>& files)
    {
        std::erase_if(files, [](const PackageFile& file) { return !file.ticked; });
        return true;
    }

    std::vector<PackageFile> Describe(int buildProjectId, const QString& package)
    {
        // The saver belongs to the fixture, so it outlives this call; the next Describe replaces
        // it, and the one before is destroyed then.
        m_saver = std::make_unique<TKvBuildProjectSaver>();
        m_saver->Open(package);
        EXPECT_TRUE(m_saver->Extract(u"look"_s));
        return DescribePackageFiles(catalogue, openFiles, buildProjectId, m_saver->Files());
    }

    // Pairs of title and status let one comparison check the content, the number and the order of
    // the files.
    static QList<std::pair<QString, PackageFileStatus>> Statuses(const std::vector<PackageFile>& files)
    {
        QList<std::pair<QString, PackageFileStatus>> list;
        for (const PackageFile& file : files)
            list += {file.title, file.status};
        return list;
    }

    // Built from the catalogue of the base class, which is constructed before this member.
    TKvProjList openFiles{catalogue};

private:
    std::unique_ptr<TKvBuildProjectSaver> m_saver;
};

TEST_F(SectionPackageTest, CarriesASectionWithItsFilesToAnotherConstructionProject)
{
    const QString package = PackSection();
    const int other = BuildProject(u"乙"_s);
    EXPECT_EQ(Statuses(Describe(other, package)),
              (QList<std::pair<QString, PackageFileStatus>>{{u"一标"_s, PackageFileStatus::New},
                                                            {u"费率"_s, PackageFileStatus::New}}));

    ASSERT_TRUE(ImportInto(other, package));
    EXPECT_EQ(catalogue.ListSectionSums(other).size(), 1u);
    const QString copy = catalogue.GetChildFileName(other, u"一标"_s);
    EXPECT_EQ(GetTitleFromFile(copy), u"一标"_s);
    EXPECT_EQ(catalogue.GetValue(catalogue.FindChildID(other, u"一标"_s), SummaryColumn::Total), u"100"_s);
    EXPECT_EQ(catalogue.ListRelaFileNames(other, TManageProjects::Listing::All).size(), 1);

    // The second time both exist: nothing starts ticked, and a ticked section replaces the one there.
    const std::vector<PackageFile> again = Describe(other, package);
    EXPECT_EQ(Statuses(again), (QList<std::pair<QString, PackageFileStatus>>{{u"一标"_s, PackageFileStatus::Exists},
                                                                             {u"费率"_s, PackageFileStatus::Exists}}));
    EXPECT_TRUE(std::ranges::none_of(again, &PackageFile::ticked));
    // Nothing is ticked now, so TakeAsOffered would leave an empty list. This chooser goes by kind
    // instead and keeps the section alone, as if the user had ticked it.
    ASSERT_TRUE(ImportInto(other, package, [](std::vector<PackageFile>& files) {
        std::erase_if(files, [](const PackageFile& file) { return !IsSectionKind(file.kind); });
        return true;
    }));
    // Still one section under the same file name: the import replaced the file and did not add a
    // second one beside it.
    EXPECT_EQ(catalogue.ListSectionSums(other).size(), 1u);
    EXPECT_EQ(catalogue.GetChildFileName(other, u"一标"_s), copy);
}

TEST_F(SectionPackageTest, AnImportedSectionKeepsTheLibraryFilesItNames)
{
    const int owner = BuildProject(u"甲"_s);
    const QString section =
        MakeSection(u"一标"_s, u"100"_s, u"0"_s, {{u"RelaFileList.csv"_s, u"ID,Name,FileType\n1,费率,2"_s}});
    catalogue.ImportFile(section, owner);
    catalogue.AddRelaFiles({MakeLibrary(u"FeeRate"_s, u"费率"_s, HomePath(u"f.zvf"_s))}, owner);
    const QString package = HomePath(u"out/甲.zbp"_s);
    WriteBuildProjectPackage(catalogue, owner, u"甲"_s, package);

    // The package lists the fee-rate file for the construction project; the section that names it gets it back.
    ExpectInput(u"建设项目[甲]已存在，请重新命名"_s, u"丁"_s);
    const Node* copy = ImportBuildProjectPackage(catalogue, package);
    ASSERT_TRUE(copy);
    // Looked up under the copy, as 甲 still has a section of the same title.
    const int copiedSection = catalogue.FindChildID(copy->ID(), u"一标"_s);
    const QString feeRate = catalogue.GetRelaFilePathByProject(copiedSection, RelatedFileType::FeeRate);
    ASSERT_FALSE(feeRate.isEmpty());
    EXPECT_EQ(GetTitleFromFile(feeRate), u"费率"_s);

    // So the section travels on with it, and arrives with it.
    const QString sectionPackage = HomePath(u"out/一标.zvpx"_s);
    WriteSectionPackage(catalogue, copiedSection, sectionPackage);
    const int other = BuildProject(u"乙"_s);
    EXPECT_EQ(Statuses(Describe(other, sectionPackage)),
              (QList<std::pair<QString, PackageFileStatus>>{{u"一标"_s, PackageFileStatus::New},
                                                            {u"费率"_s, PackageFileStatus::New}}));
    ASSERT_TRUE(ImportInto(other, sectionPackage));
    EXPECT_FALSE(catalogue.GetRelaFilePathByProject(catalogue.FindChildID(other, u"一标"_s), RelatedFileType::FeeRate)
                     .isEmpty());
}

TEST_F(SectionPackageTest, TellsOpenFilesAndLibrariesThatAreThereAlready)
{
    // The ration library lies in the folder for installed libraries and the fee-rate file does
    // not; this difference gives them different statuses in a project that has neither.
    const QString rationLib = WithTrailingSlash(GetConfigInfo().GetRationLibPath()) + u"定额.zvr"_s;
    const int owner = BuildProject(u"甲"_s);
    const int section = Import(owner, u"一标"_s);
    catalogue.AddSectionRelaFile(MakeLibrary(u"RationLib"_s, u"定额"_s, rationLib), owner, section);
    catalogue.AddSectionRelaFile(MakeLibrary(u"FeeRate"_s, u"费率"_s, HomePath(u"f.zvf"_s)), owner, section);
    const QString package = HomePath(u"out/一标.zvpx"_s);
    WriteSectionPackage(catalogue, section, package);

    const int other = BuildProject(u"乙"_s);
    const std::vector<PackageFile> files = Describe(other, package);
    EXPECT_EQ(Statuses(files),
              (QList<std::pair<QString, PackageFileStatus>>{{u"一标"_s, PackageFileStatus::New},
                                                            {u"定额"_s, PackageFileStatus::SameInstalled},
                                                            {u"费率"_s, PackageFileStatus::New}}));
    // In the project the package came from, the ration library matches both the project's file and
    // the installed one, and the match in the project wins. The fee-rate file counts as Exists
    // there, although the package was made from it.
    EXPECT_EQ(Statuses(Describe(owner, package)),
              (QList<std::pair<QString, PackageFileStatus>>{{u"一标"_s, PackageFileStatus::Exists},
                                                            {u"定额"_s, PackageFileStatus::SameInBuildProject},
                                                            {u"费率"_s, PackageFileStatus::Exists}}));

    // While the library is open, Open takes the place of the Exists reported just before. The
    // fee-rate file is the third entry, hence index 2. The handle is closed again because the
    // library list is reached through a global function and would otherwise keep the file open.
    const int handle = GetFeeRateLibs().Open(HomePath(u"f.zvf"_s));
    ASSERT_NE(handle, kNoFileHandle);
    EXPECT_EQ(Describe(owner, package)[2].status, PackageFileStatus::Open);
    GetFeeRateLibs().Close(handle);
}

TEST_F(SectionPackageTest, TickingFollowsTheStatus)
{
    struct Case
    {
        PackageFileStatus status;
        bool ticked;
        QString text;
        QString refusal;
    };
    // The tick changes the text only for Exists, where it announces the overwriting. New and
    // Exists give no refusal and can be ticked; the other three statuses explain why they cannot.
    const Case cases[] = {
        {PackageFileStatus::New, true, {}, {}},
        {PackageFileStatus::Exists, false, u"已存在"_s, {}},
        {PackageFileStatus::Exists, true, u"已存在，导入时将被覆盖"_s, {}},
        {PackageFileStatus::Open, false, u"已经被打开"_s, u"已经打开的文件不能导入。"_s},
        {PackageFileStatus::SameInBuildProject, false, u"存在完全相同的文件，不需要导入"_s,
         u"已存在完全相同的文件，无需导入。"_s},
        {PackageFileStatus::SameInstalled, false, u"存在完全相同的文件，不需要导入"_s,
         u"已存在完全相同的文件，无需导入。"_s},
    };
    for (const Case& entry : cases) {
        const PackageFile file{.status = entry.status, .ticked = entry.ticked};
        // The status is added to the message because the loop runs through all rows, and a failure
        // would not tell which one it was.
        EXPECT_EQ(file.StatusText(), entry.text) << int(entry.status);
        EXPECT_EQ(file.RefusalToTick(), entry.refusal) << int(entry.status);
    }
}

TEST_F(SectionPackageTest, AsksForAnotherNameWhenASectionOfThatTitleExists)
{
    const int target = BuildProject(u"乙"_s);
    Import(target, u"一标"_s);
    const QString outside = MakeSection(u"一标"_s, u"300"_s);

    // No value stands for a cancelled question: the import fails and the project keeps its single
    // section.
    ExpectInput(u"[一标]已存在，如确实需要导入该文件，请重命名"_s, std::nullopt);
    EXPECT_FALSE(ImportInto(target, outside));
    VerifyPrompts();
    EXPECT_EQ(catalogue.ListSectionSums(target).size(), 1u);

    // An empty name is no name: the question comes again.
    ExpectInput(u"[一标]已存在，如确实需要导入该文件，请重命名"_s, u""_s);
    // The blanks around the answer are trimmed, so the section is found below as 一标二.
    ExpectInput(u"[一标]已存在，如确实需要导入该文件，请重命名"_s, u" 一标二 "_s);
    ASSERT_TRUE(ImportInto(target, outside));
    VerifyPrompts();
    const QString copy = catalogue.GetChildFileName(target, u"一标二"_s);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(GetTitleFromFile(copy), u"一标二"_s);
    // The new title goes into the imported copy; the file outside stays as it was.
    EXPECT_EQ(GetTitleFromFile(outside), u"一标"_s);
}

TEST_F(SectionPackageTest, SendsFixedBillsPackagesToTheirOwnCommand)
{
    // The length is given because the bytes contain zeros: without it the array would end after
    // the first byte. Four bytes of mark and four of text make 8.
    const QString ztb = WriteHomeFile(u"清单.ztb"_s, QByteArray("\x02\0\0\0rest", 8));
    ExpectWarning(u"导入失败！.ztb文件为固化清单格式，请使用固化清单按钮接收文件。"_s);
    EXPECT_FALSE(ImportInto(BuildProject(u"乙"_s), ztb));
    VerifyPrompts();
}

TEST_F(SectionPackageTest, AFolderSelectedGetsANewConstructionProjectNamedAfterTheFirstFile)
{
    Node& folder = catalogue.AddFolder(nullptr, u"文件夹"_s);
    // A folder cannot hold the sections directly here, so the import creates a construction
    // project in it, titled after the first file, and puts both files there.
    catalogue.SelectNode(folder.ID());
    const QStringList files{MakeSection(u"一标"_s), MakeSection(u"二标"_s)};
    ImportChosenFiles(catalogue, openFiles, files, TakeAsOffered);
    const Node* created = catalogue.FindBuildProjectInSelection(u"一标"_s);
    ASSERT_TRUE(created);
    EXPECT_EQ(catalogue.ListSectionSums(created->ID()).size(), 2u);

    // The selection returns to the folder to repeat the same start. The title taken from the first
    // file is now in use, so the import is refused as a whole and no second project appears.
    catalogue.SelectNode(folder.ID());
    ExpectWarning(u"存在同名建设项目[一标]，无法新建建设项目导入该分段。"_s);
    ImportChosenFiles(catalogue, openFiles, files, TakeAsOffered);
    VerifyPrompts();
    EXPECT_EQ(catalogue.ListBuildProjects().size(), 1u);
}

} // namespace
} // namespace kovalt
