#pragma once

#include <QString>

#include <array>
#include <optional>

namespace kovalt {

// Major, minor, release, build.
using VersionParts = std::array<int, 4>;

// The first 1 to 4 parts of the program's version; empty for any other count.
QString GetAppVersion(int parts = 4);
// Needs four parts, none negative, and ignores further ones.
std::optional<VersionParts> ParseVersionText(QStringView text);

inline constexpr int kVersionsNotComparable = -10;
// +i when a is newer at part i (from 1), -i when it is older, 0 when the first `count` parts agree. An empty text is
// "0.0.0.0". A text that cannot be read gives a warning and kVersionsNotComparable.
int CompareVersionText(QStringView a, QStringView b, int count = 4);

} // namespace kovalt
