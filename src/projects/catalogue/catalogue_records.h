/*
 * Defines the records of the catalogue's three tables: nodes, their properties, and the library
 * files of construction projects. Each table lists its columns in a macro, from which
 * KOVALT_RECORD_COLUMNS provides accessors such as ID() and FileName(). IDs tie the tables
 * together: a node names its parent, a property record has the ID of its node, and a library file
 * names its construction project.
 */
#pragma once

#include "data/dataset/record_table.h"
#include "model/project/project_catalogue.h"

namespace kovalt {

// Carries a message ready for the user. DeleteNode relies on it to stop before the tree or any
// section file is touched.
class EManageProjects : public Error
{
public:
    using Error::Error;
};

// These numbers are stored in the Type column, so existing ones must keep their meaning.
enum class CatalogueNodeType { BuildProject = 0, Folder = 1, Section = 2 };

// ParentID is the ID of the node above, and Type holds a CatalogueNodeType. FileName can be empty,
// which code looking for files has to test.
#define KOVALT_PROJECTS_COLUMNS(COLUMN, TWINS)                                                                         \
    COLUMN(ID, Integer, .key = true)                                                                                   \
    COLUMN(ParentID, Integer)                                                                                          \
    COLUMN(NextID, Integer)                                                                                            \
    COLUMN(Name, WideString, .size = 255)                                                                              \
    COLUMN(Type, Smallint)                                                                                             \
    COLUMN(Author, WideString, .size = 20)                                                                             \
    COLUMN(EditDate, DateTime)                                                                                         \
    COLUMN(FileName, WideString, .size = 4096)                                                                         \
    COLUMN(Auditor, WideString, .size = 20)                                                                            \
    COLUMN(Principal, WideString, .size = 20)                                                                          \
    COLUMN(Selected, Boolean)                                                                                          \
    COLUMN(ProjectType, Smallint)                                                                                      \
    COLUMN(SerialNo, Integer)                                                                                          \
    COLUMN(MemoStr, WideString, .size = 255)

/// A folder, a construction project or a section.
class TKvProjManagerRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_PROJECTS_COLUMNS)
};

// Version must stay the last column, because ColumnOf counts the value columns from it.
#define KOVALT_PROJECT_PROPERTIES_COLUMNS(COLUMN, TWINS)                                                               \
    COLUMN(ID, Integer, .key = true)                                                                                   \
    COLUMN(Changed, Boolean)                                                                                           \
    COLUMN(Version, WideString, .size = 255)

/// A node's summary, sums and options, all as texts. The table has Value1, Value2… behind the declared columns.
class ProjectPropertiesRecord : public TlmDataRecord
{
public:
    // A SummaryColumn is the number of its value column, so it has to lie between 1 and this
    // count.
    static constexpr int kValueCount = 90;

    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_PROJECT_PROPERTIES_COLUMNS)

    const QString& Value(SummaryColumn column) const { return Get(ColumnOf(column)); }
    // Numbers, dates and flags must be converted to text by the caller, and back again after
    // reading.
    void SetValue(SummaryColumn column, const QString& text) { Set(ColumnOf(column), text); }

private:
    static TypedColumn<FieldType::WideString> ColumnOf(SummaryColumn column)
    {
        // If Version has index 2, Value1 follows at 3, and a SummaryColumn numbered 5 gives 2 + 5
        // = 7, the index of Value5.
        return {{Col::Version + static_cast<int>(column)}};
    }
};

// Sections refer to a library file by its title within the construction project and type, not by
// ID, so a title must not occur twice there. FileName may contain macros; Path() gives the form to
// open.
#define KOVALT_RELA_FILES_COLUMNS(COLUMN, TWINS)                                                                       \
    COLUMN(ID, Integer, .key = true)                                                                                   \
    COLUMN(BuildProjectID, Integer)                                                                                    \
    COLUMN(ProjectID, Integer)                                                                                         \
    COLUMN(Name, WideString, .size = 255)                                                                              \
    COLUMN(FileName, WideString, .size = 4096)                                                                         \
    COLUMN(FileType, Integer)

/// A library file of a construction project. `ProjectID` is the section that uses it, or -1 for the whole project.
class RelaFileRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_RELA_FILES_COLUMNS)

    bool IsOfType(RelatedFileType type) const { return FileType() == static_cast<int>(type); }
    /// FileName with its macros expanded.
    QString Path() const;
};

/// The catalogue ignores the case of paths, and the direction of their slashes.
bool SameFileName(const QString& a, const QString& b);

} // namespace kovalt
