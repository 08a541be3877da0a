#pragma once

#include "data/dataset/record_table.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/user_prompts.h"
#include "model/bills/bills_item.h"
#include "model/project/project.h"
#include "platform/errors.h"
#include "platform/strings.h"

// What a program needs to work on a project as a user does, with nobody at the screen.

namespace kovalt::datatool {

/// While it lives, every prompt is declined and noted.
class UnattendedPrompts : public UserPrompts
{
public:
    /// Throws Error with the texts, if there have been any.
    void RequireSilence() const;
    /// The next message is expected, and agreed to, if it holds this text.
    void AgreeTo(const QString& question) { m_agreed = question; }

    Answer ShowMessage(const Message& message) override;
    bool ShowNotice(const QString& text, bool canSuppress) override;
    void ShowLongText(const QString& caption, const QString& text) override;
    std::optional<QString> AskText(const TextRequest& request) override;
    std::optional<FileChoice> AskFile(FileAction action, const FileRequest& request) override;

private:
    QStringList m_texts;
    QString m_agreed;
    UserPromptsScope m_scope{*this};
};

template <typename T>
T& Found(T* found, const QString& what)
{
    if (!found)
        throw Error(u"there is no %1"_s.arg(what));
    return *found;
}

int ColumnOf(TlmDataView& view, QStringView field);

/// Goes to the record and types into its cell, as one undo step.
void TypeCell(TKvProject& project, TlmDataView& view, TlmDataRecord& record, QStringView field, const QString& text);

/// Types into the empty row at the end of the view, and goes to the new record.
template <typename Record>
Record& TypeNewRow(TKvProject& project, RecordView<Record>& view, QStringView field, const QString& text)
{
    const int row = view.RecordCount();
    const UndoStep step(project.OpManager(), u"新增"_s);
    Record* added = view.InsertRecord(row, [&](Record&) { view.SetCellText(row, ColumnOf(view, field), text); });
    view.GotoRecord(&Found(added, u"new row for '%1'"_s.arg(text)));
    return *added;
}

/// As the parent's last child, or the last at the top level. It becomes the current bill.
TKvBillsItem& AppendBill(TKvProject& project, const TKvBillsItem* parent);

} // namespace kovalt::datatool
