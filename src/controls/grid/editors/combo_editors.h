#pragma once

#include "controls/grid/editors/cell_editor.h"

#include <QComboBox>

#include <functional>
#include <vector>

namespace kovalt {

/// A combo box as a cell editor. A picked item is saved at once; while the list is closed, navigation keys go to the
/// grid. It starts editable; `setEditable(false)` makes it a plain list.
class TWqComboBox : public QComboBox, public CellEditor
{
    Q_OBJECT

public:
    explicit TWqComboBox(QWidget* parent = nullptr);

    /// Whether a cell text that is not among the items is added to them on loading.
    bool AutoAddNewText() const { return m_autoAddNewText; }
    void SetAutoAddNewText(bool add) { m_autoAddNewText = add; }
    /// Whether saving writes the text into the cell; off, that is left to `OnEditorSaveCell`.
    bool AutoSaveText() const { return m_autoSaveText; }
    void SetAutoSaveText(bool save) { m_autoSaveText = save; }

    void LoadCell(TwqCell& cell) override;
    void SaveCell(TwqCell& cell) override;

    /// An item was picked, and is about to be saved.
    std::function<void()> OnSelect;

protected:
    virtual void Select();

    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_autoAddNewText = false;
    bool m_autoSaveText = true;
};

struct LookupItem
{
    QVariant key;
    QString text;
};

/// Ties a lookup editor to a key field of the current record.
struct LookupLink
{
    std::vector<LookupItem> items;
    QVariant key;                                  // what the field holds now
    std::function<void(const QVariant& key)> post; // writes the field and posts the record
};

/// The editor of a lookup field. Picking a value posts the record; closing the editor writes nothing.
class TWqDBLookupComboBox : public TWqComboBox
{
    Q_OBJECT

public:
    explicit TWqDBLookupComboBox(QWidget* parent = nullptr);

    /// Call it when the editor is loaded for a cell.
    void SetLink(LookupLink link);

    void LoadCell(TwqCell&) override {}
    void SaveCell(TwqCell&) override {}

protected:
    void Select() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LookupLink m_link;
};

} // namespace kovalt
