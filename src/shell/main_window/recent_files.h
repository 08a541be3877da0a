#pragma once

#include <QStringList>

// The sections that were closed last, newest first, each by its place in the catalogue: 示范路\A标.
// The list lives in the settings.

namespace kovalt {

class MainFrame;
class TKvProjBaseData;

QStringList RecentFiles();
/// The section's place in the catalogue, as the list keeps it; empty for a file that the catalogue does not hold.
QString RecentFileEntry(const TKvProjBaseData& file);
void AddRecentFile(const QString& entry);
/// The entry as the menu shows it: 示范路 / A标.
QString RecentFileCaption(const QString& entry);
/// Also selects the section in the manager. An entry whose file is gone leaves the list.
void OpenRecentFile(MainFrame& main, const QString& entry);

} // namespace kovalt
