#pragma once

#include "data/archive/file_pool.h"
#include "platform/paths.h"

#include <algorithm>
#include <concepts>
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

/// A file that can wait unused for its next open: whether it still holds just what its file holds, how it lets go of
/// what only its users need, and how it takes that up again, false when its file has changed and must be read anew.
template <typename File>
concept WaitingFile = requires(File& file, const File& constFile)
{
    file.StandBy();
    requires std::same_as<decltype(constFile.MayBeKept()), bool>;
    requires std::same_as<decltype(file.Resume()), bool>;
};

/// Keeps each file open once, under a handle, for as long as it has users.
/// File is a PooledFile with `bool Open(fileName)` and `FileName()`. A WaitingFile is not destroyed with its last
/// user but waits, out of sight of Find and Items, for the next open of the same unchanged file; the waiting files go
/// when another file is read, and with the pool.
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
        if (std::unique_ptr<File> waiting = TakeUpWaiting(fileName))
            return Add(std::move(waiting));
        m_waiting.clear();
        auto file = std::make_unique<File>();
        return file->Open(fileName) ? Add(std::move(file)) : kNoFileHandle;
    }

    /// Gives a reference back; after its last one the file is destroyed, or waits. An unknown handle is ignored.
    void Close(int handle)
    {
        const auto entry = std::ranges::find(m_files, handle, &File::m_handle);
        if (entry == m_files.end() || --(*entry)->m_references > 0)
            return;
        std::unique_ptr<File> last = std::move(*entry);
        m_files.erase(entry);
        if constexpr (WaitingFile<File>) {
            if (last->MayBeKept()) {
                last->StandBy();
                m_waiting.push_back(std::move(last));
            }
        }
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
    std::unique_ptr<File> TakeUpWaiting(const QString& fileName)
    {
        if constexpr (WaitingFile<File>) {
            const auto entry =
                std::ranges::find_if(m_waiting, [&](const auto& file) { return SamePath(file->FileName(), fileName); });
            if (entry == m_waiting.end())
                return nullptr;
            std::unique_ptr<File> file = std::move(*entry);
            m_waiting.erase(entry);
            if (file->Resume())
                return file;
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<File>> m_files; // by ascending handle
    // Without users or handles; they go before the open files.
    std::vector<std::unique_ptr<File>> m_waiting;
};

} // namespace kovalt
