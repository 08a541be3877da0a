#pragma once

#include "model/grading/grade_errors.h"

#include <optional>

class QWidget;

namespace kovalt {

struct LostLines
{
    GradeError kind = GradeError::MissingBefore;
    int count = 0;
};

/// 漏行设置: which lines are missing, and how many. Nothing on 取消, and nothing for an empty count.
std::optional<LostLines> ExecuteLostLineDialog(QWidget* parent);

} // namespace kovalt
