/*
 * Builds a priced section, sends it out as a national XML file, a block file, an Excel block or a
 * project package, brings it back and compares it with the source. The copy is calculated first
 * and then reduced to Figures, whose text and counts can be compared without the project. The two
 * block formats are pasted behind the last chapter of a section prepared like the source, while
 * the national file and the package fill a project of their own.
 */
#include "foundation/settings/config_info.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/block_file.h"
#include "interchange/excel/bills_export.h"
#include "interchange/excel/excel_block.h"
#include "interchange/excel/excel_importer.h"
#include "interchange/takeoff/excel_block_port.h"
#include "interchange/xml/national_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/ration_fixture.h"
#include "model/rations/glj_data.h"
#include "model/rations/project_ration_libs.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/build_project_packages.h"
#include "support/printers.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// A priced section through each format that carries all it exports, and back: no total may change.

namespace kovalt {
namespace {

/// What a round trip has to keep, as text so that a difference reads plainly.
struct Figures
{
    QString grandTotal;
    /// "code name total", in tree order.
    QStringList bills;
    int rations = 0;
    int resourceLines = 0;
};

// Parents come before their children. The depth of a bill is not written, so a block that sits one
// level deeper after pasting still gives the same lines.
void DescribeBills(const TKvBillsItem& bill, QStringList& into)
{
    into += u"%1 %2 %3"_s.arg(bill.GetCode(), bill.GetName(), bill.GetTotalPriceValue().ToString());
    for (int index = 0; index < bill.ChildCount(); ++index)
        DescribeBills(*bill.GetChild(index), into);
}

/// The project, with the bills from the root down.
Figures FiguresOf(TKvProject& project, const TKvBillsItem& root)
{
    // The total and the counts cover the whole project; only the bill lines start at the root
    // given. A receiving section must therefore bring no rations or resource lines of its own.
    Figures figures{.grandTotal = project.BillsData().GetProjectTotal().ToString(),
                    .rations = static_cast<int>(project.RationData().idxID().Records().size()),
                    .resourceLines = project.GLJData().LineCount()};
    DescribeBills(root, figures.bills);
    return figures;
}

void ExpectSameFigures(const Figures& before, const Figures& after)
{
    EXPECT_EQ(after.grandTotal, before.grandTotal);
    EXPECT_EQ(after.bills, before.bills);
    EXPECT_EQ(after.rations, before.rations);
    EXPECT_EQ(after.resourceLines, before.resourceLines);
}

/// The ration project with bills in two chapters: the earthwork with a machine's ration, a second bill with a mix
/// and equipment, and a third in the third chapter priced by the tonne.
class RoundTrip : public RationProject
{
protected:
    void SetUp() override
    {
        RationProject::SetUp();
        // A ration goes to the bill that is current, so each ApplyRation has to follow the AddBill
        // it belongs to; this first one lands in the earthwork.
        ApplyRation(u"1-1-1-1"_s);
        AddBill({.code = u"203-2"_s, .name = u"挖方"_s, .units = u"m3"_s, .quantity = u"500"_s});
        ApplyRation(u"1-1-1-4"_s);
        // Chapter(2) counts from zero, hence the third chapter. Chapter reads Project() and not
        // Source(), because m_source is still null here.
        AddBill({.code = u"304-1"_s,
                 .name = u"水泥"_s,
                 .units = u"t"_s,
                 .quantity = u"12.5"_s,
                 .parentId = Chapter(2).ID()});
        ApplyRation(u"1-1-1-3"_s);
        Calculate();
        m_source = &Project();
        // With a total of zero the later comparisons could pass on copies that were never priced.
        ASSERT_NE(Project().BillsData().GetProjectTotal(), Currency{});
    }

    TKvProject& Source() const { return *m_source; }
    TKvBillsItem& Chapters(TKvProject& project) const { return *project.BillsTree().FindItem(FixedBill::Chapters); }
    TKvBillsItem& Chapter(int index) const { return *Chapters(Project()).GetChild(index); }
    TKvBillsItem& LastChapter(TKvProject& project) const
    {
        TKvBillsItem& chapters = Chapters(project);
        return *chapters.GetChild(chapters.ChildCount() - 1);
    }
    Figures WholeSource() const { return FiguresOf(Source(), Chapters(Source())); }

    /// A new section whose user has the same library, rates and prices: what a block does not carry.
    TKvProject& NewSectionLikeTheSource(const QString& title)
    {
        // NewProject makes the new section current, so from here on Project() means the copy and
        // the original is reached through Source().
        NewProject(ProjectType::Bills, title);
        PrepareProject();
        return Project();
    }

    /// The figures of what came in after the last chapter, against those of the source's chapters.
    void ExpectPastedChapters(int lastChapterId)
    {
        Calculate();
        // The bill after the old last chapter is the pasted copy of the whole chapters bill, so
        // its lines start with the same row as those of the source.
        const TKvBillsItem* pasted = Project().BillsTree().FindItem(lastChapterId)->NextSibling();
        ASSERT_TRUE(pasted);
        ExpectSameFigures(FiguresOf(Source(), Chapters(Source())), FiguresOf(Project(), *pasted));
    }

private:
    TKvProject* m_source = nullptr;
};

TEST_F(RoundTrip, NationalFileKeepsEveryTotalInANewSection)
{
    const Figures before = WholeSource();
    const QString exported = ExportNationalFile(Source(), HomePath(u"往返"_s));
    TQGXMLPort port;
    port.SetFileName(exported);
    port.Import();
    const std::vector<NationalSection> sections = NationalSections(port.Root());
    ASSERT_EQ(sections.size(), 1u);
    TKvProject& copy = NewProject(ProjectType::Bills, u"导入"_s);
    // The receiving user has the ration library installed; rates and prices come from the file.
    const int libId = copy.RationLibs().AddLib(u"试验定额"_s);
    copy.RationLibs().OpenLib(libId);
    copy.RationLibs().SetActiveLib(libId);
    port.ImportProject(copy, sections.front());
    Calculate();
    ExpectSameFigures(before, FiguresOf(copy, Chapters(copy)));
}

TEST_F(RoundTrip, BlockFileOfAllChaptersKeepsEveryTotal)
{
    const QString path = HomePath(u"全部章节.BLK"_s);
    const TKvBillsItem& chapters = Chapters(Source());
    ASSERT_TRUE(SaveBlockFile(Source(), {.firstRow = chapters.FlatIndex(), .lastRow = chapters.FlatIndex()}, path,
                              BlockForm::Archive));
    TKvProject& copy = NewSectionLikeTheSource(u"块"_s);
    // The id is taken before pasting, as afterwards the last chapter would be the pasted block
    // itself.
    const int lastId = LastChapter(copy).ID();
    ASSERT_TRUE(PasteBills(copy, LoadBlockFile(path), {.anchorId = lastId, .fileName = u"全部章节.BLK"_s}));
    ExpectPastedChapters(lastId);
}

TEST_F(RoundTrip, ExcelBlockOfAllChaptersKeepsEveryTotal)
{
    for (const QString& extension : {u".xls"_s, u".xlsx"_s}) {
        SCOPED_TRACE(extension.toStdString());
        const QString path = HomePath(u"全部章节"_s + extension);
        // The second pass starts with the copy from the first one current, so the source is made
        // current again. The exporter is given no bill, which is why the chapters bill is selected
        // before it runs.
        SetCurrentProject(Source());
        Chapters(Source()).MakeCurrent();
        TExcelFactory::CreateExportor(Source(), 1)->Export(path);

        TKvProject& copy = NewSectionLikeTheSource(u"Excel块"_s + extension);
        const TKvBillsItem& last = LastChapter(copy);
        const int lastId = last.ID();
        // The Excel block takes the place of the current bill. An empty one is therefore put
        // behind the last chapter and selected, and the block ends up as the next sibling that
        // ExpectPastedChapters looks for.
        TKvBillsItem* place =
            copy.BillsTree().AddItemWithID(copy.BillsData().NewBillID(), last.ParentID(), last.NextSiblingID());
        ASSERT_TRUE(place);
        place->MakeCurrent();
        std::optional<XmlDocument> block = ReadExcelBlock(path, true);
        ASSERT_TRUE(block);
        TExcelBlockXMLPort port;
        port.SetProject(copy);
        port.SetBlock(std::move(*block));
        port.Import();
        ExpectPastedChapters(lastId);
    }
}

TEST_F(RoundTrip, PackageKeepsEveryTotalInAnEmptyUserFolder)
{
    // The figures are text, so they outlive the source project, which is not used again once the
    // workspace is closed.
    const Figures before = WholeSource();
    Save();
    const QString package = HomePath(u"往返.zbp"_s);
    ASSERT_TRUE(ExportBuildProjectPackage(GetWorkspace(), BuildProjectID(), [&](const QString&) { return package; }));

    CloseWorkspace();
    // The catalogue and the project files are removed while the workspace is closed, so the import
    // cannot fall back on the original section.
    QFile::remove(TKvConfigInfo::GetProjectsDatabaseFileName());
    ASSERT_TRUE(QDir(GetConfigInfo().GetProjectsPath()).removeRecursively());
    OpenWorkspace();
    const TManageProjects::Node* imported = ImportBuildProjectPackage(GetWorkspace().Catalogue(), package);
    ASSERT_TRUE(imported);
    const std::vector<TProjChapterSum> sections = GetWorkspace().Catalogue().ListSectionSums(imported->ID());
    ASSERT_EQ(sections.size(), 1u);
    TKvProject& copy = OpenProject(sections.front().fileName);
    Calculate();
    ExpectSameFigures(before, FiguresOf(copy, Chapters(copy)));
}

} // namespace
} // namespace kovalt
