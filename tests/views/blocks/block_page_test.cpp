/*
 * Exercises the block library page, its dialogs and the block export, import and batch save
 * commands on real files below the application folder. Tests queue the answers to dialogs and
 * prompts first, then run the command, and in many places call VerifyPrompts() to settle what was
 * queued before going on. The fixture opens the page on first use and turns library names into
 * folders. Saved blocks are compared either as documents with the export time blanked or, where a
 * file must be untouched, byte by byte.
 */
#include "data/history/operation_manager.h"
#include "interchange/blocks/block_library.h"
#include "interchange/clipboard/block_file.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "shell/app_fixture.h"
#include "views/bills/bills_view.h"
#include "views/blocks/block_dialogs.h"
#include "views/blocks/block_manager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

namespace kovalt {
namespace {

// Stands in for the file manager.
class FolderOpener : public QObject
{
    Q_OBJECT

public:
    // Qt finds "Open" by name through the meta-object, so it has to remain a slot of a Q_OBJECT
    // class; that is also why the .moc file is included at the end.
    FolderOpener() { QDesktopServices::setUrlHandler(u"file"_s, this, "Open"); }
    // The handler is registered for the whole process, so it is withdrawn here and later tests do
    // not reach this object.
    ~FolderOpener() override { QDesktopServices::unsetUrlHandler(u"file"_s); }
    Q_DISABLE_COPY_MOVE(FolderOpener)

    QStringList opened;

public slots:
    void Open(const QUrl& url) { opened += url.toLocalFile(); }
};

class BlockPage : public AppFixture
{
protected:
    TFrmBlockManager& Manager()
    {
        // The command runs only while the view does not exist yet, so Tree() and Trigger() can be
        // used without opening the page first.
        if (!Frame().View<TFrmBlockManager>())
            Run(u"actnShowBlockManager");
        return View<TFrmBlockManager>();
    }
    QTreeWidget& Tree() { return Child<QTreeWidget>(Manager(), u"tvBlock"_s); }
    void Trigger(const QString& action) { Child<QAction>(Manager(), action).trigger(); }

    QStringList Categories()
    {
        // Names come in the order of the tree, so comparing the list checks the order as well.
        QStringList names;
        for (int i = 0; i < Tree().topLevelItemCount(); ++i)
            names += Tree().topLevelItem(i)->text(0);
        return names;
    }

    // The name may hold a category too, as in "library/category". GetAppPath() is joined without a
    // separator, so its result has to end in one.
    static QString LibFolder(const QString& name) { return GetAppPath() + u"块模板库/"_s + name; }

    /// A block's document with its export time blanked, the one part that differs between two saves.
    static QString DocumentOf(const QString& file)
    {
        static const QRegularExpression exportTime(u"\\d{4}-\\d{2}-\\d{2} \\d{1,2}:\\d{2}:\\d{2}"_s);
        // Latin-1 turns each byte into one character, so text in any encoding still compares byte
        // for byte.
        return QString::fromLatin1(ReadBlockBytes(file)).replace(exportTime, u"<time>"_s);
    }

    /// A bill with a few priced leaves below it, for a batch save that stays short.
    const TKvBillsItem& BillWithFewLeaves()
    {
        // Takes the first bill in row order with two to four leaves. Two is the least that shows a
        // batch writing several files, and HasChildren() rules out a bill that is itself the leaf.
        constexpr size_t kFewLeaves = 4;
        const TKvBillsTree& tree = Project().BillsTree();
        for (int row = 0; row < tree.Count(); ++row) {
            const TKvBillsItem& bill = *tree.GetItem(row);
            const size_t leaves = BillsToSaveAsBlocks(bill).size();
            if (bill.HasChildren() && leaves >= 2 && leaves <= kFewLeaves)
                return bill;
        }
        throw std::logic_error("no bill with a few priced leaves");
    }
};

TEST_F(BlockPage, ShowsTheDefaultLibraryAndOpensTheChosenCategoryWithControlShiftRightClick)
{
    NewProject();
    EXPECT_EQ(Child<QComboBox>(Manager(), u"cbbBlockLibs"_s).currentText(), u"我的块模板库"_s);
    EXPECT_EQ(Categories(), (QStringList{u"1.分类"_s, u"2.分类"_s, u"3.分类"_s}));

    Tree().setCurrentItem(Tree().topLevelItem(1));
    FolderOpener opener;
    QToolBar& bar = Child<QToolBar>(Manager(), u"BlockLibBar"_s);
    const auto rightClick = [&bar](Qt::KeyboardModifiers modifiers) {
        const QPoint inside(bar.width() - 2, bar.height() / 2);
        // The event is sent synchronously, so the opener's list can be checked as soon as the
        // lambda returns.
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, bar.mapToGlobal(inside), modifiers);
        QCoreApplication::sendEvent(&bar, &event);
    };
    // Control alone must open nothing; only together with Shift does the click reach the folder.
    rightClick(Qt::ControlModifier);
    EXPECT_TRUE(opener.opened.isEmpty());
    rightClick(Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(opener.opened.size(), 1);
    // Comparing as QDir keeps a trailing slash from making a difference.
    EXPECT_EQ(QDir(opener.opened.first()), QDir(LibFolder(u"我的块模板库/2.分类"_s)));
}

TEST_F(BlockPage, ALibraryGoesOnlyAfterTwoYesesAndTheDefaultOneNever)
{
    NewProject();
    OnDialog([](QDialog& dialog) {
        // The blanks around the name are there to show that it is trimmed: the library appears as
        // "临时库".
        Child<QLineEdit>(dialog, u"edtLibName"_s).setText(u"  临时库 "_s);
        ClickButton(dialog, u"确定"_s);
    });
    Trigger(u"actnNewLib"_s);
    // The new library has become the current one, which is what the delete action below works on.
    ASSERT_EQ(Child<QComboBox>(Manager(), u"cbbBlockLibs"_s).currentText(), u"临时库"_s);
    EXPECT_EQ(Categories(), (QStringList{u"1.分类"_s, u"2.分类"_s, u"3.分类"_s}));

    const QString first = u"确定要删除模板库“临时库”及所包含的所有块文件吗？"_s;
    const QString second = u"模板库删除后将无法恢复，十分确定要删除吗？"_s;
    // A No to the first question must end the matter, so the second is not queued here. In the
    // next round the first gets a Yes and the second a No, and the folder must still be there.
    ExpectWarning(first, Answer::No);
    Trigger(u"actnDeleteLib"_s);
    ExpectWarning(first, Answer::Yes);
    ExpectWarning(second, Answer::No);
    Trigger(u"actnDeleteLib"_s);
    VerifyPrompts();
    EXPECT_TRUE(QDir(LibFolder(u"临时库"_s)).exists());

    ExpectWarning(first, Answer::Yes);
    ExpectWarning(second, Answer::Yes);
    Trigger(u"actnDeleteLib"_s);
    VerifyPrompts();
    EXPECT_FALSE(QDir(LibFolder(u"临时库"_s)).exists());
    // The selection falls back to the predefined library, so the next delete is aimed at that one
    // and is refused without a question.
    EXPECT_EQ(Child<QComboBox>(Manager(), u"cbbBlockLibs"_s).currentText(), u"我的块模板库"_s);

    ExpectWarning(u"“我的块模板库”是系统预定义的模板库，不能删除！"_s);
    Trigger(u"actnDeleteLib"_s);
    VerifyPrompts();
    EXPECT_TRUE(QDir(LibFolder(u"我的块模板库"_s)).exists());
}

TEST_F(BlockPage, TheCloneDialogStartsFromTheDefaultItIsGiven)
{
    NewProject();
    struct Case
    {
        OverwriteMode given;
        const char* checked;
    };
    for (const Case entry : {Case{OverwriteMode::Ask, "rbQuestion"}, Case{OverwriteMode::Overwrite, "rbReplace"}}) {
        // Capturing by reference works because the dialog is answered inside
        // ShowBlockCloneOptions, while entry is still alive.
        OnDialog([&](QDialog& dialog) {
            EXPECT_TRUE(Child<QRadioButton>(dialog, QString::fromLatin1(entry.checked)).isChecked());
            EXPECT_TRUE(Child<QCheckBox>(dialog, u"chkNoCloneWhenZero"_s).isChecked());
            ClickButton(dialog, u"确定"_s);
        });
        const std::optional<CloneOptions> options = ShowBlockCloneOptions(&MainWindow(), entry.given);
        ASSERT_TRUE(options);
        EXPECT_EQ(options->overwrite, entry.given);
        EXPECT_TRUE(options->skipZero);
    }
    OnDialog([](QDialog& dialog) { ClickButton(dialog, u"取消"_s); });
    // Cancelling gives an empty optional rather than a set of default options.
    EXPECT_FALSE(ShowBlockCloneOptions(&MainWindow(), OverwriteMode::Ask));
}

TEST_F(BlockPage, EveryCategoryOfALibraryMeansTheLibrarysOwnFolder)
{
    NewProject();
    OnDialog([](QDialog& dialog) {
        QComboBox& categories = Child<QComboBox>(dialog, u"cbbKind"_s);
        EXPECT_EQ(categories.itemText(0), kAllCategories);
        // Four entries are the one for all categories plus the three a library starts with.
        EXPECT_EQ(categories.count(), 4);
        EXPECT_FALSE(Child<QCheckBox>(dialog, u"chkReplaceQuery"_s).isVisible());
        ClickButton(dialog, u"确定"_s);
    });
    const std::optional<BlockLocation> all = ShowBlockLibSelect(&MainWindow(), BlockLibSelectKind::Clone, {}, {});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->library, u"我的块模板库"_s);
    EXPECT_EQ(all->category, kAllCategories);
    // With all categories chosen the folder is the library's own, with no category part added.
    EXPECT_EQ(QDir(all->folder), QDir(LibFolder(u"我的块模板库"_s)));

    OnDialog([](QDialog& dialog) {
        // The box for asking before a replacement is shown for a batch save but hidden for
        // cloning. It is not touched here, so the true result below is its starting state.
        EXPECT_TRUE(Child<QCheckBox>(dialog, u"chkReplaceQuery"_s).isVisible());
        Child<QComboBox>(dialog, u"cbbKind"_s).setCurrentText(u"3.分类"_s);
        ClickButton(dialog, u"确定"_s);
    });
    const std::optional<BlockLocation> one =
        ShowBlockLibSelect(&MainWindow(), BlockLibSelectKind::BatchSave, u"我的块模板库"_s, {});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->category, u"3.分类"_s);
    EXPECT_TRUE(one->askBeforeReplacing);
    EXPECT_EQ(QDir(one->folder), QDir(LibFolder(u"我的块模板库/3.分类"_s)));
}

TEST_F(BlockPage, ABatchSaveWritesEachLeafAsItsOwnBlockExportWould)
{
    OpenExample();
    const TKvBillsItem& top = BillWithFewLeaves();
    // The ID and the leaves are noted before anything is saved; the test moves the current bill
    // and later returns to it by ID.
    const int topId = top.ID();
    const std::vector<int> leaves = BillsToSaveAsBlocks(top);
    TKvBillsView& view = View<TKvBillsView>();
    view.LocateBill(topId);
    OnDialog([](QDialog& dialog) {
        Child<QComboBox>(dialog, u"cbbKind"_s).setCurrentText(u"2.分类"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnBatchExpBlocksToLib");
    VerifyPrompts();
    // The batch save must leave the user on the bill it was started from.
    EXPECT_EQ(Project().BillsData().GetCurrentBillID(), topId);

    const QString batchFolder = LibFolder(u"我的块模板库/2.分类/"_s);
    const QString singleFolder = GetAppPath() + u"single/"_s;
    QDir().mkpath(singleFolder);
    std::vector<std::pair<QString, QByteArray>> saved;
    for (const int id : leaves) {
        // Both ways of saving are expected to name the file after the bill's caption, with
        // characters unfit for a file name dealt with by SanitizeFileName.
        const QString name = SanitizeFileName(Project().BillsData().GetBillCaption(id)) + kBlockExtension;
        view.LocateBill(id);
        ExpectFileDialog(singleFolder + name);
        Run(u"actnExpBlock");
        const QByteArray batch = ReadFile(batchFolder + name);
        // The raw file must not begin as plain XML, so the contents are compared through
        // DocumentOf, which reads them with ReadBlockBytes.
        EXPECT_FALSE(batch.startsWith("<?xml")) << name.toStdString();
        EXPECT_EQ(DocumentOf(batchFolder + name), DocumentOf(singleFolder + name)) << name.toStdString();
        saved.emplace_back(name, batch);
    }
    VerifyPrompts();

    // Saved again, each block that is there already is asked about, and kept on a no.
    view.LocateBill(topId);
    OnDialog([](QDialog& dialog) {
        Child<QComboBox>(dialog, u"cbbKind"_s).setCurrentText(u"2.分类"_s);
        ClickButton(dialog, u"确定"_s);
    });
    // One question is queued for each leaf, in the order of the list from BillsToSaveAsBlocks.
    for (const auto& [name, bytes] : saved)
        ExpectQuestion(u"块文件“"_s + name + u"”已存在，是否覆盖？"_s, Answer::No);
    Run(u"actnBatchExpBlocksToLib");
    VerifyPrompts();
    // Raw bytes are compared this time: a file written anew would have a new export time, which
    // DocumentOf would hide.
    for (const auto& [name, bytes] : saved)
        EXPECT_EQ(ReadFile(batchFolder + name), bytes) << name.toStdString();
}

TEST_F(BlockPage, ExportAsksBeforeReplacingAndImportStartsInTheFolderOfTheExport)
{
    OpenExample();
    const QString folder = GetAppPath() + u"别处/"_s;
    QDir().mkpath(folder);
    ExpectFileDialog(folder + u"别的.txt"_s);
    Run(u"actnExpBlock");
    VerifyPrompts();
    // The extension is added to the whole name and does not replace ".txt", so "别的.txt" becomes
    // "别的.txt.BLK".
    const QString written = folder + u"别的.txt.BLK"_s;
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists(folder + u"别的.txt"_s));
    const QByteArray first = ReadFile(written);

    ExpectFileDialog(folder + u"别的.txt"_s);
    // The question concerns the completed name, since "别的.txt" itself does not exist, as checked
    // above.
    ExpectQuestion(u"该名称的块文件已存在，是否覆盖？"_s, Answer::No);
    Run(u"actnExpBlock");
    VerifyPrompts();
    EXPECT_EQ(LastMessage().caption, u"询问");
    EXPECT_EQ(ReadFile(written), first);

    // A name that ends in .blk in any case stays as it is.
    ExpectFileDialog(folder + u"小写.blk"_s);
    Run(u"actnExpBlock");
    VerifyPrompts();
    EXPECT_TRUE(QFileInfo::exists(folder + u"小写.blk"_s));
    EXPECT_FALSE(QFileInfo::exists(folder + u"小写.blk.BLK"_s));

    // No file is chosen; the import is run only to see which folder its dialog was asked to start
    // in.
    ExpectFileDialog({});
    Run(u"actnImpBlock");
    VerifyPrompts();
    EXPECT_EQ(QDir(LastFileRequest().folder), QDir(folder));
}

TEST_F(BlockPage, AFileWithoutBillsIsNamedAndPastesNothing)
{
    OpenExample();
    const QString foreign = GetAppPath() + u"外来.BLK"_s;
    {
        // The inner block closes the file, so its contents are written out before the import reads
        // it.
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<foo/>");
    }
    const int bills = Project().BillsTree().Count();
    // An unchanged undo count shows that the import did not even leave an empty operation behind.
    const int undoCount = Project().OpManager().UndoCount();
    ExpectFileDialog(foreign);
    ExpectHint(u"块文件[外来.BLK]中没有可以导入的清单。"_s);
    Run(u"actnImpBlock");
    VerifyPrompts();
    EXPECT_EQ(Project().BillsTree().Count(), bills);
    EXPECT_EQ(Project().OpManager().UndoCount(), undoCount);
}

} // namespace
} // namespace kovalt

#include "block_page_test.moc"
