/*
 * Gathers the row changes of an adapter into one notice, and supplies the wording for undo steps.
 * Both overrides let the base class work first and then call NoteChange, which starts a
 * single-shot timer.
 */
#include "views/common/step_adapter.h"

#include "platform/strings.h"

namespace kovalt {

StepAdapter::StepAdapter(std::function<void()> recordsChanged)
{
    m_changeNotice.setSingleShot(true);
    m_changeNotice.callOnTimeout(std::move(recordsChanged));
}

void StepAdapter::UpdateRowCount()
{
    TlmGridDBA::UpdateRowCount();
    NoteChange();
}

void StepAdapter::RefreshRow(int index)
{
    TlmGridDBA::RefreshRow(index);
    NoteChange();
}

void StepAdapter::NoteChange()
{
    // A running timer is left alone, so a steady flow of changes cannot keep putting the notice
    // off.
    if (!m_changeNotice.isActive())
        m_changeNotice.start();
}

QString StepAdapter::ColumnTitle(int gridCol) const
{
    const TlmGridColumn* column = ColumnAtGridCol(gridCol);
    // The last part of a caption split at the bars: "A|B" gives "B".
    return column ? column->Title().Caption().section(u'|', -1) : QString();
}

QString EntryStepCaption(const QString& verb, const QString& title, const QString& text)
{
    return u"%1\"%2\"为%3"_s.arg(verb, title, text);
}

} // namespace kovalt
