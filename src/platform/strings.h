#pragma once

#include <QString>

namespace kovalt {

// u"text"_s is a QString that needs no allocation.
using namespace Qt::StringLiterals;

} // namespace kovalt
