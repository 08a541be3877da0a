#include "data/archive/file_pool.h"

#include "data/archive/archiver_manager.h"
#include "foundation/messages/message_boxes.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFileInfo>

#include <utility>

namespace kovalt {

namespace {

TKvFileProvider* g_pool = nullptr;

QString InUseText(const QString& fileName, const FileUser& holder)
{
    return u"文件[%1]已由%2打开。"_s.arg(ExtractFileName(fileName), DescribeFileUser(holder));
}

/// Throws Abort when the user chose not to open the file.
FileUser AskToOpenReadOnly(const QString& fileName, const FileUser& holder)
{
    const QString question = InUseText(fileName, holder) +
                             u"\n\n是否以只读方式打开？只读打开时，修改不能保存到这个文件，只能另存为其他文件。"_s;
    if (QuestionMessageBox(question, u"询问"_s, Buttons::YesNo, Answer::No) != Answer::Yes)
        throw Abort();
    return holder;
}

} // namespace

TKvFileProvider::TKvFileProvider()
    : m_previous(std::exchange(g_pool, this))
{
}

TKvFileProvider::~TKvFileProvider()
{
    g_pool = m_previous;
}

int TKvFileProvider::OpenFile(const QString& fileName, WhenInUse whenInUse, OpeningCheck check)
{
    TKvConnection* entry = FindByFileName(fileName);
    if (entry)
        ++entry->m_references;
    else
        entry = AddEntry(fileName, whenInUse, check);
    return entry ? entry->m_handle : kNoFileHandle;
}

int TKvFileProvider::NewFile()
{
    if (!QFileInfo(NormalizePath(m_templateFile)).isFile()) {
        ShowWarningMessage(u"文件系统故障，无法创建新文件！"_s);
        return kNoFileHandle;
    }
    TKvConnection* entry = AddEntry(m_templateFile, std::nullopt);
    if (!entry)
        return kNoFileHandle;
    entry->m_isTemplate = true;
    entry->m_archiver.MarkFirstSave();
    return entry->m_handle;
}

// A template is never written, and so needs no mark.
TKvConnection* TKvFileProvider::AddEntry(const QString& fileName, std::optional<WhenInUse> whenInUse,
                                         OpeningCheck check)
{
    auto entry = std::make_unique<TKvConnection>();
    if (whenInUse) {
        FileUser holder;
        entry->m_mark = FileInUseMark::Take(fileName, &holder);
        if (!entry->m_mark)
            entry->m_holder = *whenInUse == WhenInUse::Ask ? AskToOpenReadOnly(fileName, holder) : holder;
    }
    try {
        // The backup copy beside the file is the other program's.
        const auto backup = entry->IsReadOnly() ? BackupCopy::None : BackupCopy::Make;
        entry->m_archiver.SetOpeningCheck(check);
        if (!entry->m_archiver.SetFileName(fileName) || !entry->m_archiver.OpenFile(CheckNotes::Yes, backup))
            return nullptr;
    } catch (const std::exception& exception) {
        LogError(MessageOf(exception));
        ShowErrorMessage(u"无法打开文件[%1]！\n%2"_s.arg(fileName, MessageOf(exception)));
        return nullptr;
    }
    // Entries stay in the order of their handles.
    entry->m_handle = m_entries.empty() ? 1 : m_entries.back()->m_handle + 1;
    return m_entries.emplace_back(std::move(entry)).get();
}

void TKvFileProvider::CloseFile(int handle)
{
    TKvConnection* entry = FindConnection(handle);
    if (entry && --entry->m_references == 0)
        std::erase_if(m_entries, [entry](const auto& other) { return other.get() == entry; });
}

TKvConnection* TKvFileProvider::FindConnection(int handle) const
{
    for (const auto& entry : m_entries) {
        if (entry->m_handle == handle)
            return entry.get();
    }
    return nullptr;
}

TKvConnection* TKvFileProvider::FindByFileName(const QString& fileName) const
{
    for (const auto& entry : m_entries) {
        if (!entry->m_isTemplate && NamesOpenFile(fileName, entry->m_archiver))
            return entry.get();
    }
    return nullptr;
}

bool TKvFileProvider::SaveFile(int handle)
{
    TKvConnection* entry = FindConnection(handle);
    if (entry && entry->m_isTemplate) {
        ShowWarningMessage(u"保存文件出错！\n新建的文件还没有文件名。"_s);
        return false;
    }
    if (entry && entry->IsReadOnly()) {
        ShowWarningMessage(InUseText(entry->m_archiver.FileName(), *entry->m_holder) +
                           u"\n它是以只读方式打开的，不能保存到这个文件。"_s);
        return false;
    }
    return entry && entry->m_archiver.SaveChecked();
}

bool TKvFileProvider::SaveFileAs(int handle, const QString& fileName)
{
    TKvConnection* entry = FindConnection(handle);
    if (!entry)
        return false;
    std::unique_ptr<FileInUseMark> mark;
    if (entry->m_isTemplate || entry->IsReadOnly() || !SamePath(fileName, entry->m_archiver.FileName())) {
        FileUser holder;
        mark = FileInUseMark::Take(fileName, &holder);
        if (!mark) {
            ShowErrorMessage(InUseText(fileName, holder) + u"\n请使用其它文件名。"_s);
            return false;
        }
    }
    if (!entry->m_archiver.SaveAs(fileName))
        return false;
    if (mark) {
        entry->m_mark = std::move(mark);
        entry->m_holder.reset();
    }
    entry->m_isTemplate = false;
    return true;
}

TKvFileProvider& GetFileProvider()
{
    if (!g_pool)
        throw Error(u"No TKvFileProvider has been created"_s);
    return *g_pool;
}

} // namespace kovalt
