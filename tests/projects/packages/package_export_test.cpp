/*
 * Exports the fixture's open project as a construction project package, a section package, a plain
 * section copy and a batch, and checks what lands on disk. A callback that returns a fixed path or
 * folder takes the place of the file dialog in each export. Contents are compared with the
 * catalogue through VerifyPackage, and an expected prompt is registered before the call that
 * raises it and checked by VerifyPrompts afterwards.
 */
#include "data/archive/file_probes.h"
#include "foundation/settings/config_info.h"
#include "model/model_fixture.h"
#include "model/project/project_base_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/build_project_packages.h"
#include "projects/packages/section_packages.h"

#include <QDir>
#include <QFileInfo>

namespace kovalt {
namespace {

class PackageExport : public BillsProject
{
protected:
    bool Export(const QString& path)
    {
        return ExportBuildProjectPackage(GetWorkspace(), BuildProjectID(), [&](const QString&) { return path; });
    }
};

TEST_F(PackageExport, SavesTheOpenSectionBeforePacking)
{
    AddBill({.code = u"101"_s, .name = u"清理现场"_s});
    // Without an unsaved change here, the unmodified state after the export would not show that
    // the export saves the section.
    ASSERT_TRUE(Project().IsModified());
    const QString package = HomePath(u"out/项目.zbp"_s);
    ASSERT_TRUE(Export(package));
    EXPECT_FALSE(Project().IsModified());
    EXPECT_TRUE(VerifyPackage(GetWorkspace().Catalogue(), GetWorkspace().Catalogue().GetNodeFullName(BuildProjectID()),
                              package));
}

TEST_F(PackageExport, RefusesAPathOfTwoHundredAndFiftySixCharacters)
{
    const QString folder = HomePath(u"out/"_s);
    for (const int length : {256, 255}) {
        // The home folder's length varies, so the x's fill what the folder and the four characters
        // of .zbp leave over. With a folder of 56 characters, a length of 256 takes 196 of them
        // and 255 takes 195.
        const QString path = folder + QString(length - folder.size() - 4, u'x') + u".zbp"_s;
        ASSERT_EQ(path.size(), length);
        // Only the longer path expects the hint; the path one character shorter must be written,
        // which pins the limit exactly.
        if (length == 256)
            ExpectHint(u"导出文件路径太长，超过系统限制。请重新选择完整路径较短的文件夹。"_s);
        EXPECT_EQ(Export(path), length == 255);
        VerifyPrompts();
        EXPECT_EQ(QFileInfo::exists(path), length == 255);
    }
}

TEST_F(PackageExport, AddsTheExtensionAndRefusesReservedCharacters)
{
    ASSERT_TRUE(Export(HomePath(u"out/无扩展名"_s)));
    EXPECT_TRUE(QFileInfo::exists(HomePath(u"out/无扩展名.zbp"_s)));

    ExpectWarning(u"保存失败：文件名中包含特殊字符，请重试！"_s);
    EXPECT_FALSE(Export(HomePath(u"out/a;b.zbp"_s)));
    VerifyPrompts();
    EXPECT_FALSE(QFileInfo::exists(HomePath(u"out/a;b.zbp"_s)));
}

TEST_F(PackageExport, ASectionTravelsAsAPackageOrAsAPlainCopy)
{
    AddBill({.code = u"101"_s, .name = u"清理现场"_s});
    const int section = GetWorkspace().Catalogue().GetProjectID(Project().BaseData().FileName());
    QString proposed;
    const QString package = HomePath(u"out/一标"_s);
    // The path handed back has no extension, so the .zvpx found below must have been added by the
    // export. The suggestion is kept to check its folder and name.
    ASSERT_TRUE(ExportSectionPackage(GetWorkspace(), section, [&](const QString& suggested) {
        proposed = suggested;
        return std::optional(package);
    }));
    EXPECT_FALSE(Project().IsModified());
    const QString buildProject = GetWorkspace().Catalogue().GetProjectName(BuildProjectID());
    EXPECT_EQ(proposed, WithTrailingSlash(GetConfigInfo().GetOutputPath()) + buildProject + u"/A标.zvpx"_s);
    EXPECT_TRUE(VerifyPackage(GetWorkspace().Catalogue(), GetWorkspace().Catalogue().GetNodeFullName(BuildProjectID()),
                              package + u".zvpx"_s));

    const QString copy = HomePath(u"out/副本"_s);
    ASSERT_TRUE(ExportSectionCopy(GetWorkspace(), section, [&](const QString&) { return std::optional(copy); }));
    // The copy takes its title from the chosen file name, while the section it was made from keeps
    // its own.
    EXPECT_EQ(GetTitleFromFile(copy + u".zvp"_s), u"副本"_s);
    EXPECT_EQ(GetTitleFromFile(Project().BaseData().FileName()), u"A标"_s);
}

TEST_F(PackageExport, SeveralConstructionProjectsGoUnderTheLastPartOfTheirNames)
{
    AddBill({.code = u"101"_s, .name = u"清理现场"_s});
    TManageProjects& catalogue = GetWorkspace().Catalogue();
    const QString fullName = catalogue.GetNodeFullName(BuildProjectID());
    const QString folder = HomePath(u"batch"_s);
    QDir().mkpath(folder);
    const QString package = folder + u'/' + catalogue.GetProjectName(BuildProjectID()) + u".zbp"_s;
    // Used for three exports in a row: the result counts the packages written, so a declined
    // replacement gives 0.
    const auto exportAll = [&] {
        return ExportBuildProjects(
            GetWorkspace(),
            [&](const QStringList& fullNames) {
                EXPECT_TRUE(fullNames.contains(fullName));
                return QStringList{fullName};
            },
            [&](const QString&) { return std::optional(folder); });
    };

    ASSERT_EQ(exportAll(), 1);
    EXPECT_FALSE(Project().IsModified());
    EXPECT_TRUE(VerifyPackage(catalogue, fullName, package));
    const QByteArray first = ReadFile(package);

    // The extra bill makes the next package differ from the first, so comparing the bytes tells
    // whether the file was replaced or left alone.
    AddBill({.code = u"102"_s, .name = u"挖除旧路面"_s});
    ExpectQuestion(u"%1 已存在\r\n要替换它吗？"_s.arg(package), Answer::Cancel);
    EXPECT_EQ(exportAll(), 0);
    VerifyPrompts();
    EXPECT_EQ(ReadFile(package), first);

    ExpectQuestion(u"%1 已存在\r\n要替换它吗？"_s.arg(package), Answer::Ok);
    EXPECT_EQ(exportAll(), 1);
    VerifyPrompts();
    EXPECT_NE(ReadFile(package), first);
}

} // namespace
} // namespace kovalt
