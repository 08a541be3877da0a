#include "foundation/resources/resource_types.h"

#include <span>

namespace kovalt {
namespace {

template <typename Enum>
struct Named
{
    Enum value;
    QStringView name;
};

constexpr Named<ResourceType> kTypes[] = {
    {ResourceType::Labour, u"人工"},   {ResourceType::SemiFinished, u"半成品"},
    {ResourceType::Material, u"材料"}, {ResourceType::Equipment, u"设备"},
    {ResourceType::Machine, u"机械"},  {ResourceType::RationBasePrice, u"定额基价"},
};

constexpr Named<MaterialCategory> kCategories[] = {
    {MaterialCategory::General, u"一般材料"},
    {MaterialCategory::ReadyMixedConcrete, u"商品混凝土"},
    {MaterialCategory::PrecastConcrete, u"外购混凝土构件"},
    {MaterialCategory::NurseryStock, u"绿化苗木"},
    {MaterialCategory::SubgradeFill, u"路基填料"},
    {MaterialCategory::ReadyMixedAsphalt, u"商品沥青混合料"},
    {MaterialCategory::StabilisedSoil, u"各类稳定土混合料"},
};

template <typename Enum>
QString NameOf(std::span<const Named<Enum>> table, Enum value)
{
    for (const auto& entry : table) {
        if (entry.value == value)
            return entry.name.toString();
    }
    return {};
}

template <typename Enum>
Enum ValueOf(std::span<const Named<Enum>> table, QStringView name)
{
    for (const auto& entry : table) {
        if (entry.name == name)
            return entry.value;
    }
    return Enum::Unknown;
}

} // namespace

QString GetGLJTypeName(ResourceType type)
{
    return NameOf<ResourceType>(kTypes, type);
}

ResourceType GetGLJTypeByName(QStringView name)
{
    return ValueOf<ResourceType>(kTypes, name);
}

QString GetMaterialCategoryName(MaterialCategory category)
{
    return NameOf<MaterialCategory>(kCategories, category);
}

MaterialCategory GetMaterialCategoryIndex(QStringView name)
{
    return ValueOf<MaterialCategory>(kCategories, name);
}

double GetCodeCoefficient(QStringView code)
{
    if (code == u"996")
        return 0.971;
    if (code == u"997")
        return 0.855;
    return code == u"1998" ? 0.89 : 0;
}

} // namespace kovalt
