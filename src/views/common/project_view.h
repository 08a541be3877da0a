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
    virtual void SetActive(bool) {}
    /// For a page with a lower pane.
    virtual void ShowDetail(bool /*shown*/, int /*height*/) {}
    /// The options or the project's properties have changed.
    virtual void ApplyOptions() {}

private:
    ProjectFrame& m_frame;
};

} // namespace kovalt
