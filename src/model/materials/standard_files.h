#pragma once

#include <QString>

#include <optional>

namespace kovalt {

/// Whether a price file that is not where its path says is also sought in the folder of the vehicle-tax standards.
enum class FileSearch { ExactPath, AlsoStandardsFolder };

std::optional<QString> FindStandardFile(const QString& fileName, FileSearch search);

} // namespace kovalt
