#pragma once

#include <functional>

namespace kovalt {

/// Runs one paste. An abort ends it quietly; an error ends it with "无法粘贴：" and the reason. Gives what `paste`
/// gives, or false when it was ended.
bool RunPaste(const std::function<bool()>& paste);

} // namespace kovalt
