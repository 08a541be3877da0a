/*
 * Pairs an opening step on a record or dataset with the closing one, which the destructor takes
 * however the scope is left. RecordEdit drops its edit when an exception passes, while the dataset
 * guards make the same closing call either way. Each of these hands that call to DataSetBracket
 * and then opens its bracket.
 */
#include "data/dataset/guards.h"

#include "data/dataset/data_view.h"
#include "data/dataset/detail/unwinding.h"

namespace kovalt {

RecordEdit::RecordEdit(TlmDataRecord& record)
    : RecordEdit(record, EditState::Closed)
{
}

RecordEdit::RecordEdit(TlmDataRecord& record, EditState state)
    : m_record(&record)
{
    if (state == EditState::Closed)
        record.BeginUpdate();
}

RecordEdit::RecordEdit(TlmDataView& view, TlmDataRecord& record)
    : RecordEdit(record)
{
    // The first constructor has finished by now, so the destructor abandons the edit if this
    // throws.
    view.SetEventRecord(&record);
}

RecordEdit::~RecordEdit() noexcept(false)
{
    if (m_scope.IsUnwinding())
        m_record->AbandonUpdate();
    else
        m_record->EndUpdate();
}

AdditionFill::AdditionFill(TlmDataRecord& record)
    : m_record(&record)
    , m_wasAdding(record.m_adding)
{
    Q_ASSERT(record.IsInserting());
    record.m_adding = true;
}

AdditionFill::~AdditionFill()
{
    // Puts back the earlier state, so these guards may nest.
    m_record->m_adding = m_wasAdding;
}

DataSetBracket::DataSetBracket(TlmDataSet& dataSet, void (TlmDataSet::*end)())
    : m_dataSet(dataSet)
    , m_end(end)
{
}

DataSetBracket::~DataSetBracket() noexcept(false)
{
    // An exception leaving a destructor during unwinding would end the program.
    if (m_scope.IsUnwinding())
        CleanUpQuietly([this] { (m_dataSet.*m_end)(); });
    else
        (m_dataSet.*m_end)();
}

BulkUpdate::BulkUpdate(TlmDataSet& dataSet)
    : DataSetBracket(dataSet, &TlmDataSet::EndUpdate)
{
    dataSet.BeginUpdate();
}

ControlsLock::ControlsLock(TlmDataSet& dataSet)
    : DataSetBracket(dataSet, &TlmDataSet::EnableControls)
{
    dataSet.DisableControls();
}

LoadScope::LoadScope(TlmDataSet& dataSet)
    : DataSetBracket(dataSet, &TlmDataSet::EndLoad)
{
    dataSet.BeginLoad();
}

HistorySuspension::HistorySuspension(TlmDataSet& dataSet)
    : DataSetBracket(dataSet, &TlmDataSet::ResumeHistory)
{
    dataSet.SuspendHistory();
}

HistoryGroup::HistoryGroup(TlmDataSet& dataSet, TlmDataRecord& record)
    : DataSetBracket(dataSet, &TlmDataSet::EndHistoryGroup)
{
    dataSet.BeginHistoryGroup(record);
}

} // namespace kovalt
