#include "tender_trips_bench.h"
#include "bench.h"
#include "bill_figures.h"
#include "project_bench.h"

#include "foundation/settings/config_info.h"
#include "foundation/settings/settings.h"
#include "interchange/cities/exchange_exports.h"
#include "interchange/ebid/build_project_xml.h"
#include "interchange/ebid/ebid_export.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/tender/tender_data.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/zip.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/static_bills_exchange.h"
#include "projects/workspace.h"
#include "tools/data/example/unattended_work.h"

#include <QDataStream>
#include <QFileInfo>

// The reference section through every tender and bid file that the program both writes and reads: the Zhejiang e-bid
// package, the Kunming files and the owner's fixed bills. A tender carries no owner's prices, so its trip keeps the
// bills, their quantities and their count; a bid's trip keeps every bill's total too. Each export and each reading back
// runs in a process of its own, so that its peak of memory is its own.

namespace kovalt::bench {
namespace {

using namespace datatool;

const QString kReferenceFile = u"reference.zvp"_s;
const QString kTripsFolder = u"tender-trips"_s;
constexpr double kBytesPerMegabyte = 1 << 20;

/// A bill of the tender's list: what it is and how much of it there is.
struct ListedBill
{
    QString code;
    QString name;
    double quantity = 0;

    bool operator==(const ListedBill&) const = default;
};

/// What the exporting process leaves for the one that reads the file back.
struct Written
{
    std::vector<ListedBill> list;
    ProjectFigures figures;
};

enum class Direction { Tender, Bid };

/// One format: how the exporting process writes it from the reference section, and how the other reads it back into a
/// new section.
struct Trip
{
    QString name;
    Direction direction = Direction::Bid;
    /// The figures are the tender side's, which the bidder adjusts before the export.
    Side side = Side::Budget;
    /// The export reads the section from its file, so the bidder saves his adjustment first.
    bool savesAdjustment = false;
    /// What the file makes of a bill that it writes otherwise than the section holds it.
    std::function<void(const TKvBillsItem&, ListedBill&)> asWritten;
    /// From the manager, with the section closed, as one of the construction project's sections.
    std::function<QString(Workspace&, const QString& reference, const QDir& folder)> writeClosed;
    /// From the open section's window.
    std::function<QString(TKvProject& reference, const QDir& folder)> writeOpen;
    std::function<TKvProject&(Workspace&, const QString& file)> read;
};

std::vector<ListedBill> ListOf(const TKvProject& project)
{
    std::vector<ListedBill> list;
    const TKvBillsTree& tree = project.BillsTree();
    for (int row = 0; row < tree.Count(); ++row) {
        const TKvBillsItem& bill = *tree.GetItem(row);
        list.push_back({bill.GetCode(), bill.GetName(), bill.GetCalcQuantity()});
    }
    return list;
}

ProjectFigures TotalsOn(TKvProject& project, Side side)
{
    ProjectFigures figures = FiguresOf(project);
    if (side == Side::Tender) {
        figures.grandTotal = project.BillsData().GetProjectTenderTotal();
        const TKvBillsTree& tree = project.BillsTree();
        for (int row = 0; row < tree.Count(); ++row)
            figures.bills[row].total = tree.GetItem(row)->GetTotalPriceValue(Side::Tender);
    }
    return figures;
}

/// What the file says of the project's bills, in tree order.
Written WrittenOf(TKvProject& project, const Trip& trip)
{
    Written written{.list = ListOf(project), .figures = TotalsOn(project, trip.side)};
    if (!trip.asWritten)
        return written;
    const TKvBillsTree& tree = project.BillsTree();
    for (int row = 0; row < tree.Count(); ++row) {
        trip.asWritten(*tree.GetItem(row), written.list[row]);
        written.figures.bills[row].code = written.list[row].code;
    }
    return written;
}

/// A tender/bid document gives a chapter without a code the number of its name, and a group of the day work its
/// serial number, which are read back as their codes. It states the provisional sum as an amount, which is read back
/// as one of its unit.
void AsTenderDocumentWrites(const TKvBillsItem& bill, ListedBill& listed)
{
    const bool chapter = bill.Parent() && bill.Parent()->ID() == FixedBill::Chapters;
    if (chapter && listed.code.isEmpty())
        listed.code = TXMLPort::ChapterCodeOf(bill.Record().FullCode(), bill.GetName());
    else if (FixedBill::IsDayWorkKind(bill.ID()))
        listed.code = QString::number(bill.Record().SerialNo());
    else if (bill.ID() == FixedBill::ProvisionalSum)
        listed.quantity = 1;
}

/// Throws, naming the first bills that differ, unless the list came back as it was written.
void RequireSameList(const QString& format, const std::vector<ListedBill>& before, const std::vector<ListedBill>& after)
{
    constexpr int kShown = 5;
    QStringList differences;
    if (before.size() != after.size())
        differences += u"%1 bills became %2"_s.arg(before.size()).arg(after.size());
    int changed = 0;
    for (size_t row = 0; row < std::min(before.size(), after.size()); ++row) {
        if (before[row] == after[row])
            continue;
        if (++changed <= kShown)
            differences += u"bill %1 %2 (%3) became %4 %5 (%6)"_s.arg(before[row].code, before[row].name)
                               .arg(before[row].quantity)
                               .arg(after[row].code, after[row].name)
                               .arg(after[row].quantity);
    }
    if (changed > kShown)
        differences += u"and %1 more bills differ"_s.arg(changed - kShown);
    if (!differences.isEmpty())
        throw Error(u"the %1 round trip changed the list: %2"_s.arg(format, differences.join(u"; "_s)));
}

/// A bid file carries the bills and their totals, not the rations under them.
ProjectFigures BillsOnly(ProjectFigures figures)
{
    figures.rations = 0;
    figures.resourceLines = 0;
    return figures;
}

QString WrittenFile(const QString& exported)
{
    return exported + u".figures"_s;
}

void Save(const Written& written, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(u"cannot write %1"_s.arg(fileName));
    QDataStream out(&file);
    out << written.figures.grandTotal.ToString() << written.figures.rations << written.figures.resourceLines
        << static_cast<qint64>(written.list.size());
    for (size_t row = 0; row < written.list.size(); ++row) {
        const BillFigure& bill = written.figures.bills[row];
        out << written.list[row].quantity << bill.code << bill.name << bill.total.ToString();
    }
    if (out.status() != QDataStream::Ok)
        throw Error(u"cannot write %1"_s.arg(fileName));
}

Currency MoneyOf(const QString& text, const QString& fileName)
{
    const std::optional<Currency> money = Currency::TryParse(text);
    if (!money)
        throw Error(u"%1 holds '%2', which is no total"_s.arg(fileName, text));
    return *money;
}

Written Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"cannot read %1"_s.arg(fileName));
    QDataStream in(&file);
    Written written;
    QString grandTotal;
    qint64 bills = 0;
    in >> grandTotal >> written.figures.rations >> written.figures.resourceLines >> bills;
    written.figures.grandTotal = MoneyOf(grandTotal, fileName);
    for (qint64 row = 0; row < bills && in.status() == QDataStream::Ok; ++row) {
        ListedBill listed;
        QString total;
        in >> listed.quantity >> listed.code >> listed.name >> total;
        written.figures.bills.push_back({listed.code, listed.name, MoneyOf(total, fileName)});
        written.list.push_back(std::move(listed));
    }
    if (in.status() != QDataStream::Ok)
        throw Error(u"%1 is cut short"_s.arg(fileName));
    return written;
}

/// The bidder's prices: every price of the section at a share of the owner's, as the forward adjustment sets them.
void AdjustBid(TKvProject& project)
{
    constexpr QStringView kBidShare = u"0.95";
    TKvTenderData& tender = project.Tender();
    tender.SetRateCoefficients({.feeCoefficient = u"1"_s, .priceCoefficient = kBidShare.toString()});
    tender.ForwardAdjust();
    if (project.BillsData().GetProjectTenderTotal().IsZero())
        throw Error(u"the tender adjustment gave no bid"_s);
}

int BuildProjectOf(const TManageProjects& catalogue, const QString& sectionFile)
{
    const int id = catalogue.GetParentID(catalogue.GetProjectID(sectionFile));
    if (id < 0)
        throw Error(u"the reference section is in no construction project"_s);
    return id;
}

/// The one section of a construction project that an import made, open and calculated.
TKvProject& OnlySection(Workspace& workspace, int buildProjectId)
{
    const std::vector<TProjChapterSum> sections = workspace.Catalogue().ListSectionSums(buildProjectId);
    if (sections.size() != 1)
        throw Error(u"the import made %1 sections"_s.arg(sections.size()));
    TKvProject& section = Found(workspace.OpenProject(sections.front().fileName), sections.front().fileName);
    workspace.Calculate(section);
    return section;
}

// The properties that an e-bid package requires, as an owner or a bidder fills them in.
constexpr std::pair<QStringView, QStringView> kEBidProperties[] = {
    {u"ProjectNo", u"JT-2026-001"},   {u"BuildUnit", u"基准建设单位"}, {u"EditDate", u"2026-12-30"},
    {u"RoadLevel", u"高速公路"},      {u"ZhaoBiaoRen", u"基准招标人"}, {u"ZhaoBiaoAgent", u"基准招标代理"},
    {u"ZhaoBiaoCalendarDay", u"720"}, {u"TouBiaoRen", u"基准投标人"},
};

QString WriteEBid(Workspace& workspace, const QString& reference, const QDir& folder, ExportKind kind,
                  bool adjusted = false)
{
    TManageProjects& catalogue = workspace.Catalogue();
    const int buildProjectId = BuildProjectOf(catalogue, reference);
    for (const auto& [key, value] : kEBidProperties)
        catalogue.SetBuildProjectProperty(buildProjectId, key.toString(), value.toString());
    const QString package =
        folder.absoluteFilePath(EBidPackageName(adjusted ? u"电子标(调价后)"_s : u"电子标"_s, kind));
    const EBidResult result = ExportEBidPackage(catalogue, {.buildProjectId = buildProjectId,
                                                            .kind = kind,
                                                            .adjusted = adjusted,
                                                            .packagePath = package,
                                                            .stampTool = {}});
    if (result.outcome != EBidResult::Outcome::Written)
        throw Error(u"the e-bid package was not written: %1"_s.arg(result.message));
    return package;
}

/// The package's document, which the Zhejiang import reads as a file of its own, as a user unpacks it.
QString UnpackedDocument(const QString& package)
{
    const ZipReader zip = ZipReader::Open(package);
    const auto xml = std::ranges::find_if(zip.Names(), [](const QString& name) { return HasExtension(name, u".xml"); });
    if (xml == zip.Names().end())
        throw Error(u"%1 holds no document"_s.arg(package));
    const QString document = QFileInfo(package).dir().filePath(*xml);
    ReplaceFile(document, zip.Read(*xml));
    return document;
}

TKvProject& ReadEBid(Workspace& workspace, const QString& package)
{
    const std::optional<int> imported = TKvXMLToBuildProject(workspace).ImportZheJiang(UnpackedDocument(package));
    if (!imported)
        throw Error(u"the e-bid document was not imported"_s);
    return OnlySection(workspace, *imported);
}

/// The Kunming command writes the tender and the bid file at once; the trip reads back the one of its kind.
QString WriteKunming(TKvProject& reference, const QDir& folder, ExportKind kind)
{
    const QStringList names = KunmingFileNames(folder.absoluteFilePath(u"昆明"_s));
    ExportKunmingFiles(reference, names.front());
    return names[kind == ExportKind::Bid ? 1 : 0];
}

TKvProject& ReadKunming(Workspace& workspace, const QString& file)
{
    TKvProject& section = Found(ImportKunmingFile(workspace, file), file);
    workspace.Calculate(section);
    return section;
}

/// The owner's fixed bills of the section, as the manager writes them for the bidders.
QString WriteStaticBills(Workspace& workspace, const QString& reference, const QDir& folder)
{
    const QString package = folder.absoluteFilePath(u"固化清单.ztb"_s);
    const QString written = ExportStaticBills(workspace, reference, ExchangeSide::Owner,
                                              {.chooseExportFile = [&](const QString&) { return package; }});
    if (written.isEmpty())
        throw Error(u"the fixed bills were not written"_s);
    return written;
}

/// A bidder who gives his name when he is asked for it.
class Bidder : public UnattendedPrompts
{
public:
    std::optional<QString> AskText(const TextRequest&) override { return u"基准投标人"_s; }
};

/// The bidder receives the fixed bills into a construction project of his own.
TKvProject& ReadStaticBills(Workspace& workspace, const QString& package)
{
    const Bidder bidder;
    const int buildProjectId = workspace.Catalogue().FindOrCreateBuildProject(u"投标"_s).ID();
    const QString received = ImportStaticBills(workspace, package, ExchangeSide::Bidder, buildProjectId);
    bidder.RequireSilence();
    if (received.isEmpty())
        throw Error(u"the fixed bills were not received"_s);
    TKvProject& section = Found(workspace.OpenProject(received), received);
    workspace.Calculate(section);
    return section;
}

const std::vector<Trip>& Trips()
{
    static const std::vector<Trip> trips{
        {.name = u"ebid_tender"_s,
         .direction = Direction::Tender,
         .asWritten = AsTenderDocumentWrites,
         .writeClosed = [](Workspace& workspace, const QString& reference,
                           const QDir& folder) { return WriteEBid(workspace, reference, folder, ExportKind::Tender); },
         .read = ReadEBid},
        {.name = u"ebid_bid"_s,
         .asWritten = AsTenderDocumentWrites,
         .writeClosed = [](Workspace& workspace, const QString& reference,
                           const QDir& folder) { return WriteEBid(workspace, reference, folder, ExportKind::Bid); },
         .read = ReadEBid},
        {.name = u"ebid_adjusted_bid"_s,
         .side = Side::Tender,
         .savesAdjustment = true,
         .asWritten = AsTenderDocumentWrites,
         .writeClosed =
             [](Workspace& workspace, const QString& reference, const QDir& folder) {
                 return WriteEBid(workspace, reference, folder, ExportKind::Bid, true);
             },
         .read = ReadEBid},
        {.name = u"kunming_tender"_s,
         .direction = Direction::Tender,
         .side = Side::Tender,
         .writeOpen = [](TKvProject& reference,
                         const QDir& folder) { return WriteKunming(reference, folder, ExportKind::Tender); },
         .read = ReadKunming},
        {.name = u"kunming_bid"_s,
         .side = Side::Tender,
         .writeOpen = [](TKvProject& reference,
                         const QDir& folder) { return WriteKunming(reference, folder, ExportKind::Bid); },
         .read = ReadKunming},
        {.name = u"fixed_bills_tender"_s,
         .direction = Direction::Tender,
         .writeClosed = WriteStaticBills,
         .read = ReadStaticBills},
    };
    return trips;
}

const Trip& TripNamed(const QString& name)
{
    const auto trip = std::ranges::find(Trips(), name, &Trip::name);
    if (trip == Trips().end())
        throw Error(u"there is no tender trip '%1'"_s.arg(name));
    return *trip;
}

void ReportFigure(const Trip& trip, const char* what, double value)
{
    Report((u"tenders_%1_%2"_s.arg(trip.name, QLatin1StringView(what))).toUtf8().constData(), value);
}

/// Where the exporting process leaves the name of the file that it wrote.
QString ExportedNameFile(const QDir& folder, const Trip& trip)
{
    return folder.filePath(trip.name + u".exported"_s);
}

TKvProject& OpenReference(Workspace& workspace, const Trip& trip)
{
    const QString reference = QDir(GetAppPath()).filePath(kReferenceFile);
    TKvProject& project = Found(workspace.OpenProject(reference), reference);
    workspace.Calculate(project);
    if (trip.side == Side::Tender)
        AdjustBid(project);
    return project;
}

void SaveAdjustment(const Trip& trip)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    if (!workspace.Save(OpenReference(workspace, trip)))
        throw Error(u"the adjusted bid was not saved"_s);
    prompts.RequireSilence();
}

void Export(const Trip& trip, const QDir& folder)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    QString exported;
    TKvProject* project = nullptr;
    if (trip.writeOpen) {
        project = &OpenReference(workspace, trip);
        ReportFigure(trip, "open_peak_mb", PeakMegabytes());
        ReportFigure(trip, "export", Milliseconds([&] { exported = trip.writeOpen(*project, folder); }));
    } else {
        const QString reference = QDir(GetAppPath()).filePath(kReferenceFile);
        ReportFigure(trip, "export", Milliseconds([&] { exported = trip.writeClosed(workspace, reference, folder); }));
    }
    ReportFigure(trip, "export_peak_mb", PeakMegabytes());
    ReportFigure(trip, "file_mb", static_cast<double>(QFileInfo(exported).size()) / kBytesPerMegabyte);
    if (!project)
        project = &OpenReference(workspace, trip);
    Save(WrittenOf(*project, trip), WrittenFile(exported));
    ReplaceFile(ExportedNameFile(folder, trip), exported.toUtf8());
    prompts.RequireSilence();
}

void Import(const Trip& trip, const QDir& folder)
{
    const QString exported = QString::fromUtf8(ReadFile(ExportedNameFile(folder, trip)));
    const Written written = Load(WrittenFile(exported));
    const Settings settings;
    const UnattendedPrompts prompts;
    // The receiving side has the ration library installed, as the one who built the reference project has.
    GetConfigInfo().GetRationLibs() = {WithTrailingSlash(GetConfigInfo().GetRationLibPath()) + u"基准定额.zvr"_s};
    Workspace workspace;
    TKvProject* section = nullptr;
    ReportFigure(trip, "import", Milliseconds([&] { section = &trip.read(workspace, exported); }));
    ReportFigure(trip, "import_peak_mb", PeakMegabytes());
    prompts.RequireSilence();
    RequireSameList(trip.name, written.list, ListOf(*section));
    if (trip.direction == Direction::Bid)
        RequireSameFigures(trip.name, BillsOnly(written.figures), BillsOnly(FiguresOf(*section)));
}

void Run(const Options& options)
{
    const ScratchHome home(options, u"tenders-home"_s);
    const QString folder = home.FilePath(kTripsFolder);
    if (!QDir(folder).mkpath(u"."_s))
        throw Error(u"cannot make %1"_s.arg(folder));
    RunInOwnProcess({u"--build"_s, home.FilePath(kReferenceFile), u"--scale"_s, QString::number(options.scale)});
    for (const Trip& trip : Trips()) {
        if (trip.savesAdjustment)
            RunInOwnProcess({u"--tender-trip"_s, u"%1:adjust:%2"_s.arg(trip.name, folder)});
        RunInOwnProcess({u"--tender-trip"_s, u"%1:export:%2"_s.arg(trip.name, folder)});
        // The other side, in a user's folder of its own.
        const ScratchHome receiver(options, u"tenders-receiver-home"_s);
        RunInOwnProcess({u"--tender-trip"_s, u"%1:import:%2"_s.arg(trip.name, folder)});
    }
}

const Registration kSuite("tenders", &Run);

} // namespace

void RunTenderTripStep(const QString& step)
{
    // <trip>:<adjust, export or import>:<folder of the files>
    const QStringList parts = step.split(u':');
    if (parts.size() < 3)
        throw Error(u"'%1' is no step of a tender trip"_s.arg(step));
    const Trip& trip = TripNamed(parts[0]);
    const QDir folder(parts.mid(2).join(u':'));
    if (parts[1] == u"adjust")
        SaveAdjustment(trip);
    else if (parts[1] == u"export")
        Export(trip, folder);
    else if (parts[1] == u"import")
        Import(trip, folder);
    else
        throw Error(u"'%1' is no step of a tender trip"_s.arg(step));
}

} // namespace kovalt::bench
