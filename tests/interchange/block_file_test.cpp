#include "clipboard_fixture.h"

#include "data/archive/archive_body.h"
#include "data/archive/stream_archivers.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/block_file.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

using BlockFiles = ClipboardProject;

TEST_F(BlockFiles, BothFormsReadAndNeitherIsRewritten)
{
    const BillsBlockRange range{.firstRow = P().FlatIndex(), .lastRow = P().FlatIndex()};
    const QString archived = QDir(GetAppPath()).filePath(u"203-2 P.BLK"_s);
    const QString plain = QDir(GetAppPath()).filePath(u"plain.BLK"_s);
    ASSERT_TRUE(SaveBlockFile(Project(), range, archived, BlockForm::Archive));
    ASSERT_TRUE(SaveBlockFile(Project(), range, plain, BlockForm::PlainXml));
    const QByteArray plainBytes = ReadFile(plain);
    EXPECT_TRUE(plainBytes.startsWith("<?xml"));
    EXPECT_FALSE(ReadFile(archived).startsWith("<?xml"));

    for (const QString& file : {archived, plain}) {
        const ClipDocument document = LoadBlockFile(file);
        ASSERT_EQ(document.bills.size(), 1u) << file.toStdString();
        EXPECT_EQ(document.billCount, 3) << file.toStdString();
        EXPECT_FALSE(document.IsOldBlock());
    }
    EXPECT_EQ(ReadFile(plain), plainBytes);
    EXPECT_FALSE(QFileInfo::exists(plain + u'~'));

    // Each form pastes the three bills it holds; the packed one is read as it is inflated.
    const int bills = Project().BillsTree().Count();
    ASSERT_TRUE(PasteBills(Project(), LoadBlockFile(plain), {.anchorId = Earthwork().ID(), .fileName = plain}));
    EXPECT_EQ(ReadFile(plain), plainBytes);
    ASSERT_TRUE(PasteBills(Project(), LoadBlockFile(archived), {.anchorId = Earthwork().ID(), .fileName = archived}));
    EXPECT_EQ(Project().BillsTree().Count(), bills + 6);
}

TEST_F(BlockFiles, ABlockOfMoreBillsThanAProjectHasIsRefusedInEitherForm)
{
    // As many bills as a block may hold, those of a section at its bound and the fixed bills above them, are read; one
    // more is refused before it fills the memory.
    constexpr int kMostBills = 100'000 + FixedBill::HighestID;
    const auto document = [](int bills) {
        QByteArray bytes = R"(<?xml version="1.0" encoding="UTF-8"?><Kovalt><清单列表>)";
        for (int bill = 0; bill < bills; ++bill)
            bytes += R"(<项目 编号="203-)" + QByteArray::number(bill) + R"(" 名称="挖土方"/>)";
        return bytes + "</清单列表></Kovalt>";
    };
    for (const BlockForm form : {BlockForm::PlainXml, BlockForm::Archive}) {
        const QString under = QDir(GetAppPath()).filePath(u"满.BLK"_s);
        const QString over = QDir(GetAppPath()).filePath(u"过多.BLK"_s);
        ASSERT_TRUE(SaveBlockBytes(document(kMostBills), under, form));
        ASSERT_TRUE(SaveBlockBytes(document(kMostBills + 1), over, form));
        EXPECT_EQ(LoadBlockFile(under).billCount, kMostBills);
        try {
            LoadBlockFile(over);
            ADD_FAILURE() << "read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Message(),
                      u"块文件“过多.BLK”已拒绝读入：文档中有100000条以上清单，远多于一个项目所能有的。"_s);
        }
    }
}

// Copies of one bill pack to about a hundredth, long runs of one letter to a thousandth, as well as deflate packs
// anything; a block of them is still the user's own, and comes back from the packed form as it went in, up to what is
// taken at any ratio. Past that a block must pack as a block of real bills does.
TEST_F(BlockFiles, RepetitiveBlocksComeBackPacked)
{
    constexpr auto kAtAnyRatio = static_cast<qsizetype>(kLargestAtAnyRatio);
    const QByteArray head = R"(<?xml version="1.0" encoding="UTF-8"?><Kovalt><清单列表>)";
    const QByteArray tail = "</清单列表></Kovalt>";
    const QByteArray bill = R"(<项目 编号="203-1" 名称="挖土方" 单位="m3" 数量="1" 单价="12.35"/>)"
                            "\n";
    // A thousand bills whose remarks of one letter make the block that size.
    const auto filledTo = [&](qsizetype size) {
        constexpr int kBills = 1000;
        const QByteArray start = R"(<项目 编号="203-1" 备注=")";
        const QByteArray end = "\"/>\n";
        const qsizetype letters = size - head.size() - tail.size() - kBills * (start.size() + end.size());
        QByteArray document = head;
        document.reserve(size);
        for (int index = 0; index < kBills; ++index)
            document += start + QByteArray(letters / kBills + (index == 0 ? letters % kBills : 0), 'x') + end;
        return document + tail;
    };
    const struct
    {
        const char* what;
        QByteArray document;
        int bills;
    } blocks[] = {
        {"a thousand copies of one bill", head + bill.repeated(1000) + tail, 1000},
        {"a remark of a mebibyte of one letter",
         head + R"(<项目 编号="203-1" 备注=")" + QByteArray(1 << 20, 'x') + R"("/>)" + tail, 1},
        {"the largest block at any ratio", filledTo(kAtAnyRatio), 1000},
    };
    const QString file = QDir(GetAppPath()).filePath(u"重复.BLK"_s);
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.what);
        ASSERT_TRUE(SaveBlockBytes(block.document, file, BlockForm::Archive));
        EXPECT_TRUE(ReadBlockBytes(file) == block.document);
        EXPECT_EQ(LoadBlockFile(file).billCount, block.bills);
    }

    // One letter more packs to a thousandth, which no block of real bills reaches. It is not written packed, since it
    // could not be read again, and one from elsewhere is refused before it is unpacked; written plain, it is read.
    const QByteArray tooRepetitive = filledTo(kAtAnyRatio + 1);
    ExpectWarning(u"保存文件失败！\n要保存的数据有256 MB，重复过多，此类文件读入时会当作损坏的文件拒绝。"_s);
    EXPECT_FALSE(SaveBlockBytes(tooRepetitive, file, BlockForm::Archive));
    EXPECT_TRUE(ReadBlockBytes(file) == blocks[2].document);
    QByteArray header(kStreamHeaderSize, '\0');
    StampCommonStreamHeader(header);
    WriteScratchFile(file, header + PackBody(kStreamEntryName, tooRepetitive, GetArchiveKey(ArchiveKey::CommonData)));
    ExpectWarning(u"数据解压错误！\n文件：%1"_s.arg(file));
    EXPECT_THROW(LoadBlockFile(file), Abort);
    ASSERT_TRUE(SaveBlockBytes(tooRepetitive, file, BlockForm::PlainXml));
    EXPECT_EQ(LoadBlockFile(file).billCount, 1000);
}

// A block past what is taken at any ratio that packs as real bills do, as one of 20,000 bills with their rations does,
// is written and read back: here about 85,000 bills of three kilobytes of figures each.
TEST_F(BlockFiles, LargeBlocksOfVariedBillsComeBackPacked)
{
    const QByteArray head = R"(<?xml version="1.0" encoding="UTF-8"?><Kovalt><清单列表>)";
    const QByteArray tail = "</清单列表></Kovalt>";
    const qsizetype size = static_cast<qsizetype>(kLargestAtAnyRatio) + (1 << 20);
    QByteArray document = head;
    document.reserve(size + 512);
    int bills = 0;
    for (quint32 state = 1; document.size() < size; ++bills) {
        QByteArray figures;
        constexpr int kFigures = 160;
        for (int field = 0; field < kFigures; ++field) {
            state = state * 1664525 + 1013904223;
            figures += " 数量" + QByteArray::number(field) + "=\"" + QByteArray::number(state % 100'000'000) + "\"";
        }
        document += R"(<项目 编号="203-)" + QByteArray::number(bills) + "\"" + figures + "/>\n";
    }
    document += tail;
    const QString file = QDir(GetAppPath()).filePath(u"大块.BLK"_s);
    ASSERT_TRUE(SaveBlockBytes(document, file, BlockForm::Archive));
    EXPECT_EQ(LoadBlockFile(file).billCount, bills);
    // In GBK, as the program writes blocks, it is read as it is inflated, and a bill past the end is still there.
    document.replace(R"(encoding="UTF-8")", R"(encoding="GBK")");
    for (const QString& word : {u"清单列表"_s, u"项目"_s, u"编号"_s, u"数量"_s})
        document.replace(word.toUtf8(), ToGbk(word));
    ASSERT_TRUE(SaveBlockBytes(document, file, BlockForm::Archive));
    const ClipDocument read = LoadBlockFile(file);
    EXPECT_EQ(read.billCount, bills);
    ASSERT_FALSE(read.bills.empty());
    EXPECT_EQ(read.bills.back().bill.Text(u"编号"), u"203-%1"_s.arg(bills - 1));
}

// A paste files each row that it adds to the rations and their resource lines once, not each value that it gives the
// row, or a block of a whole section would hold several times the section's memory in steps of its history. Undone,
// the rows go with their values; redone, they come back as they were pasted.
TEST_F(BlockFiles, APasteFilesEachRowOnceAndIsRedoneAsPasted)
{
    const BillsBlockRange range{.firstRow = P().FlatIndex(), .lastRow = P().FlatIndex()};
    const QString file = QDir(GetAppPath()).filePath(u"203-2 P.BLK"_s);
    ASSERT_TRUE(SaveBlockFile(Project(), range, file, BlockForm::Archive));
    const QStringList source = Describe(P());
    const Currency before = GrandTotal();
    const Currency pTotal = P().GetTotalPriceValue();
    const int firstId = Project().BillsData().NewBillID();
    const int rows = CountRows();
    TlmDataSet& rations = Rations().lmsRations();
    TlmDataSet& lines = Rations().GLJData().lmsGLJ();
    const auto filedAndAdded = [](const TlmDataSet& table, std::pair<int, int> start) {
        return std::pair(table.GetSavePoint() - start.first, table.RecordCount() - start.second);
    };
    const std::pair rationsStart(rations.GetSavePoint(), rations.RecordCount());
    const std::pair linesStart(lines.GetSavePoint(), lines.RecordCount());
    Project().SetRealTimeCalc(false);

    ASSERT_TRUE(PasteBills(Project(), LoadBlockFile(file), {.anchorId = Earthwork().ID(), .fileName = file}));
    // Two rations and two count-price items, which are given their quantity, their library and an item's resource
    // once added: a few steps each, where their values alone would be dozens.
    const auto [rationsFiled, rationsAdded] = filedAndAdded(rations, rationsStart);
    EXPECT_EQ(rationsAdded, 4);
    EXPECT_LT(rationsFiled, 4 * rationsAdded);
    const auto [linesFiled, linesAdded] = filedAndAdded(lines, linesStart);
    EXPECT_GT(linesAdded, 0);
    EXPECT_EQ(linesFiled, linesAdded);

    Calculate();
    const Currency pasted = GrandTotal();
    EXPECT_EQ(pasted, before + pTotal);
    Undo(); // the calculation
    Undo();
    EXPECT_EQ(CountRows(), rows);
    EXPECT_EQ(Project().BillsTree().FindItem(firstId), nullptr);
    Redo();
    Redo();
    EXPECT_EQ(Describe(Bill(firstId)), source);
    EXPECT_EQ(GrandTotal(), pasted);
}

TEST_F(BlockFiles, PreviewListsTheSubtreeWithItsTopUnderNothing)
{
    const BillsBlockRange range{.firstRow = P().FlatIndex(), .lastRow = P().FlatIndex()};
    const QString file = QDir(GetAppPath()).filePath(u"x.BLK"_s);
    ASSERT_TRUE(SaveBlockFile(Project(), range, file, BlockForm::Archive));
    const BlockPreview preview = PreviewBlock(LoadBlockFile(file), file);
    ASSERT_EQ(preview.bills.size(), 3u);
    EXPECT_EQ(preview.bills[0].parentId, u"-1");
    EXPECT_EQ(preview.bills[1].parentId, preview.bills[0].id);
    EXPECT_EQ(preview.bills[1].code, u"203-2-1");
    ASSERT_EQ(preview.rations.size(), 2u);
    EXPECT_EQ(preview.rations[0].quantityExpr, u"QDL*2");
    ASSERT_EQ(preview.info.size(), 5);
    EXPECT_EQ(preview.info[0], u"x.BLK");
    EXPECT_EQ(preview.info[4], u"[版 本 号] 3");
}

} // namespace
} // namespace kovalt
