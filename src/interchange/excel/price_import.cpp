#include "interchange/excel/price_import.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/resources/resource_key.h"
#include "interchange/excel/excel_texts.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "reporting/workbook/sheet_grid.h"

#include <QHash>
#include <QScopeGuard>

namespace kovalt {
namespace {

constexpr int kCodeColumn = 0;
constexpr int kPriceColumn = 4;

const SheetGrid* FirstSheet(const LoadedWorkbook& workbook)
{
    return workbook.sheets.empty() ? nullptr : &workbook.sheets.front();
}

/// The full codes of a price sheet's rows, the rows placed as the bills list import places them, so that "-a" after
/// 203-1 is 203-1-a, and the "-a" of 204-1 another code.
class SheetCodePath
{
public:
    QString FullCode(const QString& code)
    {
        const bool dashed = code.startsWith(u'-');
        while (!m_path.empty() && !code.startsWith(m_path.back().own + u'-') &&
               (!dashed || m_path.back().own.startsWith(u'-')))
            m_path.pop_back();
        const QString full = JoinCodes(m_path.empty() ? QString() : m_path.back().full, code);
        m_path.push_back({code, full});
        return full;
    }

private:
    struct Level
    {
        QString own;
        QString full;
    };
    std::vector<Level> m_path;
};

/// The bill's list code: its own in a budget, else its code joined to its parents' as the bills tree shows it.
QString ListCodeOf(const TKvProject& project, const TKvBillsRecord& bill)
{
    return bill.B_Code().isEmpty() ? project.BillsData().GetBillFullCode(bill.ID()) : bill.B_Code();
}

/// Each full code's price, without the codes that the sheet prices more than once: those are told and skipped.
QHash<QString, double> ReadBillPrices(const SheetGrid& sheet)
{
    QHash<QString, double> prices;
    QStringList repeated;
    UnreadNumbers numbers;
    SheetCodePath path;
    for (int row = 0; row < sheet.RowCount(); ++row) {
        const QString code = TrimmedCellText(sheet, row, kCodeColumn);
        if (!IsBillsPriceCode(code))
            continue;
        const QString fullCode = path.FullCode(code);
        // An empty price, or a word in its place, is not taken; nor is 0.
        const std::optional<double> price = numbers.ReadAmount(sheet, row, kPriceColumn);
        if (price.value_or(0) == 0)
            continue;
        const QString key = fullCode.toLower();
        if (!prices.contains(key))
            prices.insert(key, *price);
        else if (!repeated.contains(key, Qt::CaseInsensitive))
            repeated << fullCode;
    }
    for (const QString& code : std::as_const(repeated))
        prices.remove(code.toLower());
    numbers.Show();
    if (!repeated.isEmpty())
        ShowWarningMessage(u"以下清单编号在Excel文件中出现不止一次，无法确定其单价，未导入：\n"_s +
                           repeated.join(u"、"_s));
    return prices;
}

struct GLJColumns
{
    int code = -1;
    int name = -1;
    int specs = -1;
    int unit = -1;
    int price = -1;

    bool Complete() const { return code >= 0 && name >= 0 && specs >= 0 && unit >= 0 && price >= 0; }
};

GLJColumns ScanHeader(const SheetGrid& sheet, int row)
{
    GLJColumns columns;
    for (int column = 0; column < sheet.CellCount(row); ++column) {
        const QString text = TrimmedCellText(sheet, row, column);
        if (text == u"编号")
            columns.code = column;
        else if (text == u"名称")
            columns.name = column;
        else if (text == u"规格")
            columns.specs = column;
        else if (text == u"单位")
            columns.unit = column;
        else if (text == u"预算价" || text == u"单价")
            columns.price = column;
    }
    return columns;
}

/// The calculation in real time that follows the new prices. Prices that each fit can still overflow what they make
/// with their quantities: then the step is taken back, after a message, and false returned.
bool CalculatedWithin(TKvProject& project, UndoStep& step)
{
    if (!project.IsRealTimeCalc())
        return true;
    try {
        project.Calculate();
        return true;
    } catch (const ArithmeticError&) {
        step.Cancel();
        ShowWarningMessage(u"Excel文件中的价格过大，计算结果超出范围，没有导入任何价格。"_s);
        return false;
    }
}

} // namespace

bool IsBillsPriceCode(QStringView code)
{
    return !code.isEmpty() && std::ranges::all_of(code, [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
    });
}

std::optional<int> TBillsPriceImportor::ImportFile(const QString& fileName)
{
    const LoadedWorkbook workbook = LoadWorkbook(fileName);
    const SheetGrid* sheet = FirstSheet(workbook);
    if (!sheet)
        return 0;
    const QHash<QString, double> prices = ReadBillPrices(*sheet);
    if (prices.isEmpty())
        return 0;

    const ProgressScope progress(static_cast<int>(prices.size()), u"正在导入Excel文件，请稍候>>>"_s);
    UndoStep step(m_project.OpManager(), u"导入工程量清单单价文件"_s);
    const TKvBillsData::CurrentChangeLock lock(m_project.BillsData());
    int count = 0;
    for (TKvBillsRecord& bill : m_project.BillsData().Module().lmsBills().Records()) {
        const auto price = prices.constFind(ListCodeOf(m_project, bill).toLower());
        if (price == prices.cend())
            continue;
        const RecordEdit edit(bill);
        bill.SetUnitPrice(Currency::FromFloat(*price));
        bill.SetFlag(static_cast<int>(BillPricing::UnitPrice));
        bill.SetPricing(BillPricing::UnitPrice);
        SetProgress(++count, u"正在导入Excel文件，请稍候>>>"_s);
    }
    if (count == 0) {
        step.Cancel();
        return 0;
    }
    if (!CalculatedWithin(m_project, step))
        return std::nullopt;
    return count;
}

std::optional<int> TGLJPriceImportor::ImportFile(const QString& fileName)
{
    const LoadedWorkbook workbook = LoadWorkbook(fileName);
    const SheetGrid* sheet = FirstSheet(workbook);
    std::vector<std::pair<QString, double>> prices;
    GLJColumns columns;
    UnreadNumbers numbers;
    for (int row = 0; sheet && row < sheet->RowCount(); ++row) {
        if (!columns.Complete()) {
            columns = ScanHeader(*sheet, row);
            continue;
        }
        const QString code = TrimmedCellText(*sheet, row, columns.code);
        if (code.isEmpty())
            continue;
        // A row without a price, or with a word in its place, has none to give, rather than a price of 0.
        const std::optional<double> price = numbers.ReadAmount(*sheet, row, columns.price);
        if (!price)
            continue;
        const QString key =
            MakeGLJKey(code, TrimmedCellText(*sheet, row, columns.name), TrimmedCellText(*sheet, row, columns.specs),
                       TrimmedCellText(*sheet, row, columns.unit));
        prices.emplace_back(key, *price);
    }
    if (!columns.Complete()) {
        ShowWarningMessage(u"当前Excel材料预算价文件格式不正确，请参照 \"文件-导入\" 下的示例进行调整。"_s);
        return std::nullopt;
    }
    UndoStep step(m_project.OpManager(), u"导入Excel预算价"_s);
    TProjectGLJ& resources = m_project.ProjectGLJ();
    int taken = 0;
    for (const auto& [key, price] : prices) {
        if (resources.SetBudgetPriceByKey(key, Currency::FromFloat(price)))
            ++taken;
    }
    step.CancelIfEmpty();
    if (!CalculatedWithin(m_project, step))
        return std::nullopt;
    numbers.Show();
    return taken;
}

} // namespace kovalt
