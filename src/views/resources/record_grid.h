#pragma once

#include "controls/adapters/grid_adapter.h"

#include <map>

namespace kovalt {

class TlmOperationManager;

inline constexpr QColor kLockedColor{224, 224, 224};

constexpr GridColumn FigureColumn(const char* field, QStringView title, int width)
{
    return {.field = field, .title = title, .width = width, .align = Qt::AlignRight};
}

constexpr GridColumn ResultColumn(const char* field, QStringView title, int width)
{
    return {.field = field, .title = title, .width = width, .align = Qt::AlignRight, .readOnly = true};
}

/// A grid of the resource page or its dialogs, bound to a view. A typed cell is one undo step, and none if the data
/// refuse it.
class RecordGrid : public TWQGrid
{
    Q_OBJECT

public:
    struct Entry
    {
        const TlmDataRecord* record; // null for the row that is being added
        QString title;               // of the column
        QString text;
    };
    using CellRule = std::function<bool(const TlmDataRecord* record, QStringView field)>;
    enum class FixedColumn { RowNumbers, FirstField, None };
    enum class Typing { ChoicesOnly, Free };

    /// It is read-only until it is given options.
    RecordGrid(std::span<const GridColumn> columns, TlmDataView& view, FixedColumn fixed = FixedColumn::RowNumbers,
               QWidget* parent = nullptr);
    ~RecordGrid() override;

    TlmCustomGridDBA& Adapter() const { return *m_adapter; }
    /// Lets the user edit cells, delete rows, and add them by typing below the last.
    void AllowRows();
    void NameSteps(TlmOperationManager& history, std::function<QString(const Entry&)> caption);
    /// For the edit commands. `noun` is what a row is: "运费项".
    void NameRows(const QString& noun);
    /// Cells that the rule refuses are locked, and grey in a row with a record.
    void LockUnless(const CellRule& rule);
    /// The column drops down these, asked for each time.
    void SetChoices(const QString& field, std::function<QStringList()> choices, Typing typing = Typing::ChoicesOnly);
    void SetEditor(const QString& field, QWidget* editor);

    QString FieldAt(QPoint cell) const { return m_adapter->FieldNameAtGridCol(cell.x()); }
    /// Deletes the record of the current row, if it has one.
    void DeleteCurrent();

signals:
    /// Soon after rows came, went or changed, also by undo.
    void RecordsChanged();

private:
    class EntryAdapter;

    void LoadChoices(QPoint cell, QWidget* control);

    std::unique_ptr<TlmCustomGridDBA> m_adapter;
    TlmOperationManager* m_history = nullptr;
    std::function<QString(const Entry&)> m_stepCaption;
    std::map<QString, std::function<QStringList()>> m_choices;
    std::map<QString, QWidget*> m_editors;
};

/// `verb"title"为text`, the usual caption of a cell's step.
QString EntryCaption(const QString& verb, const RecordGrid::Entry& entry);

} // namespace kovalt
