#include "data/cursor/data_cursor.h"
#include "data/cursor/table_snapshot.h"
#include "data/dataset/record_table.h"
#include "data/provider/custom_provider.h"
#include "platform/strings.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

#define KOVALT_LOAN_COLUMNS(COLUMN, TWINS)                                                                             \
    COLUMN(Bank, Integer, .key = true)                                                                                 \
    COLUMN(Year, Integer, .key = true)                                                                                 \
    COLUMN(Share, Integer)                                                                                             \
    COLUMN(Principal, Integer)

class LoanRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_LOAN_COLUMNS)
};

using LoanCursor = RecordCursor<LoanRecord>;
using Col = LoanRecord::Col;

class Cursor : public testing::Test
{
protected:
    Cursor()
    {
        OpenInMemory(table);
        cursor.Open();
        clone.Open();
        for (const int key : {21, 12, 11, 22, 31})
            Add(cursor, key);
        table.AcceptChanges();
        cursor.First();
    }

    // A record is written as its bank's digit and its year's.
    static int Key(const LoanCursor& at) { return at.Current() ? at->Bank() * 10 + at->Year() : 0; }
    static void Add(LoanCursor& to, int key)
    {
        to.Append([key](LoanRecord& record) {
            record.SetBank(key / 10);
            record.SetYear(key % 10);
        });
    }
    static std::string Walk(LoanCursor& over)
    {
        std::string keys;
        for (over.First(); !over.Eof(); over.Next())
            keys += (keys.empty() ? "" : " ") + std::to_string(Key(over));
        return keys;
    }

    RecordTable<LoanRecord> table;
    LoanCursor cursor{&table, u"Bank;Year"_s};
    LoanCursor clone{&table, u"Bank;Year"_s};
};

TEST_F(Cursor, WalksAndFinds)
{
    EXPECT_EQ(Walk(cursor), "11 12 21 22 31");
    EXPECT_EQ(cursor.MoveBy(-9), -4);
    EXPECT_TRUE(cursor.Bof() && !cursor.Eof());
    EXPECT_TRUE(cursor.FindKey(2));
    EXPECT_EQ(cursor.RecNo(), 3);
    EXPECT_FALSE(cursor.Locate(u"Bank;Year", {2, 7}));
    EXPECT_EQ(Key(cursor), 21);
    EXPECT_TRUE(cursor.Locate(u"Year", 2));
    EXPECT_EQ(Key(cursor), 12);

    cursor.SetIndexFieldNames({});
    EXPECT_EQ(Walk(cursor), "21 12 11 22 31");
    cursor.View().SetCurrentIndex(1); // as a grid does
    EXPECT_EQ(Key(cursor), 12);
}

TEST_F(Cursor, RangeAndFilterHoldTogetherAndOnlyForTheirCursor)
{
    clone.SetRange(2, 3);
    clone.SetFilter([](const LoanRecord& record) { return record.Year() == 1; });
    EXPECT_EQ(Walk(clone), "21 31");
    EXPECT_FALSE(clone.FindKey(1));
    EXPECT_EQ(cursor.RecordCount(), 5);
    clone.CancelRange();
    EXPECT_EQ(Walk(clone), "11 21 31");
    clone.SetRange(2, 2);
    clone.ClearFilter();
    clone.DeleteAll();
    EXPECT_EQ(Walk(cursor), "11 12 31");
    clone.CloneCursor(cursor);
    EXPECT_EQ(Walk(clone), "12 11 31");
}

TEST_F(Cursor, StaysOnItsRecordWhileOthersComeAndGo)
{
    cursor.FindKey({2, 1});
    int scrolls = 0;
    cursor.AfterScroll = [&] { ++scrolls; };
    Add(clone, 13);
    clone.First();
    clone.Delete();
    clone.Delete();
    EXPECT_EQ(Key(cursor), 21);
    cursor.Modify([](LoanRecord& record) { record.SetBank(4); });
    EXPECT_EQ(Key(cursor), 41);
    EXPECT_EQ(cursor.View().GetCurrentIndex(), 3);
    EXPECT_EQ(scrolls, 0);

    clone.Last();
    clone.Delete();
    EXPECT_EQ(Key(cursor), 31);
    EXPECT_EQ(scrolls, 1);
}

TEST_F(Cursor, PostRulesSeeTheMarksOfTheirOwnCursor)
{
    int posts = 0;
    cursor.BeforePost = ForRecord<LoanRecord>([&](LoanRecord& record) {
        clone.Last();
        clone.Modify([](LoanRecord& other) { other.SetYear(other.Year() + 1); });
        if (cursor.IsMarked(Col::Share))
            record.SetPrincipal(record.Share() * 10);
    });
    cursor.AfterPost = [&](TlmDataRecord&) { ++posts; };
    cursor.SetMarked(Col::Year, false);

    cursor.Edit().SetShare(40);
    cursor.Next(); // posts
    EXPECT_EQ(cursor.Find(u"Share", 40)->Principal(), 400);
    EXPECT_TRUE(cursor.IsMarked(Col::Principal));
    EXPECT_FALSE(cursor.IsMarked(Col::Year));
    EXPECT_EQ(posts, 1);
}

TEST_F(Cursor, ACancelledOrFailedEditLeavesNoTrace)
{
    cursor.Next();
    cursor.Insert().SetShare(1);
    EXPECT_EQ(cursor.RecNo(), 2);
    cursor.Cancel();
    EXPECT_EQ(Key(cursor), 12);

    cursor.BeforePost = [](TlmDataRecord&) { throw Abort(); };
    EXPECT_THROW(cursor.Modify([](LoanRecord& record) { record.SetShare(5); }), Abort);
    EXPECT_THROW(Add(cursor, 41), Abort);
    EXPECT_EQ(cursor.GetState(), DataCursor::State::Browse);
    EXPECT_FALSE(cursor.IsMarked(Col::Share));
    EXPECT_FALSE(cursor.HasChanges());
    EXPECT_EQ(Walk(cursor), "11 12 21 22 31");
}

TEST_F(Cursor, ADetailFollowsItsMasterAndInheritsItsKey)
{
    RecordTable<LoanRecord> bankTable;
    OpenInMemory(bankTable);
    LoanCursor banks(&bankTable);
    banks.Open();
    cursor.SetMaster(&banks, u"Bank"_s);
    EXPECT_TRUE(cursor.IsEmpty());

    Add(banks, 10);
    Add(banks, 20);
    cursor.Append([](LoanRecord& record) { record.SetYear(3); });
    EXPECT_EQ(Walk(cursor), "21 22 23");
    cursor.Last();
    banks.Modify([](LoanRecord& bank) { bank.SetShare(60); });
    EXPECT_EQ(Key(cursor), 23);
    banks.First();
    EXPECT_EQ(Walk(cursor), "11 12");
    banks.Delete();
    EXPECT_EQ(Walk(cursor), "21 22 23");
}

TEST_F(Cursor, ClosingTheTableClosesItsCursors)
{
    cursor.Edit().SetShare(1);
    table.Close();
    EXPECT_FALSE(cursor.Active());
    EXPECT_EQ(cursor.Current(), nullptr);
    EXPECT_THROW(cursor.Edit(), ElmDataSet);
    cursor.Open();
    cursor.Edit().SetBank(5); // inserts
    EXPECT_EQ(Walk(cursor), "50");
}

TEST_F(Cursor, ASnapshotOutlastsASave)
{
    TableSnapshot snapshot(table);
    cursor.Modify([](LoanRecord& record) { record.SetShare(7); });
    cursor.Next();
    cursor.Delete();
    Add(cursor, 41);
    table.AcceptChanges();
    cursor.ApplyUpdates();

    snapshot.Restore();
    EXPECT_EQ(Walk(cursor), "11 12 21 22 31");
    EXPECT_TRUE(table.Locate(u"Bank;Year", {1, 1})->IsNull(Col::Share));
    EXPECT_EQ(table.ChangedRecords().size(), 2u);
    EXPECT_EQ(table.DeletedRecords().size(), 1u);
}

} // namespace
} // namespace kovalt
