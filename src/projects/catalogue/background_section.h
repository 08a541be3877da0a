#pragma once

#include <QString>

namespace kovalt {

class TKvProjBaseData;
class TKvProject;

/// The use of a section's project without a window. At its end a file that it has opened is closed, unsaved.
class [[nodiscard]] BackgroundSection
{
public:
    /// How much of the project its reader needs: all of it, or the tables that its file holds, which then stay
    /// unloaded wherever opening it fully would change nothing of them.
    enum class Depth { Whole, StoredTables };

    /// Throws EManageProjects when the file cannot be opened. A section that is open already is taken as it is.
    BackgroundSection(const QString& fileName, int buildProjectId, const QString& title, Depth depth = Depth::Whole);
    BackgroundSection(BackgroundSection&& other) noexcept;
    BackgroundSection& operator=(BackgroundSection&&) = delete;
    ~BackgroundSection();

    TKvProjBaseData& File() const { return *m_file; }
    TKvProject& Project() const;
    bool WasOpen() const { return m_wasOpen; }

private:
    bool Load(int buildProjectId, Depth depth);
    void Release() noexcept;

    TKvProjBaseData* m_file = nullptr;
    bool m_wasOpen = false;
    bool m_wasBackground = false;
};

} // namespace kovalt
