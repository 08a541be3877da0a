/*
 * Exercises libraries of block files, which are folders on disk with a subfolder for each
 * category, and the cloning of a block's rations onto bills. Some tests work on the folders and on
 * the single-file form that ExportLib writes and ImportLib reads. Others save a bill as a block,
 * make a target current and clone, since the clone functions work from the current bill. Real-time
 * totals are compared with a full calculation, which is a history step too, so undoing a clone
 * after it takes two undos.
 */
#include "clipboard_fixture.h"

#include "data/history/operation_manager.h"
#include "interchange/blocks/block_clone.h"
#include "interchange/blocks/block_library.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/block_file.h"
#include "libraries/bills/bills_lib.h"
#include "model/bills/bills_data.h"
#include "model/bills/page/library_bills.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "tools/data/data_builder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// One entry of a library file, written by hand.
QByteArray LibEntry(const QByteArray& category, const QByteArray& fileName, qint32 size, const QByteArray& data)
{
    // The head is 567 bytes: a length byte and 50 bytes of category, a length byte at 51 and 255
    // bytes of file name, then the size at 307 as four little-endian bytes. Nothing is clipped and
    // size need not match data, so a test can write an unsound entry: a category of 60 bytes puts
    // 60 in its length byte and runs on into the fields of the name.
    QByteArray head(567, '\0');
    head[0] = static_cast<char>(category.size());
    head.replace(1, category.size(), category);
    head[51] = static_cast<char>(fileName.size());
    head.replace(52, fileName.size(), fileName);
    qToLittleEndian<qint32>(size, head.data() + 307);
    return head + data;
}

class BlockLibraries : public ClipboardProject
{
protected:
    void SetUp() override
    {
        // The base comes first, since Project() is used below. Real-time calculation is turned on
        // so that a clone changes the totals without a call to Calculate.
        ClipboardProject::SetUp();
        m_libs = &GetBlockLibs();
        Project().SetRealTimeCalc(true);
    }

    TBlockLib& MyLib() const { return *m_libs->FindLib(u"我的块模板库"_s); }

    /// The bill with its rations as a block of the default library's first category.
    TBlockFile& SaveBlock(const TKvBillsItem& bill, const QString& fileName)
    {
        const QString path = MyLib().GetFolder() + u"1.分类/"_s + fileName;
        const int row = bill.FlatIndex();
        const int kind = static_cast<int>(bill.GetSectionKind());
        EXPECT_TRUE(SaveBlockFile(Project(), {.firstRow = row, .lastRow = row, .billItemType = kind}, path,
                                  BlockForm::Archive));
        return *MyLib().AddFile(path);
    }

    // Apportioned rows are left out, so that the count of a cloned bill can be compared with that
    // of its source.
    int RationCount(const TKvBillsItem& bill) const
    {
        int count = 0;
        for (const TKvRationRecord& row : Rations().ListBillRations(bill.ID())) {
            if (!row.IsApportioned())
                ++count;
        }
        return count;
    }

    /// The real-time total has to be what a full calculation gives.
    void ExpectTotalsAgree()
    {
        // The real-time total has to be read first, as Calculate replaces it. Calculate also adds
        // a history step, which a test has to undo before it reaches its own.
        const Currency realTime = GrandTotal();
        Calculate();
        EXPECT_EQ(GrandTotal(), realTime);
    }

    // As a member it is built before SetUp asks for the libraries, and it lives until the test is
    // over.
    BlockLibsOwner m_blockLibs;
    TBlockLibs* m_libs = nullptr;
};

TEST_F(BlockLibraries, NewLibrariesHaveThreeCategoriesAndTheDefaultOneStays)
{
    const QStringList categories{u"1.分类"_s, u"2.分类"_s, u"3.分类"_s};
    EXPECT_EQ(MyLib().ListCategories(), categories);
    TBlockLib* lib = m_libs->NewLib(u"路面"_s);
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->ListCategories(), categories);
    EXPECT_EQ(m_libs->ActiveLib(), lib);
    EXPECT_FALSE(m_libs->NewLib(u"路面"_s));
    EXPECT_FALSE(m_libs->NewLib(u"../外面"_s));
    EXPECT_FALSE(QFileInfo::exists(HomePath(u"外面"_s)));

    EXPECT_FALSE(m_libs->DeleteLib(&MyLib()));
    EXPECT_TRUE(m_libs->DeleteLib(lib));
    EXPECT_FALSE(QFileInfo::exists(HomePath(u"块模板库/路面"_s)));
    EXPECT_EQ(m_libs->ListLibs(), QStringList{u"我的块模板库"_s});
}

TEST_F(BlockLibraries, ABatchSaveTakesThePricedLeavesBelowTheBill)
{
    const int parent = P().ID();
    // Without a quantity or a price C totals zero and is left out. D below has no rations either
    // but comes to 10 × 12.5 = 125, so it is the total that decides, not the rations.
    const int unpriced = AddBill({.code = u"203-2-3"_s, .name = u"C"_s, .units = u"m3"_s, .parentId = parent}).ID();
    const int priced = AddBill({.code = u"203-2-4"_s,
                                .name = u"D"_s,
                                .units = u"m3"_s,
                                .quantity = u"10"_s,
                                .unitPrice = u"12.5"_s,
                                .parentId = parent})
                           .ID();
    Calculate();
    ASSERT_EQ(Bill(unpriced).GetTotalPriceValue(), Currency{});
    EXPECT_EQ(BillsToSaveAsBlocks(P()), (std::vector<int>{A().ID(), B().ID(), priced}));
    EXPECT_EQ(BillsToSaveAsBlocks(A()), std::vector<int>{A().ID()});
    EXPECT_TRUE(BillsToSaveAsBlocks(Bill(unpriced)).empty());
}

TEST_F(BlockLibraries, ReloadFollowsTheDiskEvenWhenItIsEmpty)
{
    // Reload goes by the path alone: the content is a single letter, yet the file counts, and so
    // does the extension in lower case. The folder gives the category, and the space splits the
    // file name into code and name.
    const QString path = WriteHomeFile(u"块模板库/我的块模板库/2.分类/203-1 挖方.blk"_s, "x");
    MyLib().Reload();
    ASSERT_EQ(MyLib().Count(), 1);
    const TBlockFile& block = *MyLib().Files().front();
    EXPECT_EQ(block.Code(), u"203-1");
    EXPECT_EQ(block.Name(), u"挖方");
    EXPECT_EQ(block.Category(), u"2.分类");
    EXPECT_EQ(block.LibraryName(), u"我的块模板库");
    QFile::remove(path);
    MyLib().Reload();
    EXPECT_EQ(MyLib().Count(), 0);
}

TEST_F(BlockLibraries, LibraryFileRoundTripsEveryBlockByteForByte)
{
    const QString longCategory = QString(30, QChar(u'类')); // 60 bytes, of which 50 are kept
    // The length is given because the zero byte would otherwise end the text: three bytes and the
    // five of "plain" make 8.
    const QByteArray first("\x01\x02\x00plain", 8);
    const QByteArray second = QByteArray(3000, '\x7f');
    WriteHomeFile(u"块模板库/我的块模板库/1.分类/203-1 挖方.BLK"_s, first);
    WriteHomeFile(u"块模板库/我的块模板库/"_s + longCategory + u"/204-1 填方.BLK"_s, second);
    // An empty block is exported as a bare head, but an import does not write it again.
    WriteHomeFile(u"块模板库/我的块模板库/3.分类/空 块.BLK"_s, {});
    MyLib().Reload();

    const QString blb = HomePath(u"我的.BLB"_s);
    m_libs->ExportLib(MyLib(), blb);
    // Three heads of 567 bytes make 1701; with 8 and 3000 bytes of data the file has 4709.
    EXPECT_EQ(ReadAll(blb).size(), 3 * 567 + first.size() + second.size());

    TBlockLib* copy = m_libs->ImportLib(blb, u"副本"_s);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Count(), 2);
    EXPECT_EQ(ReadAll(copy->GetFolder() + u"1.分类/203-1 挖方.BLK"_s), first);
    // Each of these characters takes two bytes in GBK, so the 50 bytes kept are 25 characters.
    EXPECT_EQ(ReadAll(copy->GetFolder() + QString(25, QChar(u'类')) + u"/204-1 填方.BLK"_s), second);
    EXPECT_FALSE(QFileInfo::exists(copy->GetFolder() + u"3.分类"_s));
}

TEST_F(BlockLibraries, UnsoundLibraryFilesAreRefusedAndWriteNothing)
{
    // The sound entry comes first, so an import that wrote entry by entry would already have made
    // the library's folder before it met the bad one.
    const QByteArray good = LibEntry("1", ToGbk(u"203-1 挖方.BLK"), 2, "ab");
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a category that climbs", good + LibEntry("..", "x.BLK", 1, "x")},
        {"a file name that climbs", good + LibEntry("1", "../../x.BLK", 1, "x")},
        {"a size past the end", good + LibEntry("1", "x.BLK", 100, "x")},
        {"a length past its field", good + LibEntry(QByteArray(60, 'c'), "x.BLK", 1, "x")},
        {"a cut head", good + QByteArray(100, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString blb = WriteHomeFile(u"坏.BLB"_s, c.bytes);
        EXPECT_THROW(m_libs->ImportLib(blb, u"坏"_s), Error);
        EXPECT_FALSE(QFileInfo::exists(HomePath(u"块模板库/坏"_s)));
        EXPECT_FALSE(m_libs->FindLib(u"坏"_s));
        // A climbing name would end up outside the library's own folder: from 块模板库/坏/1, the path
        // ../../x.BLK leads to 块模板库/x.BLK. So the whole home folder is searched.
        QDirIterator files(HomePath(), {u"x.BLK"_s}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(files.hasNext());
    }
}

TEST_F(BlockLibraries, MovingABlockDeletesItsSourceOnlyOnceTheCopyIsThere)
{
    const QString path = WriteHomeFile(u"块模板库/我的块模板库/1.分类/203-1 挖方.BLK"_s, "abc");
    MyLib().Reload();
    const TBlockFile* block = MyLib().Files().front().get();
    // The target folder does not exist, so MoveFile gives null, and the source file and its entry
    // have to stay as they were.
    EXPECT_FALSE(MyLib().MoveFile(block, HomePath(u"没有的文件夹"_s)));
    EXPECT_EQ(ReadAll(path), "abc");
    EXPECT_EQ(MyLib().Count(), 1);

    const TBlockFile* moved = MyLib().MoveFile(block, MyLib().GetFolder() + u"2.分类"_s);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Category(), u"2.分类");
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(ReadAll(moved->Path()), "abc");
    EXPECT_EQ(MyLib().Count(), 1);
}

TEST_F(BlockLibraries, PlainBlockPastesAndStaysAsItIsOnDisk)
{
    const QString path = HomePath(u"203-2 P.BLK"_s);
    const int row = P().FlatIndex();
    ASSERT_TRUE(SaveBlockFile(Project(), {.firstRow = row, .lastRow = B().FlatIndex()}, path, BlockForm::PlainXml));
    const QByteArray bytes = ReadAll(path);
    const Currency before = GrandTotal();
    ASSERT_TRUE(PasteBills(Project(), LoadBlockFile(path), {.anchorId = Earthwork().ID(), .fileName = path}));
    EXPECT_EQ(GrandTotal(), before + P().GetTotalPriceValue());
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_FALSE(QFileInfo::exists(path + u'~'));
}

TEST_F(BlockLibraries, OneToOneCloneIsOneStepAndCalculates)
{
    TBlockFile& block = SaveBlock(A(), u"203-1 挖方.BLK"_s);
    Earthwork().MakeCurrent();
    const Currency before = GrandTotal();
    ASSERT_TRUE(CloneOneToOne(Project(), block, {}));
    EXPECT_EQ(RationCount(Earthwork()), RationCount(A()));
    EXPECT_GT(GrandTotal(), before);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"一对一克隆");
    ExpectTotalsAgree();
    Undo(); // the calculation
    Undo();
    EXPECT_EQ(RationCount(Earthwork()), 0);
    EXPECT_EQ(GrandTotal(), before);
}

TEST_F(BlockLibraries, ParentsAndSkippedZeroBillsNeverGetRationsNotEvenByPrefix)
{
    const int bRations = RationCount(B());
    // With a quantity of 0, B is what skipZero passes over, so its rations have to stay as
    // counted.
    Type(B(), u"Quantity", u"0"_s);
    TBlockFile& block = SaveBlock(A(), u"203-2 P块.BLK"_s);
    // A's own rations go, so that the block is what it gets.
    {
        // The braces close this step before the clone starts, so that the deletion does not become
        // part of the clone's step.
        const UndoStep step(Project().OpManager(), u"删除"_s);
        Rations().DeleteBillRations(A().ID());
    }
    P().MakeCurrent();
    ASSERT_TRUE(CloneManyToMany(Project(), MyLib(), {}, {.skipZero = true}));
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"多对多克隆");
    EXPECT_FALSE(P().HasOwnRations());
    EXPECT_EQ(RationCount(B()), bRations);
    EXPECT_GT(RationCount(A()), 0); // 203-2-1 by the prefix 203-2
    ExpectTotalsAgree();

    P().MakeCurrent();
    ASSERT_TRUE(CloneOneToMany(Project(), block, {.skipZero = true}));
    EXPECT_FALSE(P().HasOwnRations());
    EXPECT_EQ(RationCount(B()), bRations);
}

TEST_F(BlockLibraries, NoInTheMiddleOfManyToManyKeepsWhatWasDoneAndCalculates)
{
    SaveBlock(Earthwork(), u"203-2 空块.BLK"_s); // a bill without rations: its block takes the prices away
    ASSERT_GT(RationCount(A()), 0);
    ASSERT_GT(RationCount(B()), 0);
    P().MakeCurrent();
    // The answers are used in order: Yes for A, which then takes the empty block and loses its
    // rations, and No for B, which ends the run. The clone still returns true, as A's change
    // stays.
    ExpectQuestion(u"当前清单下已包含定额，是否覆盖？"_s, Answer::Yes);
    ExpectQuestion(u"当前清单下已包含定额，是否覆盖？"_s, Answer::No);
    ASSERT_TRUE(CloneManyToMany(Project(), MyLib(), {}, {.overwrite = OverwriteMode::Ask}));
    VerifyPrompts();
    EXPECT_EQ(RationCount(A()), 0);
    EXPECT_GT(RationCount(B()), 0);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"多对多克隆");
    ExpectTotalsAgree();
}

TEST_F(BlockLibraries, CloneFromMemoryIsOneStepAndLeavesNoBlocks)
{
    // The new bill shares A's code but stands next to Earthwork, so it can be matched by code and
    // starts without rations.
    TKvBillsItem& target = AddBill({.code = u"203-2-1"_s,
                                    .name = u"A2"_s,
                                    .units = u"m3"_s,
                                    .quantity = u"10"_s,
                                    .parentId = Earthwork().ParentID()});
    target.MakeCurrent();
    const Currency before = GrandTotal();
    ASSERT_TRUE(CloneFromMemory(Project(), A().ID(), {}));
    EXPECT_EQ(RationCount(target), RationCount(A()));
    EXPECT_GT(GrandTotal(), before);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"多对多克隆");
    EXPECT_FALSE(QFileInfo::exists(m_libs->QuickCloneFolder()));
    ExpectTotalsAgree();
    Undo(); // the calculation
    Undo();
    EXPECT_EQ(RationCount(target), 0);
}

TEST_F(BlockLibraries, AFailedCloneLeavesTheProjectsLibrariesAsTheyWere)
{
    // The block first lists a library that opens and that the project has not attached yet.
    const QString other = BuildRationLib(u"其他定额"_s, LibraryTables());
    const QString path = MyLib().GetFolder() + u"1.分类/203-1 挖方.BLK"_s;
    const int row = A().FlatIndex();
    ASSERT_TRUE(SaveBlockFile(Project(), {.firstRow = row, .lastRow = row}, path, BlockForm::PlainXml));
    QString plain = FromGbk(ReadAll(path));
    plain.replace(u"<定额库列表>"_s, uR"(<定额库列表><定额库 ID="99" 文件名="%1" 名称="其他定额"/>)"_s.arg(other));
    QString missing = plain;
    missing.replace(u"试验定额.zvr"_s, u"没有的定额.zvr"_s);
    QString huge = plain;
    // The search starts at the first ration; the space after 定额 keeps it from stopping at 定额库.
    // Adding 5 skips the space, the two characters of the name, the equals sign and the opening
    // quote, so price is where the value begins, and the replacement runs to the closing quote.
    const qsizetype price = huge.indexOf(u" 单价=\""_s, huge.indexOf(u"<定额 "_s)) + 5;
    huge.replace(price, huge.indexOf(u'"', price) - price, u"1e30"_s);
    ASSERT_NE(huge, plain);

    Earthwork().MakeCurrent();
    const QString libraries = Project().RationLibs().GetFileNamesText();
    const int undoCount = Project().OpManager().UndoCount();
    // One entry serves both passes: the loop rewrites the file beneath it, and the clone reads
    // what is there then.
    TBlockFile& block = *MyLib().AddFile(path);
    ExpectHint(u"该块文件用到的某个定额库无法找到，请联系块的发送者。"_s);
    ExpectError(u"“1e30”不是有效的金额。"_s);
    for (const QString& text : {missing, huge}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ToGbk(text));
        file.close();
        CloneOneToOne(Project(), block, {});
        EXPECT_EQ(Project().RationLibs().GetFileNamesText(), libraries);
        EXPECT_EQ(Project().OpManager().UndoCount(), undoCount);
        EXPECT_EQ(RationCount(Earthwork()), 0);
    }
    VerifyPrompts();
}

/// A list of top-level items "203-1", each of its own name, so that every one is a new bill.
void BuildBillsLibrary(TBillsLibData& library, int count)
{
    QString items = u"ID,ParentID,NextID,Code,Name,Unit,StaticID,Expr,IsQDYS\n"_s;
    // Each row names the next as its sibling and the last has -1: for a count of 3 the NextIDs are
    // 2, 3 and -1.
    for (int id = 1; id <= count; ++id)
        items += u"%1,-1,%2,203-1,挖方%1,m3,,,\n"_s.arg(id).arg(id < count ? id + 1 : -1);
    // The name is set first because the builder writes to library.FileName(), and Open comes only
    // once the file is there.
    library.SetFileName(GetAppPath() + u"范本.dat"_s);
    datatool::BuildDataFileFromText(u"container = Plain\nschema = BillsLib"_s, {{u"BillsTree.csv"_s, items}},
                                    library.FileName());
    library.Open();
}

TEST_F(BlockLibraries, LibraryBillsTakeTheirBlocksInOneStepAndAreCalculatedAtTheEnd)
{
    SaveBlock(A(), u"203-1 挖方.BLK"_s);
    TBillsLibData library;
    BuildBillsLibrary(library, 100);
    int applied = 0;
    const NewLeafHook hook = [&](TKvBillsItem& bill) {
        const bool done = ApplyFirstMatchingBlock(MyLib(), bill);
        applied += done ? 1 : 0;
        return done;
    };

    const TKvBillsItem* one = AddLibraryBill(Project(), library, *library.Tree().FindNode(1), hook);
    ASSERT_TRUE(one);
    // Equipment of another section stays out, as in every paste.
    const int rations = RationCount(*one);
    EXPECT_GT(rations, 0);
    ExpectTotalsAgree();

    std::vector<const TStdBillNode*> items;
    for (int id = 2; id <= 100; ++id)
        items.push_back(library.Tree().FindNode(id));
    const int bills = Project().BillsTree().Count();
    const Currency before = GrandTotal();
    // A full calculation announces its totals once per pass; adding the bills must take no more than one.
    int announced = 0;
    // The connection ends with context, which is declared after announced and so goes first; no
    // signal can reach a counter that is gone.
    const QObject context;
    QObject::connect(&Project().BillsData(), &TKvBillsData::Calculated, &context, [&] { ++announced; });
    Project().BillsData().CalculateAll(Side::Budget, WithRations::Yes);
    // Reads the signals of one full calculation and sets the counter back to 0, so that only those
    // of the add are counted next.
    const int perCalculation = std::exchange(announced, 0);
    ASSERT_GT(perCalculation, 0);
    const TKvBillsItem* last = AddLibraryBills(Project(), library, items, hook);
    ASSERT_TRUE(last);
    // Equal counts mean one calculation for all 99 bills; one per bill would give 99 times as
    // many.
    EXPECT_EQ(announced, perCalculation);
    EXPECT_EQ(applied, 100);
    EXPECT_EQ(RationCount(*last), rations);
    EXPECT_EQ(Project().BillsTree().Count(), bills + 99);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"从标准项目表新增项目节");
    Undo();
    EXPECT_EQ(Project().BillsTree().Count(), bills);
    EXPECT_EQ(GrandTotal(), before);
    Redo();
    ExpectTotalsAgree();
}

} // namespace
} // namespace kovalt
