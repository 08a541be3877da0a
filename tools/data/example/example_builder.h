#pragma once

#include <QString>

namespace kovalt::datatool {

/// Enters the construction project that the source folder describes, calculates it, and adds its files to the shipped
/// data, which must hold the templates and libraries already. It works in a user's folder of its own, and so leaves
/// KOVALT_HOME changed.
void BuildExample(const QString& sourceFolder, const QString& shippedFolder);

} // namespace kovalt::datatool
