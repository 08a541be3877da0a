#pragma once

#include "platform/strings.h"

#include <array>

// The vocabulary that several areas share. Positions in these tables are stored in files.

namespace kovalt {

/// The name under which a running program can be found by a second start.
inline const QString InstanceMappingName = u"Kovalt101_Application_Handle"_s;
/// Goes into texts such as 新建概预算文件.
inline const QString ProductModuleName = u"概预算"_s;
inline const QString ProductEditionName = u"专业版"_s;

/// Indexed by a bool.
inline const std::array<QString, 2> YesNoTexts = {u"否"_s, u"是"_s};

extern const std::array<QString, 14> ProjectStageNames;

// Both indexed by the project type.
extern const std::array<QString, 11> ProjectTypeKeys;
extern const std::array<QString, 11> ProjectTypeNames;

// The captions of a project's properties, and at the same positions the fields that hold them.
extern const std::array<QString, 25> ProjectPropertyNames;
extern const std::array<QString, 25> ProjectPropertyFields;

enum class BillPart {
    Other = 0,
    First = 1,
    Second = 2,
    Third = 3,
    Fourth = 4,
    LandCompensation = 31,
    SurveyAndDesign = 32,
    Supervision = 33,
    Demolition = 34,
    TemporaryLand = 35,
};

/// Any other stored number is an ordinary bill.
QString GetBillPartName(BillPart part);

/// "_KvGuangDong" gives 广东; a text that is no region key is returned as it is.
QString RegionNameOfKey(const QString& key);
QString GetNationwideRegionName();
/// A file without a region suits every program.
bool IsRegionCompatible(const QString& programRegion, const QString& fileRegion);

/// The web base address to use, given the first command-line argument: "name:value&host" selects that host.
/// Anything else, and any argument that names an existing file, keeps `webBase`.
QString ParseServerArgument(const QString& argument, const QString& webBase);

} // namespace kovalt
