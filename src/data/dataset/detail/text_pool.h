#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

namespace kovalt {

/// One copy of each text, at an address that holds as long as the pool. The copies lie side by side in blocks; a flat
/// table of their numbers and hashes finds them. A text thus costs no allocation of its own beside its characters, and
/// growing the table reads only the table, not the texts.
class TextPool
{
public:
    TextPool() = default;
    Q_DISABLE_COPY_MOVE(TextPool)

    /// The pool's copy of `text`, added when it is new.
    const QString& Intern(QStringView text);
    /// Makes room for this many texts in all, so that the table grows no more until it holds them.
    void Reserve(qsizetype count);
    qsizetype Count() const { return static_cast<qsizetype>(m_texts.size()); }

private:
    using Hash = std::uint32_t;

    /// A place in the table: the text's number counted from one, or zero while the place is free, and its hash.
    struct Slot
    {
        std::uint32_t text = 0;
        Hash hash = 0;
    };

    static constexpr std::size_t kFirstSlots = 16;

    static Hash HashOf(QStringView text);
    static std::size_t SlotsFor(qsizetype count);
    std::size_t Mask() const { return m_slots.size() - 1; }
    void Grow(std::size_t slotCount);

    std::vector<Slot> m_slots; // a power of two of them, at most half taken; none before the first text
    std::deque<QString> m_texts;
};

} // namespace kovalt
