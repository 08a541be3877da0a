#include "foundation/settings/digit_config.h"

#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr QStringView kSectionInForce = u"AllDigit";
constexpr QStringView kFactorySection = u"DefaultDigit";

struct DigitKey
{
    Digit kind;
    QStringView name;
    int fallback;
};

// In the order of Digit.
constexpr std::array<DigitKey, kAllDigits.size()> kKeys{{
    {Digit::BillQuantity, u"BillQuantityDigit", 3},
    {Digit::UnitPrice, u"UnitPriceDigit", 2},
    {Digit::TotalPrice, u"TotalPriceDigit", 0},
    {Digit::RationQuantity, u"RationQuantityDigit", 3},
    {Digit::RationFees, u"RationFeesDigit", 0},
    {Digit::RationBuildPrice, u"RationBuildPriceDigit", 3},
    {Digit::BudgetPrice, u"BudgetPriceDigit", 3},
    {Digit::GLJQuantity, u"GLJQuantityDigit", 3},
    {Digit::Rate, u"RateDigit", 3},
}};

} // namespace

QString DigitKeyName(Digit kind)
{
    return kKeys.at(static_cast<std::size_t>(kind)).name.toString();
}

std::optional<Digit> DigitOfKeyName(QStringView keyName)
{
    for (const DigitKey& key : kKeys) {
        if (key.name == keyName)
            return key.kind;
    }
    return std::nullopt;
}

TKvDigitConfigInfo::TKvDigitConfigInfo()
{
    LoadFromFile(GetIniFileName());
}

QString TKvDigitConfigInfo::GetIniFileName()
{
    return GetAppPath() + u"KovaltDigit.ini"_s;
}

void TKvDigitConfigInfo::LoadFromFile(const QString& fileName)
{
    LoadSection(fileName, kSectionInForce);
}

void TKvDigitConfigInfo::LoadDefaults(const QString& fileName)
{
    LoadSection(fileName, kFactorySection);
}

void TKvDigitConfigInfo::SaveToFile(const QString& fileName) const
{
    MakeWritable(fileName);
    IniFile ini(fileName);
    for (const DigitKey& key : kKeys)
        ini.WriteInteger(kSectionInForce, key.name, GetDigit(key.kind));
    ini.Save();
}

void TKvDigitConfigInfo::Save() const
{
    SaveToFile(GetIniFileName());
}

int TKvDigitConfigInfo::GetDigit(QStringView keyName) const
{
    const auto kind = DigitOfKeyName(keyName);
    return kind ? GetDigit(*kind) : 0;
}

void TKvDigitConfigInfo::SetDigit(QStringView keyName, int value)
{
    if (const auto kind = DigitOfKeyName(keyName))
        SetDigit(*kind, value);
}

void TKvDigitConfigInfo::LoadSection(const QString& fileName, QStringView section)
{
    const IniFile ini(fileName);
    for (const DigitKey& key : kKeys)
        SetDigit(key.kind, ini.ReadInteger(section, key.name, key.fallback));
}

} // namespace kovalt
