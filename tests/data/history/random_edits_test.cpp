/*
 * Applies the same random edits to a table and to a plain vector of rows and compares the two
 * after every round. Each round runs a command of several edits, an undo, a redo or a save. The
 * table goes back by its operation history, the vector by whole copies kept in two stacks, so both
 * must agree in content and in the number of steps. Three views with a range, a filter predicate
 * and a filter text are compared as well. All choices come from one generator seeded by the test
 * parameter.
 */
#include "../dataset/sample_table.h"

#include "data/history/operation_manager.h"

#include <random>

namespace kovalt::test {

namespace {

struct PlainRow
{
    int id = 0;
    int owner = 0;
    int serial = 0;
    QString name;

    friend bool operator==(const PlainRow&, const PlainRow&) = default;
};
using PlainTable = std::vector<PlainRow>;

// Owners run from 0 to 5, so the conditions used below, 2 to 4, below 3 and exactly 3, each have
// rows on both sides.
constexpr int kOwners = 6;

/// Edits a table and a plain vector alike. The vector's history is a list of whole copies.
class RandomEdits : public SampleTable, public testing::WithParamInterface<int>
{
protected:
    RandomEdits()
    {
        // Large seeds get a table long enough for its lists to split and shrink.
        for (int count = GetParam() > 100 ? 600 : 5; count > 0; --count)
            AddRow();
        // The first rows are saved before the history is attached. They are no steps, which
        // matches the empty stacks of the model.
        table.Save();
        history.AddDataSet(table);
        ranged.Open();
        ranged.SetRange(2, 4);
        sparse.SetFilterPredicate([](const SampleRecord& record) { return record.Serial() == 0; });
        sparse.SetFiltered(true);
        sparse.Open();
        unordered.SetFilter(u"Owner < 3"_s);
        unordered.SetFiltered(true);
        unordered.Open();
    }

    // The limit must not be 0, as the remainder would be undefined; callers check for an empty
    // table first or add 1 to a count.
    int Below(std::size_t limit) { return static_cast<int>(m_random() % limit); }

    // The assignment inside each call stores the same random value in the row and in the record.
    // About half of the fields change each time, sometimes none.
    void Scramble(PlainRow& row, SampleRecord& record)
    {
        if (Below(2))
            record.SetOwner(row.owner = Below(kOwners));
        if (Below(2))
            record.SetSerial(row.serial = Below(20));
        if (Below(2))
            record.SetName(row.name = QString(Below(3), QChar(u'a' + Below(3))));
    }

    void AddRow()
    {
        PlainRow& row = rows.emplace_back(PlainRow{.id = ++m_lastId, .owner = Below(kOwners)});
        const auto fill = [&](SampleRecord& record) {
            record.SetID(row.id);
            record.SetOwner(row.owner);
            record.SetSerial(0);
            Scramble(row, record);
        };
        // A position in the view does not decide the place in the table: either way the record
        // must end up last there, as in the vector.
        if (Below(2))
            table.AddRecord(fill);
        else
            ranged.InsertRecord(Below(ranged.RecordCount() + 1), fill);
    }

    void ChangeOnce()
    {
        // An empty table can only grow. Otherwise 0 and 1 add, 2 deletes, 3 edits, 4 edits within
        // a group, 5 cancels an edit and 6 cancels an addition. Adding is twice as likely as
        // deleting, so tables tend to grow.
        const int kind = rows.empty() ? 0 : Below(7);
        if (kind <= 1)
            return AddRow();
        const int position = Below(rows.size());
        SampleRecord& record = *table.GetRecord(position);
        if (kind == 2) {
            rows.erase(rows.begin() + position);
            record.Delete();
        } else if (kind == 3) {
            Scramble(rows[position], record);
        } else if (kind == 4) {
            const RecordEdit edit(record);
            const HistoryGroup group(table, record);
            // Scrambling twice lets one field be written twice within the group, and the last
            // value has to win.
            Scramble(rows[position], record);
            Scramble(rows[position], record);
        } else {
            SampleRecord& target = kind == 5 ? record : *ranged.AppendRecord(EditState::Open);
            // Takes the values of an edit that will be cancelled, so the model's rows stay
            // untouched.
            PlainRow ignored;
            target.BeginUpdate();
            Scramble(ignored, target);
            target.Cancel();
        }
    }

    void RunCommand()
    {
        const PlainTable before = rows;
        UndoStep step(history, u"step"_s);
        // Beginning a step drops whatever could be redone, even if the step is cancelled later, so
        // the model clears its stack here and not at the end.
        undone.clear();
        {
            // The bulk update lives in a scope of its own and has ended before the step can be
            // cancelled.
            std::optional<BulkUpdate> bulk;
            if (Below(3) == 0)
                bulk.emplace(table);
            for (int count = 1 + Below(6); count > 0; --count) {
                ChangeOnce();
                if (Below(20) == 0)
                    table.Save();
            }
        }
        if (Below(8) == 0) {
            step.Cancel();
            rows = before;
            return;
        }
        // Pushed even if the edits changed nothing: a finished step counts in the history, empty
        // or not.
        done.push_back(before);
        if (std::ssize(done) > TlmOperationManager::kHistoryLimit)
            done.erase(done.begin());
    }

    void Travel(std::vector<PlainTable>& from, std::vector<PlainTable>& to)
    {
        if (from.empty())
            return;
        // The current rows go onto the other stack and the newest copy takes their place. With
        // nothing to travel to, both sides must stay as they are.
        to.push_back(std::exchange(rows, from.back()));
        from.pop_back();
    }

    static PlainTable Plain(const RecordRange<SampleRecord>& records)
    {
        PlainTable plain;
        for (const SampleRecord& record : records)
            plain.push_back({record.ID(), record.Owner(), record.Serial(), record.Name()});
        return plain;
    }

    // The order among equal keys depends on the order of the edits, and has a test of its own.
    template <typename Test>
    void ExpectRows(PlainTable listed, Test belongs, bool sortedByKey)
    {
        const auto key = [](const PlainRow& row) { return std::pair(row.owner, row.serial); };
        // Order is checked by key alone. Both lists are then compared by ID, which leaves the
        // order among equal keys open.
        EXPECT_TRUE(!sortedByKey || std::ranges::is_sorted(listed, {}, key));
        std::ranges::sort(listed, {}, &PlainRow::id);
        PlainTable expected;
        std::ranges::copy_if(rows, std::back_inserter(expected), belongs);
        EXPECT_TRUE(listed == expected);
    }

    void ExpectSameAsPlain()
    {
        EXPECT_TRUE(Plain(table.Records()) == rows);
        // IDs are given out in rising order and undo puts records back in place, so the table's
        // own order is also the order by ID.
        EXPECT_TRUE(Plain(byId.Records()) == rows);
        ExpectRows(
            Plain(byOwner.Records()), [](const PlainRow&) { return true; }, true);
        ExpectRows(
            Plain(byOwner.Range(3)), [](const PlainRow& row) { return row.owner == 3; }, true);
        ExpectRows(
            Plain(ranged.Records()), [](const PlainRow& row) { return row.owner >= 2 && row.owner <= 4; }, true);
        ExpectRows(
            Plain(sparse.Records()), [](const PlainRow& row) { return row.serial == 0; }, true);
        ExpectRows(
            Plain(unordered.Records()), [](const PlainRow& row) { return row.owner < 3; }, false);
        // In an empty range this demands an index below 0.
        EXPECT_LT(ranged.GetCurrentIndex(), ranged.RecordCount());
        EXPECT_EQ(history.UndoCount(), std::ssize(done));
        EXPECT_EQ(history.RedoCount(), std::ssize(undone));
        if (!rows.empty()) {
            const int position = Below(rows.size());
            EXPECT_EQ(table.GetRecord(position)->Position(), position);
            EXPECT_EQ(byOwner->IndexOfRecord(byOwner.GetRecord(position)), position);
        }
    }

    void ExpectSaveStoresEverything()
    {
        // Storage is compared with the table's records; that these equal the model is checked by
        // the call that ends the round.
        table.Save();
        std::map<int, StrictProvider::Row> expected;
        for (const SampleRecord& record : table.Records())
            expected[record.ID()] = StrictProvider::RowOf(record);
        EXPECT_TRUE(storage.rows == expected);
    }

    PlainTable rows;
    std::vector<PlainTable> done;
    std::vector<PlainTable> undone;
    TlmOperationManager history;
    RecordView<SampleRecord> ranged{table, u"idxOwner"_s};
    RecordView<SampleRecord> sparse{table, u"idxOwner"_s};
    RecordView<SampleRecord> unordered{table};

private:
    std::mt19937 m_random{static_cast<unsigned>(GetParam())};
    int m_lastId = 0;
};

} // namespace

TEST_P(RandomEdits, LeaveTableIndexesViewsAndStorageEqualToAPlainModel)
{
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        const int action = Below(10);
        if (action < 4) {
            RunCommand();
        } else if (action < 7) {
            history.Undo();
            Travel(done, undone);
        } else if (action < 9) {
            history.Redo();
            Travel(undone, done);
        } else {
            ExpectSaveStoresEverything();
        }
        ExpectSameAsPlain();
    }
}

// Only the seed above 100 starts with 600 rows; the others begin with five.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, testing::Values(1, 2, 3, 4, 5, 6, 101));

} // namespace kovalt::test
