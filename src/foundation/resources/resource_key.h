#pragma once

#include "platform/strings.h"

#include <array>
#include <optional>

// Across projects, libraries and files a resource is known by the key "Code;Name;Specs;Unit".

namespace kovalt {

struct ResourceKey
{
    QString code;
    QString name;
    QString specs;
    QString unit;

    bool operator==(const ResourceKey&) const = default;
};

/// Puts a part in single quotes when it holds a blank, a control character, a quote or a ";".
QString QuoteKeyPart(const QString& part);
QString MakeGLJKey(const QString& code, const QString& name, const QString& specs, const QString& unit);
QString MakeGLJKey(const ResourceKey& key);

/// Nothing unless the key has exactly four parts.
std::optional<ResourceKey> ParseGLJKey(QStringView key);
// Empty for an invalid key.
QString GetGLJKeyCode(QStringView key);
QString GetGLJKeyName(QStringView key);

/// What a machine shift consumes: its operators, then fuel, power and water.
inline const std::array<QString, 11> FuelPowerGLJKeys = {
    u"1051001;机械工;;工日"_s, u"3003001;重油;;kg"_s,
    u"3003002;汽油;92号;kg"_s, u"3003003;柴油;0号，-10号，-20号;kg"_s,
    u"3005001;煤;;t"_s,        u"3005002;电;;kW·h"_s,
    u"3005004;水;;m3"_s,       u"4003007;木柴;;kg"_s,
    u"3005005;煤气;;m3"_s,     u"3005005;液化气;;m3"_s,
    u"3006007;天然气;;m3"_s,
};

/// The machine-price columns of those keys, without the operators: column i belongs to key i + 1.
inline const std::array<QString, 10> FuelPowerColumnNames = {
    u"ZY"_s, u"QY"_s, u"CY"_s, u"Mei"_s, u"Dian"_s, u"Shui"_s, u"MC"_s, u"MeiQ"_s, u"YHQ"_s, u"TRQ"_s,
};

inline const std::array<QString, 6> MachineOilCodes = {
    u"3001001"_s, u"3001002"_s, u"3001003"_s, u"3001004"_s, u"3001005"_s, u"3001006"_s,
};

bool IsFuelPowerGLJKey(QStringView key);

} // namespace kovalt
