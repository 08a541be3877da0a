#pragma once

#include <QString>

namespace kovalt {

class TKvProjBaseData;
class TKvProject;

/// The use of a section's project without a window. At its end a file that it has opened is closed, unsaved.
class [[nodiscard]] BackgroundSection
{
public:
    /// Throws EManageProjects when the file cannot be opened.
    BackgroundSection(const QString& fileName, int buildProjectId, const QString& title);
    BackgroundSection(BackgroundSection&& other) noexcept;
    BackgroundSection& operator=(BackgroundSection&&) = delete;
    ~BackgroundSection();

    TKvProjBaseData& File() const { return *m_file; }
    TKvProject& Project() const;
    bool WasOpen() const { return m_wasOpen; }

private:
    bool Load(int buildProjectId);
    void Release() noexcept;

    TKvProjBaseData* m_file = nullptr;
    bool m_wasOpen = false;
    bool m_wasBackground = false;
};

} // namespace kovalt
