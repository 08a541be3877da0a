// Writes the files that the program itself makes into $KOVALT_FUZZ_SEEDS/<target>/, as the first inputs of the fuzz
// targets. Not part of the suite: run it by hand when a format changes, and keep the small results in corpus/.

#include "data/archive/archive_body.h"
#include "data/archive/archive_keys.h"
#include "data/archive/file_header.h"
#include "interchange/blocks/block_library.h"
#include "interchange/clipboard/block_file.h"
#include "interchange/tender/ztb_port.h"
#include "interchange/xml/national_port.h"
#include "model/bills/bills_item.h"
#include "model/project/project_properties.h"
#include "model/ration_fixture.h"
#include "model/rations/equipment_rates.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/build_project_packages.h"
#include "projects/packages/section_packages.h"
#include "projects/packages/static_bills_exchange.h"
#include "reporting/catalogue/template_file.h"
#include "support/agreeing_prompts.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

// Makes the target's folder as a side effect, so the result can go straight to an exporter that
// opens the file by itself.
QString SeedPath(const QString& target, const QString& name)
{
    // The current directory serves only when the variable is unset; the target mef then gives mef/
    // below it.
    const QString folder = qEnvironmentVariable("KOVALT_FUZZ_SEEDS", QDir::currentPath()) + u'/' + target + u'/';
    QDir().mkpath(folder);
    return folder + name;
}

void WriteSeed(const QString& target, const QString& name, QByteArrayView bytes)
{
    // Overwriting goes through the same path rule as the exporters, so a target's seeds lie
    // together whichever way they were written.
    WriteScratchFile(SeedPath(target, name), bytes);
}

// A data file as the data-file target takes it: the header, then the database unpacked.
QByteArray Unpacked(const QString& fileName, ArchiveKey kind)
{
    const QByteArray file = ReadFile(fileName);
    // The header is parsed before the body is touched: its size marks where the body starts, and
    // it takes part in the body's key.
    const TKvFileHeader header(file);
    return header.Bytes() + UnpackBody(file.mid(header.Bytes().size()), BodyKey(header, GetArchiveKey(kind)));
}

// Gives each test one calculated section with a ration in it, already saved to disk.
class SeedFiles : public RationProject
{
protected:
    void SetUp() override
    {
        RationProject::SetUp();
        Project().Property().SetBuildProjectName(u"示范路"_s);
        ApplyRation(u"1-1-1-1"_s);
        Calculate();
        // Saving comes last because the tests read the section through its file; a change made
        // after this would be absent from those seeds.
        Save();
    }

    QString SectionFile() const { return Project().BaseData().FileName(); }
    BillsBlockRange EarthworkRange() const
    {
        // Both ends are the same flat index, so the range holds the single row of the earthwork
        // bill.
        return {.firstRow = Earthwork().FlatIndex(), .lastRow = Earthwork().FlatIndex()};
    }

    AgreeingPrompts m_user;
};

TEST_F(SeedFiles, DataFiles)
{
    WriteSeed(u"data_file"_s, u"section"_s, Unpacked(SectionFile(), ArchiveKey::Project));
    QDirIterator libraries(GetAppPath() + u"定额库"_s, {u"*"_s}, QDir::Files);
    // One library is enough, whichever the iterator gives first; without any, only the section
    // seed is written.
    if (libraries.hasNext())
        WriteSeed(u"data_file"_s, u"ration-library"_s, Unpacked(libraries.next(), ArchiveKey::RationLib));
}

TEST_F(SeedFiles, ReportTemplates)
{
    QDirIterator templates(GetAppPath() + u"KovaltReports"_s, {u"*.zrt"_s}, QDir::Files, QDirIterator::Subdirectories);
    std::vector<QFileInfo> files;
    while (templates.hasNext())
        files.emplace_back(templates.next());
    // Ascending by size, so that the indexes below pick by rank and the front is the smallest
    // template.
    std::ranges::sort(files, {}, &QFileInfo::size);
    // The picks and the call to front() below need at least one file; with none the test ends
    // without writing a seed.
    if (files.empty())
        return;
    // Small ones of several sizes, which are the most different.
    int number = 0;
    // With 80 files these are ranks 0, 10, 20 and 40. With three they are 0, 0, 0 and 1, so one
    // template is written under several numbers.
    for (const size_t index : {size_t{0}, files.size() / 8, files.size() / 4, files.size() / 2})
        WriteSeed(u"report_template"_s, u"template-%1.xml"_s.arg(number++),
                  ReadReportTemplate(files[index].filePath()));
    // The smallest template again, now with its bytes as they lie on disk instead of as
    // ReadReportTemplate returns them.
    WriteSeed(u"report_template"_s, u"packed.zrt"_s, ReadFile(files.front().filePath()));
}

TEST_F(SeedFiles, Packages)
{
    const QString zbp = SeedPath(u"zbp"_s, u"section.zbp"_s);
    WriteBuildProjectPackage(GetWorkspace().Catalogue(), BuildProjectID(), u"示范路"_s, zbp);

    // The package writer takes a catalogue ID, which is looked up from the file name.
    const int section = GetWorkspace().Catalogue().GetProjectID(SectionFile());
    WriteSectionPackage(GetWorkspace().Catalogue(), section, SeedPath(u"section_package"_s, u"section.zvbx"_s));
    // The plain section file goes to the same target, whose import accepts both forms.
    WriteSeed(u"section_package"_s, u"section.zvp"_s, ReadFile(SectionFile()));

    const QString ztb = SeedPath(u"ztb"_s, u"section.ztb"_s);
    StaticBillsHooks hooks;
    // Answers the question for the export file with a fixed path. The hook holds ztb by reference,
    // so ztb has to outlive the export.
    hooks.chooseExportFile = [&](const QString&) -> std::optional<QString> { return ztb; };
    ExportStaticBills(GetWorkspace(), SectionFile(), ExchangeSide::Owner, hooks);
}

TEST_F(SeedFiles, InterchangeDocuments)
{
    ExportNationalFile(Project(), SeedPath(u"national_xml"_s, u"section.qdys"_s));

    // Export gets no more than a flag, so the kind, section, root name and path all have to be set
    // on the port first.
    TZTBXMLPort port;
    port.SetExportKind(ExportKind::Tender);
    port.SetBuildProjectID(BuildProjectID());
    port.AddSection({.fileName = SectionFile(), .buildProjectId = BuildProjectID(), .title = u"A标"_s});
    port.SetRootName(u"浙江交通建设工程"_s);
    port.SetFileName(SeedPath(u"zhejiang_xml"_s, u"tender.xml"_s));
    port.Export(false);
}

TEST_F(SeedFiles, Blocks)
{
    ASSERT_TRUE(SaveBlockFile(Project(), EarthworkRange(), SeedPath(u"block"_s, u"packed.BLK"_s), BlockForm::Archive));
    // The path is kept because this file is used three times: as a block seed, as the clipboard
    // seed and as the block imported into the library below.
    const QString plain = SeedPath(u"block"_s, u"plain.BLK"_s);
    ASSERT_TRUE(SaveBlockFile(Project(), EarthworkRange(), plain, BlockForm::PlainXml));
    WriteSeed(u"clipboard_xml"_s, u"bills.xml"_s, ReadFile(plain));

    // The library is built in folders under the test's home; only the exported file lands among
    // the seeds.
    TBlockLibs libraries(HomePath(u"blocks"_s), HomePath(u"quick"_s));
    TBlockLib* library = libraries.FindLib(kDefaultBlockLibName);
    ASSERT_TRUE(library);
    ASSERT_TRUE(library->ImportFile(plain, library->GetFolder() + u"1.分类/"_s));
    libraries.ExportLib(*library, SeedPath(u"block_library"_s, u"library.BLB"_s));
}

TEST_F(SeedFiles, EquipmentRates)
{
    // Nothing is entered into the rates before they are exported, hence the name of the file.
    TMEFeeRateData(Project()).ExportFile(SeedPath(u"mef"_s, u"empty.mef"_s));
}

} // namespace
} // namespace kovalt
