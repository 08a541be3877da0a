/*
 * Stands in for the user: prompts are answered at once, and typing goes through the views in undo
 * steps. Prompts that were not agreed to collect in `m_texts`, which RequireSilence turns into an
 * Error. The texts are not cleared, so after one such prompt every later check fails too.
 */
#include "tools/data/example/unattended_work.h"

#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"

namespace kovalt::datatool {

int ColumnOf(TlmDataView& view, QStringView field)
{
    return Found(view.FindColumn(field), u"column '%1'"_s.arg(field)).Index();
}

void UnattendedPrompts::RequireSilence() const
{
    if (!m_texts.isEmpty())
        throw Error(m_texts.join(u'\n'));
}

Answer UnattendedPrompts::ShowMessage(const Message& message)
{
    // The exchange uses up the agreement whatever the message says, so it covers one message only.
    // The test for empty is needed because every text contains the empty string.
    if (const QString agreed = std::exchange(m_agreed, {}); !agreed.isEmpty() && message.text.contains(agreed))
        return message.buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    m_texts << message.text;
    return DecliningAnswer(message.buttons);
}

bool UnattendedPrompts::ShowNotice(const QString& text, bool)
{
    m_texts << text;
    return false;
}

void UnattendedPrompts::ShowLongText(const QString&, const QString& text)
{
    m_texts << text;
}

std::optional<QString> UnattendedPrompts::AskText(const TextRequest& request)
{
    m_texts << request.prompt;
    return {};
}

std::optional<FileChoice> UnattendedPrompts::AskFile(FileAction, const FileRequest& request)
{
    m_texts << request.filter;
    return {};
}

void TypeCell(TKvProject& project, TlmDataView& view, TlmDataRecord& record, QStringView field, const QString& text)
{
    // SetCellText below writes to the view's current index, so the record must be made current
    // first.
    if (!view.GotoRecord(&record))
        throw Error(u"the row for '%1' is not shown"_s.arg(text));
    const UndoStep step(project.OpManager(), u"修改"_s);
    view.SetCellText(view.GetCurrentIndex(), ColumnOf(view, field), text);
}

TKvBillsItem& AppendBill(TKvProject& project, const TKvBillsItem* parent)
{
    const UndoStep step(project.OpManager(), u"插入清单"_s);
    TKvBillsItem& bill =
        Found(project.BillsTree().AddItemWithID(project.BillsData().NewBillID(), TKvBillsItem::IdOf(parent)),
              u"place for it"_s);
    bill.MakeCurrent();
    return bill;
}

} // namespace kovalt::datatool
