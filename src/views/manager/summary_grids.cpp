/*
 * Builds property grids that show and edit the values of one catalogue node. The base class keeps
 * the node's id and makes rows that can be read, and the derived classes add the ways to edit
 * them. Rows are made once, in the constructors; their callbacks ask for the id when they run, so
 * ShowNode only has to change it and repaint. Edits go straight to the catalogue.
 */
#include "views/manager/summary_grids.h"

#include "data/archive/archiver_manager.h"
#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"
#include "projects/catalogue/property_map.h"
#include "projects/management/node_operations.h"
#include "views/common/usual_choices.h"
#include "views/manager/catalogue_grid.h"
#include "views/manager/dialogs/related_file_chooser.h"

#include <QFile>

namespace kovalt {
namespace {

// Lets through what a text like K12+345.6 needs. The bound of 0x80 is there because
// isLetterOrNumber also accepts Chinese characters and full-width digits.
bool IsMeasureKey(QChar& key)
{
    return key.unicode() < 0x80 && (key.isLetterOrNumber() || u"+-."_s.contains(key));
}

} // namespace

NodePropertyGrid::NodePropertyGrid(TManageProjects& catalogue, QWidget* parent)
    : PropertyGrid(parent)
    , m_catalogue(catalogue)
{
}

void NodePropertyGrid::ShowNode(int id)
{
    // Comes before the id changes, because write asks for the id when the typed text is handed
    // over. Showing the same node again leaves the editor open.
    if (id != m_nodeId)
        SetEditing(false);
    m_nodeId = id;
    setEnabled(m_catalogue.FindPropertiesByID(id) != nullptr);
    InvalidateAll();
}

// The row comes without write, so it is read-only until the caller adds one.
PropertyRow NodePropertyGrid::RowFor(SummaryColumn column, QStringView caption)
{
    const bool isDate = column == SummaryColumn::EditDate;
    const auto read = [this, column, isDate] {
        const QString text = m_catalogue.GetValue(m_nodeId, column);
        if (column == SummaryColumn::Total)
            return AmountText(text);
        if (column == SummaryColumn::TenderTotal)
            return TenderTotalText(text);
        // A date held as "0" is shown as an empty cell.
        return isDate && text == u"0" ? QString() : text;
    };
    return {.caption = caption.toString(), .read = read, .isDate = isDate};
}

SectionPropertiesGrid::SectionPropertiesGrid(TManageProjects& catalogue, QWidget* parent)
    : NodePropertyGrid(catalogue, parent)
{
    setObjectName(u"zgProperties"_s);
    std::vector<PropertyRow> rows;
    // The reference to the new row holds only until the vector grows again. AllowEditing is done
    // with it by then, and its callbacks capture the column, not the row.
    for (const auto& [column, caption] : SectionSummaryCaptions())
        AllowEditing(rows.emplace_back(RowFor(column, caption)), column);
    SetRows(std::move(rows));
}

void SectionPropertiesGrid::AllowEditing(PropertyRow& row, SummaryColumn column)
{
    // The cases that return leave write unset, so their cells cannot be typed into; those that
    // break get the write below.
    switch (column) {
    case SummaryColumn::ProjectType:
    case SummaryColumn::Total:
    case SummaryColumn::TenderTotal:
        return;
    case SummaryColumn::FeeRateFile:
        row.browse = [this, column] { ChooseFile(RelatedFileType::FeeRate, column); };
        return;
    case SummaryColumn::UnitPriceFile:
        row.browse = [this, column] { ChooseFile(RelatedFileType::UnitPrice, column); };
        return;
    case SummaryColumn::RoadLevel:
        row.choices = RoadLevelNames();
        break;
    case SummaryColumn::ProfitRate:
        row.choices = UsualProfitRates();
        break;
    case SummaryColumn::TaxRate:
        row.choices = UsualTaxRates();
        break;
    default:
        // Relies on the order of the enumeration: a column put between these two gets the key
        // filter as well.
        if (column >= SummaryColumn::StartCode && column <= SummaryColumn::RoadWidth)
            row.keyFilter = IsMeasureKey;
    }
    row.write = [this, column](const QString& text) {
        // A date that cannot be parsed is dropped, and the old one stays.
        if (column != SummaryColumn::EditDate || DateTime::TryParse(text))
            EditSectionValue(Catalogue(), NodeID(), column, text);
    };
}

void SectionPropertiesGrid::ChooseFile(RelatedFileType type, SummaryColumn column)
{
    // Fixed before the dialog opens, so the choice goes to this section even if the grid shows
    // another by then.
    const int sectionId = NodeID();
    const int buildProjectId = Catalogue().GetParentID(sectionId);
    // The catalogue value is turned into a file name for the dialog, and GetFileTitle turns the
    // chosen file back into a title to store.
    const QString current = Catalogue().FindRelaFileName(buildProjectId, Catalogue().GetValue(sectionId, column), type);
    const auto chosen = BrowseRelaFile(Catalogue(), Catalogue().GetNodeFullName(buildProjectId), type, current, this);
    if (chosen && !QFile::exists(*chosen))
        ShowErrorMessage(u"文件[%1]不存在！"_s.arg(*chosen));
    else if (chosen)
        EditSectionValue(Catalogue(), sectionId, column, GetFileArchiverManager().GetFileTitle(*chosen));
}

KeyedPropertiesGrid::KeyedPropertiesGrid(TManageProjects& catalogue, std::span<const TKvPropertyFieldNameMap> entries,
                                         QWidget* parent)
    : NodePropertyGrid(catalogue, parent)
{
    std::vector<PropertyRow> rows;
    for (const TKvPropertyFieldNameMap& entry : entries) {
        PropertyRow& row = rows.emplace_back(RowFor(entry.column, entry.caption));
        if (entry.key == u"RoadLevel")
            row.choices = RoadLevelNames();
        // Copies the key, because the callback outlives this constructor and must not depend on
        // the caller's entries.
        row.write = [this, key = entry.key.toString()](const QString& text) {
            Catalogue().SetBuildProjectProperty(NodeID(), key, text);
            Catalogue().Save();
        };
    }
    SetRows(std::move(rows));
}

} // namespace kovalt
