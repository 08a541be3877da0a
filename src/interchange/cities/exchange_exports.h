#pragma once

#include "interchange/xml/xml_port.h"

#include <QString>
#include <QStringList>

namespace kovalt {

class TKvProject;

// The city tender files of the open section, each zipped with its one entry main.xml. The names follow from the one
// the user chose.

/// The tender file, with .YGLZ unless it has that already, and beside it the bid file of the same title.
QStringList KunmingFileNames(const QString& chosen);
/// The tender file (.WHGLZB), then the bid (.WHGLTB) and the control price (.WHGLKZJ) of the same title.
QStringList WuhuFileNames(const QString& chosen);
/// ".czglzb", ".czgltb" or ".czglzbkzj".
QString ChizhouExtension(ExportKind kind);
/// "a.xml" for a bid gives "a.xml_投标.czgltb"; a name with the kind's extension stays as it is.
QString ChizhouFileName(const QString& chosen, ExportKind kind);

/// The day work has items, but not all of its groups of labour, materials and machines, which the Kunming format
/// identifies by their fixed IDs.
bool DayWorkLacksGroups(const TKvProject& project);

void ExportKunmingFiles(TKvProject& project, const QString& chosen);
void ExportWuhuFiles(TKvProject& project, const QString& chosen);
/// The Chizhou tender, bid or control-price file: the tender/bid document of this one section.
void ExportChizhouFile(TKvProject& project, const QString& fileName, ExportKind kind);

} // namespace kovalt
