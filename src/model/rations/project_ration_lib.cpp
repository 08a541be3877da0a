/*
 * Answers questions about one ration library attached to a project: its codes, section texts,
 * resource lines and auxiliary rations. Whatever is read from the library goes through m_library,
 * which Open takes from the shared pool and Close gives back; while it is null, lookups yield
 * empty, null or -1. Ration codes as typed pass through IntegerCodeOf, and through SectionOf where
 * a section is needed, before the library's book is searched. Reloads of the shared file are
 * passed on as a signal of the owning list.
 */
#include "model/rations/project_ration_lib.h"

#include "foundation/codes/ration_code.h"
#include "foundation/files/file_names.h"
#include "libraries/rations/ration_lib.h"
#include "libraries/resource_lookup.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace kovalt {
namespace {

constexpr int kMaintenanceLibType = 10;
constexpr int kAmountWidth = 10;
constexpr int kAmountDecimals = 3;
const QString kLineBreak = u"\r\n"_s;

// Whether a project of that type takes its rations from this library as a matter of course.
bool IsOwnLibrary(ProjectType type, const QString& name)
{
    // The title only has to contain the standard's name, so a file name with more text around it
    // still matches.
    switch (type) {
    case ProjectType::Bills:
    case ProjectType::Budget:
    case ProjectType::BillsBudget:
    case ProjectType::Final:
        return name.contains(u"部颁公路工程预算定额(2018)");
    case ProjectType::BudgetEstimate:
        return name.contains(u"部颁公路工程概算定额(2018)");
    case ProjectType::FeasibilityEstimate:
    case ProjectType::ProposalEstimate:
        return name.contains(u"部颁公路工程估算指标(2018)");
    case ProjectType::OldFeasibilityEstimate:
    case ProjectType::OldProposalEstimate:
        break;
    }
    // The two old estimate types end up here: every library counts as their own, so their codes
    // never get a prefix.
    return true;
}

// Orders by type, then code, then name and specs. The two texts are compared as GBK bytes, which
// puts common Chinese characters in pinyin order, unlike a comparison of the Unicode strings.
bool IsListedBefore(const LibRationLine& a, const LibRationLine& b)
{
    const auto key = [](const TrlGLJListRecord& resource) {
        return std::tuple(resource.Type(), resource.Code(), ToGbk(resource.Name()), ToGbk(resource.Specs()));
    };
    return key(*a.resource) < key(*b.resource);
}

// One line of text for a resource. The amount gets three decimals and is padded on the left to ten
// characters, so 1.5 becomes five spaces and "1.500".
QString TextOf(const LibRationLine& line)
{
    const TrlGLJListRecord& resource = *line.resource;
    const QString amount = FormatFixed(line.amount, kAmountDecimals).rightJustified(kAmountWidth);
    return QStringList{resource.Code(), resource.Name(), resource.Specs(), resource.Unit(), amount}.join(u"  ");
}

} // namespace

// Passes a reload of the shared file on to this project under the library's project ID, not its
// pool handle. It holds a reference to its library object, which therefore must not be copied or
// moved.
class TKvProjectRationLib::ReloadListener : public IRationLibListener
{
public:
    explicit ReloadListener(TKvProjectRationLib& lib)
        : m_lib(lib)
    {
    }
    void LibraryReloaded() override { emit m_lib.m_owner.LibraryReloaded(m_lib.ID()); }

private:
    TKvProjectRationLib& m_lib;
};

TKvProjectRationLib::TKvProjectRationLib(TKvProjectRationLibs& owner, const RelatedFile& file)
    : m_owner(owner)
    , m_id(file.id)
    , m_active(file.isActive)
    , m_selected(file.isSelected)
    , m_listener(std::make_unique<ReloadListener>(*this))
{
    SetFileName(file.fileName);
}

TKvProjectRationLib::~TKvProjectRationLib()
{
    // Has to run before m_listener is destroyed, or the shared library would keep a pointer to a
    // dead listener.
    Close();
}

// Path and title change together, since the title is what the list matches libraries by. An opened
// library is not affected, so close it first.
void TKvProjectRationLib::SetFileName(const QString& path)
{
    m_fileName = path;
    m_name = ExtractFileTitle(path);
}

bool TKvProjectRationLib::CanResolveFile() const
{
    return m_owner.ResolveFileName(m_fileName).has_value();
}

// The project ID is looked up in three places; the library counts as used as soon as one of them
// knows it.
bool TKvProjectRationLib::IsUsed() const
{
    TKvProject& project = m_owner.Project();
    return project.RationData().IsLibUsed(m_id) ||
           project.ProjectGLJ().MaterialData().IsLibUsedByMaterialRations(m_id) ||
           project.ProjectGLJ().MachineData().IsLibraryUsed(m_id);
}

bool TKvProjectRationLib::Open()
{
    // Returning early keeps the listener from being added twice and the pool from being asked
    // twice for one Close.
    if (IsOpened())
        return true;
    if (!m_selected || !QFileInfo(m_fileName).isFile())
        return false;
    TKvRationLibs& pool = GetRationLibs();
    // A file that cannot be opened now keeps its place among the chosen ones: once it is mended the project uses it
    // again.
    m_library = pool.FindByHandle(pool.Open(m_fileName));
    // The listener goes in only after a successful open; on failure m_library stays null and
    // m_selected is left as it was.
    if (m_library)
        m_library->AddListener(m_listener.get());
    return IsOpened();
}

void TKvProjectRationLib::Close()
{
    // m_library is cleared first, so a second Close does nothing. The listener is taken off before
    // the reference is released, because the library may not be touched after that.
    if (TKvRationLib* library = std::exchange(m_library, nullptr)) {
        library->RemoveListener(m_listener.get());
        library->ReleaseRef();
    }
}

int TKvProjectRationLib::PoolID() const
{
    return m_library ? m_library->Handle() : kNoFileHandle;
}

int TKvProjectRationLib::CodeLength() const
{
    return m_library ? m_library->GetCodeLength() : -1;
}

int TKvProjectRationLib::LibType() const
{
    return m_library ? m_library->GetLibType() : -1;
}

QString TKvProjectRationLib::GetShortName() const
{
    return m_library ? m_library->GetShortName() : QString();
}

// The own-library test uses the file title and works on a closed library too. The maintenance test
// needs an opened one, as LibType gives -1 otherwise. A foreign library that is closed also yields
// an empty prefix, because its short name is empty.
QString TKvProjectRationLib::GetCodePrefix() const
{
    const TKvProject& project = m_owner.Project();
    const bool isOwn = (LibType() == kMaintenanceLibType && project.Property().GetIsYangHu()) ||
                       IsOwnLibrary(project.GetProjType(), m_name);
    return isOwn ? QString() : GetShortName();
}

// A result guarantees that m_library is set; callers rely on this and use the pointer without
// testing it again. A closed library gives nothing and shows no message.
std::optional<int> TKvProjectRationLib::IntegerCodeOf(const QString& code) const
{
    if (!m_library)
        return {};
    const auto parsed = ParseRationCode(code, CodeLength(), LibType(), CodeMessages::Show);
    return parsed ? std::optional(parsed->code) : std::nullopt;
}

// Keeps two failures apart: nothing for a closed library or a code that does not parse, 0 for a
// valid code that the book does not hold.
std::optional<int> TKvProjectRationLib::SectionOf(const QString& code) const
{
    const std::optional<int> number = IntegerCodeOf(code);
    if (!number)
        return {};
    const LibRation* ration = m_library->Book().FindByIDCode(*number);
    return ration ? ration->sectionId : 0;
}

QString TKvProjectRationLib::GetWorkContent(const QString& code) const
{
    const std::optional<int> section = SectionOf(code);
    return section ? GetSectionWorkContent(*section) : QString();
}

QString TKvProjectRationLib::GetSectionWorkContent(int sectionId) const
{
    const LibSectionText text = m_library ? m_library->Book().SectionText(sectionId) : LibSectionText();
    // Both headings are written as soon as either text exists, even if the other part is blank.
    if (text.content.isEmpty() && text.note.isEmpty())
        return {};
    // Both texts go into one arg call, so a "%2" that happens to occur in the content is not
    // replaced.
    return u"[工作内容] \r\n%1\r\n\r\n[附注]\r\n%2"_s.arg(text.content, text.note);
}

QString TKvProjectRationLib::GetSectionContent(const QString& code) const
{
    const std::optional<int> section = SectionOf(code);
    if (!section)
        return {};
    // The line break is added even to an empty section text, so the result is never empty once the
    // code has parsed.
    return m_library->Book().SectionText(*section).content + kLineBreak;
}

QString TKvProjectRationLib::GetChapterName(const QString& code, ChapterName which) const
{
    const std::optional<int> id = SectionOf(code);
    const LibSection* section = id ? m_library->Book().FindSection(*id) : nullptr;
    if (!section)
        return {};
    return which == ChapterName::Name ? section->name : section->name2;
}

QString TKvProjectRationLib::GetProjectItemText(const QString& code) const
{
    // Checking first means that a bad code is reported once, as GetChapterName would parse it
    // again. If only the chapter is unknown, the label stands alone.
    if (!IntegerCodeOf(code))
        return {};
    return u"工程项目："_s + GetChapterName(code, ChapterName::Name);
}

QString TKvProjectRationLib::GetRationGLJText(const QString& code) const
{
    const std::optional<int> number = IntegerCodeOf(code);
    const LibRation* ration = number ? m_library->Book().FindByIDCode(*number) : nullptr;
    if (!ration)
        return {};
    // Sorts a copy, because the ration belongs to a library that other projects may share. Lines
    // with equal keys keep the book's order.
    std::vector<LibRationLine> lines = ration->lines;
    std::ranges::stable_sort(lines, IsListedBefore);
    QStringList texts;
    std::ranges::transform(lines, std::back_inserter(texts), TextOf);
    return texts.join(kLineBreak);
}

std::optional<std::array<int, 3>> TKvProjectRationLib::GetMinorCodes(const QString& code, int minorIndex) const
{
    const std::optional<int> number = IntegerCodeOf(code);
    const LibRation* ration = number ? m_library->Book().FindByIDCode(*number) : nullptr;
    const LibMinorRation* set = ration ? ration->FindMinor(minorIndex) : nullptr;
    if (!set)
        return {};
    // Holds exactly three codes, so the set must not have more entries. A null entry becomes 0:
    // codes 101, none and 103 give {101, 0, 103}.
    std::array<int, 3> codes{};
    std::ranges::transform(set->rations, codes.begin(), [](const LibRation* one) { return one ? one->idCode : 0; });
    return codes;
}

TlmDataRecord* TKvProjectRationLib::FindLibGLJ(const QString& key) const
{
    return m_library ? m_library->FindGLJByKey(key) : nullptr;
}

TlmDataRecord* TKvProjectRationLib::FindLibGLJByCodeName(const QString& code, const QString& name) const
{
    return m_library ? LocateGLJByCodeName(m_library->GLJList(), code, name) : nullptr;
}

bool TKvProjectRationLib::HasCoefficient(int id) const
{
    return m_library && m_library->FindCoefficient(id);
}

} // namespace kovalt
