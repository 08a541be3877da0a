/*
 * Answers the dialogs for importing and exporting packages from inside: a handler given to
 * OnDialog ticks, types and clicks while the dialog is open, and the test then checks what the
 * call returned. Some tests call the dialog's function directly, others start from the manager's
 * command. Where a dialog refuses an input it stays open, so one handler can go through several
 * refusals; VerifyPrompts after a refusal ties each message to the click that raised it.
 */
#include "platform/files.h"
#include "platform/zip.h"
#include "projects/packages/section_packages.h"
#include "shell/app_fixture.h"
#include "views/manager/dialogs/package_dialogs.h"
#include "views/manager/manager_fixture.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

namespace kovalt {
namespace {

class PackageDialogs : public ManagerFixture
{
protected:
    // Searches column 1 at all depths, since the files lie below their group rows. The first match
    // is taken, so the titles in a test have to differ from each other.
    static QTreeWidgetItem& Row(QTreeWidget& tree, const QString& title)
    {
        const QList<QTreeWidgetItem*> found = tree.findItems(title, Qt::MatchExactly | Qt::MatchRecursive, 1);
        if (found.isEmpty())
            throw std::logic_error("no row " + title.toStdString());
        return *found.first();
    }
    // A tick that is not allowed is taken back by the dialog, so read the state again with
    // IsTicked instead of relying on the value set here.
    static void Tick(QTreeWidgetItem& row, bool tick) { row.setCheckState(2, tick ? Qt::Checked : Qt::Unchecked); }
    static bool IsTicked(const QTreeWidgetItem& row) { return row.checkState(2) == Qt::Checked; }
};

TEST_F(PackageDialogs, TheFilesDialogTicksOnlyWhatMayBeImported)
{
    std::vector<PackageFile> files{
        {.title = u"定额"_s, .kind = PackedKind::RationLib, .status = PackageFileStatus::SameInstalled},
        {.title = u"一标"_s, .kind = PackedKind::Section, .status = PackageFileStatus::New, .ticked = true},
        {.title = u"二标"_s, .kind = PackedKind::FixedBills, .status = PackageFileStatus::Exists},
        {.title = u"费率"_s, .kind = PackedKind::FeeRate, .status = PackageFileStatus::Open},
    };
    OnDialog([this](QDialog& dialog) {
        auto& tree = Child<QTreeWidget>(dialog, u"zgFiles"_s);
        QStringList groups;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            groups += tree.topLevelItem(i)->text(1);
        // The groups have an order of their own: 定额 comes first in the list passed in, and its
        // group comes last.
        EXPECT_EQ(groups, (QStringList{u"项目文件"_s, u"费率文件"_s, u"定额库"_s}));
        EXPECT_EQ(Row(tree, u"二标"_s).text(0), u"2"_s);

        Tick(Row(tree, u"二标"_s), true);
        // The status text follows the tick: the warning about overwriting is there only while the
        // file is chosen.
        EXPECT_EQ(Row(tree, u"二标"_s).text(3), u"已存在，导入时将被覆盖"_s);
        Tick(Row(tree, u"二标"_s), false);
        EXPECT_EQ(Row(tree, u"二标"_s).text(3), u"已存在"_s);

        ExpectHint(u"已经打开的文件不能导入。"_s);
        Tick(Row(tree, u"费率"_s), true);
        ExpectHint(u"已存在完全相同的文件，无需导入。"_s);
        Tick(Row(tree, u"定额"_s), true);
        VerifyPrompts();
        EXPECT_FALSE(IsTicked(Row(tree, u"费率"_s)));
        EXPECT_FALSE(IsTicked(Row(tree, u"定额"_s)));

        ClickButton(dialog, u"清除"_s);
        EXPECT_FALSE(IsTicked(Row(tree, u"一标"_s)));
        ClickButton(dialog, u"全选"_s);
        // 全选 reaches the new file and the existing one, and passes over the open one and the
        // identical one.
        for (const auto& [title, ticked] :
             {std::pair{u"一标"_s, true}, {u"二标"_s, true}, {u"费率"_s, false}, {u"定额"_s, false}})
            EXPECT_EQ(IsTicked(Row(tree, title)), ticked) << title.toStdString();
        ClickButton(dialog, u"确定"_s);
    });
    ASSERT_TRUE(SelectPackageFiles(files, &MainWindow()));
    // The vector is both input and result: of the four files only the two ticked ones are left in
    // it.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].title, u"一标"_s);
    EXPECT_EQ(files[1].title, u"二标"_s);
}

TEST_F(PackageDialogs, TheExportListNeedsATick)
{
    OnDialog([this](QDialog& dialog) {
        // Without a tick the export is refused and the dialog stays, so the same handler can tick
        // all and try again.
        ExpectHint(u"请先选择建设项目。"_s);
        ClickButton(dialog, u"导出"_s);
        VerifyPrompts();
        ClickButton(dialog, u"全选"_s);
        ClickButton(dialog, u"导出"_s);
    });
    EXPECT_EQ(ChooseBuildProjectsToExport({u"甲\\乙"_s, u"丙"_s}, &MainWindow()), (QStringList{u"甲\\乙"_s, u"丙"_s}));
}

TEST_F(PackageDialogs, TheAdjustedChoiceCountsOnlyForABid)
{
    const auto choose = [this](const QStringList& clicks) {
        OnDialog([clicks](QDialog& dialog) {
            for (const QString& caption : clicks)
                ClickButton(dialog, caption);
            // The adjusted choice can be used only while 投标 is the kind chosen. After 投标, 调价后 it
            // is enabled; a final click on 招标 disables it.
            EXPECT_EQ(Child<QGroupBox>(dialog, u"rgIsTender"_s).isEnabled(),
                      clicks.contains(u"投标"_s) && clicks.last() != u"招标"_s);
            ClickButton(dialog, u"确定"_s);
        });
        return SelectTenderKind(&MainWindow());
    };
    const TenderKindChoice bid = choose({u"投标"_s, u"调价后"_s}).value();
    EXPECT_EQ(bid.kind, TenderKind::Bid);
    EXPECT_TRUE(bid.adjusted);
    // 调价后 had been clicked before the change to 招标, yet the result does not carry it over.
    const TenderKindChoice tender = choose({u"投标"_s, u"调价后"_s, u"招标"_s}).value();
    EXPECT_EQ(tender.kind, TenderKind::Tender);
    EXPECT_FALSE(tender.adjusted);
}

// Neither 取消 nor Esc goes on to the file dialog: an unexpected one would fail the test.
TEST_F(PackageDialogs, CancellingTheKindEndsTheExport)
{
    MainWindow().ShowManager(true);
    const int road = GetWorkspace().Catalogue().FindOrCreateBuildProject(u"示范路"_s).ID();
    Manager().ShowNode(road);
    Settle();
    const std::function<void(QDialog&)> cancellations[] = {
        [](QDialog& dialog) { ClickButton(dialog, u"取消"_s); },
        [](QDialog& dialog) {
            // The key goes to the widget with the focus, so the dialog needs it before Esc can
            // close it.
            Focus(dialog);
            Key(Qt::Key_Escape);
        },
    };
    for (const auto& answer : cancellations) {
        // The checks in the handler run only if the dialog appears; this flag makes the test fail
        // if it does not.
        bool shown = false;
        OnDialog([&](QDialog& dialog) {
            shown = dialog.windowTitle() == u"电子标文件";
            answer(dialog);
            EXPECT_FALSE(dialog.isVisible());
        });
        Run(u"actnExpXML_ZJ");
        EXPECT_TRUE(shown);
    }
}

TEST_F(PackageDialogs, TheInterfaceFileMustExist)
{
    OnDialog([this](QDialog& dialog) {
        // First the box is empty, then it names a file that does not exist. Each has its own
        // warning and leaves the dialog open, so it is cancelled in the end and the call gives no
        // file.
        ExpectWarning(u"请选择要导入的电子招标文件。"_s);
        ClickButton(dialog, u"确定"_s);
        VerifyPrompts();
        Child<QLineEdit>(dialog, u"edtFileName"_s).setText(HomePath(u"无此文件.xml"_s));
        ExpectWarning(u"文件%1不存在。"_s.arg(HomePath(u"无此文件.xml"_s)));
        ClickButton(dialog, u"确定"_s);
        VerifyPrompts();
        ClickButton(dialog, u"取消"_s);
    });
    EXPECT_FALSE(SelectInterfaceFile(&MainWindow()));
}

TEST_F(PackageDialogs, AnInterfaceFileTypedIntoTheBoxIsTaken)
{
    const QString file = HomePath(u"招标 文件.xml"_s);
    WriteScratchFile(file, "<浙江交通建设工程/>");
    OnDialog([&](QDialog& dialog) {
        // Blanks around the typed path are dropped, while the one inside the file name has to
        // stay.
        Child<QLineEdit>(dialog, u"edtFileName"_s).setText(u"  "_s + file + u" "_s);
        ClickButton(dialog, u"确定"_s);
    });
    EXPECT_EQ(SelectInterfaceFile(&MainWindow()), file);
}

TEST_F(PackageDialogs, ImportNamesAZipArchiveForWhatItIsAndTheCommandThatReadsIt)
{
    struct Case
    {
        QString file;
        QString entry;
        QString kind;
    };
    // The ending alone does not decide: .zbp is one that the import reads, but an archive holding
    // only 说明.txt is still named a plain 压缩文件 and refused.
    const Case cases[] = {
        {u"预算.sgys"_s, u"main.xml"_s, u"全国造价数据标准文件"_s},
        {u"资料.zbp"_s, u"说明.txt"_s, u"压缩文件"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ZipWriter zip;
        zip.Add(c.entry, "<造价数据/>");
        zip.Save(HomePath(c.file));
        Select(u"示例公路"_s);
        ExpectFileDialog(HomePath(c.file));
        ExpectWarning(
            u"“%1”是%2，不是建设项目包或分段文件，没有导入。\n“导入”读的是 .zbp、.zvpx、.zvp、.zvbx、.zvb、.bak "
            "文件；全国造价数据标准文件请用“导入造价数据标准(全国)...”读入。"_s.arg(c.file, c.kind));
        Run(u"actnImport");
        VerifyPrompts();
        // Nothing may be left in the catalogue under the file's name without its ending, for
        // example 示例公路\预算 for 预算.sgys.
        EXPECT_EQ(Catalogue().FindNodeByPath(u"示例公路\\"_s + QFileInfo(c.file).completeBaseName()), nullptr);
    }
}

} // namespace
} // namespace kovalt
