/*
 * Checks the reports that compare a submitted project with its audited version. Choosing such a
 * report opens a picker for the two files. Confirming it fills the preview, while a cancelled
 * picker, files of different types or an unreadable file must leave the preview empty. Since the
 * picker opens during the choice, its answer has to be prepared first.
 */
#include "model/project/project_base_data.h"
#include "reporting/sources/small_templates.h"
#include "shell/app_fixture.h"
#include "views/gather/compare/compare_report_picker.h"
#include "views/gather/compare/compare_side_panel.h"
#include "views/reports/report_preview.h"
#include "views/reports/reports_window.h"

#include "controls/widgets/check_tree_view.h"

#include <QAction>
#include <QFile>
#include <QListWidget>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::Contains;
using testing::Not;

/// A submitted bills project and its audited version in 示范路, with the reports of the audited one open.
class CompareReports : public AppFixture
{
protected:
    // The audited project is made last, so it is the current one when the reports open. The two
    // amounts, 50000 and 46800, differ by the 3200 that the comparison shows as a change.
    void SetUp() override
    {
        m_submitted = &NewProject(ProjectType::Bills, u"原报"_s);
        AddChapterBill(u"10201"_s, 50000_yuan);
        m_budget = &NewProject(ProjectType::Budget, u"预算"_s);
        m_audited = &NewProject(ProjectType::Bills, u"审核"_s);
        AddChapterBill(u"10201"_s, 46800_yuan);
        Run(u"actnReports");
    }

    TKvReportsForm& Window() const { return View<TKvReportsForm>(); }
    ReportPreview& Preview() const { return Child<ReportPreview>(Window()); }
    // A preview without pages gives an empty list, so texts can be checked after a refused report
    // too.
    QStringList Texts() const { return Preview().Pages() ? TextsOn(*Preview().Pages()) : QStringList(); }

    void Choose(const QString& title) const
    {
        auto& tree = Child<TExTreeView>(Window());
        // value(0) yields a null item when no title matches, where indexing an empty list would be
        // invalid.
        tree.setCurrentItem(tree.findItems(title, Qt::MatchRecursive | Qt::MatchContains).value(0));
        Settle();
    }

    /// Picks the submitted file in the picker and confirms it.
    void PickSubmitted(TKvProject& submitted)
    {
        // Captured by reference and used when the picker opens, so the project has to stay open
        // until then.
        OnDialog<TKvReportCompareForm>([&submitted](TKvReportCompareForm& picker) {
            const QString& file = submitted.BaseData().FileName();
            picker.Submitted().AddItem(file, u"示范路\\"_s + submitted.BaseData().GetProjectName());
            ClickButton(picker, u"审核"_s);
        });
    }
    void Cancel()
    {
        OnDialog<TKvReportCompareForm>([](TKvReportCompareForm& picker) { picker.reject(); });
    }

    TKvProject* m_submitted = nullptr;
    TKvProject* m_budget = nullptr;
    TKvProject* m_audited = nullptr;
};

TEST_F(CompareReports, TheBillsComparisonPreviewsAfterItsPickerAndPrintsWithoutAskingAgain)
{
    PickSubmitted(*m_submitted);
    Choose(u"审核比较表"_s);
    ASSERT_GT(Preview().PageCount(), 0);
    const QStringList texts = Texts();
    // The code marks where the bill's row starts. Empty cells count as texts too, hence the runs
    // of spaces in the expected line: no name, no unit and no change in quantity.
    const qsizetype row = texts.indexOf(u"10201"_s);
    ASSERT_GE(row, 0);
    // Code, name and unit; the submitted quantity, amount and indicator; the changes, of which none in quantity; the
    // audited quantity and amount.
    EXPECT_EQ(texts.mid(row, 10).join(u' '), u"10201   1.000 50000 50000.00  -3200 1.000 46800"_s);

    // Any further picker would be a dialog that nobody expects.
    ExpectFileDialog(HomePath(u"out/比较"_s));
    // The dialog is answered with a name without extension, and the file is expected with .pdf
    // added.
    Child<QAction>(Window(), u"xlbToPDF"_s).trigger();
    EXPECT_TRUE(QFile::exists(HomePath(u"out/比较.pdf"_s)));
}

TEST_F(CompareReports, CancellingShowsNoReportAndTheNextOpeningOffersTheLastChoice)
{
    PickSubmitted(*m_submitted);
    Choose(u"审核比较表"_s);
    ASSERT_GT(Preview().PageCount(), 0);

    Cancel();
    Choose(u"项目属性对比表"_s);
    // The pages of the report shown before are gone as well.
    EXPECT_EQ(Preview().PageCount(), 0);

    OnDialog<TKvReportCompareForm>([this](TKvReportCompareForm& picker) {
        // Cancelling in between has not lost the confirmed choice: the submitted file is still
        // listed and ticked, and the audited side offers the project whose reports are open.
        EXPECT_EQ(picker.Submitted().FileName(), m_submitted->BaseData().FileName());
        ASSERT_EQ(picker.Submitted().List().count(), 1);
        EXPECT_EQ(picker.Submitted().List().item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(picker.Audited().FileName(), m_audited->BaseData().FileName());
        picker.reject();
    });
    Choose(u"审核比较表"_s);
    EXPECT_EQ(Preview().PageCount(), 0);
}

TEST_F(CompareReports, FilesOfTwoProjectTypesGiveTheMessageAndNoOldFigures)
{
    PickSubmitted(*m_submitted);
    // Another comparison is shown first, so that there are old figures which could wrongly remain.
    Choose(u"总价对比表"_s);
    ASSERT_GT(Preview().PageCount(), 0);

    ExpectHint(u"请选取两个同项目类型进行审核对比！"_s);
    // A budget against the audited bills project: the types differ, so the comparison ends in the
    // hint.
    PickSubmitted(*m_budget);
    Choose(u"审核比较表"_s);
    EXPECT_EQ(Preview().PageCount(), 0);
    // 46800 is the audited amount, which would still be found if the earlier pages had stayed.
    EXPECT_THAT(Texts(), Not(Contains(u"46800"_s)));
}

TEST_F(CompareReports, AFileCutShortCannotBeOpenedAndEndsTheReport)
{
    QFile whole(m_submitted->BaseData().FileName());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Half of a real project file begins like a good one and breaks off on the way.
    const QString damaged = WriteHomeFile(u"damaged.zvp"_s, whole.read(whole.size() / 2));
    // The file store says what it found before the comparison says which file it could not open.
    ExpectWarning(u"读取文件出错！\n文件：%1"_s.arg(damaged));
    ExpectWarning(u"打开文件错误！"_s);
    ExpectWarning(u"无法打开文件[%1]"_s.arg(damaged));
    OnDialog<TKvReportCompareForm>([damaged](TKvReportCompareForm& picker) {
        picker.Submitted().AddItem(damaged, u"示范路\\坏"_s);
        ClickButton(picker, u"审核"_s);
    });
    Choose(u"审核比较表"_s);
    EXPECT_EQ(Preview().PageCount(), 0);
}

} // namespace
} // namespace kovalt
