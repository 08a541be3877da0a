/*
 * Builds a report template from the sections of an INI file, in which lists are stored as a count
 * and numbered keys. Small section readers collect the raw texts, and a single ItemReader, bound
 * to the report being built, turns them into items. The sections are read in a fixed order,
 * because later items refer to fields, parameters, columns and areas by ID or name.
 */
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "reporting/engine/template/template_readers.h"

namespace kovalt {
namespace {

// One section of an INI template, in which "无" stands for a value that is not there.
class IniSection
{
public:
    // The section keeps a reference to the INI file, which must outlive it, but owns its name.
    IniSection(const IniFile& ini, QString name)
        : m_ini(ini)
        , m_name(std::move(name))
    {
    }

    QString operator()(QStringView key) const
    {
        const QString value = m_ini.ReadString(m_name, key);
        return value == u"无" ? QString() : value;
    }

    int Integer(const QString& key) const { return m_ini.ReadInteger(m_name, key); }

    int Count(const QString& key) const
    {
        constexpr int kMostItems = 10'000;
        const int count = Integer(key);
        // The limit keeps a damaged count from driving a huge loop; exactly 10,000 still passes. A
        // zero or negative count gives no items, since the loops start at 1.
        if (count > kMostItems)
            throw Error(u"[%1]的%2过大。"_s.arg(m_name, key));
        return count;
    }

    // The values of stem1, stem2 and so on.
    ItemSources Items(const QString& stem, const QString& countKey = u"数量"_s) const
    {
        ItemSources sources;
        // With a count of 3, the stem 参数 reads 参数1, 参数2 and 参数3. An entry of 无 is still added, as
        // an empty source, so the later ones keep their places.
        for (int number = 1, count = Count(countKey); number <= count; ++number)
            sources.push_back({(*this)(stem + QString::number(number))});
        return sources;
    }

private:
    const IniFile& m_ini;
    QString m_name;
};

void ReadQueries(const IniSection& section, const QString& part, ReportStream& stream, ItemReader& reader)
{
    // For the part 帐单, query 2 has its text in 帐单SQL2 and its parameters in 帐单2参数1 onwards,
    // counted by 帐单2参数数量.
    for (int query = 1, count = section.Count(part + u"查询数量"_s); query <= count; ++query) {
        const QString number = QString::number(query);
        stream.Queries.push_back(
            {section.Integer(part + u"SQLOPENTYPE"_s + number), section(part + u"SQL"_s + number)});
        const QString stem = part + number;
        reader.ReadParams(section.Items(stem + u"参数"_s, stem + u"参数数量"_s), &stream);
        reader.ReadFields(section.Items(stem + u"字段"_s, stem + u"字段数量"_s), &stream);
    }
}

void ReadFlow(const IniSection& section, ReportTemplate& report, ItemReader& reader)
{
    PlaceFlowArea(report, section(u"绝对区域"));
    const QString rowHeight = section(u"层高");
    report.Flow.RowHeightText = rowHeight.isEmpty() ? u"0"_s : rowHeight;
    FitFlowRows(report, report.Flow.RowHeightText, TemplateForm::Ini);
    reader.ReadFlowContents(section.Items(u"显示对象"_s, u"显示对象数量"_s));
    reader.ReadGroups(section.Items(u"分组汇总对象"_s, u"分组汇总数量"_s));
}

void ReadCrossTab(const IniSection& section, ReportTemplate& report, ItemReader& reader)
{
    const QString rowHeight = section(u"层高");
    // Without a row height there is no cross table, even if fields are listed. With one, it
    // replaces the height that ReadFlow has set, so this must run after ReadFlow.
    if (rowHeight.isEmpty())
        return;
    report.Flow.RowHeightText = rowHeight;
    FitFlowRows(report, rowHeight, TemplateForm::Ini);
    const ItemSources items = section.Items(u"交叉字段"_s);
    // The width is given in page units and needs PixelsPerUnit, so the main table must have been
    // read.
    const double minWidth = section.Integer(u"最小宽度"_s) * report.Page.PixelsPerUnit;
    report.CrossTab = {.Present = !items.empty(), .MinColumnWidth = minWidth, .ColumnWidth = minWidth};
    reader.ReadCrossItems(items);
}

} // namespace

ReportTemplate ReadIniTemplate(const IniFile& ini, const NarrowFontHook& narrowFont)
{
    const auto section = [&ini](QStringView name) { return IniSection(ini, name.toString()); };
    ReportTemplate report;
    ItemReader reader(report, narrowFont);
    ReadMainTable(report, section(u"主表信息"), TemplateForm::Ini);
    reader.ReadParams(section(u"独立参数信息").Items(u"参数"_s));
    reader.ReadFields(section(u"独立字段信息").Items(u"字段"_s));
    ReadQueries(section(u"查询语句"), u"帐单"_s, report.BillData, reader);
    ReadQueries(section(u"查询语句"), u"流水"_s, report.FlowData, reader);
    ReadBands(report, reader, TemplateForm::Ini, [&section](const QString& name, const QString& stem) {
        return BandSource{section(name), section(name).Items(stem)};
    });
    reader.ReadBillContents(section(u"帐单显示对象信息").Items(u"帐单显示对象"_s));
    ReadFlow(section(u"流水显示对象信息"), report, reader);
    reader.ReadPictures(section(u"图形信息").Items(u"图形对象"_s));
    reader.ReadPageNumbers(section(u"页码信息").Items(u"页码"_s));
    ReadCrossTab(section(u"交叉字段信息"), report, reader);
    reader.ReadCharts(section(u"参数图形信息").Items(u"参数图形"_s));
    reader.ReadFormulas(section(u"计算式信息").Items(u"计算式"_s));
    return report;
}

} // namespace kovalt
