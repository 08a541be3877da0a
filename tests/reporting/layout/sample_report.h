#pragma once

#include "platform/ini_file.h"
#include "reporting/engine/print_com.h"
#include "support/home_fixture.h"

namespace kovalt {

/// A template in pixels. The table runs from x = 50 to 750; its rows are 20 high and start at y = 140. Under them lie
/// the page total, the master total and the grand total, 20 high each, and the tail.
struct SampleTemplate
{
    enum Field { MasterID = 1, MasterName, DetailID, Kind, Name, Amount };

    int rows = 10;
    bool masters = false;
    int masterNameType = 8;
    QString display;        // 显示调整参数
    QString flowAttributes; // besides 层高
    QString kindKeys;       // more keys for the first flow item
    QString flowExtra;      // more children of the flow section
    QString cross;          // makes it a cross-tab with these attributes
    QString sections;       // any further sections

    QByteArray Xml() const;
};

/// An element with an item text.
QString ItemXml(QStringView element, const QString& text);
/// An active area of one text that stands on the totals, or hangs under the column heads when it is for page 1.
QString AreaXml(ActiveAreaKind kind, int height, const QString& text);

struct SampleRow
{
    int master = 0;
    QString kind;
    QString name;
    double amount = 0;
};

/// The amounts 1 to count, named "项目1" and so on.
std::vector<SampleRow> CountingRows(int count, int master = 0);

class SampleReport : public HomeFixture
{
protected:
    /// Masters have the IDs 0, 1, ... in the order of their names.
    void Load(const SampleTemplate& sample, const std::vector<SampleRow>& rows, const QStringList& masters = {});
    void Prepare(const SampleTemplate& sample, const std::vector<SampleRow>& rows, const QStringList& masters = {});
    TPageItem Page(int number) const { return *engine.BuildAllPages().Page(number); }

    TPrintCom engine;
};

/// The texts that are not empty.
QStringList Texts(const TPageItem& page);
/// The texts, also empty ones, of the cells of the flow that start at that x, from the top.
QStringList ColumnTexts(const TPageItem& page, int left);
/// What follows the prefix in the first text that has it; "-" when none has.
QString After(const TPageItem& page, QStringView prefix);
/// Of the first cell with the text.
ReportRect RectOf(const TPageItem& page, QStringView text);

/// Print settings that give these parts of a report (表正文, 表合计, ...) a font of that many points.
IniFile FontPoints(const std::vector<std::pair<QString, int>>& parts);
/// Every line of every text lies inside its cell, from its top to its bottom, where the cell's text is placed.
void ExpectTextInsideCells(const TPageItem& page);

void PrintTo(const ReportRect& rect, std::ostream* stream);

} // namespace kovalt
