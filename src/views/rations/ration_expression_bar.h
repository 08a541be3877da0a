#pragma once

#include "views/common/pending_edit.h"

#include <QToolBar>

class QLineEdit;

namespace kovalt {

class RationGrid;
class TKvProject;

/// Shows the current cell of the ration grid as it was typed, and edits it. A faulty expression stays here, in red,
/// until the user has mended it or given it up.
class RationExpressionBar : public QToolBar, public PendingEdit
{
public:
    RationExpressionBar(TKvProject& project, RationGrid& grid, QWidget* parent = nullptr);
    ~RationExpressionBar() override;

    void StorePendingText() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddButtons();
    void FollowGrid();
    bool CanEditCell() const;
    QString CurrentText() const;
    void ShowCell();
    void UpdateButtons();
    void SetTextColor(const QColor& color);

    void Apply();
    void Cancel();
    void Write(const QString& text);
    void ShowError(const QString& text);
    void ClearError();

    TKvProject& m_project;
    RationGrid& m_grid;
    QLineEdit* m_edit;
    QList<QAction*> m_buttons;
    bool m_errorPending = false;
};

} // namespace kovalt
