/*
 * Wraps the storing of a typed text in an undo step of the project. The step is opened before the
 * base class stores anything, so that the changes fall within it.
 */
#include "views/common/tree_step_adapter.h"

#include "data/history/operation_manager.h"
#include "model/project/project.h"
#include "views/common/step_adapter.h"

namespace kovalt {

TreeStepAdapter::TreeStepAdapter(TKvProject& project, QString verb, QObject* parent)
    : TlmGridTreeDBA(parent)
    , m_project(project)
    , m_verb(std::move(verb))
{
}

void TreeStepAdapter::StoreText(TlmDataRecord& record, const TlmGridColumn& column, const QString& text)
{
    // A two-line heading names the column by both its lines.
    UndoStep step(m_project.OpManager(),
                  EntryStepCaption(m_verb, QString(column.Title().Caption()).remove(u'|'), text));
    // The caption above joins the heading's lines, so "A|B" is named "AB".
    TlmGridTreeDBA::StoreText(record, column, text);
    step.CancelIfEmpty();
}

} // namespace kovalt
