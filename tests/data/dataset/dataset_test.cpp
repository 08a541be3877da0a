/*
 * Exercises a table of sample records from editing through saving and loading, along with the
 * indexes, look-ups, sums and master-detail joins built on it. Each test starts from an open,
 * empty table and checks what byId and byOwner return, what the event log holds or what reached
 * storage.rows. A changed value raises its own events at once, while the indexes and the record
 * event wait for the outermost edit to end. Where a test uses both Add and LogEvents, LogEvents
 * comes second, so that the additions stay out of the log.
 */
#include "sample_table.h"

#include "data/dataset/aggregator.h"
#include "data/dataset/master_detail_map.h"
#include "platform/log.h"
#include "platform/xml.h"

#include <QDir>

namespace kovalt::test {

using DataSet = SampleTable;

TEST_F(DataSet, NestedEditsReportOneChangeAndHandlersDoNotRecurse)
{
    SampleRecord& record = Add(1);
    LogEvents(table);
    // Set after LogEvents, which would otherwise replace this handler. The handler changes the
    // record again, yet the log later holds just "record": a change made in here raises neither
    // value events nor a second record event.
    table.AfterRecordChanged = ForRecord<SampleRecord>([&](SampleRecord& changed) {
        log.append(u"record"_s);
        changed.SetTenderPrice(changed.Price() * 2);
    });
    {
        const RecordEdit outer(record);
        {
            const RecordEdit inner(record);
            record.SetPrice(3_yuan);
            record.SetOwner(9);
        }
        // Two changed values give two pairs of events. Ending the inner edit reports nothing and
        // leaves byOwner as it was, because the outer edit is still open.
        EXPECT_EQ(TakeLog(), u"value? value value? value"_s);
        EXPECT_EQ(byOwner.FindRecord(9), nullptr);
    }
    EXPECT_EQ(TakeLog(), u"record"_s);
    EXPECT_EQ(byOwner.FindRecord(9), &record);
    EXPECT_EQ(record.TenderPrice(), 6_yuan);
}

TEST_F(DataSet, CancelRestoresValuesSilently)
{
    SampleRecord& record = Add(1);
    table.Save();
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { record.Cancel(); }), u"Please call BeginUpdate before Cancel"_s);

    record.BeginUpdate();
    record.SetOwner(2);
    record.SetOwner(3);
    record.SetName(u"钢筋"_s);
    // Rebuilding in mid-edit must not pin the record to owner 3: the cancel still has to leave it
    // under owner 1.
    table.RebuildIndexes();
    LogEvents(table);
    record.Cancel();
    EXPECT_EQ(TakeLog(), QString());
    EXPECT_EQ(byOwner.FindRecord(1), &record);
    EXPECT_TRUE(record.IsNull(Col::Name));
    EXPECT_FALSE(record.Modified() || table.HasChanges());

    // A handler may cancel the edit it is called from, but the cancel takes effect when that edit
    // ends: the owner reads 4 until EndUpdate and 1 after it.
    table.AfterValueChanged = [](TlmValue value) { value.GetRecord().Cancel(); };
    record.BeginUpdate();
    record.SetOwner(4);
    EXPECT_EQ(record.Owner(), 4);
    record.EndUpdate();
    EXPECT_EQ(record.Owner(), 1);
}

TEST_F(DataSet, RefusedOrFailedAdditionsLeaveNothingBehind)
{
    LogEvents(table);
    // An addition left open raises both its events at once, so the cancel has to take out a record
    // that was already announced.
    SampleRecord* cancelled = table.AddRecord(EditState::Open);
    EXPECT_EQ(TakeLog(), u"add? added"_s);
    EXPECT_TRUE(cancelled->IsInserting());
    cancelled->SetID(1);
    cancelled->Cancel();
    EXPECT_EQ(cancelled->ID(), 1); // still safe to read
    EXPECT_EQ(cancelled->Position(), -1);

    // An addition can fail in four ways: the filling callback throws, the handler after it throws,
    // that handler cancels the record, or the handler before it refuses. Exceptions reach the
    // caller; a cancel or a refusal gives a null pointer.
    EXPECT_THROW(table.AddRecord([](SampleRecord&) { throw Abort(); }), Abort);
    table.AfterAddRecord = [](TlmDataRecord&) { throw Abort(); };
    EXPECT_THROW(table.AddRecord(EditState::Open), Abort);
    table.AfterAddRecord = [](TlmDataRecord& record) { record.Cancel(); };
    EXPECT_EQ(table.AddRecord(), nullptr);
    table.BeforeAddRecord = [](TlmDataRecord&) { return false; };
    EXPECT_EQ(table.AddRecord(), nullptr);

    EXPECT_EQ(table.RecordCount() + byId.RecordCount(), 0);
    EXPECT_FALSE(table.HasChanges());
}

TEST_F(DataSet, AValueStoredBeforeAHandlerFailsIsIndexedAndSaved)
{
    SampleRecord& record = Add(1);
    table.Save();
    table.AfterValueChanged = [](TlmValue) { throw Abort(); };
    // The handler runs once the value is in the record, so its exception does not undo the change.
    // The record must still move to owner 5 and count as changed, or the next Save would pass it
    // over.
    EXPECT_THROW(record.SetOwner(5), Abort);
    EXPECT_EQ(byOwner.FindRecord(5), &record);
    table.Save();
    EXPECT_EQ(storage.rows[1][Col::Owner].ToInt(), 5);
}

TEST_F(DataSet, LoopsAndHoldersSurviveDeletionAndClosing)
{
    for (int id = 1; id <= 4; ++id)
        Add(id).SetName(u"砂"_s);
    // The holder keeps the record readable after Close has cut its link to the data set.
    const RecordPtr held = byId.FindRecord(1);
    Ids visited;
    {
        const BulkUpdate bulk(table);
        // Each step deletes the record after the current one and saves while the range is being
        // walked. At 1 it deletes 2 and at 3 it deletes 4, so the loop must step over records that
        // went after it began.
        for (SampleRecord& record : byOwner.Range(1)) {
            visited.push_back(record.ID());
            table.DeleteRecord(byId.FindRecord(record.ID() + 1));
            table.Save();
        }
        EXPECT_EQ(table.Locate(u"ID", 2), nullptr);
    }
    EXPECT_EQ(visited, Ids({1, 3}));

    table.Close();
    EXPECT_EQ(held->GetDataSet(), nullptr);
    EXPECT_EQ(held->Get(Col::Name), u"砂"_s);
    EXPECT_FALSE(held->Delete());
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { table.AddRecord(); }),
              u"Cannot perform this operation on a closed dataset"_s);
}

TEST_F(DataSet, SaveFindsRowsByTheirOldKeysAndEndsOpenEdits)
{
    Add(1);
    Add(2);
    table.Save();
    SampleRecord& renamed = *byId.FindRecord(1);
    // The edit stays open with the ID changed from 1 to 7. Save has to end it and let the storage
    // find the row under 1, since no row 7 exists yet.
    renamed.BeginUpdate();
    renamed.SetID(7);
    table.Save();
    EXPECT_FALSE(renamed.IsUpdating() || table.HasChanges());

    SampleRecord* stored = byId.FindRecord(2);
    stored->Delete();
    // Record 3 was never saved, so it must not be listed as deleted: StrictProvider expects a
    // stored row for each deletion.
    Add(3).Delete();
    EXPECT_EQ(table.DeletedRecords(), RecordList({stored}));
    table.Save();
    table.SetFilter(u"Owner=1"_s);
    table.SetFiltered(true);
    // The storage keeps the filter text without applying it, so this checks that the text arrives.
    EXPECT_EQ(storage.filter, u"Owner=1"_s);
    EXPECT_EQ(IdsOf(byId.Records()), Ids({7}));
}

TEST_F(DataSet, FailedSaveKeepsTheChangesAndLeavesAnImage)
{
    table.SetName(u"Unsaved"_s);
    Add(1).SetName(u"水泥"_s);
    // Save now throws before it touches a row. The changes must stay pending in the table and also
    // be written to an XML file in the log folder.
    storage.failing = true;
    EXPECT_EQ(FailureOf<Error>([&] { table.Save(); }), u"disk full"_s);
    EXPECT_TRUE(table.HasChanges());

    const QFileInfoList logs = QDir(LogFolder()).entryInfoList({u"lmLog?Unsaved?(*).log"_s});
    // The table's name is part of the file name, and a count of one requires that the folder held
    // no earlier image under that name.
    ASSERT_EQ(logs.size(), 1);
    const XmlDocument image = XmlDocument::Load(logs.front().filePath());
    EXPECT_EQ(image.Root().Child(0).Attribute(u"Name"), u"水泥"_s);
    EXPECT_FALSE(image.Root().Child(0).HasAttribute(u"Price"));
}

TEST_F(DataSet, FailedLoadLeavesNoRecordsAndNoProviderFields)
{
    Add(1);
    table.Save();
    // The storage points to a single data set, so the fixture's table lets go of it before plain
    // takes it over.
    table.SetProvider(nullptr);
    TlmDataSet plain;
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { plain.Open(); }), u"No provider"_s);
    plain.SetProvider(&storage);
    // A failing Load has already added the fields and the row when it returns false, so Open must
    // discard both.
    storage.failing = true;
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { plain.Open(); }), u"Can not load data"_s);
    EXPECT_EQ(plain.RecordCount() + plain.FieldCount(), 0);

    storage.failing = false;
    plain.Open();
    // The index outlives the fields it sorts by: closing removes them, reopening defines them
    // anew, and the index must then find record 1 at position 0.
    const TlmIndex& index = plain.AddIndex(u"idx", u"ID");
    plain.Close();
    EXPECT_EQ(plain.FieldCount(), 0);
    plain.Open();
    EXPECT_EQ(index.FindFirst(1), 0);
}

TEST_F(DataSet, NullsComeLastInIndexesAndFirstInSorts)
{
    const Variant rates[] = {3.0, {}, -1.5, {}, -2.0};
    const QStringView names[] = {u"中", u"", u"啊", u"b", u"B"};
    for (int id = 0; id < 5; ++id) {
        SampleRecord& record = Add(id);
        record.GetValue(Col::Rate).SetAsVariant(rates[id]);
        record.SetName(names[id].toString());
    }
    const auto byRate = table.AddIndex(u"idxRate", u"Rate");
    // The index puts the nulls last, in the order they were added, whereas SortRecords puts them
    // first. Descending order below turns the numbers round and leaves the nulls at the end.
    EXPECT_EQ(IdsOf(byRate.Records()), Ids({4, 2, 0, 1, 3}));
    EXPECT_EQ(IdsOf(table.SortRecords(u"Rate")), Ids({1, 3, 4, 2, 0}));
    byRate->SetDescend(true);
    byRate->Rebuild();
    EXPECT_EQ(IdsOf(byRate.Records()), Ids({0, 2, 4, 1, 3}));
    EXPECT_EQ(byRate->FindFirst(-1.5), 1);
    // A null key does not restrict Range, which returns all five records, but CountKey counts none
    // for it, not even the two nulls.
    EXPECT_EQ(byRate.Range(Variant()).size(), 5);
    EXPECT_EQ(byRate.CountKey(Variant()), 0);

    const auto byName = table.AddIndex(u"idxName", u"Name");
    // Names are not ordered by code unit: 啊 (U+554A) comes before 中 (U+4E2D), as in pinyin.
    EXPECT_EQ(IdsOf(byName.Records()), Ids({4, 3, 2, 0, 1}));
    EXPECT_EQ(byName->FindLast(u"啊"), 2);
    // Text against a number compares as text, where "10" sorts before "9"; two numbers compare by
    // value.
    EXPECT_EQ(byId->CompareValues(u"10", 9), -1);
    EXPECT_EQ(byId->CompareValues(10, 9), 1);
}

TEST_F(DataSet, AChangedKeyGoesAfterItsEqualsUntilTheNextBulkUpdate)
{
    SampleRecord& first = Add(1, 5);
    Add(2);
    Add(3);
    // This record has no values at all. It is absent from byOwner until the bulk update below
    // ends, then stands last with its null owner, and its unset ID reads as 0.
    table.AddRecord();
    first.SetOwner(1);
    // The changed record goes behind those that already have owner 1 and serial 0. Ending a bulk
    // update, even an empty one, puts equal keys back in the order of addition.
    EXPECT_EQ(IdsOf(byOwner.Records()), Ids({2, 3, 1}));
    {
        const BulkUpdate bulk(table);
    }
    EXPECT_EQ(IdsOf(byOwner.Records()), Ids({1, 2, 3, 0}));
}

TEST_F(DataSet, NumbersAreFoundAmongEqualKeysAndBeforeTheNulls)
{
    Add(1, 10);
    Add(2, 20);
    Add(3, 10);
    Add(4, 30).Clear(Col::Owner);
    Add(5, 20);
    // By owner: 1 and 3 under 10, 2 and 5 under 20, then 4 without one.
    const struct
    {
        Variant owner;
        Ids ids;
        // Positions of the first and last match, or -1 for none. So 10.5 must not be cut down to
        // 10, the text "20" must match the number, and 25 must miss although a null follows it.
        int first;
        int last;
    } cases[] = {
        {10, {1, 3}, 0, 1}, {20, {2, 5}, 2, 3}, {15, {}, -1, -1},      {10.5, {}, -1, -1},
        {9, {}, -1, -1},    {25, {}, -1, -1},   {u"20", {2, 5}, 2, 3},
    };
    for (const auto& [owner, ids, first, last] : cases) {
        EXPECT_EQ(IdsOf(byOwner.Range(owner)), ids) << owner.ToString().toStdString();
        EXPECT_EQ(byOwner->FindFirst(owner), first) << owner.ToString().toStdString();
        EXPECT_EQ(byOwner->FindLast(owner), last) << owner.ToString().toStdString();
        EXPECT_EQ(byOwner.CountKey(owner), std::ssize(ids)) << owner.ToString().toStdString();
    }
    EXPECT_EQ(IdsOf(byOwner->GetRecordList()), Ids({1, 3, 2, 5, 4}));
}

// A table this large sorts its indexes side by side when it loads; each must come out as one sorted alone would.
TEST_F(DataSet, ALargeTableLoadsInTheOrderOfEachIndex)
{
    constexpr int kRows = 26'000;
    {
        const BulkUpdate bulk(table);
        // Serials fall as IDs rise, so within an owner the index order runs against the order of
        // loading.
        for (int id = 0; id < kRows; ++id)
            Add(id, id * 7 % 13, kRows - id).SetName(u"名%1"_s.arg(id % 100));
    }
    table.Save();
    // Type is null throughout, so idxType must keep the order of loading, which is by ID because
    // the storage holds its rows in a map.
    const auto byName = table.AddIndex(u"idxName", u"Name");
    const auto byType = table.AddIndex(u"idxType", u"Type");
    table.Refresh();

    const Ids ids = IdsOf(byId.Records());
    ASSERT_EQ(ids.size(), std::size_t{kRows});
    EXPECT_TRUE(std::ranges::is_sorted(ids));
    // Owner 0 holds the multiples of 13, the last serials first; owner 12 those of 13n + 11.
    const Ids byOwnerIds = IdsOf(byOwner.Records());
    EXPECT_EQ(Ids(byOwnerIds.begin(), byOwnerIds.begin() + 2), Ids({25'987, 25'974}));
    EXPECT_EQ(byOwnerIds.back(), 11);
    // Equal names keep the order of loading: "名0" first, "名99" last.
    const Ids byNameIds = IdsOf(byName.Records());
    EXPECT_EQ(Ids(byNameIds.begin(), byNameIds.begin() + 2), Ids({0, 100}));
    EXPECT_EQ(byNameIds.back(), 25'999);
    EXPECT_EQ(IdsOf(byType.Records()), ids);

    for (TlmIndex* index : {byId.operator->(), byOwner.operator->(), byName.operator->(), byType.operator->()}) {
        const Ids loaded = IdsOf(index->Records());
        index->Rebuild();
        EXPECT_EQ(IdsOf(index->Records()), loaded) << index->Name().toStdString();
    }
    // Nothing is left waiting: an owner changed in a bulk update moves in that index alone.
    {
        const BulkUpdate bulk(table);
        // Record 11 stood last by owner; -1 is below the other owners, 0 to 12, and takes it to
        // the front.
        byId.FindRecord(11)->SetOwner(-1);
    }
    EXPECT_EQ(IdsOf(byOwner.Records()).front(), 11);
    EXPECT_EQ(IdsOf(byName.Records()).back(), 25'999);
}

// A look-up starts where the last one ended or began, so the order of look-ups and the edits between them must not
// change what is found.
TEST_F(DataSet, LookUpsFindTheSameInAnyOrderAndAfterEdits)
{
    Add(1, 10);
    Add(2, 20);
    Add(3, 20);
    Add(4, 30);
    const auto expectOwned = [this](const std::map<int, Ids>& owned) {
        // The sequence moves forward, repeats a key, goes back and asks for 40, which no record
        // has, so that look-ups start before, at and after the previous one.
        for (const int owner : {10, 20, 20, 30, 10, 30, 20, 40, 20}) {
            const auto found = owned.find(owner);
            EXPECT_EQ(IdsOf(byOwner.Range(owner)), found == owned.end() ? Ids() : found->second) << owner;
        }
    };
    expectOwned({{10, {1}}, {20, {2, 3}}, {30, {4}}});

    EXPECT_EQ(IdsOf(byOwner.Range(10)), Ids({1}));
    Add(5, 20);
    expectOwned({{10, {1}}, {20, {2, 3, 5}}, {30, {4}}});

    // A look-up just before the edit leaves a recent place for the edit to upset: deleting record
    // 1 shifts the records of owner 20 from positions 1 to 3 down to 0 to 2.
    EXPECT_EQ(IdsOf(byOwner.Range(20)), Ids({2, 3, 5}));
    table.DeleteRecord(byId.FindRecord(1));
    expectOwned({{20, {2, 3, 5}}, {30, {4}}});

    EXPECT_EQ(IdsOf(byOwner.Range(20)), Ids({2, 3, 5}));
    byId.FindRecord(4)->SetOwner(20);
    expectOwned({{20, {2, 3, 5, 4}}});

    for (const auto& [id, position] : {std::pair{2, 0}, {3, 1}, {4, 2}, {5, 3}, {5, 3}, {3, 1}, {1, -1}, {2, 0}})
        EXPECT_EQ(byId->FindFirst(id), position) << id;
}

TEST_F(DataSet, KeysAndPrefixesAreFoundAndBounded)
{
    Add(1, 10, 2);
    Add(2, 10, 4);
    Add(3, 20, 1);
    using Code = TlmIndex::RangeCode;
    const struct
    {
        KeyValues key;
        // With two values the code describes the second within its owner: (10, 5) is AfterAll at
        // position 2 although (20, 1) follows. (10, 1), below the first serial, is Found and spans
        // all of owner 10.
        Code code;
        // The first and last matching positions among the keys (10, 2), (10, 4) and (20, 1).
        // Without a match low is high + 1 and marks where the key would go, as 10.5 gives 2 and 1.
        int low;
        int high;
    } cases[] = {
        {5, Code::BeforeAll, 0, -1},    {10, Code::Found, 0, 1},      {u"10", Code::Found, 0, 1},
        {10.5, Code::Between, 2, 1},    {30, Code::AfterAll, 3, 2},   {{10, 1}, Code::Found, 0, 1},
        {{10, 3}, Code::Between, 1, 0}, {{10, 4}, Code::Found, 1, 1}, {{10, 5}, Code::AfterAll, 2, 1},
    };
    for (const auto& [key, code, low, high] : cases) {
        EXPECT_EQ(byOwner->FindRange(key, TlmIndex::Bound::Low).code, code);
        EXPECT_EQ(byOwner->FindRange(key, TlmIndex::Bound::Low).position, low);
        EXPECT_EQ(byOwner->FindRange(key, TlmIndex::Bound::High).position, high);
    }
    // Field names match in any case, a null value finds a field left unset, and a look-up that
    // finds nothing gives null.
    EXPECT_EQ(table.Lookup(u"owner;serial", {10, 4}, u"ID").ToInt(), 2);
    EXPECT_EQ(table.Locate(u"Serial;Name", {1, Variant()})->ID(), 3);
    EXPECT_TRUE(table.Lookup(u"ID", 9, u"Owner").IsNull());

    EXPECT_EQ(FailureOf<ElmDataSet>([&] { table.Locate(u"Serial;Name", 1); }), u"Fields do not match values"_s);
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { table.FindRecordByIndex(u"x", 1); }), u"Can not find index 'x'"_s);
    // Index names ignore case too, so IDXID collides with idxID. Neither refused addition may
    // leave an index behind.
    EXPECT_EQ(FailureOf<ElmIndex>([&] { table.AddIndex(u"IDXID", u"ID"); }), u"Index 'IDXID' exists"_s);
    EXPECT_EQ(FailureOf<ElmIndex>([&] { table.AddIndex(u"x", u"ID;Nope"); }), u"Can not find field 'Nope'"_s);
    EXPECT_EQ(table.IndexList().Count(), 2);
}

TEST_F(DataSet, AggregatorSumsAKeyAndANullSpoilsIt)
{
    for (int id = 1; id <= 3; ++id)
        Add(id).SetPrice(1.5_yuan);
    // The index begins with Owner, so the single value 1 selects records 1 to 3 and gives 3 x 1.5
    // = 4.5. A key without records sums to 0, but the one null price of record 4 makes the whole
    // sum null.
    const TlmAggregator aggregator(&table, u"idxOwner"_s);
    EXPECT_EQ(*aggregator.Sum(1, u"Price").GetIf<Currency>(), 4.5_yuan);
    EXPECT_EQ(aggregator.Sum(2, u"Price"), Variant(0));
    Add(4);
    EXPECT_TRUE(aggregator.Sum(1, u"Price").IsNull());
}

TEST_F(DataSet, MasterDetailMapJoinsSortedKeys)
{
    // The table is its own master and detail: Owner holds the ID of the master. Record 1 has
    // details 2 and 3, record 3 has 4, record 4 has 1 and record 2 has none, hence 2, 0, 1, 1.
    const int owners[] = {4, 1, 1, 3};
    for (int id = 1; id <= 4; ++id)
        Add(id, owners[id - 1]);
    const auto detailCounts = [](TlmMasterDetailMap& map) {
        map.Build();
        Ids counts;
        for (const TlmMasterItem& item : map.Items())
            counts.push_back(item.DetailCount());
        return counts;
    };

    TlmDataSetMasterDetailMap map;
    map.SetMasterField(u"ID"_s);
    map.SetDetailField(u"Serial"_s);
    map.SetMasterDataSet(&table);
    EXPECT_EQ(FailureOf<ElmMasterDetailMap>([&] { map.Build(); }), u"DetailDataSet is nil"_s);
    map.SetDetailDataSet(&table);
    // Serial comes second in idxOwner and leads no index, so the build is refused; Owner leads one
    // and works.
    EXPECT_EQ(FailureOf<ElmMasterDetailMap>([&] { map.Build(); }), u"Can not find DetailIndex"_s);
    map.SetDetailField(u"Owner"_s);
    EXPECT_EQ(detailCounts(map), Ids({2, 0, 1, 1}));
    EXPECT_EQ(map.FindMasterRecord(*byId.FindRecord(4)), byId.FindRecord(3));
    EXPECT_EQ(map.FindMasterItem(byId.FindRecord(4))->GetDetail(0), byId.FindRecord(1));

    TlmListMasterDetailMap sameKeys;
    sameKeys.SetMasterField(u"Owner"_s);
    sameKeys.SetDetailField(u"ID"_s);
    // Both lists come from indexes and so are sorted by the joined field. Owners 1, 1, 3, 4 meet
    // IDs 1 to 4: two masters share key 1, and each must get record 1.
    sameKeys.SetMasterList(byOwner->GetRecordList());
    sameKeys.SetDetailList(byId->GetRecordList());
    EXPECT_EQ(detailCounts(sameKeys), Ids({1, 1, 1, 1}));
}

} // namespace kovalt::test
