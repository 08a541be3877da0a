#pragma once

#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace kovalt {

class TKvProjectRationLibs;
class TKvRationLib;
class TlmDataRecord;
struct RelatedFile;

enum class ChapterName { Name = 1, Name2 = 2 };

/// A ration library as one project has attached it. The file itself is shared through the pool of open libraries.
class TKvProjectRationLib
{
public:
    TKvProjectRationLib(TKvProjectRationLibs& owner, const RelatedFile& file);
    ~TKvProjectRationLib();
    Q_DISABLE_COPY_MOVE(TKvProjectRationLib)

    /// The LibID of the rations and lines that come from it.
    int ID() const { return m_id; }
    const QString& GetFileName() const { return m_fileName; }
    /// The file's name without folder and extension.
    const QString& GetLibName() const { return m_name; }
    bool IsActive() const { return m_active; }
    /// Only selected libraries are opened.
    bool IsSelected() const { return m_selected; }
    /// Attached since the project was opened.
    bool IsNew() const { return m_new; }
    bool CanResolveFile() const;
    /// By a ration, a material's ration or a machine.
    bool IsUsed() const;

    /// A file that cannot be read deselects the library.
    bool Open();
    void Close();
    bool IsOpened() const { return m_library != nullptr; }
    /// Null, or -1, or empty, while it is not opened.
    TKvRationLib* RationLib() const { return m_library; }
    int PoolID() const;
    int CodeLength() const;
    int LibType() const;
    QString GetShortName() const;
    /// What marks a code borrowed from this library; empty for the library that the project's type expects.
    QString GetCodePrefix() const;

    // By a code as it is typed. A code that does not parse is reported to the user and gives nothing.
    QString GetWorkContent(const QString& code) const;
    QString GetSectionContent(const QString& code) const;
    QString GetChapterName(const QString& code, ChapterName which) const;
    QString GetProjectItemText(const QString& code) const;
    QString GetRationGLJText(const QString& code) const;
    /// The integer codes of the three auxiliary rations; 0 for one that is missing.
    std::optional<std::array<int, 3>> GetMinorCodes(const QString& code, int minorIndex) const;

    QString GetSectionWorkContent(int sectionId) const;
    TlmDataRecord* FindLibGLJ(const QString& key) const;
    TlmDataRecord* FindLibGLJByCodeName(const QString& code, const QString& name) const;
    bool HasCoefficient(int id) const;

private:
    friend class TKvProjectRationLibs;
    class ReloadListener;

    void SetFileName(const QString& path);
    std::optional<int> IntegerCodeOf(const QString& code) const;
    std::optional<int> SectionOf(const QString& code) const;

    TKvProjectRationLibs& m_owner;
    int m_id;
    QString m_fileName;
    QString m_name;
    bool m_active;
    bool m_selected;
    bool m_new = false;
    TKvRationLib* m_library = nullptr;
    std::unique_ptr<ReloadListener> m_listener;
};

} // namespace kovalt
