/*
 * Applies the edits of page setup to a report template and can take them back. An edit in
 * TemplateEditor changes a record of the model, writes that record into the document and ends in
 * Save, which stores the whole template. Before it writes, Save hands the file to the shared
 * SetupChanges, which keeps its earlier bytes. Destroying SetupChanges puts those bytes back,
 * unless Confirm has turned the current files into the confirmed copies. The SetupChanges object
 * must therefore outlive its editors.
 */
#include "reporting/catalogue/template_editor.h"

#include "data/archive/stream_archivers.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/digit_config.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "reporting/catalogue/template_file.h"
#include "reporting/catalogue/template_folders.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace kovalt {
namespace {

using Place = TemplateEditor::Place;

// What one row adds to the height of a band, for totals as well as for head and tail.
constexpr double kLayerHeight = 0.6;
constexpr double kPlaceWidth = 100.0 / TemplateEditor::kGridColumns;
constexpr double kPlaceSlack = 2.5;
constexpr int kFirstElementID = 1000;
// These numbers are positions in ElementChoices and must move with that list.
constexpr int kTableNumberChoice = 17;
constexpr int kPageCountChoice = 20;
constexpr int kCarryOverID = 3001;

QString AreaOf(BandEnd band)
{
    return band == BandEnd::Head ? u"表头"_s : u"表尾"_s;
}

bool IsAt(const PlacedItem& item, Place place)
{
    // Items need not sit exactly on the grid. A place is 12.5 wide, so a left edge from 2.5 up to
    // just under 15 counts as column 1, and anything from 90 on falls into the last column, 7.
    const int column = static_cast<int>(std::floor((item.Position.Left - kPlaceSlack) / kPlaceWidth)) + 1;
    return std::clamp(column, 0, TemplateEditor::kGridColumns - 1) == place.column &&
           NearestPixel(item.Position.FirstRow) == place.row;
}

ItemPosition PositionOf(Place place, int columns)
{
    const double left = kPlaceWidth * place.column;
    // The right edge stops at the table's: two columns from column 7 run from 87.5 to 100, not to
    // 112.5.
    return {left, std::min(100.0, left + kPlaceWidth * columns), static_cast<double>(place.row), 1};
}

// A place that is taken must not look free, or its element would be replaced unawares.
QString CaptionOf(const THeadRec& item)
{
    // The name of a digit setting is no caption for the user, so such an item shows its text or
    // its field instead.
    if (!item.Name.isEmpty() && !DigitOfKeyName(item.Name))
        return item.Name;
    const QString text = item.Prefix + item.DefaultValue;
    return text.isEmpty() && item.Field ? item.Field->Name : text;
}

// An item named after a digit setting would go on following the project.
void SetPrecision(auto& item, int precision)
{
    item.ShowInfo.Precision = precision;
    if (DigitOfKeyName(item.Name))
        item.Name.clear();
}

// The pointer leads into the container itself, so callers can edit the record in place; it is null
// when nothing matches.
template <typename Items, typename Test>
auto* FindIf(Items& items, Test test)
{
    const auto found = std::ranges::find_if(items, test);
    return found == items.end() ? nullptr : &*found;
}

} // namespace

SetupChanges::SetupChanges()
{
    const QString live = PrintSettings::LiveFile();
    // The live file must exist before it can be copied or remembered, so the defaults come first.
    // If they were needed, they are also what the destructor puts back.
    if (!QFile::exists(live))
        RestoreDefaultSettings();
    if (!QFile::exists(PrintSettings::ConfirmedFile()))
        CopyFileSafely(live, PrintSettings::ConfirmedFile());
    Remember(live);
}

SetupChanges::~SetupChanges()
{
    // Each file is restored in a guarded call of its own, since an exception that left the
    // destructor would end the program. After Confirm the map is empty and nothing happens.
    for (const auto& file : m_before)
        RunGuarded([&file] { ReplaceFile(file.first, file.second); });
}

void SetupChanges::Remember(const QString& templateFile)
{
    // The first call for a file wins. Later calls must not replace the original bytes with those
    // of an edit.
    if (!m_before.contains(templateFile))
        m_before.emplace(templateFile, ReadFile(templateFile));
}

void SetupChanges::RestoreDefaultSettings()
{
    CopyFileSafely(PrintSettings::DefaultsFile(), PrintSettings::LiveFile());
}

void SetupChanges::RestoreTemplate(const QString& templateFile)
{
    // Comes first because the fallback below reads the entry it makes, and because this
    // replacement must be undoable too.
    Remember(templateFile);
    const QString reserved = ReservedTemplateFile(templateFile);
    ReplaceFile(templateFile, QFile::exists(reserved) ? ReadFile(reserved) : m_before.at(templateFile));
}

void SetupChanges::Confirm()
{
    // The map is emptied before the first copy, so even if a copy fails the destructor will not
    // roll the changes back.
    for (const auto& [file, before] : std::exchange(m_before, {}))
        CopyFileSafely(file,
                       file == PrintSettings::LiveFile() ? PrintSettings::ConfirmedFile() : ReservedTemplateFile(file));
}

// The order is part of the logic. A text choice is found in the template under ID 1000 plus its
// position, so 数量 at 15 is 1015, and the last two entries stand for page numbers in the order of
// PageNoKind.
QStringList TemplateEditor::ElementChoices()
{
    return u" ,建设项目名称,单位工程名称,工 程  地 点,建 设  单 位,投   标   人,编制,编制人 证 号,复核,复核人 证 号,"
           "编 制  范 围,编 制  时 间,分项工程名称,分项工程编号,计 量  单 位,数量,单价,表   编   号,打印时间,"
           "工 料 机名称,总页码数,当前页码"_s.split(u',');
}

TemplateEditor::TemplateEditor(QString fileName, SetupChanges& changes)
    : m_fileName(std::move(fileName))
    , m_changes(changes)
{
    m_document.LoadFromStream(ReadReportTemplate(m_fileName));
}

// The new XML is loaded again as a test before the file is touched. If that fails, the model
// returns to what the file still holds and the error goes on to the caller. As the document is
// reloaded, fetch pointers from Columns, Totals or TextAt afresh after any edit.
void TemplateEditor::Save()
{
    const QByteArray xml = m_document.SaveToStream();
    m_changes.Remember(m_fileName);
    try {
        m_document.LoadFromStream(xml);
    } catch (const Error&) {
        m_document.LoadFromStream(ReadReportTemplate(m_fileName)); // the change would leave no usable template
        throw;
    }
    TReportArchiver archiver;
    if (!archiver.SetFileName(m_fileName) || !archiver.SaveFromStream(xml))
        throw Abort();
}

void TemplateEditor::SetTitle(const QString& text)
{
    TTitleRec* title = Report().FindTitleByID(ReportTemplate::kMainTitleID);
    if (!title || title->Content == text)
        return;
    title->Content = text;
    m_document.WriteTitleItem(*title);
    Save();
}

void TemplateEditor::SetLandscape(bool landscape)
{
    m_document.SetPaperOrientation(landscape ? u"横"_s : u"纵"_s);
    Save();
}

std::optional<double> TemplateEditor::RowHeight() const
{
    // The template's figure is a tenth of the millimetres: "0.8" is returned as 8, and
    // SetRowHeight divides by 10 again.
    const auto height = TryStrToFloat(Model().Flow.RowHeightText);
    return height ? std::optional(ToDecimal(*height * 10)) : std::nullopt;
}

bool TemplateEditor::SetRowHeight(const QString& millimetres)
{
    const auto height = TryStrToFloat(millimetres);
    if (!height || !PrintSettings::kRowMillimetres.Contains(*height)) {
        // The message spells out the bounds of kRowMillimetres, so the two must be changed
        // together.
        ShowHintMessage(height ? u"请输入1~1000范围内的数值!"_s : u"请输入数值!"_s);
        return false;
    }
    m_document.SetFlowRowHeight(FloatToStr(*height / 10));
    Save();
    return true;
}

std::optional<bool> TemplateEditor::ShowsPageSubtotal()
{
    const auto totals = Report().GetSumItemsOfType(TotalKind::Page);
    return totals.empty() ? std::nullopt : std::optional(totals.front()->Visible);
}

void TemplateEditor::ShowPageSubtotal(bool show)
{
    // Without page totals value_or yields the requested state itself, so such a template is left
    // alone, as is one already in that state.
    if (ShowsPageSubtotal().value_or(show) == show)
        return;
    const int step = show ? 1 : -1;
    // The other totals make room for the page subtotal by moving down a row, or close the gap by
    // moving up, though not above row 1.
    for (TSumRec& total : Report().Totals) {
        if (total.Kind == TotalKind::Page)
            total.Visible = show;
        else
            total.Position.FirstRow = std::max(1.0, total.Position.FirstRow + step);
        m_document.WriteTotalItem(total);
    }
    const ReportBand& band = Model().TotalBand;
    // A band of height 0 is empty although its row count stays 1. Hiding the subtotal in a band of
    // 1 row and height 0.6 gives 1 and 0; showing it again gives 1 and 0.6, not 2 rows.
    m_document.SetTotalBandHeight(band.Height == 0 ? 1 : std::max(1, band.Rows + step),
                                  std::max(0.0, RoundHalfEven(band.Height + step * kLayerHeight, 4)));
    Save();
}

std::vector<TSumRec*> TemplateEditor::Totals()
{
    std::vector<TSumRec*> totals = Report().GetSumItemsOfType(TotalKind::Grand);
    std::ranges::copy(Report().GetSumItemsOfType(TotalKind::Page), std::back_inserter(totals));
    return totals;
}

// The index counts through Totals, grand totals first; at() throws when it is out of range.
void TemplateEditor::SetTotalPrecision(int total, int precision)
{
    TSumRec& item = *Totals().at(total);
    SetPrecision(item, precision);
    m_document.WriteTotalItem(item);
    Save();
}

std::vector<TContentRec*> TemplateEditor::Columns()
{
    std::vector<TContentRec*> items;
    for (TContentRec& item : Report().FlowContents)
        items.push_back(&item);
    // Cross-tab items count only if there are no running items at all. Items without a column head
    // are dropped afterwards, so the indexes of the setters match this filtered list.
    if (items.empty()) {
        for (TCrossContentRec& item : Report().CrossItems)
            items.push_back(&item.Content);
    }
    std::erase_if(items, [](const TContentRec* item) { return !item->Column; });
    return items;
}

void TemplateEditor::WriteColumn(TContentRec& item)
{
    // The item is recognised by its address, so it must be the model's own record and not a copy.
    if (auto* cross = FindIf(Report().CrossItems, [&](const TCrossContentRec& each) { return &each.Content == &item; }))
        m_document.WriteCrossField(*cross);
    else
        m_document.WriteFlowDisplayObject(item);
}

void TemplateEditor::SetColumnTitle(int column, const QString& text)
{
    TColumnRec& head = HeadOf(*Columns().at(column));
    head.Content = text;
    m_document.WriteColumnItem(BandEnd::Head, head);
    Save();
}

bool TemplateEditor::SetColumnWidth(int column, double width)
{
    // Heads that span several columns follow too.
    const ItemPosition edited = Columns().at(column)->Column->Position;
    const auto moved = [&](double edge) {
        // Edges at or right of the column's old right edge shift by the change in width. If a
        // column from 20 to 30 becomes 15 wide, 30 turns into 35 and 50 into 55, while 20 stays.
        // The 0.001 absorbs rounding in stored edges.
        return edge > edited.Right - 0.001 ? RoundHalfEven(edge + edited.Left + width - edited.Right, 4) : edge;
    };
    const auto follow = [&](PlacedItem& item) {
        item.Position.Left = moved(item.Position.Left);
        item.Position.Right = moved(item.Position.Right);
    };

    // Starting from the present reach means that a narrower column cannot raise it. The test runs
    // before any record is changed, so a refusal leaves the model as it was.
    double reach = ColumnsReach(Report());
    const double before = reach;
    for (const PlacedItem& item : Report().ColumnHeads)
        reach = std::max(reach, moved(item.Position.Right));
    for (const PlacedItem& item : Report().Totals)
        reach = std::max(reach, moved(item.Position.Right));
    // A narrower column is welcome even while the others still reach too far.
    if (reach > kFullWidth + kWidthSlack && reach > before + kWidthSlack) {
        ShowWarningMessage(u"各列将共占页宽的%1%，超出%2%，超出部分的数字印不出来。请先减小其他列的宽度。"_s.arg(
            FormatFloat(u"0.##", reach), FormatFloat(u"0.##", reach - kFullWidth)));
        return false;
    }

    for (TColumnRec& head : Report().ColumnHeads) {
        follow(head);
        m_document.WriteColumnItem(BandEnd::Head, head);
    }
    for (TSumRec& total : Report().Totals) {
        follow(total);
        m_document.WriteTotalItem(total);
    }
    Save();
    return true;
}

void TemplateEditor::SetColumnAlign(int column, ReportAlign align)
{
    TContentRec& item = *Columns().at(column);
    item.Align = align;
    WriteColumn(item);
    Save();
}

void TemplateEditor::SetColumnPrecision(int column, int precision)
{
    TContentRec& item = *Columns().at(column);
    SetPrecision(item, precision);
    WriteColumn(item);
    Save();
}

THeadRec* TemplateEditor::TextAt(BandEnd band, Place place)
{
    return FindIf(Report().HeadItemsAt(band), [place](const THeadRec& item) { return IsAt(item, place); });
}

TPageRec* TemplateEditor::NumberAt(BandEnd band, Place place)
{
    return FindIf(Report().PageNumbers, [&](const TPageRec& number) {
        // A hidden number does not occupy its place.
        return number.Visible && number.AreaName == AreaOf(band) && IsAt(number, place);
    });
}

QString TemplateEditor::ElementAt(BandEnd band, Place place)
{
    if (const TPageRec* number = NumberAt(band, place))
        return ElementChoices().value(kPageCountChoice + static_cast<int>(number->Kind));
    const THeadRec* text = TextAt(band, place);
    return text ? CaptionOf(*text) : QString();
}

bool TemplateEditor::AddText(BandEnd band, Place place, int choice)
{
    // A parameter is preferred to a field with the same ID. Both are looked up before an item is
    // added, so a refusal leaves no half-filled item behind.
    TParamRec* parameter = Report().FindParamByID(kFirstElementID + choice);
    TFieldRec* field = parameter ? nullptr : Report().FindFieldByID(kFirstElementID + choice);
    if (!parameter && !field) {
        HintMessageBox(u"您选取了不符合本表类型的选项,请重新再选一个。"_s, u"注意"_s);
        return false;
    }
    THeadRec& item = Report().AddHeadItem(band);
    item.Name = ElementChoices().at(choice);
    item.Prefix = choice == kTableNumberChoice ? QString() : item.Name + u": "_s;
    item.Param = parameter;
    item.Field = field;
    item.Position = PositionOf(place, 2);
    m_document.WriteHeadItem(band, item);
    return true;
}

void TemplateEditor::AddNumber(BandEnd band, Place place, int choice)
{
    const auto kind = static_cast<PageNoKind>(choice - kPageCountChoice);
    // One record serves each kind of number. Choosing it again moves that record and keeps its
    // font and wording; the defaults below are for a new one.
    TPageRec* found = FindIf(Report().PageNumbers, [kind](const TPageRec& number) { return number.Kind == kind; });
    TPageRec& number = found ? *found : Report().AddPageNoItem(kind);
    if (!found) {
        constexpr int kDefaultPoints = 12;
        number.Name = ElementChoices().at(choice);
        number.Font = PrintSettings().WithFont({}, PrintSettings::Part::HeadAndTail, kDefaultPoints);
        number.Align = ReportAlign::Left;
        number.Prefix = kind == PageNoKind::PageCount ? u"共"_s : u"第"_s;
        number.Suffix = u"页"_s;
    }
    number.Visible = true;
    number.AreaName = AreaOf(band);
    number.Percent = false;
    number.Position = PositionOf(place, 1);
    m_document.WritePageNoItem(number);
}

// The lowest occupied row sets the height: an element in row 2 gives 2 rows and 1.2. An empty band
// gets a height of 0 but still a row count of 1.
void TemplateEditor::FitBand(BandEnd band)
{
    int rows = 0;
    for (const THeadRec& item : Report().HeadItemsAt(band))
        rows = std::max(rows, NearestPixel(item.Position.FirstRow));
    for (const TPageRec& number : Model().PageNumbers) {
        if (number.Visible && !number.Percent && number.AreaName == AreaOf(band))
            rows = std::max(rows, NearestPixel(number.Position.FirstRow));
    }
    m_document.SetHeadBandHeight(band, std::max(rows, 1), rows * kLayerHeight);
}

// The place is cleared first, a page number by hiding it and a text by deleting it. Choice 0 stops
// there. Clearing has to precede AddNumber, which may make the same record visible again. The band
// is fitted and saved even if AddText refuses.
bool TemplateEditor::PlaceElement(BandEnd band, Place place, int choice)
{
    if (TPageRec* number = NumberAt(band, place)) {
        number->Visible = false;
        m_document.WritePageNoItem(*number);
    } else if (const THeadRec* text = TextAt(band, place)) {
        m_document.DeleteHeadItem(band, *text);
    }
    bool placed = true;
    if (choice >= kPageCountChoice)
        AddNumber(band, place, choice);
    else if (choice > 0)
        placed = AddText(band, place, choice);
    FitBand(band);
    Save();
    return placed;
}

void TemplateEditor::RenameElement(BandEnd band, Place place, const QString& name)
{
    THeadRec* item = TextAt(band, place);
    // Page numbers are not found by TextAt and so cannot be renamed. A new name also replaces
    // whatever prefix the item had.
    if (!item || name.isEmpty() || name == item->Name)
        return;
    item->Name = name;
    item->Prefix = name + u": "_s;
    m_document.WriteHeadItem(band, *item);
    Save();
}

TPageRec* TemplateEditor::CurrentPageNumber()
{
    return FindIf(Report().PageNumbers, [](const TPageRec& number) { return number.Kind == PageNoKind::CurrentPage; });
}

std::optional<int> TemplateEditor::StartPage()
{
    const TPageRec* number = CurrentPageNumber();
    // The template stores the start page less one, so a stored 0 is page 1.
    return number ? std::optional(number->StartPage + 1) : std::nullopt;
}

void TemplateEditor::SetStartPage(int page)
{
    if (TPageRec* number = CurrentPageNumber()) {
        number->StartPage = page - 1;
        m_document.WritePageNoItem(*number);
        Save();
    }
}

std::optional<int> TemplateEditor::CarryOverPage()
{
    const TParamRec* page = Report().FindParamByID(kCarryOverID);
    // A value that is not a number reads as 0, whereas no result means that the template has no
    // such parameter.
    return page ? std::optional(StrToIntDef(page->Value.ToString(), 0)) : std::nullopt;
}

void TemplateEditor::SetCarryOverPage(int page)
{
    if (TParamRec* parameter = Report().FindParamByID(kCarryOverID)) {
        parameter->Value = page;
        m_document.WriteParameterItem(*parameter);
        Save();
    }
}

} // namespace kovalt
