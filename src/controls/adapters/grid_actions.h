#pragma once

#include <functional>

class QWidget;

namespace kovalt {

class TWQGrid;

/// A command on whichever grid has the focus. A menu or toolbar item asks `Enabled` and calls `Execute`.
class TWqGridAction
{
public:
    virtual ~TWqGridAction() = default;

    // Pasting and the row operations call these. The second comes after a failure too, but not after a refusal.
    std::function<void(TWQGrid& grid, bool& allow)> BeforeExecute;
    std::function<void(TWQGrid& grid)> AfterExecute;

    /// The grid that is, or holds, the widget; else null.
    static TWQGrid* GetTarget(QWidget* widget);
    static TWQGrid* FocusedGrid();

    bool Enabled() const;
    /// Shows and logs a failure.
    void Execute();

    /// Whether it can run on this grid, focused or not.
    virtual bool UpdateTarget(TWQGrid&) const { return true; }
    /// Ends an open edit first. Does nothing while disabled; a failure is thrown.
    void ExecuteTarget(TWQGrid& grid);

protected:
    virtual void Run(TWQGrid& grid) = 0;
    virtual bool HasHooks() const { return true; }
};

/// The base of the commands that call no hooks.
class TWqGridSimpleAction : public TWqGridAction
{
    bool HasHooks() const override { return false; }
};

class TWqGridCopy : public TWqGridSimpleAction
{
    void Run(TWQGrid& grid) override;
};

class TWqGridCut : public TWqGridSimpleAction
{
    void Run(TWQGrid& grid) override;
};

class TWqGridSelectAll : public TWqGridSimpleAction
{
    void Run(TWQGrid& grid) override;
};

class TWqGridPaste : public TWqGridAction
{
public:
    bool UpdateTarget(TWQGrid& grid) const override;

private:
    void Run(TWQGrid& grid) override;
};

/// Pastes with rows and columns exchanged.
class TWqGridRemapedPaste : public TWqGridPaste
{
    void Run(TWQGrid& grid) override;
};

enum class RowOperation { Insert, Delete, UpMove, DownMove, UpLevel, DownLevel };

/// A row operation of the grid's adapter. It is disabled on a grid whose adapter does not have it.
template <RowOperation kOperation>
class TWqDbaAction : public TWqGridAction
{
public:
    bool UpdateTarget(TWQGrid& grid) const override;

private:
    void Run(TWQGrid& grid) override;
};

using TWqDbaInsert = TWqDbaAction<RowOperation::Insert>;
using TWqDbaDelete = TWqDbaAction<RowOperation::Delete>;
using TWqDbaUpMove = TWqDbaAction<RowOperation::UpMove>;
using TWqDbaDownMove = TWqDbaAction<RowOperation::DownMove>;
using TWqTreeDbaUpLevel = TWqDbaAction<RowOperation::UpLevel>;
using TWqTreeDbaDownLevel = TWqDbaAction<RowOperation::DownLevel>;

} // namespace kovalt
