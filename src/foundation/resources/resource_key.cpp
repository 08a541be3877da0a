#include "foundation/resources/resource_key.h"

#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr QChar kSeparator = u';';
constexpr QChar kQuote = u'\'';

bool IsBlank(QChar c)
{
    return c.unicode() <= u' ';
}

bool EndsPlainPart(QChar c)
{
    return IsBlank(c) || c == kSeparator;
}

void SkipBlanks(QStringView& text)
{
    text = {std::ranges::find_if_not(text, IsBlank), text.end()};
}

bool Skip(QStringView& text, QChar c)
{
    if (!text.startsWith(c))
        return false;
    text = text.sliced(1);
    return true;
}

QString TakePart(QStringView& text)
{
    if (!Skip(text, kQuote)) {
        const QStringView part(text.begin(), std::ranges::find_if(text, EndsPlainPart));
        text = text.sliced(part.size());
        return part.toString();
    }
    QString part;
    for (; !text.isEmpty(); text = text.sliced(1)) {
        if (Skip(text, kQuote) && !text.startsWith(kQuote))
            break;
        part += text.front();
    }
    return part;
}

} // namespace

QString QuoteKeyPart(const QString& part)
{
    if (std::ranges::none_of(part, [](QChar c) { return EndsPlainPart(c) || c == kQuote; }))
        return part;
    return kQuote + QString(part).replace(kQuote, u"''"_s) + kQuote;
}

QString MakeGLJKey(const QString& code, const QString& name, const QString& specs, const QString& unit)
{
    QString key;
    key.reserve(code.size() + name.size() + specs.size() + unit.size() + 3);
    for (const QString* part : {&code, &name, &specs})
        key.append(QuoteKeyPart(*part)).append(kSeparator);
    return key.append(QuoteKeyPart(unit));
}

QString MakeGLJKey(const ResourceKey& key)
{
    return MakeGLJKey(key.code, key.name, key.specs, key.unit);
}

std::optional<ResourceKey> ParseGLJKey(QStringView key)
{
    std::array<QString, 4> parts;
    size_t slot = 0;
    for (SkipBlanks(key); !key.isEmpty(); SkipBlanks(key)) {
        if (!Skip(key, kSeparator))
            parts[slot] = TakePart(key);
        else if (++slot == parts.size())
            return {};
    }
    if (slot + 1 != parts.size())
        return {};
    return ResourceKey{parts[0], parts[1], parts[2], parts[3]};
}

QString GetGLJKeyCode(QStringView key)
{
    return ParseGLJKey(key).value_or(ResourceKey{}).code;
}

QString GetGLJKeyName(QStringView key)
{
    return ParseGLJKey(key).value_or(ResourceKey{}).name;
}

bool IsFuelPowerGLJKey(QStringView key)
{
    const auto unitStart = key.lastIndexOf(kSeparator) + 1;
    return std::ranges::any_of(FuelPowerGLJKeys, [&](QStringView known) {
        return unitStart > 0 && known.startsWith(key.first(unitStart)) &&
               SameUnit(known.sliced(unitStart), key.sliced(unitStart));
    });
}

} // namespace kovalt
