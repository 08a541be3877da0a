#pragma once

#include <QDialog>

#include <optional>

namespace kovalt {

class LibrarySelection;
class TWQGrid;

/// Adds, removes, replaces and selects the libraries of a list, which the caller applies after OK.
class TKvRationLibsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TKvRationLibsForm(LibrarySelection& selection, QWidget* parent = nullptr);

private:
    void SetUpGrid();
    std::optional<int> IndexAt(int row) const;
    void ShowRows();
    void Add();
    void Remove();
    void Replace();

    LibrarySelection& m_selection;
    TWQGrid* m_grid;
};

} // namespace kovalt
