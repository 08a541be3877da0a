#include "clipboard_fixture.h"

#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/block_file.h"
#include "platform/files.h"
#include "platform/paths.h"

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

    ASSERT_TRUE(PasteBills(Project(), LoadBlockFile(plain), {.anchorId = Earthwork().ID(), .fileName = plain}));
    EXPECT_EQ(ReadFile(plain), plainBytes);
}

TEST_F(BlockFiles, ABlockOfMoreBillsThanAProjectHasIsRefusedInEitherForm)
{
    // As many bills as a block may hold are read; one more is refused before it fills the memory.
    constexpr int kMostBills = 100'000;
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
