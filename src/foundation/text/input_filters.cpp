#include "foundation/text/input_filters.h"

#include "foundation/text/text_helpers.h"
#include "platform/paths.h"

#include <algorithm>

namespace kovalt {
namespace {

// The characters # $ % & ' ( share their codes with End, Home and the arrows, which are keys and no text.
constexpr QStringView kNumericKeys = u"\b\r+,-.0123456789";
constexpr QStringView kDecimalKeys = u"\b.0123456789";
// With Ctrl+C, Ctrl+V, Ctrl+X, backspace and Enter.
constexpr QStringView kFormulaCharacters = u"0123456789%()*+-./^\x03\x16\x18\b\r";

bool KeepIf(QChar& character, bool keep)
{
    if (!keep)
        character = QChar::Null;
    return keep;
}

// Only the stops: any other full-width mark would turn 3×5 into 3.5 unnoticed.
void MapFullWidthStop(QChar& key)
{
    if (key == u'。' || key == u'．')
        key = u'.';
}

QStringView RefusedCharacters(CheckFileNameKind kind)
{
    switch (kind) {
    case CheckFileNameKind::Strict:
        return uR"("*/:<>?\|)";
    case CheckFileNameKind::AllowBar:
        return uR"("*/:<>?\)";
    case CheckFileNameKind::AllowBackslashAndBar:
        return uR"("*/:<>?)";
    case CheckFileNameKind::AllowBackslash:
        return uR"("*/:<>?|)";
    }
    return {};
}

bool ContainsAnyOf(QStringView text, QStringView characters)
{
    return std::ranges::any_of(text, [characters](QChar character) { return characters.contains(character); });
}

} // namespace

bool FilterNumericKey(QChar& key)
{
    MapFullWidthStop(key);
    return FilterNumericKeyAscii(key);
}

bool FilterDecimalKey(QChar& key)
{
    MapFullWidthStop(key);
    return KeepIf(key, kDecimalKeys.contains(key));
}

bool FilterNumericKeyAscii(QChar& key)
{
    return KeepIf(key, kNumericKeys.contains(key));
}

bool NormalizeFormulaText(QString& text)
{
    text.remove(u' ').replace(u'。', u'.').replace(u'（', u'(').replace(u'）', u')');
    return std::ranges::all_of(QStringView(text),
                               [](QChar character) { return kFormulaCharacters.contains(character); });
}

bool CheckFileNameChar(QChar& character, CheckFileNameKind kind)
{
    return KeepIf(character, !RefusedCharacters(kind).contains(character));
}

bool CheckFileNameText(QStringView text, CheckFileNameKind kind)
{
    return !ContainsAnyOf(text, RefusedCharacters(kind));
}

bool HasInvalidFileNameChar(QStringView text)
{
    return ContainsAnyOf(text, uR"(*<>/\?:";)");
}

QString ReplaceInvalidFileNameChars(const QString& text)
{
    return WidenReservedCharacters(Trim(text)).replace(u';', u'；');
}

} // namespace kovalt
