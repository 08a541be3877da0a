#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kovalt {

/// Chooses from the user's list of organisations, which can be searched, extended and pruned meanwhile.
std::optional<QString> SelectBuildUnit(QWidget* parent);

} // namespace kovalt
