/*
 * Works out the file names for three kinds of city exchange export and runs the port that writes
 * each file. The Kunming and Wuhu exports turn one chosen name into a set of files that differ in
 * extension and export kind; the Chizhou export writes a single file of a given kind. Each file
 * gets a fresh port, which is fully set up before its export starts.
 */
#include "interchange/cities/exchange_exports.h"

#include "foundation/settings/config_info.h"
#include "interchange/cities/kunming_port.h"
#include "interchange/cities/wuhu_port.h"
#include "interchange/tender/ztb_port.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_catalogue.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFileInfo>

namespace kovalt {
namespace {

const QString kChizhouRoot = u"池州公路工程"_s;

/// The name with the extension, unless it ends in it already, in any case.
QString WithExtension(const QString& name, QStringView extension)
{
    return HasExtension(name, extension) ? name : name + extension.toString();
}

/// The same folder and title with another extension.
QString Sibling(const QString& name, QStringView extension)
{
    // Only the last extension is replaced: "road.v2.YGLZ" becomes "road.v2.YGLT".
    const QFileInfo file(name);
    return WithTrailingSlash(NormalizePath(file.path())) + file.completeBaseName() + extension.toString();
}

// Creating the port here means that no state carries over from one file of a set to the next.
template <typename Port>
void ExportAs(TKvProject& project, const QString& fileName, ExportKind kind)
{
    Port port;
    port.SetExportKind(kind);
    port.SetProject(project);
    port.SetFileName(fileName);
    port.Export(true);
}

} // namespace

// The second name is built from the completed first one. Built from a chosen "road.v2" directly,
// it would lose the ".v2". ExportKunmingFiles relies on the order: tender, then bid.
QStringList KunmingFileNames(const QString& chosen)
{
    const QString tender = WithExtension(chosen, u".YGLZ");
    return {tender, Sibling(tender, u".YGLT")};
}

// ExportWuhuFiles takes the names by position: tender, bid, control price.
QStringList WuhuFileNames(const QString& chosen)
{
    const QString tender = WithExtension(chosen, u".WHGLZB");
    return {tender, Sibling(tender, u".WHGLTB"), Sibling(tender, u".WHGLKZJ")};
}

QString ChizhouExtension(ExportKind kind)
{
    // Indexed by the number behind ExportKind, so the order must follow the enumerators, and a new
    // kind needs an entry here.
    static constexpr QStringView kExtensions[] = {u".czglzb", u".czgltb", u".czglzbkzj"};
    return kExtensions[static_cast<int>(kind)].toString();
}

// If ".czgltb" is wanted and "road.czglzb" was chosen, the result is "road.czglzb_", the word for
// the kind and ".czgltb".
QString ChizhouFileName(const QString& chosen, ExportKind kind)
{
    const QString extension = ChizhouExtension(kind);
    // The chosen extension stays in front, so that a file of another kind is not overwritten.
    return HasExtension(chosen, extension) ? chosen : u"%1_%2%3"_s.arg(chosen, KindWord(kind), extension);
}

// A project without a day work bill, or with one that has no children, lacks nothing. Otherwise
// one missing group out of the three is enough for true.
bool DayWorkLacksGroups(const TKvProject& project)
{
    const TKvBillsTree& tree = project.BillsTree();
    const TKvBillsItem* dayWork = tree.FindItem(FixedBill::DayWork);
    if (!dayWork || dayWork->IsLeaf())
        return false;
    return !tree.FindItem(FixedBill::DayWorkLabour) || !tree.FindItem(FixedBill::DayWorkMaterial) ||
           !tree.FindItem(FixedBill::DayWorkMachine);
}

void ExportKunmingFiles(TKvProject& project, const QString& chosen)
{
    const QStringList names = KunmingFileNames(chosen);
    ExportAs<TkmXMLPort>(project, names[0], ExportKind::Tender);
    ExportAs<TkmXMLPort>(project, names[1], ExportKind::Bid);
}

void ExportWuhuFiles(TKvProject& project, const QString& chosen)
{
    const QStringList names = WuhuFileNames(chosen);
    ExportAs<TwhXMLPort>(project, names[0], ExportKind::Tender);
    ExportAs<TwhXMLPort>(project, names[1], ExportKind::Bid);
    ExportAs<TwhXMLPort>(project, names[2], ExportKind::ControlPrice);
}

void ExportChizhouFile(TKvProject& project, const QString& fileName, ExportKind kind)
{
    const TKvProjBaseData& file = project.BaseData();
    // Set up by hand rather than through ExportAs, because this port also needs its section and
    // root name before the export.
    TZTBXMLPort port;
    port.SetExportKind(kind);
    port.SetBuildProjectID(file.BuildProjectID());
    // Only listed sections are written.
    port.AddSection({.fileName = file.FileName(),
                     .buildProjectId = file.BuildProjectID(),
                     .title = file.Catalogue().GetProjectName(file.GetManagerRecordID())});
    port.SetProject(project);
    // The standard names no root; an element needs a name.
    const QString root = GetConfigInfo().GetChizhouRootName().trimmed();
    // The configured name is trimmed first, so one made of blanks counts as unset and the built-in
    // name is used.
    port.SetRootName(root.isEmpty() ? kChizhouRoot : root);
    port.SetFileName(fileName);
    port.Export(true);
}

} // namespace kovalt
