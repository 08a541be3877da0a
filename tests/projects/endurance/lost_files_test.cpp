/*
 * Damages or removes a file that the example's bills section relies on, and checks that the
 * section keeps its figures. Each case opens the section, notes its totals, harms the file while
 * the workspace is closed, then opens, calculates and saves without it. At last the file is put
 * back, and the section must use it again without a word to the user. Saving in the damaged state
 * matters: it shows that the link outlives the loss.
 */
#include "projects/endurance/example_sections.h"

#include "model/bills/bills_tree.h"
#include "model/project/linked_files.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "projects/catalogue/property_map.h"
#include "support/printers.h"

#include <QDir>

namespace kovalt {
namespace {

enum class Harm { Missing, Emptied, CutBeforeItsKind, CutShort, Overwritten };

struct Loss
{
    RelatedFileType type;
    Harm harm;
    QString message; // a part of what the user is told; empty for nothing
};

// Missing is not handled here: the test leaves such a file removed and does not call this. The
// default branch therefore serves Overwritten alone.
QByteArray Harmed(const QByteArray& whole, Harm harm)
{
    // The kind of a data file is stored from its 43rd byte.
    constexpr qsizetype kBeforeTheKind = 42;
    switch (harm) {
    case Harm::Emptied:
        return {};
    case Harm::CutBeforeItsKind:
        return whole.first(kBeforeTheKind);
    case Harm::CutShort:
        return whole.first(whole.size() / 2);
    default:
        return QByteArray(5000, 'x');
    }
}

class LostFile : public ExampleSections, public testing::WithParamInterface<Loss>
{
protected:
    std::vector<Currency> Totals() const
    {
        std::vector<Currency> totals;
        for (const TKvBillsItem* bill : Project().BillsTree().Nodes())
            totals.push_back(bill->Record().TotalPrice());
        return totals;
    }
};

TEST_P(LostFile, CostsNoFigureAndIsTakenUpAgainWhenItIsBack)
{
    const auto& [type, harm, message] = GetParam();
    const QString section = SectionFile(ProjectType::Bills);
    OpenProject(section);
    const std::vector<Currency> totals = Totals();
    // A copy, since the project it comes from is closed on the next line while the name, path and
    // selection are needed to the end.
    const RelatedFile file = Project().RelaFiles().FirstFile(type).value();
    CloseWorkspace();

    // Read before the removal, both to cut the damaged version from it and to restore the file
    // later.
    const QByteArray whole = ReadFile(file.fileName);
    ASSERT_TRUE(QFile::remove(file.fileName));
    if (harm != Harm::Missing)
        ReplaceFile(file.fileName, Harmed(whole, harm));

    OpenWorkspace();
    OpenProject(section);
    const QString told = user.messages.join(u'\n');
    EXPECT_EQ(user.messages.size(), message.isEmpty() ? 0 : 1) << told.toStdString();
    // An empty message is contained in any text, so for the silent cases it is the count above
    // that does the checking.
    EXPECT_TRUE(told.contains(message)) << told.toStdString();
    if (!message.isEmpty() && harm != Harm::Missing) {
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(file.fileName))) << told.toStdString();
    }
    // Compared twice: first as the section was opened, then after a calculation that has to do
    // without the file.
    EXPECT_EQ(Totals(), totals);
    Calculate();
    EXPECT_EQ(Totals(), totals);
    Save();
    // The manager goes on naming the file to restore or choose anew.
    const auto managerTitle = [&] {
        // Asks the current workspace at each call, because the test calls this once before the
        // workspace is closed and once after it is opened again.
        const int id = Project().BaseData().GetManagerRecordID();
        return GetWorkspace().Catalogue().GetValue(id, TitleColumn(type));
    };
    if (type != RelatedFileType::RationLib) {
        EXPECT_EQ(managerTitle(), file.name);
    }
    CloseWorkspace();

    ReplaceFile(file.fileName, whole);
    // Clears the complaints about the damage, so that the check below sees only what the restored
    // file causes.
    user.messages.clear();
    OpenWorkspace();
    OpenProject(section);
    Calculate();
    EXPECT_EQ(user.messages.join(u'\n'), QString());
    EXPECT_EQ(Totals(), totals);
    const RelatedFile kept = Project().RelaFiles().FirstFile(type).value();
    EXPECT_EQ(kept.fileName, file.fileName);
    EXPECT_EQ(kept.isSelected, file.isSelected);
    if (type == RelatedFileType::RationLib) {
        EXPECT_TRUE(Project().RationLibs().LibByID(file.id)->IsOpened());
    } else {
        EXPECT_EQ(LinkedFileTitle(Project(), type), file.name);
        EXPECT_EQ(managerTitle(), file.name);
    }
}

// The silent cases have an empty message: a missing ration library, and a unit-price file
// overwritten with other bytes. They still have to keep their totals and their link.
const Loss kLosses[] = {
    {RelatedFileType::FeeRate, Harm::Missing, u"请重新选择费率文件。"_s},
    {RelatedFileType::FeeRate, Harm::Emptied, u"读取文件出错！"_s},
    {RelatedFileType::FeeRate, Harm::CutBeforeItsKind, u"读取文件出错！"_s},
    {RelatedFileType::FeeRate, Harm::CutShort, u"读取文件出错！"_s},
    {RelatedFileType::FeeRate, Harm::Overwritten, u"读取文件出错！"_s},
    {RelatedFileType::UnitPrice, Harm::Missing, u"请重新选择单价文件。"_s},
    {RelatedFileType::UnitPrice, Harm::CutShort, u"读取文件出错！"_s},
    {RelatedFileType::UnitPrice, Harm::Overwritten, {}},
    {RelatedFileType::RationLib, Harm::Missing, {}},
    {RelatedFileType::RationLib, Harm::Emptied, u"读取文件出错！"_s},
    {RelatedFileType::RationLib, Harm::CutBeforeItsKind, u"读取文件出错！"_s},
    {RelatedFileType::RationLib, Harm::CutShort, u"读取文件出错！"_s},
    {RelatedFileType::RationLib, Harm::Overwritten, u"读取文件出错！"_s},
};

INSTANTIATE_TEST_SUITE_P(OfEachKind, LostFile, testing::ValuesIn(kLosses));

} // namespace
} // namespace kovalt
