/*
 * Groups the changes of several datasets into operations that are undone and redone together. An
 * operation holds, for each dataset, the save points where it starts and ends; the changes
 * themselves stay in the history lists, which Replay sends to one of these points.
 * m_operationPoint is the number the next operation gets, so operations with smaller numbers are
 * done and the others can be redone. UndoStep, ChangeRollback and HistoryPause tie a step, a
 * rollback or a pause to a scope.
 */
#include "data/history/operation_manager.h"

#include "data/dataset/dataset.h"
#include "data/dataset/detail/unwinding.h"
#include "data/history/history_list.h"
#include "platform/strings.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

namespace kovalt {

TlmOperationManager::~TlmOperationManager()
{
    for (TlmDataSet* dataSet : m_dataSets)
        dataSet->m_history->SetManager(nullptr);
}

int TlmOperationManager::AddDataSet(TlmDataSet& dataSet)
{
    dataSet.SetUseSavePoint(true);
    if (TlmOperationManager* former = dataSet.m_history->Manager(); former != this) {
        // A dataset has one manager at a time; leaving the former one also strips it from that
        // one's operations.
        if (former)
            former->RemoveDataSet(dataSet);
        m_dataSets.push_back(&dataSet);
        dataSet.m_history->SetManager(this);
    }
    return static_cast<int>(std::ranges::find(m_dataSets, &dataSet) - m_dataSets.begin());
}

void TlmOperationManager::RemoveDataSet(TlmDataSet& dataSet)
{
    if (std::erase(m_dataSets, &dataSet) == 0)
        return;
    dataSet.m_history->SetManager(nullptr);
    for (TlmOperationItem& operation : m_operations)
        std::erase_if(operation.entries, [&](const auto& entry) { return entry.dataSet == &dataSet; });
}

TlmHistoryList* TlmOperationManager::HistoryOf(const TlmOperationItem::Entry& entry) const
{
    // Copies of an operation, such as the start kept by UndoStep, may name a dataset that was
    // removed since, so the pointer is looked up before it is used.
    return std::ranges::find(m_dataSets, entry.dataSet) != m_dataSets.end() ? entry.dataSet->m_history.get() : nullptr;
}

bool TlmOperationManager::HasChanges() const
{
    return std::ranges::any_of(m_dataSets, &TlmDataSet::HasChanges);
}

void TlmOperationManager::DisableHistory()
{
    std::ranges::for_each(m_dataSets, &TlmDataSet::SuspendHistory);
}

void TlmOperationManager::EnableHistory()
{
    std::ranges::for_each(m_dataSets, &TlmDataSet::ResumeHistory);
}

TlmOperationItem TlmOperationManager::MakeOperation(const QString& caption) const
{
    TlmOperationItem operation{.number = m_operationPoint, .caption = caption};
    for (TlmDataSet* dataSet : m_dataSets)
        operation.entries.push_back({dataSet, dataSet->m_history->GetSavePoint(), -1});
    return operation;
}

// False means that an exclusive operation, an open step or a replay stands in the way. With
// history disabled or without datasets it returns true, though no operation is added.
bool TlmOperationManager::BeginOperation(const QString& caption, OperationOptions options)
{
    if (!m_enabled)
        return true;
    if (m_exclusiveOpen || m_openSteps > 0 || m_replaying)
        return false;
    CommitOperation();
    m_exclusiveOpen = options.exclusive;
    if (m_dataSets.empty())
        return true;

    // Redoable operations go first, so that CloseNewest finds the last done one at the back and
    // ends it where the new one starts.
    DropRedoable();
    CloseNewest();
    m_operations.push_back(MakeOperation(caption));
    ++m_operationPoint;
    m_tentative = options.tentative;
    // A tentative step may yet be cancelled, and trimming now could already cost the oldest
    // operation.
    if (!m_tentative)
        TrimToLimit();
    return true;
}

void TlmOperationManager::CommitOperation()
{
    EndOperation();
    if (std::exchange(m_tentative, false))
        TrimToLimit();
}

void TlmOperationManager::CancelOperation()
{
    EndOperation();
    if (!std::exchange(m_tentative, false) || m_operations.empty())
        return;
    // A hook that fails once the changes have been taken back must not leave the step behind as done.
    const auto forget = qScopeGuard([this] {
        --m_operationPoint;
        DropRedoable();
        if (m_operations.empty())
            m_operationPoint = 0;
    });
    Replay(m_operations.back(), Direction::Undo);
}

void TlmOperationManager::SetOperationCaption(const QString& caption)
{
    if (!m_exclusiveOpen && !m_operations.empty())
        m_operations.back().caption = caption;
}

// With a start of 4 and the history now at 9, the end becomes 9: undo goes back to 4 and redo
// returns to 9.
void TlmOperationManager::CloseNewest()
{
    if (m_operations.empty())
        return;
    for (TlmOperationItem::Entry& entry : m_operations.back().entries) {
        entry.dataSet->m_history->DropUndone();
        entry.endPoint = entry.dataSet->m_history->GetSavePoint();
    }
}

void TlmOperationManager::ClearRedo()
{
    EndOperation();
    DropRedoable();
}

void TlmOperationManager::DropRedoable()
{
    m_operations.resize(UndoCount());
    for (TlmDataSet* dataSet : m_dataSets)
        dataSet->m_history->DropUndone();
}

void TlmOperationManager::TrimToLimit()
{
    if (std::ssize(m_operations) <= kHistoryLimit)
        return;
    m_operations.erase(m_operations.begin(), m_operations.end() - kHistoryLimit);
    // The start of the oldest operation kept is the earliest state that Undo can ask for, so older
    // changes can go.
    for (const TlmOperationItem::Entry& entry : m_operations.front().entries)
        entry.dataSet->m_history->DropOlderThan(entry.startPoint);
}

// A dataset that was rolled back by itself files its next changes under the numbers it has dropped.
void TlmOperationManager::LimitSavePoints(const TlmDataSet& dataSet, int point)
{
    for (TlmOperationItem& operation : m_operations) {
        for (TlmOperationItem::Entry& entry : operation.entries) {
            if (entry.dataSet == &dataSet) {
                // If a history falls back from 12 to 7, an operation from 5 to 12 shrinks to 5 to
                // 7, and one from 9 to 12 becomes 7 to 7. An end of -1 stays.
                entry.startPoint = std::min(entry.startPoint, point);
                entry.endPoint = std::min(entry.endPoint, point);
            }
        }
    }
}

// False when the hook refused. The operation is a copy, since hooks may change the list.
bool TlmOperationManager::Replay(TlmOperationItem operation, Direction direction)
{
    const bool undo = direction == Direction::Undo;
    const auto& before = undo ? OnBeforeUndoOperation : OnBeforeRedoOperation;
    const auto& after = undo ? OnAfterUndoOperation : OnAfterRedoOperation;
    // Set before the hooks run, so that Undo, Redo and BeginOperation do nothing when a hook calls
    // them.
    const QScopedValueRollback replaying(m_replaying, true);
    const bool allowed = !before || before(operation);
    RunAndFinish(
        [&] {
            for (const TlmOperationItem::Entry& entry : operation.entries) {
                if (TlmHistoryList* history = allowed ? HistoryOf(entry) : nullptr)
                    undo ? history->UndoTo(entry.startPoint) : history->RedoTo(entry.endPoint);
            }
        },
        [&] {
            if (after)
                after(operation);
        });
    return allowed;
}

bool TlmOperationManager::HasChangedSince(const TlmOperationItem& operation) const
{
    return std::ranges::any_of(operation.entries, [this](const TlmOperationItem::Entry& entry) {
        const TlmHistoryList* history = HistoryOf(entry);
        return history && history->GetSavePoint() > entry.startPoint;
    });
}

void TlmOperationManager::RollBack(const TlmOperationItem& operation)
{
    if (!HasChangedSince(operation))
        return;
    // What is rolled back must not return by redo, even when the replay throws.
    const auto forget = qScopeGuard([this] { DropRedoable(); });
    Replay(operation, Direction::Undo);
}

void TlmOperationManager::Undo(int point)
{
    if (!m_enabled || m_replaying)
        return;
    CommitOperation();
    if (m_operations.empty())
        return;
    if (point > m_operationPoint)
        throw ElmHistory(u"Can not undo to newer record"_s);
    // With nothing to redo, the newest operation may have gained changes since it began. Otherwise
    // its end was set by the earlier undo and has to stay, for Redo needs it.
    if (RedoCount() == 0)
        CloseNewest();
    // A point is an operation number, and the operation with that number is undone too. At 5,
    // Undo(3) takes back 4 and 3 and stops at 3, while a negative point takes back only 4.
    const int target = point < 0 ? m_operationPoint - 1 : point;
    while (m_operationPoint > target && UndoCount() > 0 && Replay(m_operations[UndoCount() - 1], Direction::Undo))
        --m_operationPoint;
}

void TlmOperationManager::Redo(int point)
{
    if (!m_enabled || m_replaying)
        return;
    EndOperation();
    if (m_operations.empty())
        return;
    if (point >= 0 && point < m_operationPoint)
        throw ElmHistory(u"Can not redo to older record"_s);
    // The given operation is included: at 3, Redo(4) restores 3 and 4 and ends at 5, while a
    // negative point restores just 3.
    const int target = point < 0 ? m_operationPoint : point;
    while (m_operationPoint <= target && RedoCount() > 0 && Replay(m_operations[UndoCount()], Direction::Redo))
        ++m_operationPoint;
}

QString TlmOperationManager::GetUndoCaption() const
{
    return UndoCount() > 0 ? m_operations[UndoCount() - 1].caption : QString();
}

QString TlmOperationManager::GetRedoCaption() const
{
    return RedoCount() > 0 ? m_operations[UndoCount()].caption : QString();
}

std::vector<TlmOperationManager::Listed> TlmOperationManager::GetOperationList(Direction direction) const
{
    std::vector<Listed> list;
    for (const TlmOperationItem& operation : m_operations) {
        if ((operation.number < m_operationPoint) == (direction == Direction::Undo))
            list.push_back({operation.caption, operation.number});
    }
    // Either list then begins with the operation that would be replayed next.
    if (direction == Direction::Undo)
        std::ranges::reverse(list);
    return list;
}

// Inside another step BeginOperation returns false, so this one joins the outer operation and
// keeps only its own start. If the outer began at 10 and this one at 14, cancelling it goes back
// to 14.
UndoStep::UndoStep(TlmOperationManager& manager, const QString& caption)
    : m_manager(manager)
    , m_ownsOperation(manager.Enabled() && manager.BeginOperation(caption, {.tentative = true}))
{
    m_start = manager.MakeOperation(caption);
    ++manager.m_openSteps;
}

UndoStep::~UndoStep()
{
    if (m_scope.IsUnwinding()) {
        CleanUpQuietly([this] { Cancel(); });
    } else if (m_open) {
        --m_manager.m_openSteps;
        if (m_ownsOperation)
            m_manager.CommitOperation();
    }
}

void UndoStep::Cancel()
{
    if (!std::exchange(m_open, false))
        return;
    --m_manager.m_openSteps;
    // An operation committed in the meantime is no longer tentative; the changes are then taken
    // back by save point while the operation stays listed.
    if (m_ownsOperation && m_manager.m_tentative)
        m_manager.CancelOperation();
    else
        m_manager.RollBack(m_start);
}

void UndoStep::CancelIfEmpty()
{
    if (!m_manager.HasChangedSince(m_start))
        Cancel();
}

ChangeRollback::ChangeRollback(TlmOperationManager& manager)
    : m_manager(manager)
    , m_start(manager.MakeOperation({}))
{
}

// Leaving normally keeps the changes; only an exception takes them back, and no operation is added
// either way.
ChangeRollback::~ChangeRollback()
{
    if (m_scope.IsUnwinding())
        CleanUpQuietly([this] { m_manager.RollBack(m_start); });
}

HistoryPause::HistoryPause(TlmOperationManager& manager)
    : m_manager(manager)
{
    m_manager.DisableHistory();
}

HistoryPause::~HistoryPause()
{
    m_manager.EnableHistory();
}

} // namespace kovalt
