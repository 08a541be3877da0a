/*
 * Edits the tabs behind a strip and adjusts the owner's selected index directly, without asking
 * CanChange. Each edit ends in the owner's TabsChanged, which renews shortcuts, size hint and
 * layout, so the index has to be right before that call.
 */
#include "controls/widgets/tab_set.h"

#include <algorithm>

namespace kovalt {

QStringList TDornTabList::Captions() const
{
    QStringList captions;
    for (const Tab& tab : m_tabs)
        captions.append(tab.caption);
    return captions;
}

int TDornTabList::IndexOfData(const QVariant& data) const
{
    const auto found = std::ranges::find(m_tabs, data, &Tab::data);
    return found == m_tabs.end() ? -1 : static_cast<int>(found - m_tabs.begin());
}

int TDornTabList::Add(const QString& caption, const QVariant& data)
{
    Insert(Count(), caption, data);
    return Count() - 1;
}

void TDornTabList::Insert(int index, const QString& caption, const QVariant& data)
{
    index = std::clamp(index, 0, Count());
    m_tabs.insert(m_tabs.begin() + index, {caption, data});
    // With tab 2 selected, an insertion at 1 or 2 moves the selection to 3. No selection, -1,
    // stays, as the index is at least 0.
    if (index <= m_owner.m_tabIndex)
        ++m_owner.m_tabIndex;
    m_owner.TabsChanged();
}

void TDornTabList::SetCaption(int index, const QString& caption)
{
    m_tabs.at(index).caption = caption;
    m_owner.TabsChanged();
}

void TDornTabList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    const bool wasSelected = index == m_owner.m_tabIndex;
    m_tabs.erase(m_tabs.begin() + index);
    m_owner.m_tabIndex = std::min(m_owner.m_tabIndex, Count() - 1);
    m_owner.TabsChanged();
    // Emitted last, so listeners find the strip already laid out.
    if (wasSelected)
        emit m_owner.OnClick();
}

void TDornTabList::Clear()
{
    m_tabs.clear();
    // Nothing is selected afterwards, and no click is reported.
    m_owner.m_tabIndex = -1;
    m_owner.TabsChanged();
}

} // namespace kovalt
