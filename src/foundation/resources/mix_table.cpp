/*
 * Translates a mix between its code, its name and its short grade. The data is kept as series of
 * consecutive codes, which BuildRows spreads into one row of three texts per mix. TranslateMixItem
 * builds these rows on its first call, keeps them for the rest of the run and searches them from
 * the top.
 */
#include "foundation/resources/mix_table.h"

#include <QList>

#include <array>
#include <vector>

namespace kovalt {
namespace {

/// Mixes with consecutive codes. Names and grades are divided by blanks; without grades the names serve.
struct MixSeries
{
    // The code of the first name; each further name adds one, so inserting a name in the middle
    // shifts the codes of all that follow it in the series.
    int firstCode;
    QStringView names;
    // Either empty or with at least as many entries as the names, in the same order, because
    // BuildRows reads both lists with one index.
    QStringView shortGrades;
};

// A concrete's name gives its kind, strength class, cement grade and largest aggregate.
constexpr MixSeries kSeries[] = {
    {1501001,
     u"M5水泥砂浆 M7.5水泥砂浆 M10水泥砂浆 M12.5水泥砂浆 M15水泥砂浆 M20水泥砂浆 M25水泥砂浆 M30水泥砂浆 "
     u"M35水泥砂浆 M40水泥砂浆 M50水泥砂浆",
     u"M5 M7.5 M10 M12.5 M15 M20 M25 M30 M35 M40 M50"},
    {1501012, u"1:1水泥砂浆 1:2水泥砂浆 1:2.5水泥砂浆 1:3水泥砂浆", u"浆1:1 浆1:2 浆1:2.5 浆1:3"},
    {1501016, u"M2.5混合砂浆 M5混合砂浆 M7.5混合砂浆 M10混合砂浆", u"混M2.5 混M5 混M7.5 混M10"},
    {1501020, u"M1石灰砂浆", u"灰M1"},
    {1501021, u"水泥浆(32.5) 水泥浆(42.5) 水泥水玻璃浆"},
    {1503001, u"片C10-32.5-8 片C15-32.5-8 片C20-32.5-8 片C25-32.5-4"},
    {1503005,
     u"普C10-32.5-2 普C15-32.5-2 普C20-32.5-2 普C25-32.5-2 普C30-32.5-2 普C30-42.5-2 普C35-32.5-2 普C35-42.5-2 "
     u"普C40-32.5-2 普C40-42.5-2 普C40-52.5-2 普C45-42.5-2 普C45-52.5-2 普C50-42.5-2 普C50-52.5-2 普C55-52.5-2 "
     u"普C60-52.5-2"},
    {1503030,
     u"普C10-32.5-4 普C15-32.5-4 普C20-32.5-4 普C25-32.5-4 普C30-32.5-4 普C30-42.5-4 普C35-32.5-4 普C35-42.5-4 "
     u"普C40-32.5-4 普C40-42.5-4 普C40-52.5-4 普C45-42.5-4 普C45-52.5-4 普C50-42.5-4 普C50-52.5-4 普C55-52.5-4"},
    {1503050, u"普C10-32.5-8 普C15-32.5-8 普C20-32.5-8"},
    {1503060,
     u"泵C15-32.5-2 泵C20-32.5-2 泵C25-32.5-2 泵C30-32.5-2 泵C35-32.5-2 泵C35-42.5-2 泵C40-32.5-2 泵C40-42.5-2 "
     u"泵C45-42.5-2 泵C50-42.5-2 泵C55-52.5-2 泵C60-52.5-2"},
    {1503080,
     u"泵C10-32.5-4 泵C15-32.5-4 泵C20-32.5-4 泵C25-32.5-4 泵C30-32.5-4 泵C35-32.5-4 泵C35-42.5-4 泵C40-32.5-4 "
     u"泵C40-42.5-4 泵C45-42.5-4 泵C50-42.5-4 泵C55-52.5-4"},
    {1503100, u"水C20-32.5-4 水C25-32.5-4 水C30-32.5-4 水C35-32.5-4"},
    {1503110, u"防C25-32.5-4 防C30-32.5-4 防C35-42.5-4 防C40-42.5-4"},
    {1503120, u"喷C15-32.5-2 喷C20-32.5-2 喷C25-32.5-2 喷C30-32.5-2 自密实C80-52.5-2"},
    {1503125, u"粉煤灰C10-32.5-4 粉煤灰C15-32.5-4 粉煤灰C20-32.5-4"},
    {1505001, u"特粗式沥青碎石 粗粒式沥青碎石 中粒式沥青碎石 细粒式沥青碎石 粗粒式沥青混凝土 中粒式沥青混凝土 "
              u"细粒式沥青混凝土 砂粒式沥青混凝土 中粒式改性沥青混凝土 细粒式改性沥青混凝土 粗粒式橡胶沥青混凝土 "
              u"中粒式橡胶沥青混凝土 细粒式橡胶沥青混凝土 沥青玛碲脂 橡胶沥青玛碲脂"},
    {1507001,
     u"水泥土 水泥砂 水泥砂砾 水泥碎石 水泥石屑 水泥石渣 水泥碎石土 水泥砂砾土 石灰土 石灰砂砾 石灰碎石 "
     u"石灰砂砾土 石灰碎石土 石灰土砂砾 石灰土碎石 石灰粉煤灰 石灰粉煤灰土 石灰粉煤灰砂 石灰粉煤灰砂砾 "
     u"石灰粉煤灰碎石 石灰粉煤灰矿渣 石灰粉煤灰煤矸石 石灰煤渣 石灰煤渣土 石灰煤渣碎石 石灰煤渣砂砾 石灰煤渣矿渣 "
     u"石灰煤渣碎石土 水泥石灰砂砾 水泥石灰碎(砾)石 水泥石灰土 水泥石灰土砂 水泥石灰砂砾土 水泥石灰碎石土 "
     u"2:1:4三合土 FC0.4气泡混合轻质土 FC0.6气泡混合轻质土 FC0.8气泡混合轻质土 FC1.0气泡混合轻质土 "
     u"FC1.5气泡混合轻质土 FC2.0气泡混合轻质土 FC2.5气泡混合轻质土 FC3.0气泡混合轻质土"},
};

using MixRow = std::array<QString, 3>;

std::vector<MixRow> BuildRows()
{
    std::vector<MixRow> rows;
    for (const MixSeries& series : kSeries) {
        // Each single blank divides, so a doubled one would make an empty name and move the later
        // codes up. A list written over several literals needs the blank at the end of each piece,
        // or two names run together.
        const auto names = series.names.split(u' ');
        const auto grades = series.shortGrades.isEmpty() ? names : series.shortGrades.split(u' ');
        // In the series from 1501012, index 2 gives the row 1501014, "1:2.5水泥砂浆", "浆1:2.5".
        for (qsizetype i = 0; i < names.size(); ++i)
            rows.push_back({QString::number(series.firstCode + i), names[i].toString(), grades[i].toString()});
    }
    return rows;
}

} // namespace

QString TranslateMixItem(const QString& text, MixColumn from, MixColumn to)
{
    static const std::vector<MixRow> rows = BuildRows();
    for (const MixRow& row : rows) {
        // The column's value serves as the index without a check, so it has to follow the order in
        // which BuildRows fills a row: code, name, short grade. The comparison is exact, and the
        // first row that matches wins.
        if (row[static_cast<size_t>(from)] == text)
            return row[static_cast<size_t>(to)];
    }
    // A text found in no row comes back unchanged. Getting the same text back does not prove a
    // miss, though, since a series without short grades has the same text in both columns.
    return text;
}

} // namespace kovalt
