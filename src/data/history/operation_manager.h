#pragma once

#include "data/dataset/guards.h"
#include "data/history/history_step.h"

#include <QString>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace kovalt {

class TlmHistoryList;

/// One named step of the user: for each dataset, the save points between which its changes lie.
struct TlmOperationItem
{
    struct Entry
    {
        TlmDataSet* dataSet;
        int startPoint;
        int endPoint;
    };

    int number = 0;
    QString caption;
    std::vector<Entry> entries;

    /// Whether it changed anything in that dataset.
    bool Touches(const TlmDataSet& dataSet) const
    {
        return std::ranges::any_of(entries, [&dataSet](const Entry& entry) {
            return entry.dataSet == &dataSet && entry.startPoint != entry.endPoint;
        });
    }
};

struct OperationOptions
{
    bool exclusive = false; // no other operation begins until EndOperation
    bool tentative = false; // CancelOperation undoes it without a trace
};

/// Undo and redo over the datasets of a project. An operation holds every change until the next one begins.
/// Nothing is recorded while undo or redo runs, not even what the hooks change.
class TlmOperationManager
{
public:
    static constexpr int kHistoryLimit = 10;
    enum class Direction { Undo, Redo };
    struct Listed
    {
        QString caption;
        int number;
    };

    TlmOperationManager() = default;
    ~TlmOperationManager();
    Q_DISABLE_COPY_MOVE(TlmOperationManager)

    // The Before hooks skip the entry or the operation by returning false.
    std::function<bool(const HistoryStep&)> OnBeforeUndoRecord;
    std::function<void(const HistoryStep&)> OnAfterUndoRecord;
    std::function<bool(const HistoryStep&)> OnBeforeRedoRecord;
    std::function<void(const HistoryStep&)> OnAfterRedoRecord;
    std::function<bool(const TlmOperationItem&)> OnBeforeUndoOperation;
    std::function<void(const TlmOperationItem&)> OnAfterUndoOperation;
    std::function<bool(const TlmOperationItem&)> OnBeforeRedoOperation;
    std::function<void(const TlmOperationItem&)> OnAfterRedoOperation;

    /// Switches its save points on and gives its position. Either may be destroyed first.
    int AddDataSet(TlmDataSet& dataSet);
    void RemoveDataSet(TlmDataSet& dataSet);
    const std::vector<TlmDataSet*>& DataSets() const { return m_dataSets; }
    bool HasChanges() const;

    /// While disabled, no operation begins and nothing is undone or redone; the datasets record all the same, even
    /// under DisableHistory.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    /// Suspends recording in every dataset; calls nest. Prefer HistoryPause.
    void DisableHistory();
    void EnableHistory();

    /// False when it was refused because an exclusive operation or an UndoStep is open. Prefer UndoStep.
    bool BeginOperation(const QString& caption, OperationOptions options = {});
    void EndOperation() { m_exclusiveOpen = false; }
    void CommitOperation();
    void CancelOperation();
    /// Renames the newest operation, unless an exclusive one is open.
    void SetOperationCaption(const QString& caption);

    /// One operation, or all up to and including the one with that number.
    void Undo(int point = -1);
    void Redo(int point = -1);
    bool IsReplaying() const { return m_replaying; }
    /// Whether the innermost open UndoStep is part of another.
    bool IsInJoinedStep() const { return m_openSteps > 1; }
    // Asked before each of the hundred thousand values of a calculation is filed, so inline.
    int UndoCount() const { return m_operations.empty() ? 0 : m_operationPoint - m_operations.front().number; }
    int RedoCount() const { return m_operations.empty() ? 0 : m_operations.back().number + 1 - m_operationPoint; }
    QString GetUndoCaption() const;
    QString GetRedoCaption() const;
    /// The nearest operation first.
    std::vector<Listed> GetOperationList(Direction direction) const;
    void ClearRedo();

private:
    friend class TlmHistoryList;
    friend class UndoStep;
    friend class ChangeRollback;

    TlmHistoryList* HistoryOf(const TlmOperationItem::Entry& entry) const;
    TlmOperationItem MakeOperation(const QString& caption) const;
    void CloseNewest();
    void DropRedoable();
    void TrimToLimit();
    void LimitSavePoints(const TlmDataSet& dataSet, int point);
    bool Replay(TlmOperationItem operation, Direction direction);
    bool HasChangedSince(const TlmOperationItem& operation) const;
    void RollBack(const TlmOperationItem& operation);

    std::deque<TlmOperationItem> m_operations;
    std::vector<TlmDataSet*> m_dataSets;
    int m_operationPoint = 0; // operations from this number on are undone
    int m_openSteps = 0;
    bool m_enabled = true;
    bool m_exclusiveOpen = false;
    bool m_tentative = false;
    bool m_replaying = false;
};

/// One command as one operation. An exception, or Cancel, takes back every change made since it began.
/// A step inside another one joins it, and takes back only its own changes.
class [[nodiscard]] UndoStep
{
public:
    UndoStep(TlmOperationManager& manager, const QString& caption);
    ~UndoStep();
    Q_DISABLE_COPY_MOVE(UndoStep)

    /// Call it after the record edits and bulk updates inside the step have ended.
    void Cancel();
    /// A step that has changed nothing leaves no entry in the undo list.
    void CancelIfEmpty();

private:
    TlmOperationManager& m_manager;
    TlmOperationItem m_start;
    bool m_ownsOperation = false;
    bool m_open = true;
    UnwindDetector m_scope;
};

/// Takes back every change made since it began if an exception leaves it. Unlike an UndoStep it opens no step of its
/// own, since the work that it guards belongs to whatever step is open, or to none.
class [[nodiscard]] ChangeRollback
{
public:
    explicit ChangeRollback(TlmOperationManager& manager);
    ~ChangeRollback();
    Q_DISABLE_COPY_MOVE(ChangeRollback)

private:
    TlmOperationManager& m_manager;
    TlmOperationItem m_start;
    UnwindDetector m_scope;
};

/// DisableHistory and EnableHistory.
class [[nodiscard]] HistoryPause
{
public:
    explicit HistoryPause(TlmOperationManager& manager);
    ~HistoryPause();
    Q_DISABLE_COPY_MOVE(HistoryPause)

private:
    TlmOperationManager& m_manager;
};

} // namespace kovalt
