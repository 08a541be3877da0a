#pragma once

#include <QWidget>

class QCheckBox;

namespace kovalt {

class ProjectFrame;
class EntryGrid;
class TKvProject;

/// The quantities taken off the drawings for the current bill, with the buttons that pass them on.
class DrawingQuantityPage : public QWidget
{
public:
    explicit DrawingQuantityPage(ProjectFrame& frame, QWidget* parent = nullptr);

    bool HasCurrentLine() const;
    /// Whether filling a ration's quantity moves on to the next ration.
    bool IsNextRationChecked() const;
    /// The selected cells, with a quantity as the expression that was typed.
    void CopySelection() const;

private:
    TKvProject& m_project;
    EntryGrid* m_grid;
    QCheckBox* m_nextRation;
};

} // namespace kovalt
