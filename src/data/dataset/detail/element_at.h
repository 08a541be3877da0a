#pragma once

#include <iterator>
#include <vector>

namespace kovalt {

/// What the smart pointer at a position points to, or null when the position is out of range.
template <typename Pointer>
auto* ElementAt(const std::vector<Pointer>& pointers, int position)
{
    return position >= 0 && position < std::ssize(pointers) ? pointers[position].get() : nullptr;
}

} // namespace kovalt
