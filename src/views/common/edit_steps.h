#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kovalt {

/// How the edit commands of the main window treat one grid: under which captions they enter the undo list.
/// A view makes one as a child of the grid. An empty caption makes no step.
class EditSteps : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Null for a grid that has none; the defaults below then hold.
    static const EditSteps* Of(const QObject& grid)
    {
        return grid.findChild<EditSteps*>(QString(), Qt::FindDirectChildrenOnly);
    }

    QString insert;
    QString moveUp = QStringLiteral("上移");
    QString moveDown = QStringLiteral("下移");
    QString upLevel;
    QString downLevel;
    /// Asks the user, if need be, and gives the caption for deleting the selected rows; nothing keeps them.
    std::function<std::optional<QString>()> beforeDelete;
    /// Unassigned, cutting and pasting are always offered.
    std::function<bool()> canCutOrPaste;
};

} // namespace kovalt
