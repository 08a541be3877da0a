/*
 * Exports a project as XML by running a list of queries and streaming their rows straight into the
 * file. The AddTable methods only queue SQL; Export then loads the dictionary, writes the queued
 * tables in the order they were added, and lets a callback append to the root before it is
 * finished. ExportDataInterface sets this up for a project, with the property sheet as the
 * callback. Column names and types are settled once per query, and each value is then formatted by
 * how it is stored and by its column's type.
 */
#include "model/project/data_interface.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "model/project/project_base_data.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QFile>

#include <cmath>

namespace kovalt {
namespace {

constexpr QStringView kRootName = u"Kovalt数据接口";
constexpr QStringView kRecordName = u"数据记录";
constexpr QStringView kFilePrefix = u"KVI_";
constexpr QStringView kDictionaryName = u"IntfDict.dic";

/// Dates without a time, Booleans as True and False, numbers without trailing zeros, null as nothing.
QString ValueText(const Variant& value)
{
    if (const auto* moment = value.GetIf<DateTime>())
        return moment->ToDateString();
    return value.ToString();
}

QLatin1StringView BoolText(bool value)
{
    return value ? QLatin1StringView("True") : QLatin1StringView("False");
}

/// A column of the current row, as ValueText gives it. Numbers, by far the most of what the file holds, are written
/// from the stored value without becoming a value or a text on the heap first.
void WriteValue(XmlStreamWriter& xml, const QString& name, const SqlStatement& query, int column, SqlType type)
{
    // SQLite lets a cell be stored in another form than its column declares, so both are looked
    // at. An integer 1 goes out as True in a Boolean column, through CurrencyText in a currency
    // column and through FloatText in a float column. Cases that break out of the switch take the
    // general path at the end.
    switch (query.StorageAt(column)) {
    case SqlStorage::Integer: {
        const std::int64_t value = query.Int64At(column);
        switch (type) {
        case SqlType::Boolean:
            return xml.Attribute(name, BoolText(value != 0));
        case SqlType::Currency:
            return xml.Attribute(name, CurrencyText(Currency::FromInteger(value)).View());
        case SqlType::Float:
        case SqlType::Decimal:
            return xml.Attribute(name, FloatText(static_cast<double>(value)).View());
        // A date held as a number must not be written as that number; the general path turns it
        // into a date text.
        case SqlType::DateTime:
            break;
        default:
            return xml.Attribute(name, IntegerText(value).View());
        }
        break;
    }
    case SqlStorage::Float: {
        const double value = query.DoubleAt(column);
        switch (type) {
        case SqlType::Boolean:
            return xml.Attribute(name, BoolText(value != 0));
        case SqlType::Currency:
            return xml.Attribute(name, CurrencyText(Currency::FromFloat(value)).View());
        case SqlType::DateTime:
            break;
        default:
            // Infinity and NaN have no useful text, so they give an empty attribute.
            return xml.Attribute(name, std::isfinite(value) ? FloatText(value).View() : QLatin1StringView());
        }
        break;
    }
    case SqlStorage::Text:
        // Text goes out as stored, whatever type the column declares.
        return xml.Attribute(name, QString::fromUtf8(query.Utf8At(column)));
    case SqlStorage::Null:
    case SqlStorage::Bytes:
        break;
    }
    xml.Attribute(name, ValueText(query.ValueAt(column)));
}

enum class PropertyType { Text, Date, Float };

QString PropertyTypeText(PropertyType type)
{
    switch (type) {
    case PropertyType::Date:
        return u"日期"_s;
    case PropertyType::Float:
        return u"浮点数"_s;
    case PropertyType::Text:
        break;
    }
    return u"字符串"_s;
}

// `type` is only a label for the reader. It does not format `value`, which is already text.
struct PropertyRecord
{
    QString name;
    PropertyType type;
    QString value;
};

// The position in this list becomes the record's 编号. Inserting or moving an entry renumbers those
// after it, so a new property belongs at the end.
std::vector<PropertyRecord> PropertyRecords(const TKvProjProperty& p)
{
    using enum PropertyType;
    // 编制单位 comes twice, for the author's unit and for the bidder: readers take them by number.
    // Some numbers are labelled as text, as readers have always found them.
    return {
        {u"所属建设项目"_s, Text, p.GetBuildProjectName()},
        {u"工程地点"_s, Text, p.GetProjectLocation()},
        {u"建设单位"_s, Text, p.GetBuildUnit()},
        {u"编制单位"_s, Text, p.GetAuthorUnit()},
        {u"编制单位"_s, Text, p.GetBidder()},
        {u"编制人"_s, Text, p.GetAuthor()},
        {u"编制人证号"_s, Text, p.GetAuthorCertificate()},
        {u"审核人"_s, Text, p.GetAuditor()},
        {u"审核人证号"_s, Text, p.GetAuditorCertificate()},
        {u"编制范围"_s, Text, p.GetEditRange()},
        {u"编制日期"_s, Date, p.GetEditDate().ToDateString()},
        {u"年造价上涨率"_s, Float, FloatToStr(p.GetRaiseRateByYear())},
        {u"上涨计费年限"_s, Float, FloatToStr(p.GetRaiseYear())},
        {u"机械不变费用系数"_s, Text, FloatToStr(p.GetMachineBBFeeRate())},
        {u"辅助生产现场费率"_s, Text, FloatToStr(p.GetFZFeeRate())},
        {u"是否计算高原生产费率"_s, Text, BoolText(p.GetIsCalcGYFeeRate())},
        {u"数据文件号"_s, Text, p.GetDataFileNo()},
        {u"公路等级"_s, Text, p.GetRoadLevel()},
        {u"起点桩号"_s, Text, p.GetStartCode()},
        {u"终点桩号"_s, Text, p.GetEndCode()},
        {u"路线或桥梁长度"_s, Float, FloatToStr(p.GetRoadLength())},
        {u"路基或桥梁宽度"_s, Float, p.GetRoadWidth()},
    };
}

void WritePropertySheet(XmlStreamWriter& xml, const TKvProjProperty& property)
{
    xml.StartElement(u"项目属性表"_s);
    int number = 0;
    for (const PropertyRecord& record : PropertyRecords(property)) {
        xml.StartElement(kRecordName.toString());
        // Numbers start at 1, so the two 编制单位 records are told apart as 4 and 5.
        xml.Attribute(u"编号"_s, QString::number(++number));
        xml.Attribute(u"名称"_s, record.name);
        xml.Attribute(u"数值"_s, record.value);
        xml.Attribute(u"数据类型"_s, PropertyTypeText(record.type));
        xml.EndElement();
    }
    xml.EndElement();
}

/// What outside programs read, in the order they expect it.
void AddProjectTables(TDataInterface& exporter)
{
    exporter.AddTable(u"工程量清单表"_s, u"Bills"_s,
                      u"ID, ParentID, Code, Name, Units, Quantity, UnitPrice, TotalPrice"_s);
    // The pieces are joined with nothing between them, so each one before the last has to end in a
    // space, or two words would run together.
    exporter.AddTableSQL(
        u"定额表"_s, {u"Select Code, BillsItemID, Name, Unit, Quantity, LabourFee, "_s,
                      u"MaterialFee, MachineFee, DirectWorkFee, OtherFee1, OtherFee2, OtherDirectFee, DirectFee, "_s,
                      u"LocaleFee, ManageFee, IndirectFee, Profit, Tax, BuildingFee "_s, u"From RationCalcList"_s});
    exporter.AddTable(u"定额工料机消耗量表"_s, u"GLJList"_s,
                      u"GLJID, RationID, BillsItemID, Code, Quantity, BudgetPrice, RationPrice"_s);
    exporter.AddTable(u"工料机汇总表"_s, u"ProjectGLJ"_s, u"ID, Code, Name, Unit, Amount, BasePrice, BudgetPrice"_s);
    // Adds up a resource over the rations of one bill item: quantities 2 and 3 of the same
    // resource under the same item give one row with Amount 5. AddTable cannot express the
    // grouping, so the statement is given whole.
    exporter.AddTableSQLText(u"工料机分项数量表"_s,
                             u"Select GLJID, Code, BillsItemID, Sum(Quantity) As Amount From GLJList "
                             "Group By BillsItemID, Code, GLJID Order By BillsItemID, Code"_s);
}

} // namespace

// Only a reference is kept, so the database has to outlive the exporter.
TDataInterface::TDataInterface(SqlDatabase& database)
    : m_database(database)
{
}

void TDataInterface::AddTableSQL(const QString& elementName, const QStringList& sqlLines)
{
    m_tables.push_back({elementName, sqlLines});
}

void TDataInterface::AddTableSQLText(const QString& elementName, const QString& sql)
{
    m_tables.push_back({elementName, {sql}});
}

void TDataInterface::AddTable(const QString& elementName, const QString& tableName, const QString& fieldList)
{
    // Both names go into the statement as they are, so they must be valid SQL and `fieldList` may
    // be any select list. "ID, Code" and "Bills" give "Select ID, Code From Bills".
    AddTableSQLText(elementName, u"Select %1 From %2"_s.arg(fieldList, tableName));
}

void TDataInterface::LoadDictionary()
{
    // Cleared before the early return, so that a second export without a dictionary does not reuse
    // the names of the first.
    m_dictionary.clear();
    if (m_dictionaryFileName.isEmpty() || !QFile::exists(m_dictionaryFileName))
        return;
    const QString text = ReadTextFile(m_dictionaryFileName);
    for (QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without "=" and lines that begin with it. Only the first "=" divides, so the
        // attribute's name may contain more of them. Trimming also removes the carriage return of
        // a Windows line ending, and a field given twice keeps its last name.
        if (equals > 0)
            m_dictionary.insert(line.left(equals).trimmed().toString().toCaseFolded(),
                                line.mid(equals + 1).trimmed().toString());
    }
}

void TDataInterface::WriteTable(XmlStreamWriter& xml, const TableSQL& table)
{
    SqlStatement query = m_database.Prepare(table.sql.join(QString()));
    QStringList names;
    std::vector<SqlType> types;
    for (int column = 0; column < query.ColumnCount(); ++column) {
        const QString field = query.ColumnName(column);
        // A field without an entry keeps its own name. Both sides are case-folded, so "CODE" in
        // the dictionary matches a column "Code".
        names.push_back(m_dictionary.value(field.toCaseFolded(), field));
        types.push_back(query.ColumnType(column));
    }
    // Started before the first row is fetched, so a query without rows still leaves its element in
    // the file.
    xml.StartElement(table.elementName);
    const QString record = kRecordName.toString(); // once, not for each of a few hundred thousand rows
    while (query.Step()) {
        xml.StartElement(record);
        for (int column = 0; column < names.size(); ++column)
            WriteValue(xml, names[column], query, column, types[column]);
        xml.EndElement();
    }
    xml.EndElement();
}

void TDataInterface::Export()
{
    LoadDictionary();
    ReplaceFileWith(m_outputFileName, [this](const QString& siblingPath) {
        QFile file(siblingPath);
        // Writing goes to the sibling path, but the message names the output file, which is the
        // one the user knows.
        if (!file.open(QIODevice::WriteOnly))
            throw FileError(u"无法写入文件[%1]：%2"_s.arg(m_outputFileName, file.errorString()));
        XmlStreamWriter xml(file, {.encoding = XmlEncoding::Gbk});
        xml.StartElement(kRootName.toString());
        for (const TableSQL& table : m_tables)
            WriteTable(xml, table);
        // Has to come before Finish, while the root is still open to take further elements.
        if (m_afterExport)
            m_afterExport(xml);
        xml.Finish();
    });
}

QString DataInterfaceFileName(const TKvProjBaseData& file)
{
    const QString title = file.Property().GetBudgetProjectName();
    // The name follows the budget project's title and not the project file's name: title "A1"
    // gives "KVI_A1.xml" in the project's folder, and an empty title gives "KVI_.xml".
    return ExtractFilePath(file.FileName()) + kFilePrefix.toString() +
           (title.isEmpty() ? QString() : SanitizeFileName(title)) + u".xml"_s;
}

void ExportDataInterface(const TKvProjBaseData& file)
{
    if (!GetConfigInfo().GetOutputInterfaceFile())
        return;
    // Worked out before the try block because the warning needs it too.
    const QString fileName = DataInterfaceFileName(file);
    try {
        TDataInterface exporter(file.GetConnection());
        exporter.SetDictionaryFileName(WithTrailingSlash(GetConfigInfo().DataFilePath()) + kDictionaryName.toString());
        exporter.SetOutputFileName(fileName);
        // Capturing `file` by reference is enough, since the exporter is used and destroyed within
        // this block.
        exporter.SetAfterExport([&file](XmlStreamWriter& xml) { WritePropertySheet(xml, file.Property()); });
        AddProjectTables(exporter);
        exporter.Export();
    } catch (const Error& error) {
        LogError(MessageOf(error));
        ShowWarningMessage(u"项目已保存，但接口文件[%1]未能写入：%2"_s.arg(fileName, MessageOf(error)));
    }
}

} // namespace kovalt
