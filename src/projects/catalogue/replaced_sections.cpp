#include "projects/catalogue/manage_projects.h"

#include "foundation/messages/user_prompts.h"
#include "model/project/project_list.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "projects/catalogue/property_map.h"
#include "projects/catalogue/summary_reader.h"

#include <algorithm>

namespace kovalt {
namespace {

/// Reading a section's file in passing asks the user nothing: what the reading finds goes to the log, and the
/// section tells it again when it is opened.
class LoggedPrompts : public UserPrompts
{
public:
    Answer ShowMessage(const Message& message) override
    {
        LogError(message.text);
        return DecliningAnswer(message.buttons);
    }
    bool ShowNotice(const QString& text, bool) override
    {
        LogError(text);
        return false;
    }
    void ShowLongText(const QString&, const QString& text) override { LogError(text); }
    std::optional<QString> AskText(const TextRequest&) override { return std::nullopt; }
    std::optional<FileChoice> AskFile(FileAction, const FileRequest&) override { return std::nullopt; }
};

std::vector<SummaryValue> ReadQuietly(const QString& fileName)
{
    LoggedPrompts logged;
    const UserPromptsScope quiet(logged);
    try {
        return ParseFileSummary(fileName);
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
        return {};
    }
}

bool IsEditedHere(SummaryColumn column)
{
    return std::ranges::any_of(EditableSummaryCaptions(),
                               [column](const SummaryCaption& caption) { return caption.column == column; });
}

bool IsSection(const TKvProjManagerRecord& record)
{
    return record.Type() == static_cast<int>(CatalogueNodeType::Section) && !record.FileName().isEmpty();
}

} // namespace

bool TManageProjects::ReadReplacedSections()
{
    if (!m_active)
        return false;
    bool read = false;
    for (const TKvProjManagerRecord& record : m_projects.Records()) {
        // An open section answers for its own file, and tells the catalogue when it writes it.
        if (!IsSection(record) || GetProjList().FindByFileName(record.FileName()))
            continue;
        const QString stamp = FileStamp::SizeAndTime(record.FileName());
        const QString noted = GetValue(record.ID(), SummaryColumn::FileStamp);
        if (stamp.isEmpty() || stamp == noted)
            continue;
        // A row from before files were stamped holds what the file held when it was last read or saved.
        if (noted.isEmpty()) {
            NoteFileStamp(record.ID(), stamp);
            continue;
        }
        ReadReplacedSection(record, stamp);
        read = true;
    }
    if (read) {
        Save();
        emit OnChange();
    }
    return read;
}

void TManageProjects::ReadReplacedSection(const TKvProjManagerRecord& section, const QString& stamp)
{
    const int id = section.ID();
    std::vector<SummaryValue> values = ReadQuietly(section.FileName());
    // What the user typed here waits for the section to take it over when it is next opened.
    if (IsSummaryChanged(id))
        std::erase_if(values, [](const SummaryValue& value) { return IsEditedHere(value.column); });
    m_summarySources.remove(id);
    StoreSummary(id, values);
    UpdateProjectType(id);
    // A file that cannot be read now is not read again until it changes once more.
    NoteFileStamp(id, stamp);
}

} // namespace kovalt
