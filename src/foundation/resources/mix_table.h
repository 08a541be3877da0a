#pragma once

#include <QString>

namespace kovalt {

enum class MixColumn { Code = 0, Name = 1, ShortGrade = 2 };

/// Translates between the resource code, name and short grade of the standard mortars, concretes, asphalts and
/// stabilised soils: 1501002, M7.5水泥砂浆, M7.5. A text that is not in the table is returned as it is.
QString TranslateMixItem(const QString& text, MixColumn from, MixColumn to);

} // namespace kovalt
