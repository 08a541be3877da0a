#include "libraries/rations/ration_finder.h"

#include "foundation/text/search_words.h"
#include "foundation/text/text_helpers.h"
#include "libraries/rations/ration_lib_records.h"
#include "platform/strings.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace kovalt {
namespace {

using Sections = std::vector<const LibSection*>;

// In a damaged file the chain may break or loop; no section is lost by that.
Sections InSiblingOrder(const RationBook& book, const Sections& siblings)
{
    QSet<const LibSection*> waiting(siblings.begin(), siblings.end());
    QSet<int> followers;
    for (const LibSection* section : siblings)
        followers << section->nextSiblingId;

    Sections starts = siblings;
    std::ranges::stable_partition(starts, [&](const LibSection* section) { return !followers.contains(section->id); });
    Sections ordered;
    for (const LibSection* start : starts) {
        for (const LibSection* next = start; waiting.remove(next); next = book.FindSection(next->nextSiblingId))
            ordered.push_back(next);
    }
    return ordered;
}

template <typename Test>
std::vector<const LibRation*> Select(const RationBook& book, Test accepts)
{
    std::vector<const LibRation*> found;
    for (const LibRation& ration : book.Rations()) {
        if (accepts(ration))
            found.push_back(&ration);
    }
    return found;
}

std::vector<const LibRation*> ByCode(std::vector<const LibRation*> rations)
{
    std::ranges::stable_sort(rations, {}, &LibRation::idCode);
    return rations;
}

} // namespace

Sections SectionsInOrder(const RationBook& book)
{
    std::map<const LibSection*, Sections> children;
    for (const LibSection& section : book.Sections())
        children[book.FindSection(section.parentId)].push_back(&section);

    Sections ordered;
    for (Sections stack{nullptr}; !stack.empty();) {
        const LibSection* section = stack.back();
        stack.pop_back();
        if (section)
            ordered.push_back(section);
        const Sections below = InSiblingOrder(book, std::exchange(children[section], {}));
        stack.insert(stack.end(), below.rbegin(), below.rend());
    }
    return ordered;
}

QString SectionCaption(const LibSection& section)
{
    return section.code == 0 ? section.name : QString::number(section.code) + u'.' + section.name;
}

std::vector<const LibRation*> RationsOfSection(const RationBook& book, int sectionId)
{
    return ByCode(Select(book, [sectionId](const LibRation& ration) { return ration.sectionId == sectionId; }));
}

std::vector<const LibRation*> FindRations(const RationBook& book, RationSearchBy by, const QString& text)
{
    if (by == RationSearchBy::Name) {
        const QStringList words = SplitSearchWords(text);
        return Select(book, [&](const LibRation& ration) { return ContainsAllWords(ration.name, words); });
    }
    const auto matches = [by, wanted = Trim(text)](const LibRationLine& line) {
        const QString& value = by == RationSearchBy::ResourceName ? line.resource->Name() : line.resource->Code();
        return value.contains(wanted, Qt::CaseInsensitive);
    };
    return ByCode(Select(book, [&](const LibRation& ration) { return std::ranges::any_of(ration.lines, matches); }));
}

} // namespace kovalt
