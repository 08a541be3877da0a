#pragma once

#include "data/history/history_step.h"

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>

namespace kovalt {

class TlmOperationManager;

/// Every change of one dataset, in order. A save point is the number of changes filed before it; the numbers only grow,
/// so one that has been trimmed away stands for the oldest state that can still be reached.
class TlmHistoryList
{
public:
    explicit TlmHistoryList(TlmDataSet& dataSet);
    Q_DISABLE_COPY_MOVE(TlmHistoryList)

    TlmOperationManager* Manager() const { return m_manager; }
    void SetManager(TlmOperationManager* manager) { m_manager = manager; }

    void Suspend() { ++m_suspendCount; }
    void Resume() { m_suspendCount = std::max(0, m_suspendCount - 1); }
    bool IsSuspended() const;
    bool IsReplaying() const { return m_replaying; }

    /// Throws if a group is open, so that the caller can refuse before it changes anything.
    void CheckNoGroup(HistoryKind kind) const;
    void RecordAdd(TlmDataRecord& record);
    void RecordDelete(TlmDataRecord& record);
    /// Before the value is overwritten.
    void RecordValueChange(TlmDataRecord& record, int field);
    void RecordExternal(HistoryKind kind, IlmHistoryObject& object, std::any data);
    void BeginGroup(TlmDataRecord& record);
    void EndGroup() { m_groupCount = std::max(0, m_groupCount - 1); }
    void Forget(const IlmHistoryObject& object);

    int GetSavePoint() const { return m_savePoint; }
    void UndoTo(int point);
    void RedoTo(int point);
    /// Forgets what could be redone.
    void DropUndone();
    void DropOlderThan(int point);
    void Clear();

private:
    /// One added or deleted record, one value, or the step of an outside object. A calculation files them by the
    /// hundred thousand, so they are small.
    struct Change
    {
        RecordPtr record;
        CellBits before = 0;
        CellBits after = 0; // known once it has been undone
        int field = -1;
        HistoryKind kind = HistoryKind::Changed;
        bool beforeIsNull = true;
        bool afterIsNull = true;
        bool joinsPrevious = false; // a further value of a group
    };
    struct External
    {
        IlmHistoryObject* object;
        std::any data;
    };
    /// For the record whose addition is about to be undone: the value that each field would have been given back.
    using SkippedValues = std::unordered_map<int, CellContent>;
    using Veto = std::function<bool(const HistoryStep&)> TlmOperationManager::*;
    using Notice = std::function<void(const HistoryStep&)> TlmOperationManager::*;

    int End() const { return m_first + static_cast<int>(m_changes.size()); }
    Change& At(int point) { return m_changes[point - m_first]; }
    void PrepareFiling();
    void File(Change change);

    void Replay(const std::function<void()>& walk);
    int FindAdd(int oldest, int end);
    bool MayReplay(const HistoryStep& step, Veto veto) const;
    void Announce(const HistoryStep& step, Notice notice) const;
    void ReplayExternal(int point, HistoryStep step, Veto veto, Notice notice);
    void UndoEntry(int first, int end, TlmDataRecord* context, SkippedValues& skipped);
    void RedoEntry(int first, int end, TlmDataRecord* context);
    void Withdraw(TlmDataRecord& record, QStringView failure);

    TlmDataSet& m_dataSet;
    TlmOperationManager* m_manager = nullptr;
    std::deque<Change> m_changes;
    std::map<int, External> m_externals; // by save point
    int m_first = 0;                     // the save point of the oldest change
    int m_savePoint = 0;                 // changes from here on are undone
    int m_groupCount = 0;
    int m_suspendCount = 0;
    bool m_replaying = false;
};

} // namespace kovalt
