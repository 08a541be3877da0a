/*
 * Asks where a block of bills should be pasted and returns the answer as a PasteChoice. The block
 * goes in as a tree at a position relative to the selected node or, from the clipboard only, as
 * plain text. When a preview is supplied, a button unfolds a panel with the block's bills above
 * and the rations of the selected bill below. The panel works from the form's own copy of the
 * preview, and selecting a bill is what fills the lower list.
 */
#include "views/bills/dialogs/paste_position_form.h"

#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace kovalt {

namespace {

constexpr std::pair<PastePosition, QStringView> kPositions[] = {
    {PastePosition::After, u"后项"}, {PastePosition::Before, u"前项"}, {PastePosition::Child, u"子项"}};
constexpr int kIndent = 22;
constexpr int kPreviewWidth = 620;
constexpr int kPreviewHeight = 320;

struct PreviewColumn
{
    QStringView title;
    int width;
};

constexpr PreviewColumn kBillColumns[] = {{u"编号", 120}, {u"清单编号", 90}, {u"名称", 160},
                                          {u"单位", 50},  {u"数量", 70},     {u"单价", 70}};
constexpr PreviewColumn kRationColumns[] = {{u"序号", 40}, {u"编号", 90},       {u"名称", 160},    {u"单位", 50},
                                            {u"数量", 70}, {u"工程量系数", 70}, {u"取费类别", 60}, {u"调整状态", 120}};

// Columns of the bills preview.
constexpr int kBCodeColumn = 1;
constexpr int kQuantityColumn = 4;
constexpr int kUnitPriceColumn = 5;

bool IsZeroText(const QString& text)
{
    // “0.00” and blank text count as zero. “abc” also converts to 0 but clears isNumber, so it
    // does not. The conversion has to stand left of &&, since it sets the flag read on the right.
    bool isNumber = false;
    return text.trimmed().isEmpty() || (text.toDouble(&isNumber) == 0 && isNumber);
}

QTreeWidget* CreateGrid(std::span<const PreviewColumn> columns, QWidget* parent)
{
    auto* grid = new QTreeWidget(parent);
    QStringList titles;
    for (const PreviewColumn& column : columns)
        titles << column.title.toString();
    grid->setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        grid->setColumnWidth(i, columns[i].width);
    grid->setUniformRowHeights(true);
    return grid;
}

} // namespace

TKvBillsInsPosForm::TKvBillsInsPosForm(PasteSource source, const BlockPreview* preview, QWidget* parent)
    : QDialog(parent)
    , m_asTree(new QRadioButton(u"粘贴层次结构，插入为选定节点的："_s, this))
    , m_positions(new QButtonGroup(this))
{
    setWindowTitle(u"位置选择"_s);
    const bool fromClipboard = source == PasteSource::Clipboard;

    auto* details = new QWidget(this);
    auto* row = new QHBoxLayout(details);
    row->setContentsMargins(kIndent, 0, 0, 0);
    for (const auto& [position, caption] : kPositions) {
        auto* button = new QRadioButton(caption.toString(), details);
        button->setChecked(position == PastePosition::After);
        // The enum value serves as the button's id, and Choice() casts it back. No position may
        // have the value -1, for which QButtonGroup picks an id of its own.
        m_positions->addButton(button, static_cast<int>(position));
        row->addWidget(button);
    }
    m_zeroQuantities = new QCheckBox(u"工程量清零"_s, details);
    // A widget disabled by itself stays so when its parent is enabled again. Switching between
    // tree and text therefore never makes this box available for a source other than the
    // clipboard.
    m_zeroQuantities->setEnabled(fromClipboard);
    row->addSpacing(kIndent);
    row->addWidget(m_zeroQuantities);

    // Shares its parent with m_asTree, which makes the two exclude each other. The position
    // buttons sit in another parent and keep a selection of their own.
    auto* asText = new QRadioButton(u"仅粘贴文本"_s, this);
    asText->setEnabled(fromClipboard);
    m_asTree->setChecked(true);
    connect(m_asTree, &QRadioButton::toggled, details, &QWidget::setEnabled);

    // The preview opens beside the choices, so that the dialog stays low on a small screen.
    auto* layout = new QHBoxLayout(this);
    // Keeps the dialog at the size its content needs, so it grows and shrinks with the preview
    // panel.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* choices = new QVBoxLayout;
    choices->setSpacing(10);
    choices->addWidget(m_asTree);
    choices->addWidget(details);
    choices->addWidget(asText);
    choices->addStretch();
    QDialogButtonBox* buttons = CreateKeyedOkCancel(*this);
    choices->addWidget(buttons);
    layout->addLayout(choices);
    if (preview) {
        QWidget* panel = CreatePreview(*preview);
        panel->hide();
        auto* show = new QPushButton(u"块预览(&V)"_s, this);
        show->setCheckable(true);
        connect(show, &QPushButton::toggled, this, [this, panel](bool shown) {
            panel->setVisible(shown);
            // Once the layout has given the dialog its new size.
            QTimer::singleShot(0, this, &TKvBillsInsPosForm::KeepOnScreen);
        });
        // The button box is the last item, so count() - 1 puts this button directly above it and
        // below the stretch.
        choices->insertWidget(choices->count() - 1, show, 0, Qt::AlignLeft);
        layout->addWidget(panel);
    }
}

void TKvBillsInsPosForm::KeepOnScreen()
{
    const QRect screen = this->screen()->availableGeometry();
    QRect frame = frameGeometry();
    // Right and bottom come first, so that left and top win when the dialog is larger than the
    // screen. On a screen from 0 to 1365, a frame 700 wide at 900 moves to 666; one 1500 wide
    // would land at -134 and is then brought back to 0.
    frame.moveRight(std::min(frame.right(), screen.right()));
    frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
    frame.moveLeft(std::max(frame.left(), screen.left()));
    frame.moveTop(std::max(frame.top(), screen.top()));
    move(frame.topLeft());
}

QWidget* TKvBillsInsPosForm::CreatePreview(const BlockPreview& preview)
{
    // ShowRationsOf() reads the preview whenever the selection changes, long after this call, so
    // the form keeps its own copy.
    m_preview = preview;
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setFixedSize(kPreviewWidth, kPreviewHeight);
    QTreeWidget* bills = CreateGrid(kBillColumns, splitter);
    m_rations = CreateGrid(kRationColumns, splitter);
    m_rations->setRootIsDecorated(false);

    // Parents come before their children in a preview.
    std::map<QString, QTreeWidgetItem*> byId;
    for (const BlockPreview::Bill& bill : m_preview.bills) {
        const QStringList texts{bill.code, bill.bCode, bill.name, bill.units, bill.quantity, bill.unitPrice};
        // A bill whose parent is not in the block becomes a top-level row. With bill 10 under 3
        // and bill 11 under 10, and 3 not copied, 10 goes to the top and 11 below it.
        const auto parent = byId.find(bill.parentId);
        auto* item =
            parent == byId.end() ? new QTreeWidgetItem(bills, texts) : new QTreeWidgetItem(parent->second, texts);
        item->setData(0, Qt::UserRole, bill.id);
        byId[bill.id] = item;
    }
    // A parent's quantity and price are no figures of its own, and a block of plain bills has no sub-item codes.
    bool hasBCodes = false;
    // Needs a second pass, because whether a bill has children is known only when all rows exist.
    // Only parents lose a zero; a leaf keeps its “0”, and a parent's nonzero figure stays.
    for (const BlockPreview::Bill& bill : m_preview.bills) {
        hasBCodes = hasBCodes || !bill.bCode.isEmpty();
        if (QTreeWidgetItem* item = byId[bill.id]; item->childCount() > 0)
            for (const int column : {kQuantityColumn, kUnitPriceColumn})
                if (IsZeroText(item->text(column)))
                    item->setText(column, QString());
    }
    bills->setColumnHidden(kBCodeColumn, !hasBCodes);
    bills->expandAll();
    // Connected before the first row is selected, so that this selection already lists its
    // rations. m_rations has to exist by then.
    connect(bills, &QTreeWidget::currentItemChanged, this,
            [this](const QTreeWidgetItem* current) { ShowRationsOf(current); });
    if (bills->topLevelItemCount() > 0)
        bills->setCurrentItem(bills->topLevelItem(0));
    return splitter;
}

void TKvBillsInsPosForm::ShowRationsOf(const QTreeWidgetItem* bill)
{
    // Cleared before the null test, so that losing the selection leaves an empty list instead of
    // the previous bill's rations.
    m_rations->clear();
    if (!bill)
        return;
    // The id was stored by CreatePreview() in the first column's user data; the visible texts need
    // not be unique.
    const QString id = bill->data(0, Qt::UserRole).toString();
    for (const BlockPreview::Ration& ration : m_preview.rations) {
        if (ration.billId == id)
            new QTreeWidgetItem(m_rations, {ration.serialNo, ration.code, ration.name, ration.unit, ration.quantity,
                                            ration.quantityXS, ration.feeKind, ration.adjustState});
    }
}

PasteChoice TKvBillsInsPosForm::Choice() const
{
    // For plain text the position and the zeroing box are ignored, even if they were set before
    // the switch. For a source other than the clipboard the tree is the only choice, with zeroing
    // off.
    if (!m_asTree->isChecked())
        return {PastePosition::TextOnly};
    return {static_cast<PastePosition>(m_positions->checkedId()), m_zeroQuantities->isChecked()};
}

std::optional<PasteChoice> AskPastePosition(PasteSource source, QWidget* parent, const BlockPreview* preview)
{
    TKvBillsInsPosForm form(source, preview, parent);
    return form.exec() == QDialog::Accepted ? std::optional(form.Choice()) : std::nullopt;
}

} // namespace kovalt
