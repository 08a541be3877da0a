/*
 * Turns the spellings of imported adjustment texts into those of the library, by fixed tables and
 * number ranges. Mortar and component names are compared whole, while a note is matched by its
 * label and its value together. The tables are searched from the top and the first hit counts, so
 * the order of the note rules is part of their meaning. Nothing is kept between calls, and a word
 * that no table knows comes back unchanged.
 */
#include "model/adjustments/texts/foreign_names.h"

#include "platform/number_format.h"
#include "platform/text_encoding.h"

#include <span>

namespace kovalt {
namespace {

using Rename = std::pair<QStringView, QStringView>;

// The imported spelling is on the left, the library's on the right. Note the ratios: the right
// side has the full-width colon, so "1:2水泥砂浆" becomes "浆1：2".
constexpr Rename kMortars[] = {
    {u"M1石灰", u"灰M1"},
    {u"M2.5混", u"混M2.5"},
    {u"M5混", u"混M5"},
    {u"M7.5混", u"混M7.5"},
    {u"M10混", u"混M10"},
    {u"1:1水泥砂浆", u"浆1：1"},
    {u"1:2水泥砂浆", u"浆1：2"},
    {u"1:2.5水泥砂浆", u"浆1：2.5"},
    {u"1:3水泥砂浆", u"浆1：3"},
    {u"水泥浆(32.5)", u"水泥浆32.5"},
    {u"水泥浆(42.5)", u"水泥浆42.5"},
};

// Only the blank within "碎 石" goes. Each size needs its own row because Renamed compares whole
// names, not beginnings.
constexpr Rename kComponents[] = {
    {u"碎 石", u"碎石"},
    {u"碎 石（2cm）", u"碎石（2cm）"},
    {u"碎 石（4cm）", u"碎石（4cm）"},
    {u"碎 石（6cm）", u"碎石（6cm）"},
    {u"碎 石（8cm）", u"碎石（8cm）"},
};

QString Renamed(const QString& name, std::span<const Rename> table)
{
    for (const auto& [theirs, ours] : table) {
        if (SameText(name, theirs))
            return ours.toString();
    }
    return name;
}

// Compares either the whole value or just looks for the text within it. An empty text in the
// second mode fits any value, which is what kAny relies on.
struct Pattern
{
    QStringView text;
    bool whole;

    bool Matches(const QString& value) const
    {
        return whole ? SameText(value, text) : text.isEmpty() || value.contains(text);
    }
};

constexpr Pattern Is(QStringView text)
{
    return {text, true};
}

constexpr Pattern Has(QStringView text)
{
    return {text, false};
}

constexpr Pattern kAny = Has({});

// Both patterns must fit. `name` then replaces the label, and `otherName` the value, unless it is
// empty, in which case the value stays. A new row must stand above any wider one: "*1.1" is also
// found within "*1.15", so the "*1.15" row comes first, and the rows with kAny come after those
// with a definite value for the same label.
struct NoteRule
{
    Pattern label;
    Pattern value;
    QStringView name;
    QStringView otherName = {};
};

// The first rule that matches holds. The names are spelt as the libraries spell them, slips included.
constexpr NoteRule kNotes[] = {
    {Is(u"洞内用洞外"), kAny, u"洞内用洞外项目"},
    {Is(u"不装车"), kAny, u"土方不需装车时"},
    {Has(u"不装车"), kAny, u"土方不需装车时", u"土方不需装车时"},
    {Is(u"固化材料"), Has(u"*1.05"), u"粉体喷射搅拌桩桩径55cm"},
    {Is(u"固化材料"), Has(u"*1.15"), u"粉体喷射搅拌桩桩径65cm"},
    {Is(u"固化材料"), Has(u"*1.1"), u"粉体喷射搅拌桩桩径60cm"},
    {Is(u"固化材料"), Has(u"*1.2"), u"粉体喷射搅拌桩桩径70cm"},
    {Is(u"实际桩径(cm)"), Is(u"桩径130cm"), u"桩径130cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"定额*0.940"), u"桩径130cm以内", u"桩径220cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径140cm"), u"桩径140cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"定额*0.970"), u"桩径140cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径150cm"), u"桩径150cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径160cm"), u"桩径160cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"定额*0.700"), u"桩径160cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径170cm"), u"桩径170cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"定额*0.790"), u"桩径170cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径180cm"), u"桩径180cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"定额*0.890"), u"桩径180cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径190cm"), u"桩径190cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"定额*0.950"), u"桩径190cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径200cm"), u"桩径200cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径210cm"), u"桩径210cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"定额*0.930"), u"桩径210cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径220cm"), u"桩径220cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径230cm"), u"桩径230cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"定额*0.960"), u"桩径230cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"桩径240cm"), u"桩径240cm以内"},
    {Is(u"实际桩径(cm)"), Is(u"定额*0.980"), u"桩径240cm以内"},
    {Is(u"自行式铲运机"), kAny, u"采用自行式铲运机"},
    {Is(u"不连续施工,短期通行"), kAny, u"拌和层与贯入部分要通行施工车辆"},
    {Is(u"未及时铺面且通行"), Is(u"[1] 量 16.8 [961] 量 3.06 [1075] 量 0.56"), u"拌和层与贯入部分要通行施工车辆"},
    {Is(u"未及时铺面且通行"), Is(u"增:[897] [897] 量 0.83 增:[1075] [1075] 量 0.12 [851] 量 1.19"),
     u"来不铺筑面层并需通行施工车辆"},
    {Is(u"未及时铺面且通行"), kAny, u"通行施工车辆"},
    {Is(u"底层碾压"), kAny, u"废渣清除后，底层需碾压"},
    {Is(u"基坑深(m)"), Has(u"*1.05"), u"基坑挖干处土方，深7m"},
    {Is(u"基坑深(m)"), Has(u"*1.15"), u"基坑挖干处土方，深9m"},
    {Is(u"基坑深(m)"), Has(u"*1.1"), u"基坑挖干处土方，深8m", u"基坑挖湿处土方，深7m"},
    {Is(u"基坑深(m)"), Has(u"*1.2"), u"基坑挖湿处土方，深8m"},
    {Is(u"基坑深(m)"), Has(u"*1.3"), u"基坑挖湿处土方，深9m"},
    {Is(u"场地预先接桩"), kAny, u"在场地预先接桩时"},
    {Is(u"叠铺草皮"), kAny, u"采用叠铺草皮时"},
    {Is(u"推土机平整"), kAny, u"采用推土机整平土方时"},
    {Is(u"厂拌设备"), Is(u"50t/h以内"), u"采用50t/h以内厂拌设备"},
    {Is(u"厂拌设备"), Is(u"100t/h以内"), u"采用100t/h以内厂拌设备"},
    {Is(u"厂拌设备"), Is(u"200t/h以内"), u"采用200t/h以内厂拌设备"},
    {Is(u"厂拌设备"), Is(u"400t/h以内"), u"采用400t/h以内厂拌设备"},
    {Is(u"压机调整"), Is(u"压机*3"), u"分3层拌和、碾压"},
    {Is(u"压机调整"), Is(u"压机*4"), u"分4层拌和、碾压"},
    {Is(u"压机调整"), kAny, u"分2层拌和、碾压"},
    {Is(u"挖芦苇"), kAny, u"挖芦苇根"},
    {Is(u"挖芦根"), kAny, u"挖芦苇根"},
    {Is(u"翻斗车运"), Is(u"[1] 量 228.5"), u"人工挖装，翻斗车运输"},
    {Is(u"翻斗车运"), Is(u"[1] 量 220.5"), u"人工开炸装车，翻斗车运输"},
    {Is(u"翻斗车运"), kAny, u"翻斗车运输"},
    {Is(u"配合装载机"), kAny, u"配合装载机装土方"},
    {Is(u"钢筋抽换"), Has(u"换 [2001002]"), u"用HRB400替换HPB300"},
    {Is(u"钢筋抽换"), kAny, u"用HPB300替换HRB400"},
    {Is(u"拌和贯入不连续施工"), kAny, u"拌和层与贯入部分要通行施工车辆"},
    {Is(u"修整面积大于30m2"), kAny, u"每块休整面积＞30m2"},
    {Is(u"半填半挖"), kAny, u"半填半挖路槽"},
    {Is(u"打斜桩"), kAny, u"打斜桩时"},
    {Is(u"射水桩"), kAny, u"射水打桩"},
    {Is(u"六氟化硫断路器"), kAny, u"使用六氟化硫断路器时"},
};

} // namespace

// Codes such as "sh5" are shifted into the library's numbers by two series: sh5 gives 10005, sh21
// gives 10021, sh50 gives 9980 + 50 = 10030 and sh105 gives 10085. Numbers from 22 to 49 lie in
// neither series and keep their code.
QString NormalizeResourceCode(const QString& code)
{
    struct Series
    {
        int first;
        int last;
        int offset;
    };
    constexpr Series kSeries[] = {{1, 21, 10000}, {50, 105, 9980}};
    // 0 stands for "not such a code", whether the prefix or the number is missing. No series may
    // therefore begin at 0.
    const int number = code.startsWith(u"sh") ? StrToIntDef(code.sliced(2), 0) : 0;
    for (const Series& series : kSeries) {
        if (number >= series.first && number <= series.last)
            return QString::number(series.offset + number);
    }
    return code;
}

QString TranslateMortarName(const QString& name)
{
    return Renamed(name, kMortars);
}

QString NormalizeComponentName(const QString& name)
{
    return Renamed(name, kComponents);
}

// "基坑深(m)" with "定额*1.1" fits a rule that has two names, so both label and value are replaced.
// With "定额*1.2" only the label becomes a name and the value is passed on as it was.
Note TranslateNote(const Note& note)
{
    for (const NoteRule& rule : kNotes) {
        if (rule.label.Matches(note.name) && rule.value.Matches(note.text))
            return {rule.name.toString(), rule.otherName.isEmpty() ? note.text : rule.otherName.toString()};
    }
    return note;
}

} // namespace kovalt
