/*
 * Builds small unit price files, opens them through the shared pool and checks what opening,
 * editing and saving leave behind. Create writes the given tables to a.zvu and hands over to
 * Reopen, which restarts and opens the file anew, so that values read afterwards come from the
 * disk and not from earlier edits. A test goes on with the reference that Reopen returns, not with
 * one it got before. Rows turns a table into one line of text to compare.
 */
#include "libraries/unit_prices/unit_price_lib.h"

#include "libraries_fixture.h"
#include "platform/file_stamp.h"

namespace kovalt {
namespace {

const QString kLineColumns = "RationID,RGLJID,GLJID,OwnerID\n";

class UnitPriceFiles : public SmallLibraries
{
protected:
    TKvUnitPriceLib& Create(const Tables& tables)
    {
        Build("a.zvu", "UnitPrice", "UnitPrice", tables);
        return Reopen();
    }

    TKvUnitPriceLib& Reopen()
    {
        Restart();
        if (GetUnitPriceLibs().Open(HomePath("a.zvu")) == kNoFileHandle)
            throw Error("Not opened");
        // Index 0 is this file because it is the first one opened after the restart.
        return *GetUnitPriceLibs().Items(0);
    }

    /// The cells of each row joined by "/", and the rows by blanks.
    static QString Rows(const TlmDataSet& table, QStringView fields)
    {
        QStringList rows;
        // Sorting by the compared columns makes the text independent of storage order: ID 3 with
        // OrgPrice 80 gives "3/80", and an empty table gives an empty text.
        for (const TlmDataRecord* record : table.SortRecords(fields)) {
            QStringList cells;
            for (const Variant& value : record->GetValues(fields))
                cells << value.ToString();
            rows << cells.join('/');
        }
        return rows.join(' ');
    }

    static UnitPriceGLJRecord& Append(TKvUnitPriceLib& file, const ResourceKey& key)
    {
        return file.AppendGLJ([&](UnitPriceGLJRecord& resource) { resource.SetKeyParts(key); });
    }
};

TEST_F(UnitPriceFiles, NewFileComesFromTheTemplateAndLeavesItAlone)
{
    TKvUnitPriceLibs& pool = GetUnitPriceLibs();
    EXPECT_EQ(pool.CreateNew(HomePath("a.zvu")), kNoFileHandle);
    const QString source = Build("Data/MainTemplate30.dat", "UnitPrice", "UnitPrice", {});
    const QByteArray before = ReadFile(source);
    {
        const auto full = FullDisk();
        ExpectWarning("保存文件出错");
        EXPECT_EQ(pool.CreateNew(HomePath("a.zvu")), kNoFileHandle);
    }
    ASSERT_EQ(pool.CreateNew(HomePath("a.zvu")), 0);
    EXPECT_EQ(pool.Open(HomePath("a.zvu")), 0);
    // Opening the same path again yields handle 0 once more and counts a second reference instead
    // of adding a second item.
    EXPECT_EQ(pool.Items(0)->RefCount(), 2);
    EXPECT_EQ(pool.Items(0)->NextGLJID(), 0);
    EXPECT_EQ(ReadFile(source), before);

    EXPECT_EQ(Reopen().Properties().GetMachineBBFeeRate(), 1);
    // CreateNew stores a rate of 1, while a file built without a rate reports -1.
    EXPECT_EQ(Create({}).Properties().GetMachineBBFeeRate(), -1);
}

// Each section that shares the file saves it: one with nothing new for it must not write it again.
TEST_F(UnitPriceFiles, ASaveWritesTheFileOnlyWhenItWouldChange)
{
    TKvUnitPriceLib& file = Create({{"GLJList", "ID,Code,Name\n1,A,砂"}});
    const QString path = HomePath("a.zvu");
    const QString unchanged = FileStamp::SizeAndTime(path);
    // Save reports success here although it writes nothing, so "saved" does not mean that the file
    // was touched.
    ASSERT_TRUE(file.Save().saved);
    EXPECT_EQ(FileStamp::SizeAndTime(path), unchanged);

    // The properties go straight into the working database.
    file.Properties().SetMachineBBFeeRate(0.5);
    ASSERT_TRUE(file.Save().saved);
    EXPECT_NE(FileStamp::SizeAndTime(path), unchanged);
    EXPECT_EQ(Reopen().Properties().GetMachineBBFeeRate(), 0.5);
}

TEST_F(UnitPriceFiles, RevisionCountsTheSavesThatChangedResources)
{
    TKvUnitPriceLib& file = Create({{"GLJList", "ID,Code,Name\n1,A,砂"}, {"MaterialPrice", "ID,Code,Name\n1,A,砂"}});
    file.FindMaterialPrice(u"A;砂;;")->SetOrgPrice(5_yuan);
    EXPECT_FALSE(file.Save().resourcesChanged);
    EXPECT_EQ(file.GetRevision(), 0);

    file.FindGLJ(u"A;砂;;")->SetPrice(9_yuan);
    file.ClearMaterialData();
    {
        const auto full = FullDisk();
        ExpectWarning("保存文件出错");
        EXPECT_FALSE(file.Save().saved);
    }
    // The refused save keeps the changes pending and uses up no revision: after both attempts the
    // stored number is 1.
    EXPECT_TRUE(file.HasChanges());
    EXPECT_TRUE(file.Save().resourcesChanged);
    EXPECT_FALSE(file.HasChanges());

    TKvUnitPriceLib& stored = Reopen();
    EXPECT_EQ(stored.GetRevision(), 1);
    EXPECT_EQ(stored.FindGLJByID(1)->Price(), 9_yuan);
    EXPECT_EQ(stored.lmsMtPrice().RecordCount(), 0);
}

TEST_F(UnitPriceFiles, OpeningMergesDuplicatesButKeepsReplacements)
{
    TKvUnitPriceLib& file = Create({
        {"GLJList", "ID,Code,Name\n5,A,砂\n3,A,砂\n6,a,砂\n7,B,石"},
        {"MaterialGLJList", kLineColumns + "1,5,5,7\n2,3,7,7\n3,7,5,7\n4,5,7,7\n5,3,3,7\n5,5,5,7"},
        {"MaterialPrice", "ID,Code,Name\n3,A,砂\n5,A,砂\n2,B,石\n7,B,石"},
        {"MaterialTransPrice", "ID,OwnerID\n1,3\n2,5"},
        {"MaterialRations", "ID,OwnerID\n1,7\n9,5"},
        {"MaterialMinorRation", "RationID,ParamIndex\n1,1\n9,1"},
        {"MaterialXSAdjust", "RationID,CoeID\n9,1"},
    });
    EXPECT_TRUE(file.HasChanges());
    ASSERT_TRUE(file.Save().saved);

    TKvUnitPriceLib& stored = Reopen();
    EXPECT_FALSE(stored.HasChanges());
    // Resource 5 is merged into 3, which has the same key and the lower ID; 6 stays because its
    // code differs in case.
    EXPECT_EQ(Rows(stored.lmsGLJList(), u"ID"), "3 6 7");
    // References to 5 become 3 in both columns, so 3,7,5 turns into 3/7/3 and the two rows of
    // ration 5 fall together. A row whose two IDs differ, such as 2/3/7, keeps its replacement.
    EXPECT_EQ(Rows(stored.lmsMtGLJList(), u"RationID;RGLJID;GLJID"), "1/3/3 2/3/7 3/7/3 4/3/7 5/3/3");
    // For B the row numbered 7 stays and not the lower 2, as 7 is the ID of B in GLJList.
    EXPECT_EQ(Rows(stored.lmsMtPrice(), u"ID"), "3 7");
    EXPECT_EQ(Rows(stored.lmsMtTransPrice(), u"ID"), "1");
    EXPECT_EQ(Rows(stored.lmsMtMinorRation(), u"RationID"), "1");
    EXPECT_EQ(Rows(stored.lmsMtXSAdjust(), u"RationID"), "");
}

TEST_F(UnitPriceFiles, CalculationOfADeletedDuplicateGoesToTheResourceThatStays)
{
    TKvUnitPriceLib& file = Create({{"GLJList", "ID,Code,Name\n3,A,砂\n5,A,砂"},
                                    {"MaterialPrice", "ID,Code,Name,OrgPrice\n5,A,砂,80"},
                                    {"MaterialTransPrice", "ID,OwnerID\n1,5"}});
    ASSERT_TRUE(file.Save().saved);

    TKvUnitPriceLib& stored = Reopen();
    // The only calculation row carries the ID of the deleted resource, so it is renumbered from 5
    // to 3 with its price, and the OwnerID of its transport row follows.
    EXPECT_EQ(Rows(stored.lmsMtPrice(), u"ID;OrgPrice"), "3/80");
    EXPECT_EQ(Rows(stored.lmsMtTransPrice(), u"ID;OwnerID"), "1/3");
}

TEST_F(UnitPriceFiles, CorrectionsReachEveryTableAndTheFile)
{
    BuildCorrections("('A','旧机','','','A2','新机','',''), ('B','砂''s','','','B2','砂','',''),"
                     "('C','石','','','C2','碎石','',''), ('D','废','','','D2','无','','')");
    Create({
        {"GLJList", "ID,Code,Name\n1,A,旧机\n2,B2,砂\n3,C2,碎石"},
        {"MachinePrice", "ID,Code,Name\n1,A,旧机"},
        {"MaterialPrice", "ID,Code,Name\n8,B,砂's\n9,B,砂's\n3,C,石\n10,D,废"},
        {"MaterialTransPrice", "ID,OwnerID\n1,8\n2,9\n3,3\n4,10"},
    });
    // With the corrections gone before the second opening, the new keys can only come from the
    // stored file.
    QFile::remove(HomePath("Data/CorrectGLJ"));

    TKvUnitPriceLib& stored = Reopen();
    EXPECT_EQ(stored.FindMachinePrice(u"A2;新机;;")->Name(), "新机");
    // Rows 8 and 9 both turn into B2 and collapse into 2, the ID of B2 in GLJList. D2 has no
    // resource there, so its row goes and takes transport row 4 along.
    EXPECT_EQ(Rows(stored.lmsMtPrice(), u"ID;Code"), "2/B2 3/C2");
    EXPECT_EQ(Rows(stored.lmsMtTransPrice(), u"ID;OwnerID"), "1/2 3/3");
}

TEST_F(UnitPriceFiles, NewResourceInheritsNothingFromADeletedOne)
{
    TKvUnitPriceLib& file = Create({{"GLJList", "ID,Code,Name\n1,A,砂"},
                                    {"MachinePrice", "ID\n2"},
                                    {"MaterialPrice", "ID,Code,Name\n3,C,石"},
                                    {"MaterialGLJList", kLineColumns + "1,1,4,1"}});
    // The next ID lies above those used in the four tables (1, 2, 3 and 4), not just above those
    // of GLJList. With ID 2 the new resource would pick up the leftover machine price row.
    EXPECT_EQ(Append(file, {"B", "新", "", ""}).ID(), 5);
    EXPECT_EQ(file.FindMachinePrice(u"B;新;;"), nullptr);
    {
        const BulkUpdate bulk(file.lmsGLJList());
        EXPECT_EQ(Append(file, {"C", "石", "", ""}).ID(), 6);
        EXPECT_EQ(Append(file, {"D", "土", "", ""}).ID(), 7);
    }
    EXPECT_EQ(file.lmsMtPrice().RecordCount(), 0);
}

TEST_F(UnitPriceFiles, KeyEnteredTwiceIsRefusedUnlessReplayed)
{
    TKvUnitPriceLib& file = Create({{"GLJList", "ID,Code,Name\n1,A,砂"}, {"MaterialPrice", "ID,Code,Name\n1,A,砂"}});
    const auto messageOf = [](const std::function<void()>& change) {
        try {
            change();
        } catch (const EKvUnitPriceLib& error) {
            return error.Message();
        }
        return QString();
    };
    const ResourceKey sand{"A", "砂", "", ""};
    EXPECT_EQ(messageOf([&] { Append(file, sand); }), "单价文件工料机[A - 砂]关键字重复");
    EXPECT_EQ(messageOf([&] { file.lmsMtPrice().AddRecord([&](auto& material) { material.SetKeyParts(sand); }); }),
              "单价文件计算材料[A - 砂]关键字重复");
    // While replaying, the same insertion is let through, although the key is already there.
    file.SetReplaying(true);
    EXPECT_EQ(messageOf([&] { Append(file, sand); }), "");
}

TEST_F(UnitPriceFiles, ListenersHearOfTitlesAndChangesOnce)
{
    struct Listener : IKvSharedUnitPriceListener
    {
        MOCK_METHOD(void, TitleChanged, (), (override));
        MOCK_METHOD(void, DataChanged, (const SharedPriceChange&), (override));
    } first, second;
    TKvUnitPriceLib& file = Create({});
    for (Listener* listener : {&first, &first, &second})
        file.AddListener(listener);

    EXPECT_CALL(first, TitleChanged);
    EXPECT_CALL(second, TitleChanged);
    file.SetTitle("甲");
    // "first" was registered before "second" and removes it in the middle of the broadcast, so the
    // loop must cope with a shrinking list and skip the removed listener. Registering "first"
    // twice must not matter either: an EXPECT_CALL without Times allows exactly one call.
    EXPECT_CALL(first, DataChanged).WillOnce([&] { file.RemoveListener(&second); });
    EXPECT_CALL(second, DataChanged).Times(0);
    file.Broadcast({});
}

} // namespace
} // namespace kovalt
