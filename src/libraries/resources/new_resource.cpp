/*
 * Checks a typed resource entry and turns it into a record, or into a fault that names the field
 * and carries a hint. The three code levels are padded and joined first, since the check for an
 * existing code needs the whole code; name, price and type follow. The first fault ends the
 * reading, so the order of the checks decides which hint the user sees.
 */
#include "libraries/resources/new_resource.h"

#include "foundation/codes/code_parts.h"
#include "foundation/text/text_helpers.h"
#include "platform/number_format.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr Extended kLargestPrice = 1e14;

/// Empty for a level that is empty or too long.
QString Padded(const QString& typed, int least, int most)
{
    const QString level = Trim(typed);
    // With least 3 and most 6, "12" becomes "012", while "1234567" gives an empty string, which
    // Read reports as a fault.
    return level.isEmpty() || level.size() > most ? QString() : level.rightJustified(least, u'0');
}

} // namespace

std::variant<TGLJRec, ResourceEntry::Fault>
ResourceEntry::Read(const std::function<bool(const QString& code)>& codeExists) const
{
    const QStringList levels{Padded(firstLevel, 2, 2), Padded(secondLevel, 2, 2), Padded(thirdLevel, 3, 6)};
    if (levels[0].isEmpty())
        return Fault{Field::FirstLevel, u"一级编码为两位数，请重新输入。"_s};
    if (levels[1].isEmpty())
        return Fault{Field::SecondLevel, u"二级编码为两位数，请重新输入。"_s};
    if (levels[2].isEmpty())
        return Fault{Field::ThirdLevel, u"三级编码为3-6位数，请重新输入。"_s};

    // Levels "20", "5" and "12" give the code "2005012".
    const QString code = levels.join(QString());
    // Without a callback the search for an existing code is skipped.
    if (codeExists && codeExists(code))
        return Fault{Field::ThirdLevel, u"编号为[%1]的工料机已存在，请重新输入。"_s.arg(code)};
    if (Trim(name).isEmpty())
        return Fault{Field::Name, u"名称不能为空，请重新输入。"_s};
    const std::optional<Extended> number = TryStrToFloat(price);
    // The size is checked before the number is converted to Currency.
    if (!number || std::abs(*number) > kLargestPrice)
        return Fault{Field::Price, u"预算价必须是一个小数，请重新输入。"_s};
    if (type == 0)
        return Fault{Field::Type, u"请选择工料机类型。"_s};

    const Currency money = Currency::FromFloat(*number);
    // Name, specs and unit are stored as typed; trimming served only the check for an empty name.
    return TGLJRec{.key = {code, name, specs, unit},
                   .price = money,
                   .basePrice = money,
                   .type = type,
                   .detailType = CodePrefixNumber(code),
                   .shortName = shortName,
                   .calculateType = calculateType};
}

ResourceType TypeOfFirstLevel(int number)
{
    switch (number) {
    case 10:
        return ResourceType::Labour;
    case 15:
        return ResourceType::SemiFinished;
    case 75:
    case 77:
        return ResourceType::Equipment;
    case 80:
        return ResourceType::Machine;
    default:
        return ResourceType::Material;
    }
}

} // namespace kovalt
