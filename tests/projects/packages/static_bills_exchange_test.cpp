/*
 * Plays both sides of the fixed-bills exchange: the owner exports a section as a .ztb package, a
 * bidder imports and prices it, and the owner takes the priced package back. The fixture changes
 * the example section on disk and then opens a workspace on it, and both sides run in that one
 * workspace under different construction projects. An identifier in the file headers ties a
 * package to the section it came from, and a completed new export by the owner replaces it. The
 * tests therefore follow that identifier, the exported mark and the stripped prices through
 * unpacked packages.
 */
#include "projects/packages/static_bills_exchange.h"

#include "cancelling_display.h"
#include "data/archive/database_archivers.h"
#include "data/archive/file_probes.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_record.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/example_project.h"
#include "projects/packages/ztb_file.h"
#include "projects/workspace.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kovalt {
namespace {

// The example's bills section, with bill 101 locked at 10 × 12.5 and 102 left open at 20 × 30 with its rations.
class FixedBillsExchange : public HomeFixture
{
protected:
    // The bills are changed and saved before the workspace is created, so it starts from the
    // changed file. Failures are reported with EXPECT, as the ASSERT macros return from the
    // function and cannot be used in a constructor.
    FixedBillsExchange()
    {
        SeedUserFolder();
        ListExampleAtFirstStart();
        TKvProjectFileArchiver file;
        EXPECT_TRUE(file.SetFileName(Section()) && file.Open());
        file.GetConnection().ExecuteScript(
            u"UPDATE Bills SET Locked = 1, Quantity = 10, UnitPrice = 12.5, TotalPrice = 125 WHERE Code = '101';"
            "UPDATE Bills SET Locked = 0, Quantity = 20, UnitPrice = 30, TotalPrice = 600, BuildingFee = 9 "
            "WHERE Code = '102';"_s);
        EXPECT_TRUE(file.Save());
        m_workspace = std::make_unique<Workspace>();
    }

    QString Section() const { return HomePath(u"例题/示例公路/示例清单标段.zvp"_s); }
    TManageProjects& Catalogue() const { return m_workspace->Catalogue(); }

    // An empty target plays a user who cancels the file dialog. The result is the path of the
    // written package, or empty when none was written; m_proposed changes only if the export gets
    // as far as asking for a file.
    QString Export(const QString& sectionFile, ExchangeSide side, const QString& target)
    {
        StaticBillsHooks hooks;
        hooks.chooseExportFile = [&](const QString& proposed) -> std::optional<QString> {
            m_proposed = proposed;
            if (target.isEmpty())
                return std::nullopt;
            return target;
        };
        return ExportStaticBills(*m_workspace, sectionFile, side, hooks);
    }

    // The records of a package, unpacked into a folder of the test.
    std::vector<StaticBillsRecord> Unpack(const QString& package)
    {
        // Each call gets a folder of its own, unpacked1, then unpacked2, so files from an earlier
        // package stay on disk and can be compared with a later one.
        const QString folder = HomePath(u"unpacked%1"_s.arg(++m_unpacked));
        QDir().mkpath(folder);
        return ReadStaticBillsPackage(package, folder, u"section.zvb"_s);
    }

    std::unique_ptr<Workspace> m_workspace;
    QString m_proposed;
    int m_unpacked = 0;
};

TEST_F(FixedBillsExchange, TheOwnersPackageKeepsOnlyTheLockedBillsPrices)
{
    const QString target = HomePath(u"out/一标.ztb"_s);
    // The target is given without an extension, and the returned path shows that .ztb was added.
    ASSERT_EQ(Export(Section(), ExchangeSide::Owner, HomePath(u"out/一标"_s)), target);
    EXPECT_TRUE(m_proposed.endsWith(u"示例公路/示例清单标段.ztb"_s)) << m_proposed.toStdString();

    const QByteArray bytes = [&] {
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    // The mark takes 4 bytes and a zeroed block 2049, so the first record starts at 2053. Its name
    // is stored as zeros, and its kind index follows 512 bytes into the record, lowest byte first:
    // 07 00 00 00 reads as 7.
    EXPECT_EQ(bytes.first(4), QByteArray("\x02\0\0\0", 4));
    EXPECT_EQ(bytes.mid(4, 2049), QByteArray(2049, '\0'));
    EXPECT_EQ(bytes.mid(2053, 256), QByteArray(256, '\0'));
    EXPECT_EQ(bytes.mid(2053 + 512, 4), QByteArray("\x07\0\0\0", 4));

    const auto records = Unpack(target);
    ASSERT_GE(records.size(), 1U);
    const TKvFileHeader header = ReadDataFileHeader(records[0].fileName);
    EXPECT_EQ(header.FileKind(), DataFileKind::FixedBills);
    EXPECT_EQ(header.BuildProjectName(), u"示例公路"_s);
    EXPECT_EQ(header.SectionName(), u"示例清单标段"_s);
    // The title follows the name chosen for the package, while the section name stays that of the
    // source.
    EXPECT_EQ(header.Title(), u"一标"_s);
    EXPECT_FALSE(header.FixedBillsExported());
    EXPECT_EQ(header.FixedBillsID().size(), 32);
    const TKvFileHeader source = ReadDataFileHeader(Section());
    // Package and source share the identifier, but only the source is marked as exported. In a
    // received package that mark would mean that the bidder had already sent it back.
    EXPECT_EQ(header.FixedBillsID(), source.FixedBillsID());
    EXPECT_TRUE(source.FixedBillsExported());
    // The section is record 0, so the check of the libraries' kinds starts at 1.
    for (size_t i = 1; i < records.size(); ++i)
        EXPECT_TRUE(records[i].kindIndex == 2 || records[i].kindIndex == 3) << records[i].name.toStdString();

    TKvProjectFileArchiver file;
    ASSERT_TRUE(file.SetFileName(records[0].fileName) && file.Open());
    SqlDatabase& db = file.GetConnection();
    // Bill 101 is locked and keeps 12.5 and 125; bill 102 is open and loses its 30, 600 and 9.
    // SQLite writes a real number with a decimal point when it joins it to text, hence 125.0 and
    // 0.0.
    EXPECT_EQ(db.QueryValue(u"SELECT UnitPrice || '/' || TotalPrice FROM Bills WHERE Code = '101'"_s).ToString(),
              u"12.5/125.0"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT UnitPrice || '/' || TotalPrice || '/' || BuildingFee FROM Bills "
                            "WHERE Code = '102'"_s)
                  .ToString(),
              u"0.0/0.0/0.0"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT COUNT(*) FROM RationCalcList"_s).ToInt(), 0);
    EXPECT_EQ(db.QueryValue(u"SELECT COUNT(*) FROM GLJList"_s).ToInt(), 0);
}

TEST_F(FixedBillsExchange, ACancelledExportVoidsNothingAndARepeatedOneVoidsTheEarlierPackage)
{
    const QString first = Export(Section(), ExchangeSide::Owner, HomePath(u"一标.ztb"_s));
    ASSERT_FALSE(first.isEmpty());
    // This file stays in its own folder and keeps the first identifier, whatever is later written
    // over the package.
    const QString received = Unpack(first)[0].fileName;
    const int buildProjectId = Catalogue().GetParentID(Catalogue().GetProjectID(Section()));
    EXPECT_TRUE(IsOwnStaticBills(Catalogue(), received, buildProjectId));

    // The question comes before the file dialog, so Yes followed by a cancelled dialog must still
    // leave the earlier package valid.
    ExpectQuestion(u"之前生成的固化清单文件将作废"_s, Answer::Yes);
    EXPECT_TRUE(Export(Section(), ExchangeSide::Owner, {}).isEmpty());
    EXPECT_TRUE(IsOwnStaticBills(Catalogue(), received, buildProjectId));

    ExpectQuestion(u"之前生成的固化清单文件将作废"_s, Answer::No);
    EXPECT_TRUE(Export(Section(), ExchangeSide::Owner, HomePath(u"二.ztb"_s)).isEmpty());
    EXPECT_FALSE(QFile::exists(HomePath(u"二.ztb"_s)));

    ExpectQuestion(u"之前生成的固化清单文件将作废"_s, Answer::Yes);
    EXPECT_FALSE(Export(Section(), ExchangeSide::Owner, HomePath(u"一标.ztb"_s)).isEmpty());
    // The second export wrote to the same path. The file unpacked earlier still has the old
    // identifier and no longer counts, while unpacking that path again gives the new one.
    EXPECT_FALSE(IsOwnStaticBills(Catalogue(), received, buildProjectId));
    EXPECT_TRUE(IsOwnStaticBills(Catalogue(), Unpack(first)[0].fileName, buildProjectId));
}

TEST_F(FixedBillsExchange, ABidderPricesTheBillsAndTheOwnerAcceptsThemUntilHeExportsAgain)
{
    TManageProjects& catalogue = Catalogue();
    const int ownerProject = catalogue.GetParentID(catalogue.GetProjectID(Section()));
    const QString owners = Export(Section(), ExchangeSide::Owner, HomePath(u"一标.ztb"_s));
    ASSERT_FALSE(owners.isEmpty());

    const int bidderProject = catalogue.NewBuildProject(u"投标项目"_s).ID();
    // A blank name is not accepted, so the question comes a second time. The answer is added to
    // the package's title: 一标 and 丙 give 一标【丙】.
    ExpectInput(u"请输入投标单位的名称:"_s, u" "_s);
    ExpectInput(u"请输入投标单位的名称:"_s, u"丙"_s);
    const QString bidders = ImportStaticBills(*m_workspace, owners, ExchangeSide::Bidder, bidderProject);
    ASSERT_FALSE(bidders.isEmpty());
    VerifyPrompts();
    EXPECT_TRUE(catalogue.FindChildNode(bidderProject, u"一标【丙】"_s));
    EXPECT_EQ(GetTitleFromFile(bidders), u"一标【丙】"_s);

    // The same bidder name leads to a title that is taken. The blank answer repeats the question
    // and the missing one cancels the import.
    ExpectInput(u"请输入投标单位的名称:"_s, u"丙"_s);
    ExpectInput(u"[一标【丙】]已存在，如确实需要导入该文件，请重命名"_s, u" "_s);
    ExpectInput(u"[一标【丙】]已存在，如确实需要导入该文件，请重命名"_s, std::nullopt);
    EXPECT_TRUE(ImportStaticBills(*m_workspace, owners, ExchangeSide::Bidder, bidderProject).isEmpty());
    VerifyPrompts();

    const QString returned = HomePath(u"报价.ztb"_s);
    // Without a tender price the bidder's export stops before it writes a file or marks the
    // section as sent back.
    ExpectWarning(u"无法导出最终报价清单!请填入报价单价和报价金额后，再进行上交最终报价"_s);
    EXPECT_TRUE(Export(bidders, ExchangeSide::Bidder, returned).isEmpty());
    EXPECT_FALSE(QFile::exists(returned));
    EXPECT_FALSE(ReadDataFileHeader(bidders).FixedBillsExported());

    {
        TKvProjectFileArchiver file;
        ASSERT_TRUE(file.SetFileName(bidders) && file.Open());
        file.GetConnection().ExecuteScript(u"UPDATE Bills SET TenderTotalPrice = 725 WHERE ID = 1"_s);
        ASSERT_TRUE(file.Save());
    }
    const QString ownersId = ReadDataFileHeader(bidders).FixedBillsID();
    ASSERT_EQ(Export(bidders, ExchangeSide::Bidder, returned), returned);
    // The bidder's section is marked as sent back, and keeps the owner's identifier.
    EXPECT_TRUE(ReadDataFileHeader(bidders).FixedBillsExported());
    EXPECT_EQ(ReadDataFileHeader(bidders).FixedBillsID(), ownersId);

    // The owner breaks off a new export at the file dialog, so his identifier stays and the
    // bidder's package is still accepted.
    ExpectQuestion(u"之前生成的固化清单文件将作废"_s, Answer::Yes);
    EXPECT_TRUE(Export(Section(), ExchangeSide::Owner, {}).isEmpty());
    EXPECT_FALSE(ImportStaticBills(*m_workspace, returned, ExchangeSide::Owner, ownerProject).isEmpty());
    VerifyPrompts();

    // This export is completed and gives the section a new identifier. The returned package
    // carries the old one, so the same import that just succeeded is now refused.
    ExpectQuestion(u"之前生成的固化清单文件将作废"_s, Answer::Yes);
    ASSERT_FALSE(Export(Section(), ExchangeSide::Owner, HomePath(u"一标.ztb"_s)).isEmpty());
    ExpectHint(u"或此文件不是业主最后导出的固化清单!"_s);
    EXPECT_TRUE(ImportStaticBills(*m_workspace, returned, ExchangeSide::Owner, ownerProject).isEmpty());
}

TEST_F(FixedBillsExchange, RefusesWhatIsNoFixedBillsPackage)
{
    const int target = Catalogue().NewBuildProject(u"投标项目"_s).ID();
    ExpectWarning(u"您导入的文件不属于固化清单文件！"_s);
    EXPECT_TRUE(ImportStaticBills(*m_workspace, Section(), ExchangeSide::Bidder, target).isEmpty());
    VerifyPrompts();

    // The right mark, but an ordinary project as its first record.
    const QString disguised = HomePath(u"伪装.ztb"_s);
    // The kind index is the one a real package has, so this file gets past the check that stopped
    // the plain section above. It is refused, with a different prompt, by what the section's own
    // header says.
    WriteStaticBillsPackage(disguised, {{.kindIndex = kFixedBillsKindIndex, .fileName = Section()}});
    ExpectHint(u"导入失败！该文件不属于固化清单文件！"_s);
    EXPECT_TRUE(ImportStaticBills(*m_workspace, disguised, ExchangeSide::Bidder, target).isEmpty());
    VerifyPrompts();
    EXPECT_TRUE(Catalogue().ListSectionSums(target).empty());
}

TEST_F(FixedBillsExchange, TheBiddersLibrariesCarryHisNameAndTheOwnerReceivesOnlyUnderHisProject)
{
    TManageProjects& catalogue = Catalogue();
    const QString owners = Export(Section(), ExchangeSide::Owner, HomePath(u"一标.ztb"_s));
    ASSERT_FALSE(owners.isEmpty());
    const int bidderProject = catalogue.NewBuildProject(u"投标项目"_s).ID();
    ExpectInput(u"请输入投标单位的名称:"_s, u"丙"_s);
    const QString bidders = ImportStaticBills(*m_workspace, owners, ExchangeSide::Bidder, bidderProject);
    ASSERT_FALSE(bidders.isEmpty());

    const int section = catalogue.GetProjectID(bidders);
    QStringList libraries;
    // Each row becomes its file type and title, such as "2 一标【丙】". The list is sorted afterwards,
    // so the order of the catalogue rows does not matter.
    for (const RelaFileRecord& row : catalogue.RelaFilesOf(bidderProject))
        if (row.ProjectID() == section)
            libraries += QString::number(row.FileType()) + u' ' + GetTitleFromFile(row.Path());
    libraries.sort();
    EXPECT_EQ(libraries, (QStringList{u"2 一标【丙】"_s, u"3 一标【丙】"_s}));
    EXPECT_EQ(catalogue.GetValue(section, SummaryColumn::FeeRateFile), u"一标【丙】"_s);
    EXPECT_EQ(catalogue.GetValue(section, SummaryColumn::UnitPriceFile), u"一标【丙】"_s);

    {
        TKvProjectFileArchiver file;
        ASSERT_TRUE(file.SetFileName(bidders) && file.Open());
        file.GetConnection().ExecuteScript(u"UPDATE Bills SET TenderTotalPrice = 725 WHERE ID = 1"_s);
        ASSERT_TRUE(file.Save());
    }
    const QString returned = HomePath(u"报价.ztb"_s);
    const QString ownersId = ReadDataFileHeader(bidders).FixedBillsID();
    ASSERT_EQ(Export(bidders, ExchangeSide::Bidder, returned), returned);
    // The bidder's section is marked as sent back, and keeps the owner's identifier.
    EXPECT_TRUE(ReadDataFileHeader(bidders).FixedBillsExported());
    EXPECT_EQ(ReadDataFileHeader(bidders).FixedBillsID(), ownersId);
    ExpectHint(u"找不到源文件，请业主在源文件所在建设项目下接收数据。\r\n或此文件不是业主最后导出的固化清单!"_s);
    // The package and its identifier are in order, but the owner's section lies under another
    // construction project. The source is looked for only under the project given, so the import
    // finds none.
    EXPECT_TRUE(ImportStaticBills(*m_workspace, returned, ExchangeSide::Owner, bidderProject).isEmpty());
    VerifyPrompts();
}

// Junk beside the libraries, a library without a name and thousands of copies of one, as a damaged or hand-made package
// may hold.
TEST_F(FixedBillsExchange, ABidderReceivesOnlyTheLibrariesThePackageNamesUnderSoundNames)
{
    TManageProjects& catalogue = Catalogue();
    const auto owners = Unpack(Export(Section(), ExchangeSide::Owner, HomePath(u"一标.ztb"_s)));
    ASSERT_EQ(owners.size(), 3U);
    // The result of the search is dereferenced unchecked, so the kind must be present; it is
    // called only with 2 and 3, the kinds of the two libraries in the exported package.
    const auto recordOf = [&](int kind) {
        return *std::find_if(owners.begin(), owners.end(),
                             [&](const auto& record) { return record.kindIndex == kind; });
    };
    // After the section come a kind 2 record that is no data file, a record of kind 9, and a real
    // library without a name. With the 3000 copies below that makes 3003 records, of which one of
    // kind 2 and one of kind 3 may arrive.
    std::vector<StaticBillsRecord> records{owners[0],
                                           {u"说明.zvf"_s, 2, WriteHomeFile(u"junk.zvf"_s, "no data file")},
                                           {u"工具.exe"_s, 9, recordOf(3).fileName},
                                           {{}, 2, recordOf(2).fileName}};
    for (int i = 0; i < 3000; ++i)
        records.push_back({u"单价.zvu"_s, 3, recordOf(3).fileName});
    const QString package = HomePath(u"手工.ztb"_s);
    WriteStaticBillsPackage(package, records);

    const QDir projects(GetConfigInfo().GetProjectsPath());
    // Taken before the first import, so it serves both to show that the cancelled one leaves no
    // file behind and to find what the second one adds.
    const QStringList before = projects.entryList(QDir::Files);
    const int bidderProject = catalogue.NewBuildProject(u"投标项目"_s).ID();
    {
        // The thousands of records give the import enough steps to show its progress 50 times. The
        // display is declared before the scope that uses it, so it is destroyed after it, and the
        // inner block ends both before the second import, which must not be cancelled.
        CancellingDisplay display(50);
        const ProgressDisplayScope scope(display);
        EXPECT_TRUE(ImportStaticBills(*m_workspace, package, ExchangeSide::Bidder, bidderProject).isEmpty());
        EXPECT_EQ(display.Title(), u"正在导入固化清单>>>"_s);
        EXPECT_EQ(projects.entryList(QDir::Files), before);
    }
    ExpectInput(u"请输入投标单位的名称:"_s, u"丙"_s);
    const QString section = ImportStaticBills(*m_workspace, package, ExchangeSide::Bidder, bidderProject);
    ASSERT_FALSE(section.isEmpty());
    VerifyPrompts();

    QStringList named{ExtractFileName(section)};
    for (const RelaFileRecord& row : catalogue.RelaFilesOf(bidderProject))
        named += QString::number(row.FileType()) + u' ' + QFileInfo(row.Path()).suffix();
    // The first entry is the section's file name, which mid(1) leaves out.
    EXPECT_EQ(named.mid(1), (QStringList{u"2 zvf"_s, u"3 zvu"_s}));
    QStringList added = projects.entryList(QDir::Files);
    added.removeIf([&](const QString& name) { return before.contains(name); });
    // One section and two libraries make three new files, however many records the package held.
    EXPECT_EQ(added.size(), 3) << added.join(u' ').toStdString();
    // A name ending in a dot would be one whose extension was lost, which the library without a
    // name could lead to.
    for (const QString& name : added)
        EXPECT_FALSE(name.endsWith(u'.')) << name.toStdString();
}

TEST_F(FixedBillsExchange, AnOpenSectionKeepsTheNewIdentifierThroughItsNextSave)
{
    // The project is open before the export, so it holds a header from before the new identifier.
    // Its next save must not write the old identifier back over the one in the file.
    TKvProject* open = m_workspace->OpenProject(Section());
    ASSERT_TRUE(open);
    const QString package = Export(Section(), ExchangeSide::Owner, HomePath(u"一标.ztb"_s));
    ASSERT_FALSE(package.isEmpty());
    const QString issued = ReadDataFileHeader(Unpack(package)[0].fileName).FixedBillsID();

    ASSERT_TRUE(m_workspace->Save(*open));
    const TKvFileHeader source = ReadDataFileHeader(Section());
    EXPECT_EQ(source.FixedBillsID(), issued);
    EXPECT_TRUE(source.FixedBillsExported());
}

TEST_F(FixedBillsExchange, AnOpenSectionIsPackedWithItsUnsavedEdits)
{
    TKvProject* open = m_workspace->OpenProject(Section());
    ASSERT_TRUE(open);
    TKvBillsData& bills = open->BillsData();
    TKvBillsItem* locked = nullptr;
    // The loop keeps the first bill with code 101 and passes over later ones. Its ID is remembered
    // to find the same row in the package, where the changed name is read.
    for (TKvBillsItem* bill : bills.GetBillsTree().Nodes()) {
        if (!locked && bill->GetCode() == u"101"_s)
            locked = bill;
    }
    ASSERT_TRUE(locked);
    const int lockedId = TKvBillsItem::IdOf(locked);
    locked->GetRecord()->SetName(u"通则（复核）"_s);
    ASSERT_TRUE(open->IsModified());

    const QString package = Export(Section(), ExchangeSide::Owner, HomePath(u"一标.ztb"_s));
    ASSERT_FALSE(package.isEmpty());
    // The export saved the open section first, which is how the edit reached the package.
    EXPECT_FALSE(open->IsModified());
    TKvProjectFileArchiver file;
    ASSERT_TRUE(file.SetFileName(Unpack(package)[0].fileName) && file.Open());
    EXPECT_EQ(file.GetConnection().QueryValue(u"SELECT Name FROM Bills WHERE ID = %1"_s.arg(lockedId)).ToString(),
              u"通则（复核）"_s);
}

TEST_F(FixedBillsExchange, AFailedStrippingWritesNoPackageAndLeavesTheSectionUnmarked)
{
    {
        TKvProjectFileArchiver file;
        ASSERT_TRUE(file.SetFileName(Section()) && file.Open());
        // Stripping the prices needs this column, so dropping it makes that step fail in a file
        // that is otherwise readable.
        file.GetConnection().ExecuteScript(u"ALTER TABLE Bills DROP COLUMN XS_MachinePrice"_s);
        ASSERT_TRUE(file.Save());
    }
    const QString before = ReadDataFileHeader(Section()).FixedBillsID();

    ExpectWarning(u"表数据清0出错！"_s);
    ExpectWarning(u"清除源文件定额数据出错！"_s);
    EXPECT_TRUE(Export(Section(), ExchangeSide::Owner, HomePath(u"一标.ztb"_s)).isEmpty());
    EXPECT_FALSE(QFile::exists(HomePath(u"一标.ztb"_s)));
    // Neither the mark nor the identifier has changed: the section is touched only when the export
    // succeeds, so a failed one does not void a package sent earlier.
    const TKvFileHeader source = ReadDataFileHeader(Section());
    EXPECT_FALSE(source.FixedBillsExported());
    EXPECT_EQ(source.FixedBillsID(), before);
}

TEST_F(FixedBillsExchange, AStoredNameNeverLeavesTheFolderAndALyingSizeIsRefused)
{
    const QString section = HomePath(u"s.zvb"_s);
    const QString rates = WriteHomeFile(u"r.zvf"_s, "rates");
    QFile::copy(Section(), section);
    const QString package = HomePath(u"p.ztb"_s);
    // One name climbs out of the folder with backslashes and the other is an absolute path with
    // slashes; both kinds of separator have to be cut off on every platform.
    WriteStaticBillsPackage(package, {{{}, 7, section}, {u"..\\..\\x.zvf"_s, 2, rates}, {u"/tmp/y.zvf"_s, 3, rates}});

    const auto records = Unpack(package);
    ASSERT_EQ(records.size(), 3U);
    // The record still reports the name as stored, but the file is written under its last part
    // only, inside the folder given. The path unpacked1 holds because this is the first Unpack of
    // the test.
    EXPECT_EQ(records[1].name, u"..\\..\\x.zvf"_s);
    EXPECT_EQ(records[1].fileName, HomePath(u"unpacked1/x.zvf"_s));
    EXPECT_EQ(records[2].fileName, HomePath(u"unpacked1/y.zvf"_s));

    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The size of the first record follows its four-byte kind index, at 512 + 4 = 516. The bytes
    // written read as 2147483647, far more than the file holds, and reading must end in an Error.
    // The file is closed first so that the change is on disk.
    file.seek(2053 + 516);
    file.write(QByteArray("\xff\xff\xff\x7f", 4));
    file.close();
    EXPECT_THROW(Unpack(package), Error);
}

} // namespace
} // namespace kovalt
