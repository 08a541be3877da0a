#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace kovalt {

class ClipRecord;
class TKvProject;
class TKvProjectRationLibs;
struct ClipDocument;

/// Takes away again, unless kept, every ration library that was attached to the project while it lived, so that a
/// paste or a clone that fails leaves the project's libraries as they were. Undo knows nothing of attachments.
class LibraryAttachments
{
public:
    explicit LibraryAttachments(TKvProject& project);
    ~LibraryAttachments();
    Q_DISABLE_COPY_MOVE(LibraryAttachments)

    void Keep() { m_kept = true; }

private:
    TKvProjectRationLibs& m_libs;
    std::vector<int> m_before;
    bool m_kept = false;
};

/// The numbers by which a document names ration libraries: the pool number of an attached library that is open,
/// else the negative of the library ID.
class LibraryNumbers
{
public:
    explicit LibraryNumbers(TKvProject& project)
        : m_project(project)
    {
    }

    int NumberOf(int libId) const;

    /// Attaches each library that the list names and that opens, found only through the program's library folders.
    /// Returns the file name of the first that cannot be opened; nothing is attached then.
    std::optional<QString> ReadLibraryList(const ClipDocument& document);
    /// As ReadLibraryList, naming to the user the file of the library that cannot be opened. False then.
    bool ReadLibraryListOrExplain(const ClipDocument& document);
    /// The project's library for a document number; one without a pair maps to its negative.
    int MapLibraryID(int number) const { return m_map.value(number, -number); }
    /// The library of a pasted ration, attaching the one that it names if its own is not open.
    int RationLibrary(const ClipRecord& ration);

private:
    /// The library's ID once it is attached and open; what this call attached is taken away again on failure.
    std::optional<int> AttachOpen(const QString& fileName, bool selected);

    TKvProject& m_project;
    QHash<int, int> m_map;
};

} // namespace kovalt
