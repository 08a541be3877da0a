#pragma once

#include <QFlags>
#include <QPoint>

#include <functional>

namespace kovalt {

enum TlmGridDBAOption {
    aoAllowInsert = 1 << 0,
    aoAllowEdit = 1 << 1,
    aoAllowDelete = 1 << 2,
    aoAutoInsert = 1 << 3, // with aoAllowInsert, typing below the last record adds one
    aoAllowUpMove = 1 << 4,
    aoAllowDownMove = 1 << 5,
};
using TlmGridDBAOptions = QFlags<TlmGridDBAOption>;

constexpr TlmGridDBAOptions operator|(TlmGridDBAOption a, TlmGridDBAOption b)
{
    return TlmGridDBAOptions(a) | b;
}

enum TlmGridTreeDBAOption { aoAllowUpLevel = 1 << 0, aoAllowDownLevel = 1 << 1 };
using TlmGridTreeDBAOptions = QFlags<TlmGridTreeDBAOption>;

constexpr TlmGridTreeDBAOptions operator|(TlmGridTreeDBAOption a, TlmGridTreeDBAOption b)
{
    return TlmGridTreeDBAOptions(a) | b;
}

enum class TWqMoveDirection { wmdUp, wmdDown, wmdUpLevel, wmdDownLevel };

/// Rows always move by one place.
using TWqGridRowMoveEvent = std::function<void(QPoint current, TWqMoveDirection direction)>;

/// What the commands of menus and toolbars ask of a grid's adapter. An operation is false when it did nothing.
class IGridDBAAction
{
public:
    virtual ~IGridDBAAction() = default;

    virtual bool IsActive() const = 0;
    virtual bool CanInsert() = 0;
    virtual bool CanDelete() = 0;
    virtual bool CanMoveUp() = 0;
    virtual bool CanMoveDown() = 0;
    virtual bool Insert() = 0;
    virtual bool Delete() = 0;
    virtual bool MoveUp() = 0;
    virtual bool MoveDown() = 0;

    /// Every selected row, also where Delete takes only the current one.
    virtual void DeleteSelection() { Delete(); }
};

class IGridTreeDBAAction
{
public:
    virtual ~IGridTreeDBAAction() = default;

    virtual bool CanUpLevel() = 0;
    virtual bool CanDownLevel() = 0;
    virtual bool UpLevel() = 0;
    virtual bool DownLevel() = 0;

    /// Every selected branch, also where `step` takes only the current one.
    virtual void ChangeLevelOfSelection(bool (IGridTreeDBAAction::*step)()) { (this->*step)(); }
};

} // namespace kovalt
