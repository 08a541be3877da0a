#pragma once

#include "data/archive/stream_archivers.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "reporting/catalogue/template_file.h"
#include "reporting/engine/page/output_data.h"

#include <QStringList>

namespace kovalt {

inline const QString kPricedBillsSql = u"SELECT Name, TotalPrice FROM Bills WHERE Code LIKE 'T%' ORDER BY SerialNo"_s;

/// Puts a list of names and amounts into the reports folder, and gives its path. `source` is SQL, or the number of a
/// request. The properties, divided by ";", come after those of a bills project's report and so override them.
/// `preparing` are statements that run before it, for the SQL source.
inline QString InstallListTemplate(const QString& name, const QString& source = kPricedBillsSql,
                                   QString properties = {}, const QStringList& preparing = {})
{
    const bool bySql = source.startsWith(u"SELECT");
    const QString fields =
        uR"(<指标对象 内容="[名称^名称][ID^1][数据类型^7]"/><指标对象 内容="[名称^合价][ID^2][数据类型^%1]"/>)"_s.arg(
            bySql ? 5 : 7);
    QString executed;
    for (const QString& statement : preparing)
        executed += uR"(<帐单查询对象 SQL语句="%1" SQL打开方式="1"/>)"_s.arg(statement);
    const QString data =
        (bySql ? uR"(<查询语句>%3<流水查询对象 SQL语句="%1">%2</流水查询对象></查询语句>)"_s
               : uR"(<DATASET信息>%3<流水DATASET对象 ID="%1" DATASET类型="0">%2</流水DATASET对象></DATASET信息>)"_s)
            .arg(source, fields, executed);
    const QString xml = uR"(<?xml version="1.0" encoding="UTF-8"?><报表 名称="表">
        <主表信息 页面信息="[A4][纵]" 单位="厘米" 页边距="[2][2][2][2]" 数据库信息="[驱动^%1]"/>%2
        <表题信息 高度="1.2" 层数="1"><表题 内容="[ID^1][内容^一览表][上下层^1|1][左右位置^0|100]"/></表题信息>
        <表头信息 高度="0" 层数="1"/>
        <栏头信息 高度="0.8" 层数="1">
          <栏头信息 内容="[ID^1][内容^名称][上下层^1|1][左右位置^0|70][边框^1,0,0|1,0,0|1,0,0|1,0,0]"/>
          <栏头信息 内容="[ID^2][内容^合价][上下层^1|1][左右位置^70|100][边框^1,0,0|1,0,0|1,0,0|1,0,0]"/>
        </栏头信息>
        <流水显示对象信息 层高="0.6">
          <显示对象 内容="[指标ID^1][表栏ID^1]"/><显示对象 内容="[指标ID^2][表栏ID^2][精度^2]"/>
        </流水显示对象信息>
        <表尾信息 高度="0" 层数="1"/></报表>)"_s.arg(bySql ? u"4"_s : u"6"_s, data);

    const QString path = ReportsFolder() + name + kReportTemplateExtension;
    QByteArray header(kStreamHeaderSize, '\0');
    SetReportProperties(header,
                        u"名称=%1;主版本=招投标版;调价前=是;%2"_s.arg(name, properties).replace(u";"_s, u"\r\n"_s));
    ReplaceFile(path, header);
    TReportArchiver archiver;
    archiver.SetFileName(path);
    archiver.SaveFromStream(xml.toUtf8());
    return path;
}

inline QStringList TextsOn(const TPrintComOutputData& pages, int page = 1)
{
    QStringList texts;
    if (const auto item = pages.Page(page))
        std::ranges::transform(item->Cells, std::back_inserter(texts), &TOutputCellRecord::Text);
    return texts;
}

} // namespace kovalt
