/*
 * Plays a user through the dialogs that choose the files of an audit comparison: single files,
 * whole construction projects, an approved budget, and the browse window for one file. The user's
 * actions are queued with OnDialog before the call that opens the dialog, because that call comes
 * back only once the dialog has closed. Expected prompts are announced in the same way, ahead of
 * the click or call that raises them. What counts afterwards is the return value and what the
 * comparison or the configuration then holds. The sections made in SetUp reach the pickers through
 * the workspace's catalogue.
 */
#include "data/archive/file_probes.h"
#include "foundation/settings/config_info.h"
#include "gather/gather_data.h"
#include "model/project/project_base_data.h"
#include "projects/catalogue/manage_projects.h"
#include "shell/app_fixture.h"
#include "views/gather/build_project_frame.h"
#include "views/gather/compare/approved_budget_chooser.h"
#include "views/gather/compare/build_project_compare_picker.h"
#include "views/gather/compare/build_project_side.h"
#include "views/gather/compare/compare_file_choice.h"
#include "views/gather/compare/compare_report_picker.h"
#include "views/gather/compare/compare_side_panel.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>

namespace kovalt {
namespace {

/// Two bills sections of 示范路, the audited one in front.
class ComparePickers : public AppFixture
{
protected:
    // Each bill is added straight after its project is created, while that project is in front,
    // since AddChapterBill is not told which project to use. Both sides get the code 10201, with
    // 50,000 submitted against 46,800 audited.
    void SetUp() override
    {
        m_submitted = &NewProject(ProjectType::Bills, u"原报"_s);
        AddChapterBill(u"10201"_s, 50000_yuan);
        m_audited = &NewProject(ProjectType::Bills, u"审核"_s);
        AddChapterBill(u"10201"_s, 46800_yuan);
    }

    TManageProjects& Catalogue() const { return GetWorkspace().Catalogue(); }

    // Does nothing unless KOVALT_SNAPSHOTS names a folder, so an ordinary run writes no pictures.
    // The result of the saving is not checked.
    static void Snapshot(QWidget& widget, const QString& name)
    {
        if (const QString folder = qEnvironmentVariable("KOVALT_SNAPSHOTS"); !folder.isEmpty())
            widget.grab().save(folder + u'/' + name + u".png"_s);
    }

    // The texts come in the order of the list, so comparing them with a literal list checks the
    // order as well as the ticks.
    static QStringList Ticked(const QListWidget& list)
    {
        QStringList ticked;
        for (int row = 0; row < list.count(); ++row) {
            if (list.item(row)->checkState() == Qt::Checked)
                ticked << list.item(row)->text();
        }
        return ticked;
    }

    TKvProject* m_submitted = nullptr;
    TKvProject* m_audited = nullptr;
};

TEST_F(ComparePickers, TheFilePickerNeedsATickedFileOnEachSideAndKeepsTheLevel)
{
    TKvReportCompareForm picker(Catalogue(), &MainWindow());
    picker.SetAuditedProject(u"示范路"_s, u"审核"_s);
    OnDialog<TKvReportCompareForm>([this](TKvReportCompareForm& shown) {
        QListWidget& audited = shown.Audited().List();
        ASSERT_EQ(Ticked(audited), QStringList{u"示范路\\审核"_s});
        // With its one file unticked the audited side is empty, so the button must raise the hint
        // and leave the dialog open for another try.
        audited.item(0)->setCheckState(Qt::Unchecked);
        ExpectHint(u"请选择审核项目文件！"_s);
        ClickButton(shown, u"审核"_s);
        EXPECT_TRUE(shown.isVisible());

        audited.item(0)->setCheckState(Qt::Checked);
        const QString submitted = m_submitted->BaseData().FileName();
        shown.Submitted().AddItem(submitted, u"示范路\\原报"_s);
        // The same file is added a second time on purpose: the list must still count one entry.
        shown.Submitted().AddItem(submitted, u"示范路\\原报"_s);
        EXPECT_EQ(shown.Submitted().List().count(), 1);
        shown.Submitted().List().item(0)->setCheckState(Qt::Checked);
        EXPECT_EQ(shown.Submitted().FileName(), submitted);
        ClickButton(shown, u"细目"_s);
        Snapshot(shown, u"compare_report_picker"_s);
        ClickButton(shown, u"审核"_s);
    });
    EXPECT_TRUE(picker.Run(CompareReportKind::Bills));
    EXPECT_EQ(GetConfigInfo().GetGatherLevel(), static_cast<int>(GatherLevel::XiMu));
    EXPECT_GT(picker.Module().Compare().RowCount(), 0);
}

TEST_F(ComparePickers, SectionsThatWereNeverTickedAreAllOfferedTicked)
{
    // Takes the selection off each section first, so that the picker starts from a catalogue in
    // which nothing is ticked and has to offer both sections ticked by itself.
    const int road = Catalogue().FindBuildProjectByName(u"示范路"_s)->ID();
    for (const TProjChapterSum& section : Catalogue().ListSectionSums(road))
        Catalogue().FindProjectByID(section.id)->SetSelected(false);
    TKvReportBPCompareForm picker(Catalogue(), &MainWindow());
    picker.SetCompareProject(u"示范路"_s, GatherKind::Whole);
    OnDialog<TKvReportBPCompareForm>([this](TKvReportBPCompareForm& shown) {
        EXPECT_EQ(shown.windowTitle(), u"选择审核项目(原报－审核)"_s);
        EXPECT_EQ(shown.Audited().Projects().count(), 1);
        EXPECT_EQ(Ticked(shown.Audited().List()), (QStringList{u"原报"_s, u"审核"_s}));
        ExpectHint(u"请选择原报项目文件！"_s);
        ClickButton(shown, u"审核"_s);
        const int road = shown.Submitted().Projects().findText(u"示范路"_s);
        ASSERT_GE(road, 0);
        shown.Submitted().Projects().setCurrentIndex(road);
        // In Qt, setCurrentIndex does not emit activated, which stands for a choice by the user;
        // the test emits it to complete the choice.
        emit shown.Submitted().Projects().activated(road);
        Snapshot(shown, u"build_project_compare_picker"_s);
        ClickButton(shown, u"审核"_s);
    });
    EXPECT_TRUE(picker.Run(CompareReportKind::BuildProjectBills));
    EXPECT_GT(picker.Gather().CompareModule().Compare().RowCount(), 0);
}

TEST_F(ComparePickers, NoApprovedSectionEndsTheChoiceWithoutAGather)
{
    const int road = Catalogue().FindBuildProjectByName(u"示范路"_s)->ID();
    TKvReportSelectMultiProjectsForm chooser(Catalogue(), &MainWindow());
    chooser.Setup(Catalogue().FindProjectByFileName(m_audited->BaseData().FileName())->ID(), road);
    OnDialog<TKvReportSelectMultiProjectsForm>([](TKvReportSelectMultiProjectsForm& shown) {
        EXPECT_EQ(shown.Budget().Projects().currentText(), u"示范路"_s);
        EXPECT_TRUE(shown.Approved().List().count() == 0);
        Snapshot(shown, u"approved_budget_chooser"_s);
        ClickButton(shown, u"确定"_s);
    });
    // Expected before Run, since the hint comes while Run is still busy with the pressed 确定. Run
    // then gives false and the comparison has no rows.
    ExpectHint(u"请选择批复概算项目文件！"_s);
    EXPECT_FALSE(chooser.Run());
    EXPECT_EQ(chooser.Gather().CompareModule().MultiCompare().RowCount(), 0);
}

TEST_F(ComparePickers, TheWindowRefusesAFixedBillsFileThatTheReportsTake)
{
    const QString fixed = HomePath(u"固化.zvp"_s);
    ASSERT_TRUE(QFile::copy(m_submitted->BaseData().FileName(), fixed));
    // Only the header of the copy is changed, so the file differs from a project the pickers
    // accept in nothing but its kind, and the submitted project's own file stays as it was.
    UpdateDataFileHeader(fixed, [](TKvFileHeader& header) { header.SetFileKind(DataFileKind::FixedBills); });
    const int road = Catalogue().FindBuildProjectByName(u"示范路"_s)->ID();
    Catalogue().SetSectionFileName(Catalogue().AddSection(road, u"固化"_s).ID(), fixed);

    // Queues one visit to the browse window; it is called once before each of the two browses,
    // which differ only in whether fixed bills are refused or taken.
    const auto pick = [this] {
        OnDialog([](QDialog& dialog) {
            BuildProjectFrame& frame = *dialog.findChild<BuildProjectFrame*>();
            const int row = FindRow(frame, u"Name", u"固化"_s);
            ASSERT_GE(row, 0);
            frame.SetCurrentRow(CellOf(frame, row, u"Name").y());
            ClickButton(dialog, u"确定"_s);
        });
    };
    pick();
    ExpectWarning(u"文件[固化]不是有效的Kovalt项目文件！"_s);
    EXPECT_FALSE(BrowseCompareFile(nullptr, Catalogue(), u"示范路"_s, FixedBillsFiles::Refused));
    pick();
    const std::optional<PickedProjectFile> taken =
        BrowseCompareFile(nullptr, Catalogue(), u"示范路"_s, FixedBillsFiles::Taken);
    ASSERT_TRUE(taken);
    EXPECT_EQ(CompareDisplayName(*taken), u"示范路\\固化"_s);
}

} // namespace
} // namespace kovalt
