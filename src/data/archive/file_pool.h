#pragma once

#include "data/archive/database_archivers.h"
#include "platform/file_in_use.h"

#include <memory>
#include <vector>

namespace kovalt {

inline constexpr int kNoFileHandle = -1;

/// What an open does with a file that another program has open for work: ask whether to open it read-only, or do
/// so without asking, as a look at a section in the background does.
enum class WhenInUse { Ask, OpenReadOnly };

// One open project file of the pool.
class TKvConnection
{
public:
    int Handle() const { return m_handle; }
    TKvProjectFileArchiver& Archiver() { return m_archiver; }
    SqlDatabase& Connection() { return m_archiver.GetConnection(); }
    /// Another program had the file when it was opened, and it is not to be written.
    bool IsReadOnly() const { return m_holder.has_value(); }
    /// Who had the file then.
    const std::optional<FileUser>& Holder() const { return m_holder; }

private:
    friend class TKvFileProvider;

    TKvProjectFileArchiver m_archiver;
    std::unique_ptr<FileInUseMark> m_mark;
    std::optional<FileUser> m_holder;
    int m_handle = kNoFileHandle;
    int m_references = 1;
    bool m_isTemplate = false; // made by NewFile and still without a name of its own
};

// The pool of open project files: each is open once, however many users it has. A program's main or a test creates
// one; a newer one hides an older one for as long as it lives.
class TKvFileProvider
{
public:
    TKvFileProvider();
    ~TKvFileProvider();
    Q_DISABLE_COPY_MOVE(TKvFileProvider)

    // Both give kNoFileHandle after telling the user why. OpenFile throws Abort when the user chose not to open a
    // file that is in use.
    int OpenFile(const QString& fileName, WhenInUse whenInUse = WhenInUse::Ask,
                 OpeningCheck check = OpeningCheck::First);
    int NewFile();
    void SetTemplateFile(const QString& fileName) { m_templateFile = fileName; }

    // The file closes with its last user.
    void CloseFile(int handle);
    void CloseAll() { m_entries.clear(); }

    // Null when there is none.
    TKvConnection* FindConnection(int handle) const;
    TKvConnection* FindByFileName(const QString& fileName) const;

    // A new file must be given a name by SaveFileAs first: it is never saved over its template, nor over a file that
    // was opened read-only.
    bool SaveFile(int handle);
    bool SaveFileAs(int handle, const QString& fileName);

private:
    TKvConnection* AddEntry(const QString& fileName, std::optional<WhenInUse> whenInUse,
                            OpeningCheck check = OpeningCheck::First);

    TKvFileProvider* m_previous;
    std::vector<std::unique_ptr<TKvConnection>> m_entries;
    QString m_templateFile;
};

// The living pool. Throws Error when there is none.
TKvFileProvider& GetFileProvider();

} // namespace kovalt
