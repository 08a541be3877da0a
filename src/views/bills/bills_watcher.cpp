/*
 * Folds a burst of row, total and resource signals into one deferred callback: each notice
 * restarts a zero-interval single-shot timer, which fires only once control is back in the event
 * loop.
 */
#include "views/bills/bills_watcher.h"

#include "foundation/messages/guarded.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"

namespace kovalt {

BillsWatcher::BillsWatcher(TKvProject& project, std::function<void()> changed, QObject* parent)
    : QObject(parent)
    , m_bills(&project.BillsModule().lmvBills())
{
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout(this, [changed = std::move(changed)] { RunGuarded(changed); });
    m_bills->AddListener(this);
    connect(&project.BillsData(), &TKvBillsData::TotalChanged, this, &BillsWatcher::Notice);
    connect(&project.ProjectGLJ(), &TProjectGLJ::ResourceChanged, this, &BillsWatcher::Notice);
    // Cuts the timeout off from the callback, so a notice that comes while the project closes
    // starts a timer that calls nothing.
    connect(&project, &TKvProject::AboutToClose, this, [this] { m_timer.disconnect(this); });
}

BillsWatcher::~BillsWatcher()
{
    if (m_bills)
        m_bills->RemoveListener(this);
}

} // namespace kovalt
