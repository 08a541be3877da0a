/*
 * Lends out a section's project for as long as the object lives, then puts the project list back.
 * The constructor finds or adds the file, notes its state and loads the project if none is loaded.
 * Release restores the background flag or, where the project was not open before, removes the file
 * from the list. When several objects share a file, only the one that loaded it closes it, so that
 * one must outlive the others.
 */
#include "projects/catalogue/background_section.h"

#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/strings.h"
#include "projects/catalogue/catalogue_records.h"

#include <utility>

namespace kovalt {

BackgroundSection::BackgroundSection(const QString& fileName, int buildProjectId, const QString& title, Depth depth)
    : m_file(GetProjList().FindByFileName(fileName))
{
    if (!m_file) {
        MakeWritable(fileName);
        m_file = &GetProjList().OpenProject(fileName);
    }
    // Both states are read before the flag is set below, or Release would restore this object's
    // own change.
    m_wasOpen = m_file->Project() != nullptr;
    m_wasBackground = m_file->IsBackgroundOpen();
    m_file->SetBackgroundOpen(true);
    // Another reader's project of stored tables lacks what this one needs.
    const bool lacking = m_wasOpen && depth == Depth::Whole && m_file->Project()->IsOpenAsSaved();
    if (lacking || (!m_wasOpen && !Load(buildProjectId, depth))) {
        // Called by hand, because the destructor does not run for a constructor that throws.
        Release();
        throw EManageProjects(u"无法打开文件[%1]！"_s.arg(title));
    }
}

// The null file left in the source makes its destructor skip Release, so the file is released
// once.
BackgroundSection::BackgroundSection(BackgroundSection&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr))
    , m_wasOpen(other.m_wasOpen)
    , m_wasBackground(other.m_wasBackground)
{
}

BackgroundSection::~BackgroundSection()
{
    if (m_file)
        Release();
}

TKvProject& BackgroundSection::Project() const
{
    return *m_file->Project();
}

bool BackgroundSection::Load(int buildProjectId, Depth depth)
{
    try {
        // As a section the user opens: its integrity is checked while its tables load.
        if (!m_file->IsOpen() &&
            !m_file->OpenFile(buildProjectId, TKvProjBaseData::Registration::InCatalogue, OpeningCheck::Alongside))
            return false;
        // When this returns false, the project is opened in full instead.
        if (depth == Depth::StoredTables && m_file->OpenProjectAsSaved())
            return true;
        m_file->OpenProject(OpenMode::Existing);
        return true;
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
        return false;
    }
}

void BackgroundSection::Release() noexcept
{
    try {
        if (m_wasOpen)
            m_file->SetBackgroundOpen(m_wasBackground);
        else
            GetProjList().Remove(*m_file);
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
    }
}

} // namespace kovalt
