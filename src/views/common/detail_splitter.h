#pragma once

#include <QSplitter>

namespace kovalt {

class ProjectFrame;

/// Divides a page from its lower pane. The pane keeps the height that all pages of the window share.
class DetailSplitter : public QSplitter
{
public:
    DetailSplitter(ProjectFrame& frame, QWidget* upper, QWidget* lower, QWidget* parent = nullptr);

    /// For ProjectView::ShowDetail.
    void ShowDetail(bool shown, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceHandle();

    int m_detailHeight = 0;
};

} // namespace kovalt
