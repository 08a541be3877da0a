#pragma once

namespace kovalt {

/// A widget outside the grids that holds typed text until it is left. While it has the focus, every command first
/// makes it store that text.
class PendingEdit
{
public:
    virtual ~PendingEdit() = default;

    virtual void StorePendingText() = 0;
};

} // namespace kovalt
