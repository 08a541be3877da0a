#pragma once

#include <QString>

#include <map>

// Makes data files from text, for the build and for tests. Bad input throws SourceError, and nothing is written.

namespace kovalt::datatool {

// `source` is a folder with a "manifest.txt", or a manifest under any name. The CSV files beside it fill the tables
// of their names.
void BuildDataFile(const QString& source, const QString& output);

// The same without a folder: the texts are given by file name, as in {{"Bills.csv", "ID,Name\n1,路基"}}.
void BuildDataFileFromText(const QString& manifest, const std::map<QString, QString>& files, const QString& output);

} // namespace kovalt::datatool
