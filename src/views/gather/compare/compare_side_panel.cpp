/*
 * Lists candidate files for one side of a comparison and keeps at most one of them ticked. The
 * ticked file is mirrored in m_fileName and m_displayName, which outlast the list: Refill clears
 * the rows and rebuilds a single one from them. AddItem and Tick both update that pair, from code
 * and from the user's clicks. Code that changes check states blocks the list's signals, since Tick
 * listens to them.
 */
#include "views/gather/compare/compare_side_panel.h"

#include "platform/strings.h"
#include "views/gather/compare/compare_file_choice.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr int kFileRole = Qt::UserRole;

QToolButton* ToolButton(const QString& caption, const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setIcon(QIcon::fromTheme(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace

CompareSidePanel::CompareSidePanel(const QString& title, TManageProjects& catalogue, QWidget* parent)
    : QGroupBox(title, parent)
    , m_catalogue(catalogue)
    , m_list(new QListWidget(this))
    , m_adjusted(new QRadioButton(u"调价后"_s, this))
{
    auto* add = ToolButton(u"添加其他项目"_s, u"list-add"_s, this);
    auto* up = ToolButton(u"上移"_s, u"go-up"_s, this);
    auto* down = ToolButton(u"下移"_s, u"go-down"_s, this);
    auto* tools = new QHBoxLayout;
    tools->addWidget(add);
    tools->addWidget(up);
    tools->addWidget(down);
    tools->addStretch();

    auto* before = new QRadioButton(u"调价前"_s, this);
    // Radio buttons with the same parent exclude each other, so checking this one makes the prices
    // before adjustment the default.
    before->setChecked(true);
    auto* prices = new QHBoxLayout;
    prices->addWidget(before);
    prices->addWidget(m_adjusted);
    prices->addStretch();

    // Full names of sections run long: the list scrolls sideways rather than cut them.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_list, 1);
    layout->addLayout(prices);

    connect(add, &QToolButton::clicked, this, &CompareSidePanel::BrowseOtherFile);
    connect(up, &QToolButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QToolButton::clicked, this, [this] { MoveSelected(1); });
    // Qt emits itemChanged for a change of any item data, not only for clicks on the check box,
    // which is why AddItem blocks it while it builds a row.
    connect(m_list, &QListWidget::itemChanged, this, &CompareSidePanel::Tick);
}

void CompareSidePanel::SetFile(const QString& fileName, const QString& displayName)
{
    m_fileName = fileName;
    m_displayName = displayName;
}

void CompareSidePanel::Refill()
{
    m_list->clear();
    // With no file the list stays empty, even if a display name is left from an earlier tick.
    if (!m_fileName.isEmpty())
        AddItem(m_fileName, m_displayName);
}

void CompareSidePanel::AddItem(const QString& fileName, const QString& displayName)
{
    const QSignalBlocker quiet(m_list);
    // A name that is already listed gets no second row; the loop below then ticks the existing
    // one.
    if (m_list->findItems(displayName, Qt::MatchFixedString).isEmpty()) {
        auto* item = new QListWidgetItem(displayName, m_list);
        item->setData(kFileRole, fileName);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setToolTip(displayName);
    }
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        const bool isIt = item->text() == displayName;
        item->setCheckState(isIt ? Qt::Checked : Qt::Unchecked);
        if (isIt)
            SetFile(item->data(kFileRole).toString(), displayName);
    }
}

bool CompareSidePanel::TakesAdjustedPrices() const
{
    return m_adjusted->isChecked();
}

void CompareSidePanel::BrowseOtherFile()
{
    const QString& shown = m_displayName.isEmpty() && m_otherSide ? m_otherSide->DisplayName() : m_displayName;
    // The part before the last backslash is the construction project: "A\B\C" has it at index 3,
    // which gives "A\B". A name without a backslash gives -1, raised to 0, and so an empty string.
    const QString buildProject = shown.left(std::max<qsizetype>(shown.lastIndexOf(u'\\'), 0));
    if (const auto picked = BrowseCompareFile(this, m_catalogue, buildProject, FixedBillsFiles::Taken))
        AddItem(picked->fileName, CompareDisplayName(*picked));
}

void CompareSidePanel::MoveSelected(int step)
{
    const int row = m_list->currentRow();
    const int target = row + step;
    // No current row is -1, and the ends of the list do not wrap: row 0 moved up gives target -1,
    // and nothing happens.
    if (row < 0 || target < 0 || target >= m_list->count())
        return;
    const QSignalBlocker quiet(m_list);
    // Taking the item out and putting it back keeps its tick and file. The target still fits after
    // the removal: in rows 0 to 2, moving row 1 down leaves two rows, and inserting at 2 appends
    // it.
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(target, item);
    m_list->setCurrentItem(item);
}

void CompareSidePanel::Tick(QListWidgetItem* item)
{
    // Without the blocker, unticking another row below would call Tick again for that row, which
    // would clear m_fileName and untick the row just chosen.
    const QSignalBlocker quiet(m_list);
    const bool ticked = item->checkState() == Qt::Checked;
    // Unticking clears the file but leaves the display name, so the next browse still opens on the
    // same construction project.
    m_fileName = ticked ? item->data(kFileRole).toString() : QString();
    if (ticked)
        m_displayName = item->text();
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row) != item)
            m_list->item(row)->setCheckState(Qt::Unchecked);
    }
}

} // namespace kovalt
