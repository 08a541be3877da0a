#pragma once

#include <QLabel>

namespace kovalt {

class ProjectFrame;

/// The blank stretch of the bills bar, which answers the gestures of the support staff: Ctrl+Shift+Alt and a click
/// repair the bills tree, Ctrl and the right button describe the current bill. While the user's folder holds
/// temp/UndoTest it also shows the links of that bill.
class DevelopLabel : public QLabel
{
public:
    explicit DevelopLabel(ProjectFrame& frame);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ShowLinks();
    void RepairTree();
    void DescribeCurrentBill() const;

    ProjectFrame& m_frame;
};

} // namespace kovalt
