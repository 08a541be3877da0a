#pragma once

#include "data/archive/database_archivers.h"

#include <memory>
#include <vector>

namespace kovalt {

inline constexpr int kNoFileHandle = -1;

// One open project file of the pool.
class TKvConnection
{
public:
    int Handle() const { return m_handle; }
    TKvProjectFileArchiver& Archiver() { return m_archiver; }
    SqlDatabase& Connection() { return m_archiver.GetConnection(); }

private:
    friend class TKvFileProvider;

    TKvProjectFileArchiver m_archiver;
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

    // Both give kNoFileHandle after telling the user why.
    int OpenFile(const QString& fileName);
    int NewFile();
    void SetTemplateFile(const QString& fileName) { m_templateFile = fileName; }

    // The file closes with its last user.
    void CloseFile(int handle);
    void CloseAll() { m_entries.clear(); }

    // Null when there is none.
    TKvConnection* FindConnection(int handle) const;
    TKvConnection* FindByFileName(const QString& fileName) const;

    // A new file must be given a name by SaveFileAs first: it is never saved over its template.
    bool SaveFile(int handle);
    bool SaveFileAs(int handle, const QString& fileName);

private:
    TKvConnection* AddEntry(const QString& fileName);

    TKvFileProvider* m_previous;
    std::vector<std::unique_ptr<TKvConnection>> m_entries;
    QString m_templateFile;
};

// The living pool. Throws Error when there is none.
TKvFileProvider& GetFileProvider();

} // namespace kovalt
