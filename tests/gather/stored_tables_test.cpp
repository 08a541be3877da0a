#include "data/dataset/dataset.h"
#include "data/dataset/field.h"
#include "gather/gather_data.h"
#include "gather/gather_table.h"
#include "gather/resource_gather.h"
#include "libraries/fee_rates/fee_rate_lib.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/materials/material_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "model/project/project_list.h"
#include "model/project/project_properties.h"
#include "model/ration_fixture.h"
#include "model/resources/project_glj.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "projects/catalogue/background_section.h"
#include "projects/catalogue/manage_projects.h"

#include "platform/file_stamp.h"
#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

/// Two priced sections of 示范路, each with unit-price and fee-rate files of its own, saved and closed: a gather opens
/// them itself.
class StoredTables : public RationProject
{
protected:
    struct Gathered
    {
        std::vector<QStringList> bills;
        std::vector<QStringList> resources;
        QString author;

        bool operator==(const Gathered&) const = default;
    };

    void SetUp() override
    {
        RationProject::SetUp();
        ApplyRation();
        Calculate();
        Save();
        m_a = Project().BaseData().FileName();
        m_prices = Project().UnitPriceLib().FileName();
        m_rates = Project().FeeRateLib().FeeRateFile()->FileName();

        NewProject(ProjectType::Bills, u"B标"_s);
        PrepareProject();
        AddBill({.code = u"203-2"_s, .units = u"m3"_s, .quantity = u"500"_s});
        ApplyRation();
        Calculate();
        Save();
        m_b = Project().BaseData().FileName();
        CloseAll();
    }

    void CloseAll()
    {
        while (GetProjList().Count() > 0)
            GetWorkspace().Close(*GetProjList().GetItem(0).Project());
    }

    static std::vector<QStringList> RowsOf(const GatherTable& sheet)
    {
        const TlmFieldList& fields = sheet.Table().Fields();
        std::vector<QStringList> rows;
        for (const TlmDataRecord* row : sheet.Rows()) {
            QStringList values;
            for (int i = 0; i < fields.Count(); ++i)
                values << sheet.Get(*row, fields.GetField(i)->FieldName()).ToString();
            rows.push_back(values);
        }
        return rows;
    }

    Gathered Gather()
    {
        Gathered gathered;
        TKvProjGatherDM bills(GetWorkspace().Catalogue());
        EXPECT_TRUE(bills.Gather(BuildProjectID(), bills.OfferedSections(BuildProjectID()),
                                 GatherRun{.level = GatherLevel::Lowest}));
        gathered.bills = RowsOf(bills.ProjGather());
        TKvProjGLJGather resources(GetWorkspace().Catalogue());
        EXPECT_TRUE(resources.GatherResources(BuildProjectID(), bills.OfferedSections(BuildProjectID()),
                                              ResourceFilter::All, Side::Budget));
        gathered.resources = RowsOf(resources.ResourceList());
        gathered.author = resources.ProjData().Text(resources.ProjData().Row(0), u"Author"_s);
        return gathered;
    }

    /// What the full open of both sections gives, as they stand in the workspace.
    Gathered GatherOpenSections()
    {
        for (const QString& file : {m_a, m_b})
            OpenProject(file);
        return Gather();
    }

    bool ReadAsSaved(const QString& file)
    {
        const BackgroundSection opened(file, BuildProjectID(), u"A标"_s, BackgroundSection::Depth::StoredTables);
        return opened.Project().IsOpenAsSaved();
    }

    /// The list holds each section's price in ascending order.
    static double LowestPriceOf(const QString& code, const Gathered& gathered)
    {
        constexpr int kPrice = 4;
        for (const QStringList& row : gathered.resources) {
            if (row.front() == code)
                return row[kPrice].toDouble();
        }
        return 0;
    }

    /// A calculates the price of cement, and B takes up A's unit-price and fee-rate files. Then each section is
    /// saved once more, so that both have been saved since either wrote the shared files.
    void ShareAsFiles()
    {
        OpenProject(m_a);
        ASSERT_TRUE(Project().ProjectGLJ().MaterialData().AddMaterialForResource(Resource(kCement)));
        SaveAsTheWindowDoes();
        OpenProject(m_b);
        ASSERT_TRUE(Project().UnitPriceLib().OpenFile(m_prices));
        ASSERT_TRUE(Project().FeeRateLib().OpenFeeRateFile(m_rates));
        SaveAsTheWindowDoes();
        OpenProject(m_a);
        SaveAsTheWindowDoes();
        OpenProject(m_b);
        SaveAsTheWindowDoes();
        CloseAll();
    }

    void SaveAsTheWindowDoes() { EXPECT_TRUE(GetWorkspace().SaveWithoutCalculation(Project())); }

    /// The size, the time of writing and a digest of the bytes of each shared file.
    std::vector<std::string> SharedFiles() const
    {
        std::vector<std::string> files;
        for (const QString& file : {m_prices, m_rates}) {
            QFile read(file);
            EXPECT_TRUE(read.open(QIODevice::ReadOnly));
            const QByteArray digest = QCryptographicHash::hash(read.readAll(), QCryptographicHash::Md5).toHex();
            files.push_back(ExtractFileName(file).toStdString() + ' ' + FileStamp::SizeAndTime(file).toStdString() +
                            ' ' + digest.toStdString());
        }
        return files;
    }

    QString m_a;
    QString m_b;
    QString m_prices; // A's
    QString m_rates;  // A's
};

TEST_F(StoredTables, SectionsSavedFullyOpenAreReadAsTheyAreStoredAndGatherAsOpened)
{
    EXPECT_TRUE(ReadAsSaved(m_a));
    EXPECT_TRUE(ReadAsSaved(m_b));
    EXPECT_EQ(GetProjList().Count(), 0);
    const Gathered stored = Gather();
    ASSERT_FALSE(stored.bills.empty());
    ASSERT_FALSE(stored.resources.empty());

    const Gathered opened = GatherOpenSections();
    // Opening the files fully found nothing to bring up to date.
    for (int i = 0; i < GetProjList().Count(); ++i)
        EXPECT_FALSE(GetProjList().GetItem(i).Project()->IsModified());
    EXPECT_EQ(stored, opened);
}

TEST_F(StoredTables, AFileSavedWithoutItsProjectIsOpenedFully)
{
    TKvProjBaseData& file = GetProjList().OpenProject(m_a);
    ASSERT_TRUE(file.OpenFile(BuildProjectID()));
    ASSERT_TRUE(file.SaveWithoutRestorePoint());
    GetProjList().Remove(file);

    EXPECT_FALSE(ReadAsSaved(m_a));
    EXPECT_TRUE(ReadAsSaved(m_b));
}

// B takes up A's unit-price file, and A is saved after it. Then B raises the price of diesel in that file: opening A
// takes the price up, and so does its gather.
TEST_F(StoredTables, APriceThatAnotherSectionChangedInTheSharedFileIsTakenUp)
{
    OpenProject(m_b);
    ASSERT_TRUE(Project().UnitPriceLib().OpenFile(m_prices));
    Save();
    OpenProject(m_a);
    Save();
    CloseAll();
    // A's save left the shared file as B's had written it.
    ASSERT_TRUE(ReadAsSaved(m_a));
    ASSERT_TRUE(ReadAsSaved(m_b));
    EXPECT_EQ(LowestPriceOf(kDiesel, Gather()), 7);

    OpenProject(m_b);
    Project().ProjectGLJ().SetHideUnused(false);
    Type(Project().ProjectGLJ().lmvProjectGLJ(), Resource(kDiesel), u"BudgetPrice", u"9"_s);
    Save();
    CloseAll();
    EXPECT_FALSE(ReadAsSaved(m_a));
    const Gathered gathered = Gather();
    EXPECT_EQ(LowestPriceOf(kDiesel, gathered), 9);
    CloseAll();
    EXPECT_EQ(gathered, GatherOpenSections());
}

// B takes up A's fee-rate file, which is then lost: the gather tells so once, naming both sections, not once for each.
TEST_F(StoredTables, AFeeRateFileThatIsLostIsToldOnceForTheSectionsThatShareIt)
{
    OpenProject(m_a);
    const QString rates = Project().FeeRateLib().FeeRateFile()->FileName();
    OpenProject(m_b);
    ASSERT_TRUE(Project().FeeRateLib().OpenFeeRateFile(rates));
    Save();
    CloseAll();
    ASSERT_TRUE(QFile::remove(rates));

    ExpectHint(u"找不到费率文件[A标]，请重新选择费率文件。\r\n涉及以下项目文件：\r\nA标\r\nB标"_s);
    TKvProjGatherDM bills(GetWorkspace().Catalogue());
    EXPECT_TRUE(bills.Gather(BuildProjectID(), bills.OfferedSections(BuildProjectID()),
                             GatherRun{.level = GatherLevel::Lowest}));
    VerifyPrompts();
}

// However A is saved without an edit, B may still be read as it is stored.
TEST_F(StoredTables, ASaveWithoutEditsLeavesTheSharedFilesAsTheOtherSectionSawThem)
{
    ShareAsFiles();
    ASSERT_TRUE(ReadAsSaved(m_b));
    const auto before = SharedFiles();
    const QString copy = QFileInfo(m_a).dir().filePath(u"A标副本.zvp"_s);
    const std::pair<const char*, std::function<void()>> saves[] = {
        {"from the window", [&] { SaveAsTheWindowDoes(); }},
        {"calculated first", [&] { Save(); }},
        {"on closing",
         [&] {
             ExpectQuestion(u"是否保存"_s, Answer::Yes);
             EXPECT_TRUE(GetWorkspace().QueryClose(Project()));
         }},
        {"under another name", [&] { EXPECT_TRUE(GetWorkspace().SaveAs(Project(), copy)); }},
    };
    for (const auto& [how, save] : saves) {
        SCOPED_TRACE(how);
        OpenProject(m_a);
        save();
        CloseAll();
        EXPECT_EQ(SharedFiles(), before);
        EXPECT_TRUE(ReadAsSaved(m_b));
    }
    EXPECT_TRUE(ReadAsSaved(m_a));
    EXPECT_TRUE(ReadAsSaved(copy));
}

TEST_F(StoredTables, AnEditOfTheManagerThatWaitsIsTakenUp)
{
    TManageProjects& catalogue = GetWorkspace().Catalogue();
    const TProjChapterSum a = catalogue.ListSectionSums(BuildProjectID()).front();
    catalogue.SetPropertyValue(a.id, SummaryColumn::Author, u"李工"_s);

    EXPECT_FALSE(ReadAsSaved(m_a));
    const Gathered gathered = Gather();
    EXPECT_EQ(gathered.author, u"李工"_s);
    CloseAll();
    EXPECT_EQ(gathered, GatherOpenSections());
}

} // namespace
} // namespace kovalt
