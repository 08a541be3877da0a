/*
 * Supplies an in-memory table, a three-column layout and input helpers to the tests that bind a
 * grid to data. Tests fill the table directly or act through keys and the clipboard, then read the
 * result back from the view, so both directions of the binding are checked.
 */
#pragma once

#include "controls/adapters/grid_adapter.h"
#include "controls/grid/grid_fixture.h"
#include "data/provider/custom_provider.h"

#include <QApplication>
#include <QClipboard>

namespace kovalt {

inline constexpr GridColumn kItemColumns[] = {
    {.field = "Name", .title = u"名称", .width = 120},
    {.field = "Quantity", .title = u"数量", .width = 70},
    {.field = "Locked", .title = u"锁定", .width = 40, .edit = TlmGridEditType::lgeCheckBox},
};

/// A focused grid and a table of items that can be shown flat or as a tree.
class BoundFixture : public GridFixture
{
protected:
    BoundFixture()
    {
        // Field order matters: with its column list cleared, a grid shows the fields in this
        // order, ID and ParentID first.
        table.Fields().Add({{u"ID"},
                            {u"ParentID"},
                            {u"NextID"},
                            {u"SerialNo"},
                            {u"Name", FieldType::WideString},
                            {u"Quantity", FieldType::FMTBcd},
                            {u"Locked", FieldType::Boolean}});
        OpenInMemory(table);
        table.AddIndex(u"bySerial", u"SerialNo");
        table.AddIndex(u"byName", u"Name");
    }

    /// One record for each letter, numbered from 1.
    void AddItems(const QString& letters)
    {
        for (const QChar letter : letters) {
            TlmDataRecord& record = *table.AddRecord();
            record.ValueByName(u"Name").SetAsString(letter);
            // The count already includes the new record, so numbering continues over calls: "bc"
            // and then "a" gives a the number 3.
            record.ValueByName(u"SerialNo").SetAsInteger(table.RecordCount());
        }
    }

    /// A field of the view's records, joined by ",".
    static QString Stored(const TlmDataView& view, QStringView field = u"Name")
    {
        // Blank values keep their place: two records without a quantity give ",".
        QStringList texts;
        for (const TlmDataRecord& record : view.Records())
            texts.append(record.ValueByName(field).GetAsString());
        return texts.join(u',');
    }

    static QString NameOf(const TlmDataRecord* record)
    {
        return record ? record->ValueByName(u"Name").GetAsString() : u"<none>"_s;
    }

    void Enter(const QString& text)
    {
        Type(text);
        Key(Qt::Key_Return);
    }

    // In the pasted text a tab parts the cells and a line break the rows.
    void Paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        Key(Qt::Key_V, Qt::ControlModifier);
    }

    TlmDataSet table;
};

} // namespace kovalt
