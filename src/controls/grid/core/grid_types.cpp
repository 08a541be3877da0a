/*
 * Translates alignment codes to and from Qt's flags, and booleans to and from cell text.
 */
#include "controls/grid/core/grid_types.h"

#include "platform/strings.h"

namespace kovalt {

Qt::Alignment ToAlignment(TextAlign code)
{
    constexpr Qt::AlignmentFlag kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    // Each row of codes runs left, center, right: BottomCenter is 7, and 7 % 3 = 1 picks
    // AlignHCenter.
    return kHorizontal[static_cast<unsigned>(code) % std::size(kHorizontal)];
}

TextAlign ToTextAlign(Qt::Alignment alignment)
{
    if (alignment.testFlag(Qt::AlignHCenter))
        return TextAlign::MiddleCenter;
    return alignment.testFlag(Qt::AlignRight) ? TextAlign::MiddleRight : TextAlign::MiddleLeft;
}

QString BoolToCellText(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

bool CellTextToBool(QStringView text)
{
    // Any other text, the empty one included, counts as false.
    return text.trimmed().compare(u"True", Qt::CaseInsensitive) == 0;
}

} // namespace kovalt
