#pragma once

#include <QString>

#include <map>

namespace kovalt::datatool {

/// Files of the user's folder by their paths, each with the path that it is to have below the folder of examples.
using ExampleFiles = std::map<QString, QString>;

/// Copies the files and the projects database to their places in the shipped data. Every path that they hold is
/// rewritten with "{sample}" or "{app}", so that they work in any user's folder. None of them may be open.
void ShipPortably(const ExampleFiles& files, const QString& shippedFolder);

} // namespace kovalt::datatool
