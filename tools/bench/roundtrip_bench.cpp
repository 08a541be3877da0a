#include "roundtrip_bench.h"

#include "bench.h"
#include "bill_figures.h"
#include "project_bench.h"
#include "reference_project.h"

#include "foundation/settings/config_info.h"
#include "foundation/settings/settings.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/block_file.h"
#include "interchange/clipboard/clip_document.h"
#include "interchange/excel/bills_export.h"
#include "interchange/excel/excel_block.h"
#include "interchange/excel/excel_importer.h"
#include "interchange/takeoff/excel_block_port.h"
#include "interchange/xml/national_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "platform/currency.h"
#include "platform/paths.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/build_project_packages.h"
#include "projects/workspace.h"
#include "tools/data/example/unattended_work.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

// The reference project through every format that carries all it exports, and back into a section of its own: the
// national standard, a block file, an Excel block, the bills list workbook and a construction-project package. Every
// trip must leave the grand total, every bill's total and the counts of bills, rations and resource lines that the
// format carries as they were. Each trip prints the time, the peak of memory and the size of what it writes, and the
// time and the peak of memory of reading it back.

namespace kovalt::bench {
namespace {

using namespace datatool;

TKvBillsItem& Chapters(TKvProject& project)
{
    return Found(project.BillsTree().FindItem(FixedBill::Chapters), u"chapters"_s);
}

const TKvBillsItem& LastChapter(TKvProject& project)
{
    const TKvBillsItem& chapters = Chapters(project);
    return Found(chapters.GetChild(chapters.ChildCount() - 1), u"last chapter"_s);
}

/// An empty section of its own construction project, with the fee choices of the reference project, which a block
/// does not carry.
TKvProject& NewSection(Workspace& workspace, const QString& title, const QString& fileName)
{
    QFile::remove(fileName);
    const int owner = workspace.Catalogue().FindOrCreateBuildProject(u"往返"_s).ID();
    TKvProject& section =
        Found(workspace.NewProject({.title = title, .buildProjectId = owner, .fileName = fileName}), title);
    ChargeAllFees(section);
    return section;
}

/// The section's figures from the pasted bills on, after the last chapter that was there before.
ProjectFigures PastedChapters(Workspace& workspace, TKvProject& copy, int lastChapterId)
{
    workspace.Calculate(copy);
    const TKvBillsItem& last = Found(copy.BillsTree().FindItem(lastChapterId), u"last chapter"_s);
    return FiguresOf(copy, &Found(last.NextSibling(), u"pasted bills"_s));
}

ProjectFigures ChaptersOf(TKvProject& reference)
{
    return FiguresOf(reference, &Chapters(reference));
}

ProjectFigures WholeOf(TKvProject& reference)
{
    return FiguresOf(reference);
}

/// What the bills list carries: every bill with its price, and none of the rations that make the price.
ProjectFigures BillsOf(TKvProject& reference)
{
    ProjectFigures figures = FiguresOf(reference);
    figures.rations = 0;
    figures.resourceLines = 0;
    return figures;
}

/// Where the reference project is written for each trip.
struct Written
{
    TKvProject& reference;
    QString referenceFile;
    QDir folder;
};

QString WriteNational(Workspace&, const Written& from)
{
    return ExportNationalFile(from.reference, from.folder.filePath(u"往返"_s));
}

/// The section that the national file makes.
ProjectFigures ReadNational(Workspace& workspace, const QString& file, const QDir& folder)
{
    return FiguresOf(ImportNationalSection(workspace, file, folder.filePath(u"national.zvp"_s)));
}

/// The chapters as one block.
QString WriteBlock(Workspace&, const Written& from)
{
    const QString path = from.folder.filePath(u"全部章节.BLK"_s);
    const TKvBillsItem& chapters = Chapters(from.reference);
    const BillsBlockRange range{.firstRow = chapters.FlatIndex(),
                                .lastRow = chapters.FlatIndex(),
                                .billItemType = static_cast<int>(chapters.GetSectionKind())};
    if (!SaveBlockFile(from.reference, range, path, BlockForm::Archive))
        throw Error(u"the block was not written"_s);
    return path;
}

/// The block pasted after the last chapter of a new section, as the bills page does. The load and the paste print their
/// times and the peak of memory reached by their end as well, since the paste starts from what the load holds.
ProjectFigures ReadBlock(Workspace& workspace, const QString& file, const QDir& folder)
{
    TKvProject& copy = NewSection(workspace, u"块"_s, folder.filePath(u"block.zvp"_s));
    const TKvBillsItem& last = LastChapter(copy);
    const int lastId = last.ID();
    const BillsPaste paste{.anchorId = lastId,
                           .sectionKind = static_cast<int>(last.GetSectionKind()),
                           .fileName = QFileInfo(file).fileName(),
                           .caption = u"导入块"_s};
    ClipDocument document;
    Report("roundtrip_block_load", Milliseconds([&] { document = LoadBlockFile(file); }));
    Report("roundtrip_block_load_peak_mb", PeakMegabytes());
    bool pasted = false;
    Report("roundtrip_block_paste", Milliseconds([&] { pasted = PasteBills(copy, std::move(document), paste); }));
    Report("roundtrip_block_paste_peak_mb", PeakMegabytes());
    if (!pasted)
        throw Error(u"the block was not pasted"_s);
    return PastedChapters(workspace, copy, lastId);
}

/// The chapters as the Excel block of the current bill.
QString WriteExcelBlock(Workspace&, const Written& from)
{
    // An .xls sheet holds 65,536 rows, fewer than a project four times the reference needs.
    const QString path = from.folder.filePath(u"全部章节.xlsx"_s);
    Chapters(from.reference).MakeCurrent();
    Found(TExcelFactory::CreateExportor(from.reference, 1).get(), u"Excel block exporter"_s).Export(path);
    return path;
}

/// The Excel block in place of a new bill after the last chapter of a new section.
ProjectFigures PasteExcelBlock(Workspace& workspace, const QString& file, const QDir& folder)
{
    TKvProject& copy = NewSection(workspace, u"Excel块"_s, folder.filePath(u"excel-block.zvp"_s));
    const TKvBillsItem& last = LastChapter(copy);
    const int lastId = last.ID();
    TKvBillsItem& place =
        Found(copy.BillsTree().AddItemWithID(copy.BillsData().NewBillID(), last.ParentID(), last.NextSiblingID()),
              u"place for the block"_s);
    const int placeId = place.ID();
    place.MakeCurrent();
    std::optional<XmlDocument> block = ReadExcelBlock(file, copy.IsBillsProject());
    if (!block)
        throw Error(u"the Excel block was not read"_s);
    TExcelBlockXMLPort port;
    port.SetProject(copy);
    port.SetBlock(std::move(*block));
    port.Import();
    if (copy.BillsTree().FindItem(placeId))
        throw Error(u"the Excel block was refused"_s);
    return PastedChapters(workspace, copy, lastId);
}

/// The bills list as the Excel export of the main window writes it.
QString WriteBillsWorkbook(Workspace&, const Written& from)
{
    const QString path = from.folder.filePath(u"工程量清单.xlsx"_s);
    Found(TExcelFactory::CreateExportor(from.reference, 0).get(), u"bills list exporter"_s).Export(path);
    return path;
}

/// The bills list read into a new section by the Excel import of the main window.
ProjectFigures ReadBillsWorkbook(Workspace& workspace, const QString& file, const QDir& folder)
{
    TKvProject& copy = NewSection(workspace, u"清单"_s, folder.filePath(u"bills-workbook.zvp"_s));
    if (!ImportExcelFile(copy, file, ExcelLayout::BillsList))
        throw Error(u"the bills list was not imported"_s);
    workspace.Calculate(copy);
    return FiguresOf(copy);
}

/// The construction project of the reference section as a package, as the manager writes it.
QString WritePackage(Workspace& workspace, const Written& from)
{
    TManageProjects& catalogue = workspace.Catalogue();
    const int buildProjectId = catalogue.GetParentID(catalogue.GetProjectID(from.referenceFile));
    if (buildProjectId < 0)
        throw Error(u"the reference section is in no construction project"_s);
    const QString package = from.folder.absoluteFilePath(u"往返项目.zbp"_s);
    if (!ExportBuildProjectPackage(workspace, buildProjectId, [&](const QString&) { return package; }))
        throw Error(u"no package was written"_s);
    return package;
}

/// The package read into an empty user's folder, and its one section.
ProjectFigures ReadPackage(Workspace& workspace, const QString& file, const QDir&)
{
    const TManageProjects::Node& imported =
        Found(ImportBuildProjectPackage(workspace.Catalogue(), file), u"imported construction project"_s);
    const std::vector<TProjChapterSum> sections = workspace.Catalogue().ListSectionSums(imported.ID());
    if (sections.size() != 1)
        throw Error(u"the package holds %1 sections"_s.arg(sections.size()));
    TKvProject& section = Found(workspace.OpenProject(sections.front().fileName), sections.front().fileName);
    workspace.Calculate(section);
    return FiguresOf(section);
}

/// Where a trip reads its file back.
enum class ReadingHome {
    Same,  // beside the reference project, with its ration library installed
    Empty, // a user's folder of its own, which has only what the file brings
};

/// A format that carries the reference project out and back: what it writes, what of the project it has to keep, and
/// how a new section reads it.
struct Trip
{
    const char* name;
    QString (*write)(Workspace&, const Written&);
    ProjectFigures (*kept)(TKvProject&);
    ProjectFigures (*read)(Workspace&, const QString& file, const QDir& folder);
    ReadingHome home = ReadingHome::Same;
};

const Trip kTrips[] = {
    {"national", &WriteNational, &WholeOf, &ReadNational},
    {"block", &WriteBlock, &ChaptersOf, &ReadBlock},
    {"excel_block", &WriteExcelBlock, &ChaptersOf, &PasteExcelBlock},
    {"bills_workbook", &WriteBillsWorkbook, &BillsOf, &ReadBillsWorkbook},
    {"package", &WritePackage, &WholeOf, &ReadPackage, ReadingHome::Empty},
};

const Trip& TripNamed(const QString& name)
{
    for (const Trip& trip : kTrips) {
        if (name == QLatin1StringView(trip.name))
            return trip;
    }
    throw Error(u"there is no round trip '%1'"_s.arg(name));
}

void ReportOf(const Trip& trip, const char* what, double value)
{
    Report(QByteArray("roundtrip_").append(trip.name).append('_').append(what).constData(), value);
}

QDir TripsFolder(const QString& referenceFile)
{
    return QDir(QFileInfo(referenceFile).dir().filePath(u"trips"_s));
}

/// Beside the written file, what the read-back must find again, and the file's name, for the process that reads it.
QString FiguresFile(const QString& referenceFile, const Trip& trip)
{
    return TripsFolder(referenceFile).filePath(QString::fromLatin1(trip.name) + u"-figures.json"_s);
}

QJsonValue TotalText(Currency total)
{
    return total.ToString();
}

Currency TotalOf(const QJsonValue& text, const QString& fileName)
{
    const std::optional<Currency> total = Currency::TryParse(text.toString());
    if (!total)
        throw Error(u"%1 holds '%2', which is no total"_s.arg(fileName, text.toString()));
    return *total;
}

void WriteFigures(const QString& fileName, const QString& written, const ProjectFigures& figures)
{
    QJsonArray bills;
    for (const BillFigure& bill : figures.bills)
        bills.append(QJsonArray{bill.code, bill.name, TotalText(bill.total)});
    const QJsonObject object{{u"file"_s, written},
                             {u"grandTotal"_s, TotalText(figures.grandTotal)},
                             {u"rations"_s, figures.rations},
                             {u"resourceLines"_s, figures.resourceLines},
                             {u"bills"_s, bills}};
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) < 0)
        throw Error(u"cannot write %1"_s.arg(fileName));
}

QJsonObject ReadFiguresFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"cannot read %1"_s.arg(fileName));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        throw Error(u"%1 holds no figures"_s.arg(fileName));
    return document.object();
}

ProjectFigures FiguresIn(const QJsonObject& object, const QString& fileName)
{
    ProjectFigures figures{.grandTotal = TotalOf(object[u"grandTotal"_s], fileName),
                           .rations = object[u"rations"_s].toInt(),
                           .resourceLines = object[u"resourceLines"_s].toInt()};
    for (const QJsonValue& value : object[u"bills"_s].toArray()) {
        const QJsonArray bill = value.toArray();
        figures.bills.push_back({bill[0].toString(), bill[1].toString(), TotalOf(bill[2], fileName)});
    }
    return figures;
}

/// Does the work; when it fails, the messages that the program showed meanwhile say why.
void Telling(const UnattendedPrompts& prompts, const std::function<void()>& work)
{
    try {
        work();
    } catch (const Error&) {
        prompts.RequireSilence();
        throw;
    }
}

/// The receiving side has the ration library installed, as the one who built the reference project has.
void InstallReferenceLibrary()
{
    GetConfigInfo().GetRationLibs() = {WithTrailingSlash(GetConfigInfo().GetRationLibPath()) + u"基准定额.zvr"_s};
}

void Run(const Options& options)
{
    const ScratchHome home(options, u"roundtrip-home"_s);
    const QString fileName = home.FilePath(u"reference.zvp"_s);
    RunInOwnProcess({u"--build"_s, fileName, u"--scale"_s, QString::number(options.scale)});
    if (!TripsFolder(fileName).mkpath(u"."_s))
        throw Error(u"cannot make %1"_s.arg(TripsFolder(fileName).path()));
    for (const Trip& trip : kTrips) {
        const QString name = QString::fromLatin1(trip.name);
        if (!options.trips.isEmpty() && !options.trips.contains(name))
            continue;
        // Each half in a process of its own, so that its peak of memory is its own.
        RunInOwnProcess({u"--roundtrip-write-of"_s, fileName, u"--trip"_s, name});
        std::optional<ScratchHome> empty;
        if (trip.home == ReadingHome::Empty)
            empty.emplace(options, u"roundtrip-second-home"_s);
        RunInOwnProcess({u"--roundtrip-read-of"_s, FiguresFile(fileName, trip), u"--trip"_s, name});
    }
}

const Registration kSuite("roundtrip", &Run);

} // namespace

QStringList RoundTripNames()
{
    QStringList names;
    for (const Trip& trip : kTrips)
        names += QString::fromLatin1(trip.name);
    return names;
}

void ReportRoundTripWrite(const QString& fileName, const QString& tripName)
{
    const Trip& trip = TripNamed(tripName);
    const Settings settings;
    const UnattendedPrompts prompts;
    InstallReferenceLibrary();
    Workspace workspace;
    TKvProject& reference = Found(workspace.OpenProject(fileName), fileName);
    workspace.Calculate(reference);
    const ProjectFigures kept = trip.kept(reference);
    QString written;
    ReportOf(trip, "write", Milliseconds([&] {
                 written = trip.write(
                     workspace, {.reference = reference, .referenceFile = fileName, .folder = TripsFolder(fileName)});
             }));
    ReportOf(trip, "write_peak_mb", PeakMegabytes());
    ReportOf(trip, "mb", static_cast<double>(QFileInfo(written).size()) / (1 << 20));
    WriteFigures(FiguresFile(fileName, trip), written, kept);
    prompts.RequireSilence();
}

void ReportRoundTripRead(const QString& figuresFile, const QString& tripName)
{
    const Trip& trip = TripNamed(tripName);
    const QJsonObject written = ReadFiguresFile(figuresFile);
    const ProjectFigures kept = FiguresIn(written, figuresFile);
    const Settings settings;
    const UnattendedPrompts prompts;
    if (trip.home == ReadingHome::Same)
        InstallReferenceLibrary();
    Workspace workspace;
    ProjectFigures read;
    ReportOf(trip, "read", Milliseconds([&] {
                 Telling(prompts, [&] {
                     read = trip.read(workspace, written[u"file"_s].toString(), QFileInfo(figuresFile).dir());
                 });
             }));
    ReportOf(trip, "read_peak_mb", PeakMegabytes());
    RequireSameFigures(QString::fromLatin1(trip.name), kept, read);
    prompts.RequireSilence();
}

} // namespace kovalt::bench
