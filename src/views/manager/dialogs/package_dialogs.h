#pragma once

#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

// The small forms of package exports and imports.

namespace kovalt {

struct PackageFile;

/// "导出建设项目": the construction projects the user ticks, from the full names given; empty when cancelled.
QStringList ChooseBuildProjectsToExport(const QStringList& fullNames, QWidget* parent);

/// "选择文件": which files of a section package to import. The list comes back reduced to the ticked files.
bool SelectPackageFiles(std::vector<PackageFile>& files, QWidget* parent);

enum class TenderKind { Tender = 0, Bid = 1 };
struct TenderKindChoice
{
    TenderKind kind = TenderKind::Tender;
    // A bid's figures after the tender adjustment.
    bool adjusted = false;
};
/// "电子标文件": the kind of e-bid file to export; nothing when the user cancels.
std::optional<TenderKindChoice> SelectTenderKind(QWidget* parent);

/// "导入接口文件": an existing interface file, or nothing.
std::optional<QString> SelectInterfaceFile(QWidget* parent);

} // namespace kovalt
