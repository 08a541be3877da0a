/*
 * Calls the handlers of the dataset and of the view tied to the event record, and passes data
 * changes on to the attached views. The m_inEvent mark, held by an EventScope, keeps a handler's
 * own work on a record from raising further events for it. Notices to views are withheld during an
 * update, and refreshes of lookup columns wait in a queue until they are flushed.
 */
#include "data/dataset/data_view.h"
#include "data/dataset/dataset.h"
#include "data/dataset/detail/event_scope.h"

#include <QScopedValueRollback>

// What a dataset tells its owner and its views. Handlers may add and remove views, so these are walked by position.

namespace kovalt {

void TlmDataSet::ClearEventRecord()
{
    m_eventView = nullptr;
    m_eventRecord = nullptr;
}

const RecordEvents* TlmDataSet::EventViewOf(const TlmDataRecord& record) const
{
    // A view's handlers apply to the one record remembered with it; for any other record only the
    // dataset's own are called.
    return m_eventRecord.get() == &record ? m_eventView : nullptr;
}

void TlmDataSet::Raise(TlmRecordEvent RecordEvents::*event, TlmDataRecord& record)
{
    if (Loading() || record.m_inEvent)
        return;
    // The scope also holds a reference, so the record outlives a handler that deletes it and the
    // second handler still gets a valid one.
    const TlmDataRecord::EventScope scope(record);
    if (const RecordEvents* view = EventViewOf(record); view && view->*event)
        (view->*event)(record);
    if (this->*event)
        (this->*event)(record);
}

void TlmDataSet::RaiseOwn(const TlmRecordEvent& event, TlmDataRecord& record)
{
    if (!event || Loading() || record.m_inEvent)
        return;
    const TlmDataRecord::EventScope scope(record);
    event(record);
}

bool TlmDataSet::Allows(TlmAllowRecordEvent RecordEvents::*event, TlmDataRecord& record)
{
    // Nobody is asked during loading or from within the record's own event, and the answer is then
    // yes.
    if (Loading() || record.m_inEvent)
        return true;
    const TlmDataRecord::EventScope scope(record);
    // The view is asked first; its refusal is final and the dataset's handler is not called.
    if (const RecordEvents* view = EventViewOf(record); view && view->*event && !(view->*event)(record))
        return false;
    return !(this->*event) || (this->*event)(record);
}

bool TlmDataSet::AllowsValueChange(TlmDataRecord& record, int index, CellContent content)
{
    const RecordEvents* view = EventViewOf(record);
    const bool viewAsks = view && view->BeforeValueChange;
    // Settled before the Variant is built, so a write that nobody wants to judge costs no
    // conversion.
    if ((!viewAsks && !BeforeValueChange) || record.m_inEvent ||
        record.HasMark(index, TlmDataRecord::kSkipsBeforeChange))
        return true;
    const TlmDataRecord::EventScope scope(record);
    const TlmValue value(record, index);
    const Variant newValue = VariantOfCell(value.GetDataType(), content);
    return (!viewAsks || view->BeforeValueChange(value, newValue)) &&
           (!BeforeValueChange || BeforeValueChange(value, newValue));
}

void TlmDataSet::RaiseValueChanged(TlmDataRecord& record, int index)
{
    const RecordEvents* view = EventViewOf(record);
    const bool viewListens = view && view->AfterValueChanged;
    // A calculation writes a hundred thousand cells that nobody listens to; they need no scope.
    if ((!viewListens && !AfterValueChanged) || record.m_inEvent)
        return;
    const TlmDataRecord::EventScope scope(record);
    if (viewListens)
        view->AfterValueChanged(TlmValue(record, index));
    if (AfterValueChanged)
        AfterValueChanged(TlmValue(record, index));
}

void TlmDataSet::RecordChanged(TlmDataRecord& record, DataChange change, const TlmField* field)
{
    // Listed once however often it changes, and also during an update, when only the notice to the
    // views is held back.
    if (!Loading() && !m_changed.Contains(record.m_slot))
        m_changed.Append(record.m_slot);
    if (!IsUpdating())
        NotifyViews(change, &record, field);
}

void TlmDataSet::NotifyViews(DataChange change, TlmDataRecord* record, const TlmField* field)
{
    for (std::size_t position = 0; position < m_views.size(); ++position)
        m_views[position]->DataChanged(change, record, field);
}

void TlmDataSet::RefreshViewsInPlace(DataChange change)
{
    {
        // Makes Fill leave the current row number alone. The old value returns at the end of the
        // block, even after an exception, and before the field notices go out.
        const QScopedValueRollback keep(m_keepViewPositions, true);
        NotifyViews(change);
    }
    FlushFieldNotifications();
}

void TlmDataSet::EnableControls()
{
    // Calls nest: after two disables the first enable goes from 2 to 1 and returns, the second
    // reaches 0 and tells the views. A surplus call at 0 does nothing.
    if (m_controlsDisabledCount == 0 || --m_controlsDisabledCount > 0)
        return;
    for (std::size_t position = 0; position < m_views.size(); ++position)
        m_views[position]->TellRow(-1);
}

void TlmDataSet::QueueFieldNotification(int index)
{
    if (!m_lookupColumns.empty() && std::ranges::find(m_pendingFields, index) == m_pendingFields.end())
        m_pendingFields.push_back(index);
}

void TlmDataSet::FlushFieldNotifications()
{
    if (m_pendingFields.empty() || IsUpdating())
        return;
    // The queue is emptied first, so a field queued by a listener goes into a new list and not
    // into the one being walked.
    for (const int index : std::exchange(m_pendingFields, {})) {
        for (std::size_t position = 0; position < m_lookupColumns.size(); ++position) {
            const TlmViewColumn& column = *m_lookupColumns[position];
            if (const TlmField* shown = column.LookupField(); shown && shown->GetIndex() == index) {
                column.GetView().Tell(
                    [name = column.FieldName()](IlmDataViewListener& listener) { listener.RefreshColumn(name); });
            }
        }
    }
}

} // namespace kovalt
