/*
 * Finds the sections of a construction project that can be gathered, narrows them to one family or
 * to the ticked ones, and opens them one at a time. Sections that drop out are named in a warning
 * instead of ending the run. `SectionOpener` holds back the plain messages raised while files open
 * and shows them, merged, when it is destroyed, followed by the names of the files that failed.
 */
#include "gather/gather_sections.h"

#include "gather/gather_table.h"

#include "data/archive/file_probes.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/log.h"
#include "platform/strings.h"
#include <QFileInfo>
#include <QSet>

namespace kovalt {
namespace {

DataFileKind KindOf(const QString& fileName)
{
    // A probe that throws counts as `None`, so one unreadable file is reported as invalid by
    // `CollectSections` and the remaining sections are still listed.
    try {
        return GetDataFileKind(fileName);
    } catch (const std::exception&) {
        return DataFileKind::None;
    }
}

bool IsGatherableFile(const QString& fileName)
{
    const DataFileKind kind = KindOf(fileName);
    return kind == DataFileKind::Project || kind == DataFileKind::FixedBills;
}

/// Keeps what is only told while a section opens, and passes on whatever asks the user something.
class HeldMessages : public UserPrompts
{
public:
    // Takes the current prompts when constructed, so it has to exist before it is installed
    // itself; otherwise the forwarded calls would come back to this object.
    HeldMessages()
        : m_outer(CurrentPrompts())
    {
    }

    const std::vector<Message>& Messages() const { return m_held; }

    Answer ShowMessage(const Message& message) override
    {
        // A question, or a message with more than an OK button, needs a real answer at once. The
        // others are stored and answered OK straight away.
        if (message.kind == MessageKind::Question || message.buttons != Buttons::Ok)
            return m_outer.ShowMessage(message);
        m_held.push_back(message);
        return Answer::Ok;
    }
    bool ShowNotice(const QString& text, bool canSuppress) override { return m_outer.ShowNotice(text, canSuppress); }
    void ShowLongText(const QString& caption, const QString& text) override { m_outer.ShowLongText(caption, text); }
    std::optional<QString> AskText(const TextRequest& request) override { return m_outer.AskText(request); }
    std::optional<FileChoice> AskFile(FileAction action, const FileRequest& request) override
    {
        return m_outer.AskFile(action, request);
    }

private:
    UserPrompts& m_outer;
    std::vector<Message> m_held;
};

} // namespace

SectionList CollectSections(const TManageProjects& catalogue, int buildProjectId)
{
    SectionList sections;
    // Duplicates go first, so a missing file that is listed twice is warned of once.
    for (TProjChapterSum& section : KeepEachFileOnce(catalogue.ListSectionSums(buildProjectId))) {
        if (!QFileInfo::exists(section.fileName)) {
            ShowWarningMessage(
                u"所选建设项目中，项目文件[%1]不存在。\r\n请进入“建设项目管理”重新查找该项目。"_s.arg(section.name));
        } else if (!IsGatherableFile(section.fileName)) {
            ShowWarningMessage(
                u"所选建设项目中，项目文件[%1]不是有效的Kovalt预算项目文件。\r\n请进入“建设项目管理”进行管理。"_s.arg(
                    section.name));
        } else {
            sections.push_back(std::move(section));
        }
    }
    return sections;
}

SectionList KeepEachFileOnce(SectionList sections)
{
    QSet<QString> files;
    std::erase_if(sections, [&files](const TProjChapterSum& section) {
        const QFileInfo file(section.fileName);
        // `canonicalFilePath` resolves links, so two routes to one file match. It is empty for a
        // file that doesn't exist, which would make all missing files look like duplicates of each
        // other; those are compared by absolute path. The first entry of each file stays.
        const QString path = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
        if (files.contains(path))
            return true;
        files.insert(path);
        return false;
    });
    return sections;
}

FamilySplit SplitByFamily(SectionList sections, std::optional<ProjectType> family)
{
    FamilySplit split;
    // The return must come before `front()`, which is evaluated below even when `family` is given.
    if (sections.empty())
        return split;
    // Without `family` the first section decides: if it is of the bills family, every section
    // outside that family goes to `leftOut`, in list order.
    const bool bills = IsBillsFamily(family.value_or(sections.front().projectType));
    std::erase_if(sections, [&](const TProjChapterSum& section) {
        if (IsBillsFamily(section.projectType) == bills)
            return false;
        split.leftOut << section.name;
        return true;
    });
    split.kept = std::move(sections);
    return split;
}

void WarnOfOtherFamily(const QStringList& leftOut)
{
    if (!leftOut.isEmpty()) {
        ShowWarningMessage(
            u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n%1"_s.arg(leftOut.join(u"\r\n")));
    }
}

SectionList KeepOneFamily(SectionList sections, std::optional<ProjectType> family)
{
    FamilySplit split = SplitByFamily(std::move(sections), family);
    WarnOfOtherFamily(split.leftOut);
    return std::move(split.kept);
}

SectionList TickedSections(const SectionList& sections)
{
    SectionList ticked;
    // The result is numbered anew from 0: with the first and third sections ticked, the third gets
    // position 1.
    std::ranges::copy_if(sections, std::back_inserter(ticked), &TProjChapterSum::selected);
    return ticked;
}

void WriteHeaderRow(GatherTable& header, const SectionList& sections)
{
    header.Clear();
    // The row is appended even when there are no sections; its three fields are then empty
    // strings.
    TlmDataRecord& row = header.Append();
    const TProjChapterSum* first = sections.empty() ? nullptr : &sections.front();
    header.Set(row, u"BuildProjName"_s, first ? first->buildProjectName : QString());
    header.Set(row, u"Author"_s, first ? first->author : QString());
    header.Set(row, u"Auditor"_s, first ? first->auditor : QString());
}

SectionOpener::SectionOpener(int buildProjectId, const TManageProjects* catalogue)
    : m_buildProjectId(buildProjectId)
    , m_catalogue(catalogue)
{
}

OpeningMessages::~OpeningMessages()
{
    try {
        Tell();
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
    }
}

// Runs `open` with the held prompts in force. What was told is remembered whether `open` returns
// or throws, and the exception still reaches the caller.
void OpeningMessages::Hold(const QString& section, const std::function<void()>& open)
{
    HeldMessages held;
    const auto keep = [&] {
        for (const Message& message : held.Messages())
            Remember(message, section);
    };
    try {
        const UserPromptsScope holding(held);
        open();
    } catch (...) {
        keep();
        throw;
    }
    keep();
}

// Messages equal in kind, caption and text become one entry with several section names: the same
// warning from two sections is shown once, naming both. A section that repeats a message is named
// once.
void OpeningMessages::Remember(const Message& message, const QString& section)
{
    const auto same = std::ranges::find_if(m_told, [&message](const Told& told) {
        return told.message.kind == message.kind && told.message.caption == message.caption &&
               told.message.text == message.text;
    });
    if (same == m_told.end())
        m_told.push_back({message, {section}});
    else if (!same->sections.contains(section))
        same->sections << section;
}

void OpeningMessages::Tell()
{
    // The list is emptied before anything is shown, so the call from the destructor after an
    // earlier `Tell` shows nothing twice.
    for (auto& [message, sections] : std::exchange(m_told, {})) {
        message.text += u"\r\n涉及以下项目文件：\r\n%1"_s.arg(sections.join(u"\r\n"));
        CurrentPrompts().ShowMessage(message);
    }
}

SectionOpener::~SectionOpener()
{
    // An exception leaving a destructor would end the program, so a failure to show the messages
    // is only logged.
    try {
        m_told.Tell();
        if (!m_leftOut.isEmpty())
            ShowWarningMessage(u"以下项目文件无法打开，未计入汇总：\r\n%1"_s.arg(m_leftOut.join(u"\r\n")));
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
    }
}

void StepToSection(int position, const TProjChapterSum& section)
{
    // Positions count from 0 but the text counts from 1.
    StepProgress(1, u"正在汇总第%1个项目[%2]"_s.arg(QString::number(position + 1), section.name));
}

// On failure the section's name is kept for the closing warning and the result is empty, so
// callers must test it before use. `section` is an in-out parameter: its header fields are
// replaced by those in the file.
std::optional<BackgroundSection> SectionOpener::Open(TProjChapterSum& section, Reading reading)
{
    try {
        // The owner is the parent in the catalogue when there is a catalogue and a positive ID.
        // Otherwise, or when that parent isn't positive, the opener's own construction project is
        // used.
        const int owner = m_catalogue && section.id > 0 ? m_catalogue->GetParentID(section.id) : m_buildProjectId;
        // The gathers read no more than a project file's bills, properties and stored tables.
        const auto depth = KindOf(section.fileName) == DataFileKind::Project ? BackgroundSection::Depth::StoredTables
                                                                             : BackgroundSection::Depth::Whole;
        std::optional<BackgroundSection> opened;
        m_told.Hold(section.name, [&] {
            opened.emplace(section.fileName, owner > 0 ? owner : m_buildProjectId, section.name, depth);
        });
        // Has to happen before the section is handed back, because the caller's queries follow.
        if (reading == Reading::Sql)
            opened->File().FlushData();
        const TKvProjProperty& properties = opened->Project().Property();
        section.buildProjectName = properties.GetBuildProjectName();
        section.author = properties.GetAuthor();
        section.auditor = properties.GetAuditor();
        return opened;
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
        m_leftOut << section.name;
        return std::nullopt;
    }
}

} // namespace kovalt
