/*
 * Maps the font names of templates to installed families and builds the Qt font for them. FaceFor
 * chooses the family and, for one narrow font, the factors that ReportQFont leaves for its callers
 * to apply.
 */
#include "reporting/engine/page/report_fonts.h"

#include <algorithm>
#include <span>

namespace kovalt {

namespace {

const QString kSerif = u"Noto Serif CJK SC"_s;
const QString kSans = u"Noto Sans CJK SC"_s;

constexpr QStringView kSerifNames[] = {u"宋体",        u"新宋体", u"仿宋",     u"仿宋_GB2312", u"楷体",
                                       u"楷体_GB2312", u"隶书",   u"华文宋体", u"华文中宋",    u"华文仿宋",
                                       u"华文楷体",    u"SimSun", u"NSimSun",  u"FangSong",    u"KaiTi"};
constexpr QStringView kSansNames[] = {u"黑体",   u"微软雅黑",        u"等线",         u"幼圆", u"华文细黑",
                                      u"SimHei", u"Microsoft YaHei", u"MS Sans Serif"};

bool IsOneOf(const QString& name, std::span<const QStringView> names)
{
    return std::ranges::any_of(names, [&](QStringView known) { return known.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

ReportFace FaceFor(const QString& fontName)
{
    // A template without a font name gets the serif face. Both lists are compared without regard
    // to case.
    if (fontName.isEmpty() || IsOneOf(fontName, kSerifNames))
        return {kSerif};
    if (IsOneOf(fontName, kSansNames))
        return {kSans};
    // The narrow figures are set in a line a third higher, of which the letters fill seven eighths.
    if (fontName == u"Arial Narrow")
        return {.Family = kSans, .Stretch = 0.75, .Enlargement = 4.0 / 3 * 7 / 8};
    // Other names go to Qt unchanged.
    return {fontName};
}

QFont ReportQFont(const TFontRec& font)
{
    QFont result;
    // The serif family comes second, so that it can supply characters that the first one lacks.
    result.setFamilies({FaceFor(font.Name).Family, kSerif});
    // Qt accepts only pixel sizes above 0, while a template's height may be 0 or less.
    result.setPixelSize(std::max(1, font.Height));
    result.setBold(font.IsBold());
    result.setItalic(font.Italic > 0);
    result.setUnderline(font.Underline > 0);
    result.setStrikeOut(font.StrikeOut > 0);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(false);
    return result;
}

} // namespace kovalt
