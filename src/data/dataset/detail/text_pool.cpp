/*
 * Finds the one copy of a text through a table probed from the place its hash gives, wrapping at
 * the end. The texts themselves never move; only the table is rebuilt as it fills.
 */
#include "data/dataset/detail/text_pool.h"

#include <QHash>

#include <bit>
#include <limits>

namespace kovalt {

TextPool::Hash TextPool::HashOf(QStringView text)
{
    return static_cast<Hash>(qHash(text));
}

// Linear probing stays short while at least half of the places are free.
std::size_t TextPool::SlotsFor(qsizetype count)
{
    // Five texts need bit_ceil(10) = 16 places, nine need bit_ceil(18) = 32.
    return std::max(kFirstSlots, std::bit_ceil(static_cast<std::size_t>(count) * 2));
}

const QString& TextPool::Intern(QStringView text)
{
    // Must come before probing: it guarantees the free place that ends the loop, and Mask needs a
    // table that is not empty.
    if (SlotsFor(Count() + 1) > m_slots.size())
        Grow(SlotsFor(Count() + 1));
    const Hash hash = HashOf(text);
    for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
        Slot& slot = m_slots[at];
        if (slot.text == 0) {
            Q_ASSERT(Count() < std::numeric_limits<std::uint32_t>::max());
            m_texts.emplace_back(text.toString());
            slot = {static_cast<std::uint32_t>(m_texts.size()), hash};
            return m_texts.back();
        }
        if (slot.hash == hash) {
            const QString& held = m_texts[slot.text - 1];
            if (held == text)
                return held;
        }
    }
}

void TextPool::Reserve(qsizetype count)
{
    if (const std::size_t wanted = SlotsFor(count); wanted > m_slots.size())
        Grow(wanted);
}

void TextPool::Grow(std::size_t slotCount)
{
    std::vector<Slot> table(slotCount);
    const std::size_t mask = slotCount - 1;
    for (const Slot& slot : m_slots) {
        if (slot.text == 0)
            continue;
        // The held texts are distinct, so the stored hash is enough to place them again.
        std::size_t at = slot.hash & mask;
        while (table[at].text != 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    m_slots = std::move(table);
}

} // namespace kovalt
