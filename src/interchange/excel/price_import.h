#pragma once

#include <QString>

#include <optional>

namespace kovalt {

class TKvProject;

/// Sets the unit prices of the bills whose list code is in the first sheet of a workbook (code in column A, price
/// in column E), as one undo step with the calculation that follows in real time.
class TBillsPriceImportor
{
public:
    explicit TBillsPriceImportor(TKvProject& project)
        : m_project(project)
    {
    }

    /// How many bills took a price. Nothing, after one message, when the prices overflow the totals. A workbook that
    /// cannot be read throws a FileError.
    std::optional<int> ImportFile(const QString& fileName);

private:
    TKvProject& m_project;
};

/// Sets the budget prices of the project's resources from a price list headed 编号, 名称, 规格, 单位 and 预算价 (or
/// 单价), as one undo step with the calculation that follows in real time.
class TGLJPriceImportor
{
public:
    explicit TGLJPriceImportor(TKvProject& project)
        : m_project(project)
    {
    }

    /// How many rows priced a resource of the project, whether or not its price changed. Nothing, after one message,
    /// when the sheet has no such header or the prices overflow the totals. A workbook that cannot be read throws a
    /// FileError.
    std::optional<int> ImportFile(const QString& fileName);

private:
    TKvProject& m_project;
};

/// Whether the text is a list code: letters, digits and "-" only.
bool IsBillsPriceCode(QStringView code);

} // namespace kovalt
