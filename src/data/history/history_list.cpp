/*
 * Keeps the changes of one dataset in a single sequence and walks it backwards or forwards to undo
 * and redo. Changes before m_savePoint are done, those from it up to End() are undone, and a
 * change's index in m_changes is its number less m_first. New changes are appended by File, which
 * first drops what was undone. UndoTo and RedoTo go entry by entry through UndoEntry and
 * RedoEntry, where the manager's hooks may refuse. The Record methods do not ask IsSuspended,
 * which is left to their callers.
 */
#include "data/history/history_list.h"

#include "data/dataset/dataset.h"
#include "data/dataset/detail/unwinding.h"
#include "data/history/operation_manager.h"
#include "platform/strings.h"

#include <QScopedValueRollback>

namespace kovalt {

namespace {

using FieldList = QVarLengthArray<int, 8>;

void AddOnce(FieldList& fields, int field)
{
    if (!fields.contains(field))
        fields.append(field);
}

} // namespace

TlmHistoryList::TlmHistoryList(TlmDataSet& dataSet)
    : m_dataSet(dataSet)
{
}

// Replaying, here or anywhere in the manager, counts as suspended. Suspend calls count only
// without a manager or while the manager is enabled.
bool TlmHistoryList::IsSuspended() const
{
    if (m_replaying || (m_manager && m_manager->IsReplaying()))
        return true;
    return m_suspendCount > 0 && (!m_manager || m_manager->Enabled());
}

void TlmHistoryList::CheckNoGroup(HistoryKind kind) const
{
    if (m_groupCount == 0)
        return;
    if (kind == HistoryKind::Added)
        throw ElmHistory(u"添加操作不支持批量处理"_s);
    throw ElmHistory(kind == HistoryKind::Deleted ? u"删除操作不支持批量处理"_s : u"外部记录操作不支持批量处理"_s);
}

// A change made after an undo ends what could have been redone.
void TlmHistoryList::PrepareFiling()
{
    if (m_manager && m_manager->RedoCount() > 0)
        m_manager->ClearRedo();
    // Catches changes undone in this list alone, for which the manager has no operation to redo.
    if (m_savePoint != End())
        DropUndone();
}

void TlmHistoryList::File(Change change)
{
    PrepareFiling();
    m_changes.push_back(std::move(change));
    ++m_savePoint;
}

void TlmHistoryList::RecordAdd(TlmDataRecord& record)
{
    File({.record = &record, .kind = HistoryKind::Added});
}

void TlmHistoryList::RecordDelete(TlmDataRecord& record)
{
    File({.record = &record, .kind = HistoryKind::Deleted});
}

void TlmHistoryList::BeginGroup(TlmDataRecord& record)
{
    // The placeholder holds a save point until the first value of the group takes its place.
    File({.record = &record, .kind = HistoryKind::EmptyGroup});
    ++m_groupCount;
}

void TlmHistoryList::RecordValueChange(TlmDataRecord& record, int field)
{
    const CellContent content = record.Content(field);
    Change change{.record = &record, .before = content.bits, .field = field, .beforeIsNull = content.isNull};
    // In a group, the first value replaces the placeholder under the same number and the later
    // ones are marked as joined. With the placeholder at 10, three values take 10, 11 and 12, and
    // UndoTo handles them as one entry from 10 to 13.
    if (m_groupCount > 0 && m_savePoint > m_first) {
        // Has to come before back(), which could otherwise be a change that was undone.
        PrepareFiling();
        Change& newest = m_changes.back();
        if (newest.record.get() != &record)
            throw ElmHistory(u"Can update 2 record once"_s);
        if (newest.kind == HistoryKind::EmptyGroup) {
            newest = std::move(change);
            return;
        }
        change.joinsPrevious = newest.kind == HistoryKind::Changed;
    }
    File(std::move(change));
}

void TlmHistoryList::RecordExternal(HistoryKind kind, IlmHistoryObject& object, std::any data)
{
    // Changed picks the message for outside objects here, whatever kind is filed.
    CheckNoGroup(HistoryKind::Changed);
    File({.kind = kind});
    m_externals[m_savePoint - 1] = {&object, std::move(data)};
}

// The entry stays, so the numbering holds and the hooks still run; only the call to the object is
// left out.
void TlmHistoryList::Forget(const IlmHistoryObject& object)
{
    for (auto& [point, external] : m_externals) {
        if (external.object == &object)
            external.object = nullptr;
    }
}

void TlmHistoryList::DropUndone()
{
    if (m_savePoint == End() || m_replaying)
        return;
    m_changes.resize(m_savePoint - m_first);
    m_externals.erase(m_externals.lower_bound(m_savePoint), m_externals.end());
    if (m_manager)
        m_manager->LimitSavePoints(m_dataSet, m_savePoint);
}

void TlmHistoryList::DropOlderThan(int point)
{
    point = std::min(point, m_savePoint);
    if (point <= m_first || m_replaying)
        return;
    // The numbers stay as they were: with m_first at 0, dropping to 40 erases 40 changes and puts
    // change 40 at index 0.
    m_changes.erase(m_changes.begin(), m_changes.begin() + (point - m_first));
    m_externals.erase(m_externals.begin(), m_externals.lower_bound(point));
    m_first = point;
}

void TlmHistoryList::Clear()
{
    m_changes.clear();
    m_externals.clear();
    m_first = m_savePoint;
    if (m_manager)
        m_manager->LimitSavePoints(m_dataSet, m_savePoint);
}

// Grids are redrawn once, when the views are told at the end.
void TlmHistoryList::Replay(const std::function<void()>& walk)
{
    RunAndFinish(
        [&] {
            const QScopedValueRollback replaying(m_replaying, true);
            const QScopedValueRollback quiet(m_dataSet.m_controlsDisabledCount, m_dataSet.m_controlsDisabledCount + 1);
            walk();
        },
        [&] { m_dataSet.RefreshViewsInPlace(DataChange::UndoneOrRedone); });
}

// The newest addition from one save point up to another, or the point just before them.
int TlmHistoryList::FindAdd(int oldest, int end)
{
    int point = end - 1;
    while (point >= oldest &&
           (At(point).kind != HistoryKind::Added || !At(point).record || At(point).record->m_discarded))
        --point;
    return point;
}

void TlmHistoryList::UndoTo(int point)
{
    const int oldest = std::max(point, m_first);
    if (point < 0 || oldest >= m_savePoint || m_replaying)
        return;
    Replay([&] {
        SkippedValues skipped;
        int add = m_savePoint;
        // A hook that closes the dataset empties the history, hence the second test.
        while (m_savePoint > oldest && !m_changes.empty()) {
            const int end = m_savePoint;
            int first = end - 1;
            while (first > oldest && At(first).joinsPrevious)
                --first;
            // Once the addition itself is reached, the next older one becomes the context. With A
            // added at 5, the oldest point, A changed at 6 and B changed at 7, entries 7 and 6 are
            // undone with A as context and entry 5 with none.
            if (add >= first) {
                add = FindAdd(oldest, first);
                skipped.clear();
            }
            UndoEntry(first, end, add >= oldest ? At(add).record.get() : nullptr, skipped);
            // Moved only after the entry, so one that throws still counts as done. A hook may have
            // cleared the list, hence the lower bound.
            m_savePoint = std::max(first, m_first);
        }
    });
}

void TlmHistoryList::RedoTo(int point)
{
    if (point <= m_savePoint || point > End() || m_replaying)
        return;
    Replay([&] {
        RecordPtr context;
        while (m_savePoint < point && !m_changes.empty()) {
            const int first = m_savePoint;
            int end = first + 1;
            while (end < point && At(end).joinsPrevious)
                ++end;
            // Over a single entry FindAdd is a test: is this an addition whose record has not been
            // discarded?
            if (FindAdd(first, first + 1) == first)
                context = At(first).record;
            RedoEntry(first, end, context.get());
            m_savePoint = std::min(end, End());
        }
    });
}

bool TlmHistoryList::MayReplay(const HistoryStep& step, Veto veto) const
{
    if (step.record && step.record->m_discarded)
        return false;
    // The emptiness test comes last because the hook may have closed the dataset.
    return (!m_manager || !(m_manager->*veto) || (m_manager->*veto)(step)) && !m_changes.empty();
}

void TlmHistoryList::Announce(const HistoryStep& step, Notice notice) const
{
    if (m_manager && m_manager->*notice)
        (m_manager->*notice)(step);
}

void TlmHistoryList::ReplayExternal(int point, HistoryStep step, Veto veto, Notice notice)
{
    // A copy, since a hook or the object may clear m_externals while step.data points at the
    // value.
    const External external = m_externals.at(point);
    step.data = &external.data;
    if (!MayReplay(step, veto))
        return;
    if (external.object)
        external.object->ReplayHistory(external.data);
    Announce(step, notice);
}

void TlmHistoryList::Withdraw(TlmDataRecord& record, QStringView failure)
{
    if (!record.m_inDataSet)
        throw ElmDataSet(failure.arg(QString::number(record.Position())));
    m_dataSet.Withdraw(record);
}

void TlmHistoryList::UndoEntry(int first, int end, TlmDataRecord* context, SkippedValues& skipped)
{
    const RecordPtr record = At(first).record;
    HistoryStep step{m_dataSet, record.get(), At(first).kind, context, {}, nullptr};
    if (!record) {
        ReplayExternal(first, step, &TlmOperationManager::OnBeforeUndoRecord, &TlmOperationManager::OnAfterUndoRecord);
        return;
    }
    // The values of a record that is about to disappear with its addition stay as they are.
    const bool disappears = step.kind == HistoryKind::Changed && record.get() == context;
    const bool allowed = MayReplay(step, &TlmOperationManager::OnBeforeUndoRecord);

    FieldList fields;
    for (int point = end - 1; step.kind == HistoryKind::Changed && point >= first && !m_changes.empty(); --point) {
        Change& change = At(point);
        const int field = change.field;
        const CellContent before{change.before, change.beforeIsNull};
        CellContent after = record->Content(field);
        // The cell is not restored here, so the value after an older change comes from skipped.
        // For 1 to 2 to 3, the newer change saves 3 and leaves 2, and the older one saves 2 and
        // leaves 1; the cell alone would give 3 twice.
        if (disappears)
            after = std::exchange(skipped.try_emplace(field, after).first->second, before);
        change.after = after.bits;
        change.afterIsNull = after.isNull;
        if (allowed && !disappears)
            m_dataSet.RestoreValue(*record, field, before);
        AddOnce(fields, field);
    }
    // A refused entry is passed over, yet UndoTo still moves the save point below it.
    if (!allowed || disappears || step.kind == HistoryKind::EmptyGroup)
        return;

    if (step.kind == HistoryKind::Added)
        Withdraw(*record, u"Undo add record error: Error index is %1");
    else if (step.kind == HistoryKind::Deleted && !record->m_inDataSet)
        m_dataSet.Reinsert(*record);
    // Collected newest first; the hook gets them in the order of their last change.
    std::ranges::reverse(fields);
    step.fields = fields;
    step.contextRecord = nullptr;
    Announce(step, &TlmOperationManager::OnAfterUndoRecord);
}

void TlmHistoryList::RedoEntry(int first, int end, TlmDataRecord* context)
{
    const RecordPtr record = At(first).record;
    HistoryStep step{m_dataSet, record.get(), At(first).kind, context, {}, nullptr};
    if (!record) {
        ReplayExternal(first, step, &TlmOperationManager::OnBeforeRedoRecord, &TlmOperationManager::OnAfterRedoRecord);
        return;
    }
    if (!MayReplay(step, &TlmOperationManager::OnBeforeRedoRecord) || step.kind == HistoryKind::EmptyGroup)
        return;

    FieldList fields;
    if (step.kind == HistoryKind::Changed) {
        // Oldest first, so that the last value of a field written twice in the group wins.
        for (int point = first; point < end && !m_changes.empty(); ++point) {
            const Change& change = At(point);
            AddOnce(fields, change.field);
            m_dataSet.RestoreValue(*record, change.field, {change.after, change.afterIsNull});
        }
    } else {
        step.contextRecord = nullptr;
        if (step.kind == HistoryKind::Deleted)
            Withdraw(*record, u"Redo delete record error: Error index is %1");
        else if (!record->m_inDataSet)
            m_dataSet.Reinsert(*record);
    }
    step.fields = fields;
    Announce(step, &TlmOperationManager::OnAfterRedoRecord);
}

} // namespace kovalt
