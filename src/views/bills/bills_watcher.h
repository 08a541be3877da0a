#pragma once

#include "data/dataset/data_view.h"

#include <QPointer>
#include <QTimer>

#include <functional>

namespace kovalt {

class TKvProject;

/// Tells a pane that bills, totals or prices have changed: once for many changes, and only after they are complete.
class BillsWatcher : public QObject, private IlmDataViewListener
{
public:
    BillsWatcher(TKvProject& project, std::function<void()> changed, QObject* parent);
    ~BillsWatcher() override;

private:
    void Notice() { m_timer.start(); }

    void ClearDataView() override { m_timer.stop(); }
    void Refresh() override {}
    void UpdateRowCount() override { Notice(); }
    void RefreshRow(int) override { Notice(); }
    void RefreshColumn(const QString&) override {}
    void LocateRow(int) override {}

    QPointer<TlmDataView> m_bills;
    QTimer m_timer;
};

} // namespace kovalt
