/*
 * Checks how files enter and leave the catalogue: sections are imported, reread and refused,
 * library files are attached and renamed, and deleted nodes leave copies behind. The tests build
 * small files in the test's home folder, drive the catalogue by its public calls, and compare both
 * its values and the files on disk. Importing takes the summary out of a file, and the sums of a
 * build project follow from its sections. Where a prompt is due, the expectation is set before the
 * call that raises it.
 */
#include "projects/catalogue/catalogue_fixture.h"

#include "data/archive/file_probes.h"
#include "foundation/settings/config_info.h"
#include "model/history/backup_folders.h"
#include "platform/files.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

using CatalogueFiles = CatalogueFixture;
using Foreign = TManageProjects::ForeignFile;
using Listing = TManageProjects::Listing;

TEST_F(CatalogueFiles, ImportReadsTheSummary)
{
    const QString file = MakeSection(
        u"预算"_s, u"100"_s, u"1"_s,
        {
            {u"ProjData.csv"_s, u"ID,Author,EditDate,FZFeeRate,BuildManageFeeFile\n1,张三,2024-03-05,0.07,4"_s},
            {u"FeeOthers.csv"_s, u"Profit,Tax\n7.42,9"_s},
            {u"RelaFileList.csv"_s, u"ID,Name,FileType\n1,定额,1\n2,费率甲,2"_s},
        });
    const int road = BuildProject(u"甲"_s);
    const Node* section = catalogue.ImportFile(file, road);
    ASSERT_TRUE(section);

    // The keys are column numbers, and the values trace back to the tables above or to
    // MakeSection's own: 80 and 72 are the two prices of bill 8, 10 is the price of bill 1, and 7
    // is the FZFeeRate 0.07 as a percentage. Column 3 takes the name of the listed file of type 2.
    const std::pair<int, const char*> expected[] = {
        {1, "预算"},  {2, "80"}, {25, "72"}, {35, "10"},  {3, "费率甲"}, {4, ""},   {8, "2024-03-05"}, {9, "张三"},
        {20, "7.42"}, {21, "9"}, {23, "7"},  {27, "7.5"}, {36, "7.5"},   {34, "0"}, {30, "4"},         {31, "0"},
    };
    for (const auto& [number, text] : expected)
        EXPECT_EQ(catalogue.GetValue(section->ID(), Column{number}), QString::fromUtf8(text)) << number;
    EXPECT_EQ(section->GetRecord()->ProjectType(), 1);
    // Importing the same file into the same build project again gives back the node that is
    // already there.
    EXPECT_EQ(catalogue.ImportFile(file, road), section);
    // Without a ProjData table the date falls back to day zero of the serial day count,
    // 1899-12-30.
    EXPECT_EQ(catalogue.GetValue(Import(road, u"空"_s), Column::EditDate), u"1899-12-30"_s);
}

// A section's file can be written behind the catalogue: a backup put back while the program was closed, another copy
// saved over it while it runs. The catalogue reads such a file again, and only such a file; what the user typed in
// the manager, which the section has not taken over yet, stays.
TEST_F(CatalogueFiles, AFileWrittenBehindTheCatalogueIsReadAgain)
{
    const int road = BuildProject(u"示范路"_s);
    const int a = Import(road, u"A标"_s, u"100"_s);
    Import(road, u"B标"_s, u"40"_s);
    EXPECT_FALSE(catalogue.ReadReplacedSections());
    catalogue.SetPropertyValue(a, Column::Author, u"张工"_s);

    catalogue.Save();
    catalogue.SetActive(false);
    // MakeSection derives the path from the name, so this overwrites the file that section a
    // refers to.
    MakeSection(u"A标"_s, u"250"_s);
    catalogue.SetActive(true);
    EXPECT_TRUE(catalogue.ReadReplacedSections());
    EXPECT_EQ(catalogue.GetValue(a, Column::Total), u"250"_s);
    // The build project follows at once: 250 + 40 = 290, and 300 + 40 = 340 after the second
    // write.
    EXPECT_EQ(catalogue.GetValue(road, Column::Total), u"290"_s);
    EXPECT_EQ(catalogue.GetValue(a, Column::Author), u"张工"_s);
    EXPECT_TRUE(catalogue.IsSummaryChanged(a));

    MakeSection(u"A标"_s, u"300"_s);
    EXPECT_TRUE(catalogue.ReadReplacedSections());
    EXPECT_EQ(catalogue.GetValue(road, Column::Total), u"340"_s);
    // The call above brought the catalogue up to date, so another one finds nothing new.
    EXPECT_FALSE(catalogue.ReadReplacedSections());
}

TEST_F(CatalogueFiles, RefusedImportsAddNothing)
{
    const int road = BuildProject(u"甲"_s);
    // A missing file is refused with a null result; the two hints below belong to the calls that
    // follow them.
    EXPECT_FALSE(catalogue.ImportFile(HomePath(u"missing.zvp"_s), road));
    ExpectHint(u"较早版本"_s);
    EXPECT_FALSE(catalogue.ImportFile(WriteHomeFile(u"text.zvp"_s, "text"), road));
    ExpectHint(u"不是一个有效的Kovalt概预算项目文件"_s);
    EXPECT_FALSE(catalogue.ImportFile(MakeLibrary(u"FeeRate"_s, u"费率"_s, HomePath(u"f.zvf"_s)), road));
    // The project type x is not a number, so here the import throws instead of returning null.
    EXPECT_THROW(catalogue.ImportFile(MakeSection(u"A"_s, u"1"_s, u"x"_s), road), ConversionError);
    EXPECT_EQ(Outline(), u"甲"_s);
}

TEST_F(CatalogueFiles, AddFilesSortsThemByKind)
{
    const int first = BuildProject(u"甲"_s);
    const int second = BuildProject(u"乙"_s);
    const int a = Import(first, u"A"_s);
    // A section already in the catalogue, a new section, a library, and a text file that is passed
    // over. The false of the first entry ends up as its cleared selection.
    const FileToAdd files[] = {
        {catalogue.FindNode(a)->FileName(), false},
        {MakeSection(u"B"_s)},
        {MakeLibrary(u"UnitPrice"_s, u"单价"_s, HomePath(u"p.zvu"_s))},
        {WriteHomeFile(u"notes.txt"_s, "text")},
    };
    // The selected node decides where new files go, so B and the library land in 乙, not in 甲.
    catalogue.SelectNode(second);
    catalogue.AddFiles(files);
    EXPECT_EQ(Outline(), u"甲 甲\\A 乙 乙\\B"_s);
    EXPECT_FALSE(catalogue.FindProjectByID(a)->Selected());
    // The library is used where it lies, unlike with AddRelaFiles, which copies into the projects
    // folder.
    EXPECT_EQ(catalogue.FindRelaFileName(second, u"单价"_s, RelatedFileType::UnitPrice), HomePath(u"p.zvu"_s));
}

TEST_F(CatalogueFiles, LibraryFilesAreCopiedOnceAndRenamedEverywhere)
{
    const int road = BuildProject(u"甲"_s);
    const int a = Import(road, u"A"_s);
    const QString outside = MakeLibrary(u"FeeRate"_s, u"费率"_s, HomePath(u"f.zvf"_s));
    // The same path given twice counts once, so three entries give two files.
    catalogue.AddRelaFiles({outside, outside, MakeLibrary(u"FeeRate"_s, u"另一"_s, HomePath(u"g.zvf"_s))}, road);
    const std::vector<LibraryFile> files = catalogue.ListFeeRateFiles(road, Listing::All);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].fileName.startsWith(GetConfigInfo().GetProjectsPath()));

    catalogue.SetValue(a, Column::FeeRateFile, u"费率"_s);
    catalogue.SetSectionRelaFiles(a, RelatedFileType::FeeRate, std::span(files).first(1));
    catalogue.Save();
    // Setting the same files again right after a save must leave nothing to save.
    catalogue.SetSectionRelaFiles(a, RelatedFileType::FeeRate, std::span(files).first(1));
    EXPECT_FALSE(catalogue.HasChanges());
    EXPECT_EQ(catalogue.ListRelaFileNames(road, Listing::All).size(), 3);

    ExpectHint(u"费率文件[另一]已存在，请重新命名。"_s);
    // The first name belongs to the other library and is refused; the second is free. The rename
    // has to reach the cell, the related file and the title inside the copy, while the file
    // outside keeps its own title.
    Type(a, u"FeeFile", u"另一"_s);
    Type(a, u"FeeFile", u"新费率"_s);
    EXPECT_EQ(Cell(a, u"FeeFile"), u"新费率"_s);
    EXPECT_EQ(catalogue.GetRelaFileNameByProject(a, RelatedFileType::FeeRate), u"新费率"_s);
    EXPECT_EQ(GetTitleFromFile(files[0].fileName), u"新费率"_s);
    EXPECT_EQ(GetTitleFromFile(outside), u"费率"_s);
}

TEST_F(CatalogueFiles, DeletingKeepsACopyAndSparesWhatOthersUse)
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // Puts the variable back on any way out of the test, a thrown exception included, since the
    // environment belongs to the whole process.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
    CreateFolder(HomePath(u"desktop"_s));
    qputenv("XDG_DATA_HOME", HomePath(u"desktop"_s).toUtf8());

    const int doomed = BuildProject(u"F\\甲"_s);
    const int other = BuildProject(u"乙"_s);
    const QString own = catalogue.FindNode(Import(doomed, u"A"_s))->FileName();
    const QString twice = catalogue.FindNode(Import(doomed, u"B"_s))->FileName();
    // The second build project uses the file of B as well, which must save it from deletion.
    catalogue.ImportFile(twice, other);
    WriteBackupDescription(RestorePointFolder(own), {}, {});
    // Read now, since the file is gone after the deletion and its copy is compared with this.
    const QByteArray content = ReadFile(own);

    const QString folder = GetConfigInfo().GetProjectsPath();
    const QString ownRates = MakeLibrary(u"FeeRate"_s, u"自用"_s, folder + u"own"_s);
    // Three reasons to stay: another build project uses the first, the second lies outside the
    // projects folder, and the third is a RationLib, which is kept although it lies inside that
    // folder. 自用 meets none of them and goes.
    const QStringList spared = {
        MakeLibrary(u"FeeRate"_s, u"共用"_s, folder + u"shared"_s),
        MakeLibrary(u"UnitPrice"_s, u"外部"_s, HomePath(u"outside.zvu"_s)),
        MakeLibrary(u"RationLib"_s, u"定额"_s, folder + u"rations"_s),
    };
    for (const QString& file : spared + QStringList{ownRates})
        catalogue.AddRelaFile(file, doomed, Foreign::Attach);
    catalogue.AddRelaFile(spared[0], other, Foreign::Attach);

    // The parent is folder F, so the deletion takes in everything below it. It is saved at once,
    // hence no changes are left.
    catalogue.DeleteNode(*catalogue.GetParentNode(doomed));
    EXPECT_FALSE(catalogue.HasChanges());
    EXPECT_EQ(Outline(), u"乙 乙\\B"_s);
    EXPECT_FALSE(catalogue.FindPropertiesByID(doomed));
    EXPECT_EQ(ReadFile(HomePath(u"Pro_BackUp/BackUpFiles/Del/A.zvp/A.zvp"_s)), content);
    EXPECT_EQ(ReadTextFile(HomePath(u"Pro_BackUp/BackUpFiles/Del/A.zvp/说明.txt"_s)),
              u"建设项目：F\\甲\r\n标段：A\r\n"_s);
    for (const QString& gone : {own, ownRates, RestorePointFolder(own)})
        EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
    for (const QString& kept : spared + QStringList{twice})
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
}

TEST_F(CatalogueFiles, DeletedFilesOfOneNameAreBothKept)
{
    // Both rounds write and delete a file of the same name, so the second copy meets the folder of
    // the first and goes to one with the prefix 2-.
    for (const QString& total : {u"1"_s, u"2"_s})
        catalogue.DeleteNode(*catalogue.FindNode(Import(BuildProject(u"甲"_s), u"A"_s, total)));
    EXPECT_TRUE(QFile::exists(DeletedSectionsFolder() + u"A.zvp/A.zvp"_s));
    EXPECT_TRUE(QFile::exists(DeletedSectionsFolder() + u"2-A.zvp/A.zvp"_s));
}

TEST_F(CatalogueFiles, NothingIsDeletedWhenACopyFails)
{
    const int road = BuildProject(u"甲"_s);
    const QString first = catalogue.FindNode(Import(road, u"A"_s))->FileName();
    Import(road, u"B"_s);
    // Fails the copy of B and no other. A must survive that, so the copies have to be complete
    // before the first file is removed.
    const ReplaceObserver fullDisk([](ReplaceStep, const QString& path, const QString&) {
        if (path.endsWith(u"B.zvp"))
            throw FileError(u"磁盘已满"_s);
    });
    EXPECT_THROW(catalogue.DeleteNode(*catalogue.FindNode(road)), FileError);
    EXPECT_EQ(Outline(), u"甲 甲\\A 甲\\B"_s);
    EXPECT_TRUE(QFile::exists(first));
}

} // namespace
} // namespace kovalt
