#pragma once

#include "data/archive/file_pool.h"
#include "platform/paths.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kovalt {

/// What a pool knows of each of its files.
class PooledFile
{
public:
    int Handle() const { return m_handle; }
    /// How many opens are outstanding.
    int RefCount() const { return m_references; }

private:
    template <typename>
    friend class LibraryPool;

    int m_handle = kNoFileHandle;
    int m_references = 0;
};

/// Keeps each file open once, under a handle, for as long as it has users.
/// File is a PooledFile with `bool Open(fileName)` and `FileName()`.
template <typename File>
class LibraryPool
{
public:
    /// Adds a reference to the file; kNoFileHandle when it cannot be opened.
    int Open(const QString& fileName)
    {
        if (File* open = FindByFileName(fileName)) {
            ++open->m_references;
            return open->m_handle;
        }
        auto file = std::make_unique<File>();
        return file->Open(fileName) ? Add(std::move(file)) : kNoFileHandle;
    }

    /// Gives a reference back; the file is destroyed with its last one. An unknown handle is ignored.
    void Close(int handle)
    {
        const auto entry = std::ranges::find(m_files, handle, &File::m_handle);
        if (entry == m_files.end() || --(*entry)->m_references > 0)
            return;
        const std::unique_ptr<File> last = std::move(*entry);
        m_files.erase(entry);
    }

    int Count() const { return static_cast<int>(m_files.size()); }
    // All null when there is none.
    File* Items(int index) const { return index >= 0 && index < Count() ? m_files[index].get() : nullptr; }
    File* FindByHandle(int handle) const
    {
        return FindIf([&](const File& file) { return file.Handle() == handle; });
    }
    File* FindByFileName(const QString& fileName) const
    {
        return FindIf([&](const File& file) { return SamePath(file.FileName(), fileName); });
    }

    int NextHandle() const { return m_files.empty() ? 0 : m_files.back()->Handle() + 1; }

protected:
    /// Takes an open file, with one reference, and gives its handle.
    int Add(std::unique_ptr<File> file)
    {
        file->m_handle = NextHandle();
        file->m_references = 1;
        return m_files.emplace_back(std::move(file))->m_handle;
    }

    template <typename Test>
    File* FindIf(Test matches) const
    {
        const auto entry = std::ranges::find_if(m_files, [&](const auto& file) { return matches(*file); });
        return entry == m_files.end() ? nullptr : entry->get();
    }

private:
    std::vector<std::unique_ptr<File>> m_files; // by ascending handle
};

} // namespace kovalt
