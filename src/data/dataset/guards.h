#pragma once

#include "data/dataset/record_events.h"

#include <exception>

// The brackets of records and datasets as scope guards. Closing a bracket runs handlers, so on the normal path the
// destructors may throw; while an exception is passing they never do.

namespace kovalt {

class TlmDataSet;
class TlmDataView;

/// Tells a guard whether its scope is being left by an exception.
class UnwindDetector
{
public:
    bool IsUnwinding() const { return std::uncaught_exceptions() > m_exceptions; }

private:
    int m_exceptions = std::uncaught_exceptions();
};

/// One edit of a record. An exception cancels it.
class [[nodiscard]] RecordEdit
{
public:
    explicit RecordEdit(TlmDataRecord& record);
    /// With EditState::Open it takes over the edit in which a new record came back.
    RecordEdit(TlmDataRecord& record, EditState state);
    /// An edit made in code for which the view's handlers are to run, as if it had been typed there.
    RecordEdit(TlmDataView& view, TlmDataRecord& record);
    ~RecordEdit() noexcept(false);
    Q_DISABLE_COPY_MOVE(RecordEdit)

private:
    RecordPtr m_record;
    UnwindDetector m_scope;
};

/// Inside the edit in which a record came back from its addition: what is written to the record meanwhile belongs to
/// the addition, as what its add events write does. The history files none of it, since undoing the addition takes
/// the values with the record and redoing it brings them back as they were. Only for a table whose undo followers
/// need no value step of a new record: the bills tree, for one, links a redone bill by them.
class [[nodiscard]] AdditionFill
{
public:
    explicit AdditionFill(TlmDataRecord& record);
    ~AdditionFill();
    Q_DISABLE_COPY_MOVE(AdditionFill)

private:
    RecordPtr m_record;
    bool m_wasAdding;
};

/// Calls one function of a dataset now and another when the scope ends.
class [[nodiscard]] DataSetBracket
{
public:
    ~DataSetBracket() noexcept(false);
    Q_DISABLE_COPY_MOVE(DataSetBracket)

protected:
    DataSetBracket(TlmDataSet& dataSet, void (TlmDataSet::*end)());

private:
    TlmDataSet& m_dataSet;
    void (TlmDataSet::*m_end)();
    UnwindDetector m_scope;
};

/// BeginUpdate and EndUpdate.
class [[nodiscard]] BulkUpdate : DataSetBracket
{
public:
    explicit BulkUpdate(TlmDataSet& dataSet);
};

/// DisableControls and EnableControls: the grids of all its views redraw once, at the end.
class [[nodiscard]] ControlsLock : DataSetBracket
{
public:
    explicit ControlsLock(TlmDataSet& dataSet);
};

/// BeginLoad and EndLoad.
class [[nodiscard]] LoadScope : DataSetBracket
{
public:
    explicit LoadScope(TlmDataSet& dataSet);
};

/// SuspendHistory and ResumeHistory of one dataset. HistoryPause does it for a whole project.
class [[nodiscard]] HistorySuspension : DataSetBracket
{
public:
    explicit HistorySuspension(TlmDataSet& dataSet);
};

/// BeginHistoryGroup and EndHistoryGroup.
class [[nodiscard]] HistoryGroup : DataSetBracket
{
public:
    HistoryGroup(TlmDataSet& dataSet, TlmDataRecord& record);
};

} // namespace kovalt
