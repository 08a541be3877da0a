#pragma once

#include "views/common/project_frame.h"

#include <QWidget>

namespace kovalt {

/// A page or a pane of the project window. It is made after the project has loaded, and destroyed before it closes.
class ProjectView : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectView(ProjectFrame& frame, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_frame(frame)
    {
    }

    ProjectFrame& Frame() const { return m_frame; }
    TKvProject& Project() const { return m_frame.Project(); }

    /// Its page has come to the front, or is being left. A view that is not active need not follow the data.
    /// The window itself gathers the resources before their page is entered, warns of a missing material standard,
    /// pauses the history on the fee page, and recalculates after either is left. It gives a page the focus, so
    /// make the main grid the focus proxy.
    virtual void SetActive(bool) {}
    /// For a page with a lower pane; see DetailSplitter.
    virtual void ShowDetail(bool /*shown*/, int /*height*/) {}
    /// For a lower pane with several pages, which the window's second side bar lists. They count from 1.
    virtual void ShowDetailPage(int /*page*/) {}
    /// The options or the project's properties have changed.
    virtual void ApplyOptions() {}

private:
    ProjectFrame& m_frame;
};

} // namespace kovalt
