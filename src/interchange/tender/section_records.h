#pragma once

#include "model/rations/parsed_row.h"
#include "platform/currency.h"

#include <QString>

#include <optional>
#include <vector>

namespace kovalt {

class XmlElement;

/// A row of `造价汇总表`: the name, category and chapter that a fixed or chapter bill takes, and its amount; none
/// where `金额` is empty.
struct TenderSummaryRow
{
    QString name;
    int category = 0;
    std::optional<int> chapter;
    std::optional<Currency> amount;
};

/// A row of `工程量清单表` with the rows nested in it.
struct TenderBillRow
{
    QString guid;
    std::optional<int> dataType;
    QString code;
    QString name;
    QString memo;
    QString units;
    double quantity = 0;
    Currency unitPrice;
    Currency totalPrice;
    std::optional<int> chapterCode;
    /// The ration rows of a tender file, without their IDs and serial numbers; a bid file's rows are not read.
    std::vector<ParsedRationRow> rations;
    std::vector<TenderBillRow> children;
};

/// A day-work title or detail of `计日工信息表`.
struct TenderDayWorkRow
{
    int dataType = 0;
    QString code;
    QString name;
    QString units;
    double quantity = 0;
    Currency totalPrice;
    std::vector<TenderDayWorkRow> children;
};

/// What one `公路标段工程` holds for the bills of a section.
struct TenderSectionContent
{
    std::vector<TenderSummaryRow> summary;
    std::vector<TenderBillRow> bills;
    std::vector<TenderDayWorkRow> dayWork;
};

/// Reads and checks the element. Throws Error with a message for the user when a number is no number or a day-work
/// group comes twice.
TenderSectionContent ReadTenderSection(const XmlElement& section);

} // namespace kovalt
