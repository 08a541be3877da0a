/*
 * Keeps the open project files in a vector that owns them and hands out references to its entries.
 * Each new list becomes the living one and remembers its predecessor, so nested lists must be
 * destroyed in reverse order. Entries leave through Remove, which takes them out of the vector
 * before destroying them.
 */
#include "model/project/project_list.h"

#include "foundation/constants.h"
#include "model/project/project_base_data.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <algorithm>
#include <utility>

namespace kovalt {
namespace {

TKvProjList* livingList = nullptr;

template <typename Test>
TKvProjBaseData* FindIf(const std::vector<std::unique_ptr<TKvProjBaseData>>& items, Test test)
{
    const auto found = std::ranges::find_if(items, [&](const auto& item) { return test(*item); });
    return found == items.end() ? nullptr : found->get();
}

} // namespace

TKvProjList::TKvProjList(ProjectCatalogue& catalogue)
    : m_catalogue(catalogue)
    , m_previous(std::exchange(livingList, this))
{
}

TKvProjList::~TKvProjList()
{
    // The entries close while this list is still the living one, so code that runs on closing can
    // call GetProjList.
    Clear();
    livingList = m_previous;
}

TKvProjBaseData& TKvProjList::OpenProject(const QString& fileName)
{
    return *m_items.emplace_back(
        std::make_unique<TKvProjBaseData>(m_catalogue, fileName, TKvProjBaseData::Origin::ExistingFile, LinkedFiles{}));
}

TKvProjBaseData& TKvProjList::NewProject(const QString& name, const LinkedFiles& files)
{
    // Only unnamed projects advance the counter: the first gets 1, and a named one in between uses
    // up no number.
    const QString title = name.isEmpty() ? u"新建%1文件%2"_s.arg(ProductModuleName).arg(++m_unnamedCount) : name;
    return *m_items.emplace_back(
        std::make_unique<TKvProjBaseData>(m_catalogue, title, TKvProjBaseData::Origin::New, files));
}

TKvProjBaseData* TKvProjList::FindByFileName(const QString& fileName) const
{
    return FindIf(m_items, [&](const TKvProjBaseData& item) { return SamePath(item.FileName(), fileName); });
}

TKvProjBaseData* TKvProjList::FindByManagerID(int id) const
{
    // A negative id finds nothing, even if an entry holds the same negative number.
    return FindIf(m_items, [id](const TKvProjBaseData& item) { return id >= 0 && item.GetManagerRecordID() == id; });
}

void TKvProjList::Remove(TKvProjBaseData& item)
{
    const auto found = std::ranges::find(m_items, &item, &std::unique_ptr<TKvProjBaseData>::get);
    if (found == m_items.end())
        return;
    // Closing tells the catalogue, which must already see the file as closed.
    const auto leaving = std::move(*found);
    m_items.erase(found);
}

void TKvProjList::Clear()
{
    // Goes from the newest entry to the oldest and reads the vector afresh each time, since Remove
    // shortens it.
    while (!m_items.empty())
        Remove(*m_items.back());
}

TKvProjList& GetProjList()
{
    if (!livingList)
        throw Error(u"No list of open projects exists"_s);
    return *livingList;
}

} // namespace kovalt
