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

} // namespace

TKvFileProvider::TKvFileProvider()
    : m_previous(std::exchange(g_pool, this))
{
}

TKvFileProvider::~TKvFileProvider()
{
    g_pool = m_previous;
}

int TKvFileProvider::OpenFile(const QString& fileName)
{
    TKvConnection* entry = FindByFileName(fileName);
    if (entry)
        ++entry->m_references;
    else
        entry = AddEntry(fileName);
    return entry ? entry->m_handle : kNoFileHandle;
}

int TKvFileProvider::NewFile()
{
    if (!QFileInfo(NormalizePath(m_templateFile)).isFile()) {
        ShowWarningMessage(u"文件系统故障，无法创建新文件！"_s);
        return kNoFileHandle;
    }
    TKvConnection* entry = AddEntry(m_templateFile);
    if (!entry)
        return kNoFileHandle;
    entry->m_isTemplate = true;
    entry->m_archiver.MarkFirstSave();
    return entry->m_handle;
}

TKvConnection* TKvFileProvider::AddEntry(const QString& fileName)
{
    auto entry = std::make_unique<TKvConnection>();
    try {
        if (!entry->m_archiver.SetFileName(fileName) || !entry->m_archiver.OpenFile())
            return nullptr;
    } catch (const std::exception& exception) {
        LogError(MessageOf(exception));
        ShowErrorMessage(u"无法打开文件[%1]！"_s.arg(fileName));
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
    return entry && entry->m_archiver.SaveChecked();
}

bool TKvFileProvider::SaveFileAs(int handle, const QString& fileName)
{
    TKvConnection* entry = FindConnection(handle);
    if (!entry || !entry->m_archiver.SaveAs(fileName))
        return false;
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
