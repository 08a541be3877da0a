// An estimator's day on the real windows: from an owner's bill list to a bid package and a construction project that
// another computer opens with the same totals. Each step is done as a user does it, through the menus, the grids and
// the dialogs, and each is checked against a figure that follows from the ones before it.

#include "day_fixture.h"

#include "controls/widgets/check_tree_view.h"
#include "data/history/operation_manager.h"
#include "interchange/excel/excel_importer.h"
#include "interchange/xml/national_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/xml.h"
#include "platform/zip.h"
#include "reporting/sources/small_templates.h"
#include "views/fees/fee_rate_view.h"
#include "views/gather/build_project_frame.h"
#include "views/gather/compare/project_compare_window.h"
#include "views/gather/gathering_window.h"
#include "views/reports/report_preview.h"
#include "views/reports/reports_window.h"
#include "views/resources/resource_grid.h"
#include "views/resources/resource_view.h"
#include "views/tender/tender_view.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace kovalt {
namespace {

const QString kEarthworks = u"清单 第200章  路基"_s;
const QString kPavement = u"清单 第300章  路面"_s;
/// Cationic emulsified asphalt, 3280 a ton in the sample library.
const QString kEmulsion = u"3001005"_s;
/// 1 m3 excavator: fixed costs 420, two operators and 73 kg of diesel a shift.
const QString kExcavator = u"8001027"_s;

class EstimatorsDay : public DayFixture
{
protected:
    /// What the owner sends: the shipped sample workbook for the second section, and for the first the same list
    /// without its earthworks, written in the national standard by the owner's own copy of the program. Both land in
    /// the estimator's mail.
    void ReceiveOwnersFiles()
    {
        m_workbook = m_mail.filePath(u"招标清单.xls"_s);
        ASSERT_TRUE(QFile::copy(HomePath(u"例题/清单示例.xls"_s), m_workbook));
        TKvProject& owners = NewProject(ProjectType::Bills, kFirstSection);
        ASSERT_TRUE(ImportExcelFile(owners, m_workbook, ExcelLayout::BillsList));
        {
            const UndoStep step(owners.OpManager(), u"删除"_s);
            ASSERT_TRUE(owners.BillsData().DeleteNodeByID(ChapterNamed(owners, kEarthworks)->ID()));
        }
        m_nationalFile = ExportNationalFile(owners, m_mail.filePath(kRoad));
        ASSERT_TRUE(QFileInfo::exists(m_nationalFile));
        MoveToNewUserFolder();
    }

    /// The national file becomes the construction project with its first section; the workbook fills a second
    /// section made with the new-project dialog.
    void ImportBothLists()
    {
        MainWindow().ShowManager(true);
        ExpectFileDialog(m_nationalFile);
        // The import closes by saying what a national file does not carry.
        ExpectHint(u"导入完成。\n\n造价数据标准文件不带以下内容"_s);
        Run(u"actnImpXML_QG");
        ASSERT_NE(Catalogue().FindNodeByPath(kRoadPath + u'\\' + kFirstSection), nullptr);

        OnDialog([](QDialog& dialog) {
            Child<QLineEdit>(dialog, u"edtProjName"_s).setText(kSecondSection);
            Child<QComboBox>(dialog, u"cbBuildProjName"_s).setEditText(kRoadPath);
            ClickButton(dialog, u"工程量清单"_s);
            Accept(dialog);
        });
        Key(Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(Project().BaseData().GetProjectName(), kSecondSection);
        OnDialog(Accept);
        ExpectFileDialog(m_workbook);
        Run(u"actnImportExcelFile");
        EXPECT_GT(BillsGrid().RowCount(), 20);
    }

    /// Earthworks on excavators and lorries, with a longer haul than the ration's own, and the prime coat of emulsified
    /// asphalt; then dearer emulsion, a dearer excavator and a higher profit. Each of those raises the grand total.
    void PriceSecondSection()
    {
        Currency total = GrandTotal();
        const auto expectRise = [&](const char* step) {
            const Currency now = GrandTotal();
            EXPECT_GT(now, total) << step;
            total = now;
        };
        AddRation(u"挖土方"_s, u"1-1-9-2"_s);
        AddRation(u"利用土方"_s, u"1-1-11-3"_s);
        AddRation(u"透层"_s, u"2-2-16-1"_s);
        total = GrandTotal();

        ClickCell(BillsGrid(), RowNamed(u"利用土方"_s), u"Name");
        Run(u"actnShowRationAdjust");
        OpenAdjustTab(u"辅助定额"_s);
        TypeInCell(RationGrid(u"zgFZAdjust"_s), 0, u"NewValue", u"8"_s);
        EXPECT_EQ(CellText(RationGrid(), 0, u"Name"), u"15t以内自卸汽车运土8km"_s);
        expectRise("haul of 8 km");

        EnterResourcePage();
        ResourceGrid& resources = View<TKvFrmGLJGatherView>().Grid();
        TypeInCell(resources, FindRow(resources, u"Code", kEmulsion), u"BudgetPrice", u"3600"_s);
        Frame().ChooseDetailPage(TKvFrmGLJGatherView::kMachinePage);
        TWQGrid& machines = Child<TWQGrid>(View<TKvFrmGLJGatherView>(), u"machines"_s);
        ExpectQuestion(u"建议您不要修改不变费用数据"_s, Answer::Ok);
        TypeInCell(machines, FindRow(machines, u"Code", kExcavator), u"ZJ", u"200"_s);
        Run(u"actnShowBills");
        expectRise("resource prices");

        Run(u"actnShowFees");
        TWQGrid& others = View<TfrmFeeRateView>().zgFeeOthers();
        Focus(others);
        others.Selection().SetCurrent(ValueCell(others, u"计划利润率(%)"_s));
        Type(u"9"_s);
        Key(Qt::Key_Return);
        Run(u"actnShowBills");
        expectRise("profit");
        m_earthworksInSecond = ChapterNamed(Project(), kEarthworks)->Record().TotalPrice();
        Snapshot(u"priced"_s);
    }

    /// The bid is to come out at a round 95 % of the works. The coefficients move in thousandths, so it comes within a
    /// thousandth of the smallest bill that rations price.
    void ReverseToTarget()
    {
        Run(u"actnShowTender");
        const TKvBillsItem& works = *Project().BillsTree().FindItem(FixedBill::Chapters);
        const Currency budget = works.Record().TotalPrice();
        const Currency target = Currency::FromFloat(std::round(budget.ToDouble() * 0.95));
        Currency tolerance = budget;
        for (const TKvBillsItem* bill : works.Descendants()) {
            if (bill->HasOwnRations())
                tolerance = std::min(tolerance, Currency::FromFloat(bill->Record().TotalPrice().ToDouble() / 1000));
        }
        TypeInCell(View<TKvTenderView>().zgTenderBills(), 0, u"TenderTargetPrice", target.ToString());
        Run(u"actnReverseTender");
        Snapshot(u"tender"_s);
        const Currency bid = works.Record().TenderTotalPrice();
        EXPECT_LE(std::max(bid - target, target - bid), tolerance) << bid.ToString().toStdString();
        EXPECT_EQ(works.Record().TotalPrice(), budget);
        Run(u"actnShowBills");
    }

    /// The first section's prime coat is priced by its ration; the earthworks of the second section, rations and all,
    /// go behind its pavement.
    void CopyEarthworksToFirstSection()
    {
        const QString block = m_mail.filePath(u"路基.BLK"_s);
        ClickCell(BillsGrid(), RowNamed(kEarthworks), u"Name");
        ExpectFileDialog(block);
        Run(u"actnExpBlock");
        ASSERT_TRUE(QFileInfo::exists(block));
        Run(u"actnSave");

        OpenSection(kFirstSection);
        ASSERT_EQ(ChapterNamed(Project(), kEarthworks), nullptr);
        AddRation(u"透层"_s, u"2-2-16-1"_s);
        const Currency before = GrandTotal();
        ClickCell(BillsGrid(), RowNamed(kPavement), u"Name");
        OnDialog([](QDialog& dialog) {
            ClickButton(dialog, u"后项"_s);
            ClickButton(dialog, u"确定"_s);
        });
        ExpectFileDialog(block);
        Run(u"actnImpBlock");

        const TKvBillsItem* copy = ChapterNamed(Project(), kEarthworks);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ChapterNamed(Project(), kPavement)->NextSibling(), copy);
        EXPECT_EQ(CountRations(*copy), 2);
        EXPECT_GT(copy->Record().TotalPrice(), Currency{});
        EXPECT_EQ(GrandTotal(), before + copy->Record().TotalPrice());
        // The first section prices the copy with its own resource prices and rates, which are the library's.
        EXPECT_LT(copy->Record().TotalPrice(), m_earthworksInSecond);
        Run(u"actnSave");
    }

    /// The gather's bid is the sum of the sections' grand totals.
    void Gather()
    {
        const Currency expected = SumOfSections();
        Run(u"actnGatherProjects");
        TKvProjectGatherForm& window = GatherWindow();
        BuildProjectFrame& frame = window.Frame();
        // The folder comes first, then the construction project of the same name.
        int row = -1;
        for (int next = 0; next < frame.RowCount() - frame.FixedRowCount(); ++next) {
            if (CellText(frame, next, u"Name") == kRoad)
                row = next;
        }
        ASSERT_GE(row, 0);
        frame.SetCurrentRow(CellOf(frame, row, u"Name").y());
        ASSERT_EQ(frame.SelectedNode()->Name(), kRoad);
        OnDialog([](QDialog& dialog) { dialog.accept(); });
        window.RunGather();
        Settle();
        TWQGrid& table = window.Table();
        const int grand = FindRow(table, u"Name", u"投标报价"_s);
        ASSERT_GE(grand, 0);
        Snapshot(u"gather"_s, &window);
        EXPECT_EQ(StrToFloat(CellText(table, grand, u"Gather").remove(u',')),
                  static_cast<Extended>(expected.ToDouble()));
        window.close();
        Settle();
    }

    /// The section's own tables, ticked in the reports window and exported together as PDF files into one folder. The
    /// summary, previewed first, shows the grand total.
    void PrintEverydayReports()
    {
        const QStringList everyday = {u"【表1】工程量清单汇总表"_s, u"【表2】工程量清单计价表"_s,
                                      u"【表5】单价分析表"_s, u"【表7】人工、材料、机械单价汇总表"_s,
                                      u"【表8】综合费率计算表"_s};
        Run(u"actnReports");
        TKvReportsForm& window = View<TKvReportsForm>();
        auto& list = Child<TExTreeView>(window);
        list.setCurrentItem(list.findItems(everyday.first(), Qt::MatchRecursive).value(0));
        Settle();
        const ReportPreview& preview = Child<ReportPreview>(window);
        ASSERT_GT(preview.PageCount(), 0);
        EXPECT_TRUE(TextsOn(*preview.Pages()).contains(GrandTotal().ToString())) << "the summary shows the bid";
        for (TExTreeNode* node : list.Items()) {
            if (everyday.contains(node->Text()))
                node->SetCheckState(CheckState::Checked);
        }
        const QString folder = m_mail.filePath(u"报表"_s);
        ASSERT_TRUE(QDir().mkpath(folder));
        ExpectFileDialog(folder + u"/二标.pdf"_s);
        Snapshot(u"reports"_s, &window);
        Child<QAction>(window, u"xlbToPDF"_s).trigger();
        Settle();
        const QStringList written = QDir(folder).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
        EXPECT_EQ(written.size(), everyday.size());
        for (const QString& file : written) {
            QFile pdf(QDir(folder).filePath(file));
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            EXPECT_TRUE(pdf.read(5) == "%PDF-") << file.toStdString();
            EXPECT_GT(pdf.size(), 2000) << file.toStdString();
        }
        window.close();
        Settle();
    }

    /// An auditor's copy of the second section pays 6,000 more for the as-built documents. Compared in the compare
    /// window with the submitted section, it shows the two grand totals and that difference.
    void CompareWithAuditedCopy()
    {
        const QString submitted = Catalogue().GetSectionFileName(m_roadPath, kSecondSection);
        const QString audited = m_mail.filePath(u"二标审核.zvp"_s);
        ASSERT_TRUE(QFile::copy(submitted, audited));
        // The copy stands outside the construction project, whose fee-rate file it names; its own rates hold.
        ExpectHint(u"找不到费率文件[二标]"_s);
        OpenProject(audited);
        TypeInCell(BillsGrid(), RowNamed(u"竣工文件"_s), u"UnitPrice", u"36000"_s);
        const Currency auditedTotal = GrandTotal();
        const Currency submittedTotal = m_totals.at(kSecondSection).grandTotal;
        EXPECT_EQ(auditedTotal, submittedTotal + 6000_yuan);
        Run(u"actnSave");

        OnDialog<TKvProjectCompareForm>([&](TKvProjectCompareForm& window) {
            window.resize(1286, 688); // as on a screen of 1366 × 768
            Settle();
            EXPECT_EQ(window.AuditedFile(), audited);
            OnDialog([](QDialog& picker) {
                BuildProjectFrame& sections = Child<BuildProjectFrame>(picker);
                const int row = FindRow(sections, u"Name", kSecondSection);
                ASSERT_GE(row, 0);
                sections.SetCurrentRow(CellOf(sections, row, u"Name").y());
                ClickButton(picker, u"确定"_s);
            });
            Click(*ButtonsOf(window, u"浏览"_s).at(1)); // the submitted file's
            EXPECT_EQ(window.SubmittedFile(), submitted);
            ClickButton(window, u"审核"_s);
            Snapshot(u"compare"_s, &window);

            const TWQGrid& grid = window.Grid();
            const int grand = FindRow(grid, u"Name", u"投标报价"_s);
            ASSERT_GE(grand, 0);
            const auto amount = [&](QStringView field) { return CellText(grid, grand, field).remove(u','); };
            EXPECT_EQ(amount(u"SourcePrice"), submittedTotal.ToString());
            EXPECT_EQ(amount(u"ComparePrice"), auditedTotal.ToString());
            EXPECT_EQ(amount(u"DifferPrice"), u"6000"_s);
            ClickButton(window, u"关闭"_s);
        });
        Run(u"actnCompareProjects");
        ExpectQuestion(u"是否保存？"_s, Answer::No);
        Run(u"actnClose");
    }

    /// The bid package of the construction project, after the bid side, stamped by the companion program.
    void ExportStampedBid()
    {
        SelectRoad();
        EnterRoadProperty(u"基本信息"_s, u"项目编号"_s, u"SF-2026-01"_s);
        EnterRoadProperty(u"基本信息"_s, u"建设单位"_s, u"示范路建设指挥部"_s);
        EnterRoadProperty(u"基本信息"_s, u"公路技术等级"_s, u"二级公路"_s);
        EnterRoadProperty(u"投标信息"_s, u"投标人"_s, u"某路桥公司"_s);
        EXPECT_EQ(Catalogue().GetBuildProjectProperty(RoadID(), u"ProjectNo"_s), u"SF-2026-01"_s);
        EXPECT_EQ(Catalogue().GetBuildProjectProperty(RoadID(), u"RoadLevel"_s), u"二级公路"_s);
        EXPECT_EQ(Catalogue().GetBuildProjectProperty(RoadID(), u"TouBiaoRen"_s), u"某路桥公司"_s);
        OnDialog([](QDialog& dialog) {
            ClickButton(dialog, u"投标"_s);
            ClickButton(dialog, u"调价后"_s);
            ClickButton(dialog, u"确定"_s);
        });
        const QString package = m_mail.filePath(u"示范路.tbjtgcl"_s);
        ExpectFileDialog(package);
        ExpectHint(u"电子标文件已导出"_s);
        Run(u"actnExpXML_ZJ");
        VerifyPrompts();

        const ZipReader zip = ZipReader::Open(package);
        const QStringList entries = zip.Names();
        ASSERT_EQ(entries.size(), 2) << entries.join(u' ').toStdString();
        EXPECT_TRUE(entries.first().endsWith(u".pdf"));
        const XmlDocument xml = XmlDocument::Parse(zip.Read(entries.last()));
        const XmlElement* info = xml.Root().FindChild(u"工程信息");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Attribute(u"项目编号"), u"SF-2026-01"_s);
        EXPECT_TRUE(info->Attribute(u"软件校验码").contains(u'@')) << "stamped";
    }

    /// The construction project as a package, imported on a colleague's computer: every total as it was.
    void PackForAnotherComputer()
    {
        const QString roadTotal = Shown(m_roadPath, u"BudgetCost");
        EXPECT_EQ(StrToFloat(QString(roadTotal).remove(u',')), static_cast<Extended>(SumOfSections().ToDouble()));
        SelectRoad();
        const QString package = m_mail.filePath(u"示范路.zbp"_s);
        ExpectFileDialog(package);
        Run(u"actnExport");
        ASSERT_TRUE(QFileInfo::exists(package));

        MoveToNewUserFolder();
        MainWindow().ShowManager(true);
        ExpectFileDialog(package);
        Run(u"actnImportBP");
        Snapshot(u"imported"_s);
        // A package holds the construction project, not the folder it stood in.
        m_roadPath = kRoad;
        EXPECT_EQ(Shown(m_roadPath, u"BudgetCost"), roadTotal);
        for (const auto& [name, totals] : m_totals) {
            SCOPED_TRACE(name.toStdString());
            OpenSection(name);
            const SectionTotals now = TotalsOf(Project());
            EXPECT_EQ(now.grandTotal, totals.grandTotal);
            EXPECT_EQ(now.chapters, totals.chapters);
            EXPECT_EQ(now.chapterSum, totals.chapterSum);
            ExpectQuestion(u"是否保存？"_s, Answer::No);
            Run(u"actnClose");
        }
    }

    QString m_workbook;
    QString m_nationalFile;
    Currency m_earthworksInSecond;
};

TEST_F(EstimatorsDay, FromTheOwnersListToTheSameTotalsOnAnotherComputer)
{
    ReceiveOwnersFiles();
    ImportBothLists();
    PriceSecondSection();
    ReverseToTarget();
    CopyEarthworksToFirstSection();
    CloseSection();
    OpenSection(kSecondSection);
    CloseSection();
    Gather();
    OpenSection(kSecondSection);
    PrintEverydayReports();
    CloseSection();
    CompareWithAuditedCopy();
    ExportStampedBid();
    PackForAnotherComputer();
}

} // namespace
} // namespace kovalt
