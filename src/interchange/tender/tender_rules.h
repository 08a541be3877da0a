#pragma once

#include <QString>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kovalt {

/// What the tender side tells the bidder of a bill row.
struct TenderBillFacts
{
    QString code;
    QString name;
    bool specialInterim = false;
    bool leaf = true;
};

/// `数据类型` of a bill row in a tender: the special provisional items, the insurance and safety items that the owner
/// prices, the ordinary leaves and the headings.
int TenderBillDataType(const TenderBillFacts& bill);

/// `数据类型` of a ration row: an item priced as material (a bought product when its price came with it), as machine,
/// or a ration.
int RationDataType(int countPriceType, int gljMode);

/// The day-work group a title names: 1 labour, 2 materials, 3 machines.
std::optional<int> DayWorkGroupKind(const QString& name);

/// The chapter numbers of the chapter bills of one section. A number taken twice goes, for the later bills, beyond the
/// highest one in steps of 100, so that every chapter stays apart.
class ChapterTable
{
public:
    struct Chapter
    {
        int billId = 0;
        QString name;
    };
    /// Throws Error naming the bill when a name carries no chapter number.
    explicit ChapterTable(std::span<const Chapter> chapters);

    /// 0 for a bill that is no chapter.
    int MapID(int billId) const;

private:
    std::vector<std::pair<int, int>> m_numbers;
};

/// The attributes of `招标信息` and the construction project's keyed properties that they hold, in document order.
std::span<const std::pair<QStringView, QStringView>> TenderInfoProperties();

} // namespace kovalt
