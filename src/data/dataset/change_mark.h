#pragma once

#include "data/dataset/value.h"

namespace kovalt {

/// Whether the cell was marked as changed. The mark is cleared, so that a rule acts on it once.
inline bool TakeMark(TlmValue value)
{
    const bool marked = value.Changed();
    value.SetChanged(false);
    return marked;
}

} // namespace kovalt
