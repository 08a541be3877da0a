#pragma once

#include "platform/xml.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace kovalt {

/// The wizard files, one per chapter (100, 200, …), in the wizard folder of the settings: "BillsFairy<chapter>.dat".
QMap<int, QString> FindBillsFairyChapters(const QString& folder);
/// A code's chapter: its leading digits, down to the hundred ("203" and "203a" give 200). -1 without digits.
int ChapterOfCode(const QString& code);
/// The document of a wizard file. Nothing for a missing or damaged file, or one that is no XML.
std::optional<XmlDocument> ReadBillsFairyFile(const QString& fileName);

/// A wizard bill of a chapter: its children are the parameters.
struct FairyBill
{
    QString code;
    QString name;
    const XmlElement* element = nullptr;
};
std::vector<FairyBill> ListFairyBills(const XmlDocument& chapter);
/// The first whose code is the trimmed code, ignoring case.
const XmlElement* FindFairyBill(const XmlDocument& chapter, const QString& code);

/// The parameters of one wizard bill as the user fills them in: a row per parameter, and below a chosen value the
/// parameters that apply to it. Only attributes count: 名称 names a parameter, 值 shows a value, 定额号 gives a ration.
class FairyParameterTree
{
public:
    struct Row
    {
        const XmlElement* parameter = nullptr;
        /// In the order chosen.
        std::vector<const XmlElement*> chosen;
        /// For a parameter without values.
        QString freeText;
        std::vector<std::unique_ptr<Row>> children;

        QString Name() const;
        bool HasValues() const;
        /// The chosen values joined by ";".
        QString ValueText() const;
        std::vector<const XmlElement*> Values() const;
    };

    /// The first value of each parameter is chosen.
    void Load(const XmlElement* bill);
    void Clear() { m_rows.clear(); }
    const std::vector<std::unique_ptr<Row>>& Rows() const { return m_rows; }
    /// The rows in display order.
    std::vector<Row*> FlatRows() const;

    /// Replaces the row's values by these, in the parameter's order, with their own parameters below.
    static void Choose(Row& row, const std::vector<const XmlElement*>& values);

    /// The ration codes of the rows in display order, as integers written anew ("0101" gives "101"); a 定额号 that
    /// is not wholly a number gives none. Duplicates stay.
    QStringList RationCodes() const;

private:
    static void AddParameters(std::vector<std::unique_ptr<Row>>& rows, const XmlElement& parent);

    std::vector<std::unique_ptr<Row>> m_rows;
};

} // namespace kovalt
