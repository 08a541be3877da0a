/*
 * Edits the rations behind a transport or an origin row, with up to two parameters of the current
 * ration beside them. The side given at construction selects the data view, the captions, the
 * clipboard format and the menu, so one class serves both pages. A typed parameter goes from its
 * edit box through TypeRationParam into the material data, and the signals of the data and the
 * grid lead back to ShowRationParams, which refreshes the boxes. Copy and paste carry whole
 * rations in a format of their own and leave other cell ranges to the grid.
 */
#include "views/resources/materials/material_rations_panel.h"

#include "controls/grid/clipboard/grid_clipboard.h"
#include "controls/widgets/figure_box.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/clipboard/clip_document.h"
#include "interchange/clipboard/clipboard_formats.h"
#include "interchange/clipboard/material_rations.h"
#include "interchange/clipboard/pastable_document.h"
#include "libraries/fees/fee_std_lib.h"
#include "model/fees/fee_rates.h"
#include "model/materials/editing/price_commands.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/common/pending_edit.h"
#include "views/common/project_frame.h"
#include "views/rations/ration_code_edit.h"
#include "views/resources/pane_parts.h"
#include "views/resources/record_grid.h"
#include "views/resources/resource_commands.h"

#include <QClipboard>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

namespace kovalt {
namespace {

using Ration = TMaterialData::Ration;

constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"定额编号", .width = 90},
    {.field = "Name", .title = u"名称", .width = 260},
    {.field = "Unit", .title = u"单位", .width = 70, .align = Qt::AlignHCenter, .readOnly = true},
    {.field = "Quantity", .title = u"数量", .width = 65, .align = Qt::AlignRight},
    {.field = "GYFeeKind", .title = u"高原取费类别", .width = 105},
    {.field = "AdjustState",
     .title = u"乘系数调整",
     .width = 160,
     .edit = TlmGridEditType::lgeEllipsisBtn,
     .readOnly = true},
};

constexpr int kHintWidth = 300;
constexpr int kParamWidth = 64;

} // namespace

/// Enter, or leaving it, stores what was typed; Esc takes it back.
class RationParamEdit : public QLineEdit, public PendingEdit
{
public:
    explicit RationParamEdit(std::function<void(double)> store)
        : m_store(std::move(store))
    {
        setAlignment(Qt::AlignRight);
        setFixedWidth(kParamWidth);
        // textEdited is emitted for the user's typing but not for setText, so showing a value
        // raises no message.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { TellUnlessFigureKeys(*this, text); });
    }

    void ShowValue(double value)
    {
        // The value is taken over even while the user is typing, but the typed text stays. Esc
        // then goes back to the latest value, not to the one shown when typing began.
        m_value = value;
        if (!isModified())
            Restore();
    }

    void StorePendingText() override
    {
        if (!isModified())
            return;
        // Cleared before storing: the store can lead back into ShowValue, which must be free to
        // show the new value, and a loss of focus during a message then finds nothing left to
        // store.
        setModified(false);
        RunGuarded([this] {
            // An emptied box counts as no entry, so the old value comes back instead of a zero
            // being stored.
            if (text().trimmed().isEmpty())
                return;
            if (const std::optional<Extended> value = ReadTypedFigure(text()))
                m_store(static_cast<double>(*value));
        });
        // Runs after success and failure alike. It shows m_value, which is the new figure if the
        // store has led back to ShowValue, and otherwise the previous one.
        Restore();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter and Esc are handled here and not passed to QLineEdit; both end with the whole text
        // selected, ready to be typed over.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            StorePendingText();
        } else if (event->key() == Qt::Key_Escape) {
            Restore();
        } else {
            QLineEdit::keyPressEvent(event);
            return;
        }
        selectAll();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        // Leaving the box counts as Enter, so a click elsewhere does not lose the entry.
        StorePendingText();
        QLineEdit::focusOutEvent(event);
    }

private:
    void Restore()
    {
        // The text is replaced only if it differs, which spares the cursor and selection: 1.5 is
        // shown as 1.50, and showing it again changes nothing. The flag is cleared separately
        // because setText may have been skipped.
        if (const QString shown = FormatFloat(u"0.00", m_value); shown != text())
            setText(shown);
        setModified(false);
    }

    std::function<void(double)> m_store;
    double m_value = 0;
};

MaterialRationsPanel::MaterialRationsPanel(ProjectFrame& frame, MaterialSide side, QWidget* parent)
    : QWidget(parent)
    , m_data(frame.Project().ProjectGLJ().MaterialData())
    , m_side(side)
    , m_grid(new RecordGrid(kColumns, m_data.RationsView(side)))
{
    // SetUpGrid has to run before CreateParamBox, which builds the names of the edit boxes from
    // the grid's object name.
    SetUpGrid(frame);
    CreateParamBox();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_paramBox);

    // Fills the box once by hand; after that the two signals below keep it up to date.
    ShowRationParams();
    connect(&m_data, &TMaterialData::RationParamsChanged, this, &MaterialRationsPanel::ShowRationParams);
    connect(m_grid, &RecordGrid::RecordsChanged, this, &MaterialRationsPanel::ShowRationParams);
}

void MaterialRationsPanel::SetUpGrid(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    const bool transport = m_side == MaterialSide::Transport;
    const QString kind = transport ? u"运费"_s : u"原价"_s;
    m_grid->setObjectName(transport ? u"transRations"_s : u"orgRations"_s);
    m_grid->AllowRows();
    // The multiplier column belongs to the transport side alone.
    m_grid->Adapter()[u"AdjustState"].SetVisible(transport);
    m_grid->NameRows(transport ? u"运输定额"_s : u"原价定额"_s);
    m_grid->NameSteps(project.OpManager(), [kind](const RecordGrid::Entry& entry) {
        // An entry without a record comes from a blank row, so the caption names the ration being
        // applied by the typed text.
        return entry.record ? EntryCaption(u"修改%1定额"_s.arg(kind), entry)
                            : u"套%1定额\"%2\""_s.arg(kind, entry.text);
    });
    m_grid->LockUnless([&project](const TlmDataRecord* ration, QStringView field) {
        // Only the fee kind is restricted: it needs an existing ration and a project that
        // calculates this fee. Other fields stay open on blank rows, so that a new ration can be
        // entered there.
        return field != u"GYFeeKind" || (ration && project.Property().GetIsCalcGYFeeRate());
    });
    m_grid->SetChoices(u"GYFeeKind"_s, [&project] {
        QStringList kinds;
        for (const FeeKindEntry& entry : project.FeeRates().GetFeeKindList())
            kinds.append(entry.text);
        return kinds;
    });

    auto* codeEdit = new TKvRCodeWqCellEdit;
    codeEdit->OnGetRationLib = [&project]() -> const TKvRationLib* {
        // Asked anew at each call, so the editor follows a change of the active library; without
        // one it gets null.
        const TKvProjectRationLib* active = project.RationLibs().ActiveLib();
        return active ? active->RationLib() : nullptr;
    };
    m_grid->SetEditor(u"Code"_s, codeEdit);

    // Whole rows also go to the clipboard as a material ration list, which pastes onto the current row of a price.
    const ClipFormat format = transport ? ClipFormat::TransRations : ClipFormat::OrgPriceRations;
    m_grid->OnCopy = [&project, grid = m_grid, format](const CellRect& cells, bool& allow) {
        std::vector<const TKvMaterialRationsRecord*> rations;
        for (int row = cells.top; row < cells.bottom; ++row) {
            // Blank rows inside the selection have no record and are skipped.
            if (const auto* ration = grid->Adapter().RecordAtRow<TKvMaterialRationsRecord>(row))
                rations.push_back(ration);
        }
        // The right bound is exclusive, so this tests for the full width of the columns that are
        // not fixed. A narrower selection, or one without rations, returns with allow untouched
        // and leaves the copy to the grid.
        if (rations.empty() || cells.left != grid->FixedColCount() || cells.right != grid->ColCount())
            return;
        allow = false;
        auto data = std::make_unique<QMimeData>();
        // The same rows are also put in as plain text, so programs that do not know the ration
        // format can still paste them.
        data->setText(CellsAsText(*grid, cells));
        PutClipDocument(*data, format, MaterialRationListBytes(project, rations));
        // The clipboard takes ownership of the data, hence the release.
        QGuiApplication::clipboard()->setMimeData(data.release());
    };
    m_grid->OnPaste = [&project, grid = m_grid, format, side = m_side](const CellRect&, bool& allow) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (HasClipDocument(data, format)) {
            // Refuses the grid's own paste even if the document cannot be read, so a ration list
            // is never pasted as cell text as well.
            allow = false;
            if (const auto list = ReadPastableDocument(data, format, ClipKind::MaterialRations)) {
                PasteMaterialRations(project, *list, side);
                SetMainStatusProgress(100);
            }
            return;
        }
        // Other content may go onto an existing ration. On a blank row it must start in the code
        // column, because a new ration begins with its code.
        allow =
            grid->Adapter().RecordAtRow(grid->GetCurrentRow()) || grid->FieldAt(grid->Selection().Current()) == u"Code";
    };
    m_grid->OnCellButtonClick = [&frame](QPoint) { frame.Commands().Run(u"actnAdjustTransXS"); };
    m_grid->OnShowHint = std::bind_front(&MaterialRationsPanel::FillHint, this);
    AttachResourceMenu(frame.Commands(), *m_grid, transport ? ResourceMenu::TransRations : ResourceMenu::OrgRations);
}

void MaterialRationsPanel::CreateParamBox()
{
    m_paramBox = new QWidget(this);
    auto* form = new QFormLayout(m_paramBox);
    form->setContentsMargins(8, 2, 6, 2);
    form->setVerticalSpacing(3);
    auto* title = new QLabel(u"辅助定额"_s);
    title->setAlignment(Qt::AlignHCenter);
    form->addRow(title);
    int number = 0;
    for (Param& param : m_params) {
        param.label = new QLabel;
        // The index is raised as the lambda is created, so the callback keeps 1 or 2 for good and
        // the object name below uses the same number, for example transRationsParam1.
        param.edit = new RationParamEdit([&data = m_data, side = m_side, index = ++number](double value) {
            TypeRationParam(data, side, index, value);
        });
        param.edit->setObjectName(u"%1Param%2"_s.arg(m_grid->objectName()).arg(number));
        form->addRow(param.label, param.edit);
    }
}

void MaterialRationsPanel::ShowRationParams()
{
    const Ration* ration = m_data.RationsView(m_side).CurrentRecord();
    const auto values = ration ? m_data.GetRationParams(ration->ID()) : std::vector<MaterialRationParam>();
    // With no current ration, or one without parameters, the whole box disappears. With a single
    // value the second label and edit are hidden.
    m_paramBox->setVisible(!values.empty());
    for (std::size_t index = 0; index < m_params.size(); ++index) {
        const auto [label, edit] = m_params[index];
        const bool used = index < values.size();
        label->setVisible(used);
        edit->setVisible(used);
        if (used) {
            label->setText(values[index].name);
            edit->ShowValue(values[index].value);
        }
    }
}

void MaterialRationsPanel::FillHint(QPoint cell, GridHint& hint) const
{
    const auto* ration = m_grid->Adapter().RecordAtRow<Ration>(cell.y());
    if (!ration)
        return;
    const QString field = m_grid->FieldAt(cell);
    const QString& code = ration->Code();
    const TKvProjectRationLib* library = m_data.Project().RationLibs().LibByID(ration->LibID());
    // Code and name hints come from the library, which must be found and open, and the ration
    // needs a code to look up. The hint for the fee kind depends on none of this.
    const bool known = library && library->IsOpened() && !code.isEmpty();
    if (field == u"Code" && known)
        hint.text = library->GetProjectItemText(code) + u"\n\n"_s + library->GetWorkContent(code);
    else if (field == u"Name" && known)
        hint.text = library->GetRationGLJText(code);
    else if (field == u"GYFeeKind")
        hint.text = GetFeeStdLibDM().GetFeeTypeTip(ration->GYFeeKind());
    hint.maxWidth = kHintWidth;
    // An empty text, as for a field with no hint, suppresses the hint.
    hint.canShow = !hint.text.isEmpty();
}

} // namespace kovalt
