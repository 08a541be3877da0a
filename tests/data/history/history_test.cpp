/*
 * Runs edits of a sample table through an operation history and checks that undo and redo bring
 * back records, values, index order and save state. The fixture starts with one saved record and
 * an empty history, and every later change joins the operation begun last, unless recording is
 * paused or switched off. Tests open operations either with a scoped UndoStep or with
 * BeginOperation, then walk back and forth. Where the order of replay matters, hooks write each
 * entry to the log for comparison.
 */
#include "../dataset/sample_table.h"

#include "data/history/operation_manager.h"

#include <limits>
#include <numeric>

namespace kovalt::test {

namespace {

class History : public SampleTable, public IlmHistoryObject
{
protected:
    // The record is added by its member initializer, before this body runs. Saving it and only
    // then attaching the table keeps that addition out of the history, so tests start with nothing
    // to undo and nothing unsaved.
    History()
    {
        table.Save();
        history.AddDataSet(table);
    }

    // The payload must be the int that was handed to RecordExternalOperation; another type would
    // make any_cast throw.
    void ReplayHistory(const std::any& data) override { log.append(u"outside%1"_s.arg(std::any_cast<int>(data))); }

    // The caption is the owner number, which lets tests tell from a caption which step they stand
    // at.
    void SetOwnerAsStep(int owner)
    {
        const UndoStep step(history, QString::number(owner));
        record.SetOwner(owner);
    }

    void SetNameAsStep(SampleRecord& named, const QString& name)
    {
        const UndoStep step(history, name);
        named.SetName(name);
    }

    void LogSteps()
    {
        // An entry is logged as sign, record ID and number of fields: "~2/1" is a change of one
        // field in record 2. The sign is picked by the numeric value of the kind, so "+~-" must
        // follow the order of that enum. An entry without a record shows ID 0.
        history.OnAfterUndoRecord = history.OnAfterRedoRecord = [this](const HistoryStep& step) {
            const int id = step.record ? step.record->Get(Col::ID) : 0;
            log.append(u"%1%2/%3"_s.arg(u"+~-"_s[static_cast<int>(step.kind)]).arg(id).arg(step.fields.size()));
        };
    }

    SampleRecord& record = Add(1, 0);
    TlmOperationManager history;
};

} // namespace

TEST_F(History, KeepsTenStepsAndWalksThemByNumber)
{
    // Eleven steps go into a history of ten, so step "1" falls out and its owner value can no
    // longer be undone.
    for (int owner = 1; owner <= 11; ++owner)
        SetOwnerAsStep(owner);
    EXPECT_EQ(history.UndoCount(), 10);
    EXPECT_EQ(history.GetUndoCaption(), u"11"_s);

    // The undo list ends with the oldest step. After both calls the ten kept steps are undone,
    // which leaves the 1 set by the dropped one.
    history.Undo(history.GetOperationList(TlmOperationManager::Direction::Undo).back().number);
    history.Undo();
    EXPECT_EQ(record.Owner(), 1);
    EXPECT_EQ(history.GetUndoCaption(), QString());
    EXPECT_EQ(FailureOf<ElmHistory>([&] { history.Undo(5); }), u"Can not undo to newer record"_s);

    // Numbers count from 0 and stay with their step when older ones fall out, so number 3 is step
    // "4". Redo runs up to and including it, and "5" is next.
    history.Redo(3);
    EXPECT_EQ(record.Owner(), 4);
    EXPECT_EQ(history.GetRedoCaption(), u"5"_s);
    EXPECT_EQ(FailureOf<ElmHistory>([&] { history.Redo(2); }), u"Can not redo to older record"_s);

    record.SetSerial(8); // joins the step "4"
    EXPECT_EQ(history.RedoCount(), 0);
    // One call takes back both the serial and the owner of step "4", which leaves the owner 3 of
    // the step before.
    history.Undo();
    EXPECT_EQ(record.GetValues(u"Owner;Serial"), KeyValues({3, 0}));
}

TEST_F(History, ValuesFilledAsPartOfAnAdditionAreOneStepAndComeBackWithTheRecord)
{
    LogSteps();
    const int point = table.GetSavePoint();
    {
        const UndoStep step(history, u"paste"_s);
        // Values set inside the callback belong to the addition: the save point moves by one
        // entry, not by four, and the entry lists no fields. Redo must still bring the values back
        // with the record.
        table.AddFilledRecord([](SampleRecord& added) {
            added.SetID(2);
            added.SetOwner(7);
            added.SetName(u"挖方"_s);
        });
    }
    EXPECT_EQ(table.GetSavePoint(), point + 1);
    SetNameAsStep(*byId.FindRecord(2), u"填方"_s);

    history.Undo();
    history.Undo();
    EXPECT_EQ(byId.FindRecord(2), nullptr);
    EXPECT_EQ(TakeLog(), u"~2/1 +2/0");
    history.Redo();
    ASSERT_NE(byId.FindRecord(2), nullptr);
    EXPECT_EQ(byId.FindRecord(2)->GetValues(u"Owner;Name"), KeyValues({7, u"挖方"_s}));
    history.Redo();
    EXPECT_EQ(byId.FindRecord(2)->Name(), u"填方");
    EXPECT_EQ(TakeLog(), u"+2/0 ~2/1");
}

TEST_F(History, ExclusiveAndTentativeOperations)
{
    EXPECT_TRUE(history.BeginOperation(u"导入块"_s, {.exclusive = true, .tentative = true}));
    // An exclusive operation takes in whatever is begun inside it, so the inner call reports false
    // and the caption stays as it was.
    EXPECT_FALSE(history.BeginOperation(u"inner"_s));
    history.SetOperationCaption(u"ignored"_s);
    EXPECT_EQ(history.GetUndoCaption(), u"导入块"_s);
    Add(2);
    record.Delete();
    // Cancelling undoes the addition and the deletion and leaves no step behind, neither to undo
    // nor to redo.
    history.CancelOperation();
    EXPECT_EQ(IdsOf(byId.Records()), Ids({1}));
    EXPECT_EQ(history.UndoCount() + history.RedoCount(), 0);
    EXPECT_FALSE(history.HasChanges());
}

TEST_F(History, EveryKindOfCellKeepsItsLimitsThroughUndoRedoAndReloading)
{
    constexpr auto kLargest = std::numeric_limits<int>::max();
    constexpr auto kSmallest = std::numeric_limits<int>::min();
    const QString longRemark(65535, u'x'); // a memo's most
    const auto setLimits = [&] {
        const UndoStep step(history, u"limits"_s);
        record.SetOwner(kLargest);
        record.SetSerial(kSmallest);
        record.SetName(u"一二三四五六七八"_s);
        record.SetCode(u"K-0.5"_s);
        record.SetQuantity(-123456789.012345);
        record.SetRate(std::numeric_limits<double>::max());
        record.SetPrice(Side::Budget, Currency::FromRaw(std::numeric_limits<std::int64_t>::max()));
        record.SetPrice(Side::Tender, Currency::FromRaw(std::numeric_limits<std::int64_t>::min()));
        record.SetLocked(true);
        record.SetType(-32768);
        record.SetEdited(DateTime(2958465.5));
        record.SetRemark(longRemark);
    };
    const auto expectLimits = [&](const SampleRecord& limits) {
        EXPECT_EQ(limits.GetValues(u"ID;Owner;Serial;Name;Code;Locked;Type"),
                  KeyValues({1, kLargest, kSmallest, u"一二三四五六七八"_s, u"K-0.5"_s, true, -32768}));
        EXPECT_EQ(limits.Quantity(), -123456789.012345);
        EXPECT_EQ(limits.Rate(), std::numeric_limits<double>::max());
        EXPECT_EQ(limits.Price(Side::Budget).Raw(), std::numeric_limits<std::int64_t>::max());
        EXPECT_EQ(limits.Price(Side::Tender).Raw(), std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(limits.Edited().Days(), 2958465.5);
        EXPECT_EQ(limits.Remark(), longRemark);
    };
    // The adding helper fills ID, Owner and Serial, the first three fields, so each later index
    // must be null again and not merely zero or empty.
    const auto expectAsAdded = [&] {
        for (int index = 0; index < record.ValueCount(); ++index)
            EXPECT_EQ(record.GetValue(index).GetIsNull(), index > Col::Serial) << index;
        EXPECT_EQ(record.GetValues(u"ID;Owner;Serial"), KeyValues({1, 0, 0}));
        EXPECT_EQ(record.Name(), QString());
        EXPECT_EQ(record.Price(Side::Tender), 0_yuan);
    };

    setLimits();
    expectLimits(record);
    history.Undo();
    expectAsAdded();
    history.Redo();
    expectLimits(record);

    table.Save();
    table.Close();
    table.Open();
    // Looked up afresh, since the table was closed and filled again from storage in between.
    expectLimits(*byId.FindRecord(1));
}

TEST_F(History, AFailedStepTakesBackOnlyItsOwnChanges)
{
    // The exception leaves an edit, a bulk update and a step open at once. They unwind in reverse
    // order, the step last, and the added record 2 and owner 9 must both be gone afterwards.
    const auto fail = [&] {
        const UndoStep step(history, u"failing"_s);
        const BulkUpdate bulk(table);
        Add(2);
        const RecordEdit edit(record);
        record.SetOwner(9);
        throw Abort();
    };
    {
        const UndoStep outer(history, u"outer"_s);
        record.SetOwner(5);
        // Only the inner step's changes are taken back. Owner 5, set before it, and serial 6, set
        // after it, stay together in the outer step.
        EXPECT_THROW(fail(), Abort);
        record.SetSerial(6);
    }
    EXPECT_THROW(fail(), Abort);
    // Even with the history switched off, a failing step has to restore the table.
    history.SetEnabled(false);
    EXPECT_THROW(fail(), Abort);
    history.SetEnabled(true);

    EXPECT_EQ(IdsOf(byOwner.Range({5, 6})), Ids({1}));
    EXPECT_EQ(history.UndoCount(), 1);
    history.Undo();
    EXPECT_EQ(IdsOf(byOwner.Range({0, 0})), Ids({1}));
    history.Redo();
    EXPECT_EQ(IdsOf(table.Records()), Ids({1}));
}

TEST_F(History, HooksSeeEachEntryAndGroupsAsOne)
{
    LogSteps();
    history.BeginOperation(u"edit"_s);
    SampleRecord& added = *table.AddRecord(EditState::Open);
    added.SetID(2);
    added.EndUpdate();
    table.RecordExternalOperation(HistoryKind::Changed, *this, 7);
    {
        // Three writes to two fields of one record become a single entry, logged as "~1/2". While
        // the group is open, changing another record, adding and deleting are refused.
        const HistoryGroup group(table, record);
        record.SetOwner(3);
        record.SetOwner(4);
        record.SetSerial(4);
        EXPECT_EQ(FailureOf<ElmHistory>([&] { added.SetOwner(1); }), u"Can update 2 record once"_s);
        EXPECT_EQ(FailureOf<ElmHistory>([&] { table.AddRecord(); }), u"添加操作不支持批量处理"_s);
        EXPECT_EQ(FailureOf<ElmHistory>([&] { added.Delete(); }), u"删除操作不支持批量处理"_s);
    }
    record.Delete();

    history.Undo();
    // Undo runs from the newest entry to the oldest. The external entry calls ReplayHistory first
    // and then the hook, which has no record to show and logs "~0/0".
    EXPECT_EQ(TakeLog(), u"-1/0 ~1/2 outside7 ~0/0 +2/0"_s);
    EXPECT_EQ(record.Owner(), 0);
    // A forgotten object is no longer called: redo still logs the entry's "~0/0" but no
    // "outside7".
    table.ForgetHistoryObject(*this);
    history.Redo();
    EXPECT_EQ(TakeLog(), u"+2/0 ~2/1 ~0/0 ~1/2 -1/0"_s);
    EXPECT_EQ(IdsOf(table.Records()), Ids({2}));

    history.OnBeforeUndoOperation = [](const TlmOperationItem&) { return false; };
    history.Undo();
    EXPECT_EQ(history.UndoCount(), 1);
}

TEST_F(History, WhatHandlersChangeInOtherRecordsIsUndoneWithTheAddition)
{
    table.AfterAddRecord = [&](TlmDataRecord& added) {
        added.Set(Col::ID, 2);
        record.SetSerial(1);
    };
    history.BeginOperation(u"add"_s);
    table.AddRecord();
    history.Undo();
    EXPECT_EQ(record.Serial(), 0);
    history.Redo();
    EXPECT_EQ(IdsOf(byId.Records()), Ids({1, 2}));
}

TEST_F(History, RolledBackChangesNeverComeBack)
{
    SetOwnerAsStep(1);
    const int point = table.GetSavePoint();
    // No new operation was begun, so this addition joins step "1", behind the save point.
    Add(2);
    SetOwnerAsStep(2);
    table.UndoToSavePoint(point);
    record.SetSerial(3);

    history.Undo(0);
    // Steps "1" and "2" have the numbers 0 and 1, so both are redone. Record 2 and owner 2 were
    // rolled back and stay away; serial 3, set after the rollback, returns.
    history.Redo(1);
    EXPECT_EQ(IdsOf(table.Records()), Ids({1}));
    EXPECT_EQ(record.GetValues(u"Owner;Serial"), KeyValues({1, 3}));

    table.SetUseSavePoint(false);
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { table.GetSavePoint(); }),
              u"Can not use SavePoint when UseSavePoint is False"_s);
}

TEST_F(History, PausedChangesStayAndVanishedRecordsArePassedOver)
{
    history.BeginOperation(u"edit"_s);
    record.SetOwner(1);
    {
        const HistoryPause pause(history);
        // Made during the pause, this change is not recorded, so undoing the operation leaves it
        // in place.
        record.SetSerial(2);
    }
    history.Undo();
    EXPECT_EQ(record.GetValues(u"Owner;Serial"), KeyValues({0, 2}));

    history.BeginOperation(u"emptied"_s);
    Add(2);
    table.DeleteAll();
    table.Save();
    history.Undo();
    history.Redo();
    EXPECT_EQ(table.RecordCount(), 0);

    history.BeginOperation(u"reloaded"_s);
    Add(3);
    // Reloading drops the unsaved record 3, and undoing its addition must then pass over it
    // without marking anything as changed.
    table.Refresh();
    history.Undo();
    EXPECT_FALSE(table.HasChanges());
}

// Deleting from the front of a long table empties the leading runs of every list that holds its records; the view,
// the indexes and undo must still find each record where it was.
TEST_F(History, DeletingTheFrontOfALongTableIsUndoneInPlace)
{
    constexpr int kCount = 3000;
    constexpr int kDeleted = 2000;
    for (int id = 2; id <= kCount; ++id)
        Add(id, id % 3, id);
    RecordView<SampleRecord> view(table, u"idxOwner"_s);
    view.Open();
    // The IDs come in rising order and the serials rise with them, so a stable sort by owner gives
    // the index order. Record 1 is the exception to id % 3: the fixture gave it owner 0 and serial
    // 0, which puts it first.
    const auto byOwnerAndSerial = [](Ids ids) {
        std::ranges::stable_sort(ids, {}, [](int id) { return id == 1 ? 0 : id % 3; });
        return ids;
    };
    const auto expectHolds = [&](const Ids& ids) {
        EXPECT_EQ(IdsOf(table.Records()), ids);
        EXPECT_EQ(IdsOf(byId.Records()), ids);
        EXPECT_EQ(IdsOf(byOwner.Records()), byOwnerAndSerial(ids));
        EXPECT_EQ(IdsOf(view.Records()), byOwnerAndSerial(ids));
        for (int position = 0; position < table.RecordCount(); position += 97) {
            EXPECT_EQ(table.GetRecord(position)->Position(), position);
            EXPECT_EQ(view.IndexOf(view.GetRecord(position)), position);
        }
    };
    Ids all(kCount);
    std::iota(all.begin(), all.end(), 1);
    const Ids kept(all.begin() + kDeleted, all.end());

    {
        const UndoStep step(history, u"delete"_s);
        for (int deleted = 0; deleted < kDeleted; ++deleted)
            ASSERT_TRUE(table.DeleteAt(0));
    }
    expectHolds(kept);
    // Records 2001 to 3000 remain, and owner 1 has 2002, 2005 and so on up to 2998: (2998 - 2002)
    // / 3 + 1 = 333.
    EXPECT_EQ(IdsOf(byOwner.Range(1)).size(), 333u);
    history.Undo();
    expectHolds(all);
    history.Redo();
    expectHolds(kept);
}

} // namespace kovalt::test
