#pragma once

#include "platform/currency.h"

#include <QString>

#include <vector>

namespace kovalt {
class TKvBillsItem;
class TKvProject;
} // namespace kovalt

namespace kovalt::bench {

/// A bill as the comparison sees it: what it is, and what it costs.
struct BillFigure
{
    QString code;
    QString name;
    Currency total;

    bool operator==(const BillFigure&) const = default;
};

/// What a round trip has to keep.
struct ProjectFigures
{
    Currency grandTotal;
    /// In tree order.
    std::vector<BillFigure> bills;
    int rations = 0;
    int resourceLines = 0;
};

/// The project with the bills of one subtree, or of the whole tree when there is no root.
ProjectFigures FiguresOf(TKvProject& project, const TKvBillsItem* root = nullptr);

/// Throws, naming the first differences, unless the copy kept every figure.
void RequireSameFigures(const QString& format, const ProjectFigures& before, const ProjectFigures& after);

} // namespace kovalt::bench
