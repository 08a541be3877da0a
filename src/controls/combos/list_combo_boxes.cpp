/*
 * Keeps the items of two kinds of combo in a QListWidget that the base combo gets as its drop-down
 * control. TDornComboBox ties one item index to the text: picks go through ListClick() and
 * Choose(), while EditChange() looks the index up again. TDornChkListComboBox translates between
 * check marks and a text joined by ";", with EncodeText() one way and DecodeText() the other.
 * Filling runs through the virtual SetItems() and AddItem(), so each kind can bring its own state
 * up to date.
 */
#include "controls/combos/list_combo_boxes.h"

#include "controls/grid/grid_events.h"
#include "foundation/messages/guarded.h"
#include "platform/strings.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

namespace kovalt {
namespace {

constexpr int kItemPadding = 2;
constexpr int kListPadding = 12;
constexpr int kHintMilliseconds = 3500;
constexpr QChar kSeparator = u';';

} // namespace

ListComboBox::ListComboBox(QWidget* parent)
    : TDornCustomComboBox(parent)
    , m_list(new QListWidget)
{
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, itemEntered would come only while a mouse button is held. As hovering
    // moves the current row, Confirm() can take the row under the mouse.
    m_list->setMouseTracking(true);
    connect(m_list, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) { m_list->setCurrentItem(item); });
    SetControl(m_list);
}

int ListComboBox::ItemCount() const
{
    return m_list->count();
}

QStringList ListComboBox::Items() const
{
    QStringList texts;
    for (int index = 0; index < ItemCount(); ++index)
        texts.append(ItemText(index));
    return texts;
}

QString ListComboBox::ItemText(int index) const
{
    const QListWidgetItem* const item = m_list->item(index);
    return item ? item->text() : QString();
}

QVariant ListComboBox::ItemData(int index) const
{
    const QListWidgetItem* const item = m_list->item(index);
    return item ? item->data(Qt::UserRole) : QVariant();
}

int ListComboBox::IndexOfText(const QString& text) const
{
    // MatchFixedString compares whole texts without regard to case. With no match, value(0) is
    // null and row() turns it into -1; of several matches the first is taken.
    return m_list->row(m_list->findItems(text, Qt::MatchFixedString).value(0));
}

int ListComboBox::IndexOfData(const QVariant& data) const
{
    for (int index = 0; index < ItemCount(); ++index) {
        if (ItemData(index) == data)
            return index;
    }
    return -1;
}

void ListComboBox::AddItem(const QString& text, const QVariant& data)
{
    (new QListWidgetItem(text, m_list))->setData(Qt::UserRole, data);
}

void ListComboBox::SetItems(const QStringList& texts)
{
    m_list->clear();
    for (const QString& text : texts)
        AddItem(text);
}

void ListComboBox::CopyItems(const ListComboBox& source)
{
    SetItems(source.Items());
    for (int index = 0; index < ItemCount(); ++index)
        m_list->item(index)->setData(Qt::UserRole, source.ItemData(index));
}

void ListComboBox::Clear()
{
    SetItems({});
    TDornCustomComboBox::Clear();
}

int ListComboBox::ItemHeight() const
{
    return std::max(m_itemHeight, fontMetrics().height() + kItemPadding);
}

int ListComboBox::AdjustDropDownWidth() const
{
    int widest = 0;
    for (const QString& text : Items())
        widest = std::max(widest, fontMetrics().horizontalAdvance(text));
    // One item is looked at for all: the check list gives each item a check state, plain items
    // have none. A widest text of 80 with an indicator of 13 becomes 105, then 117 with the
    // padding below, plus the scroll bar.
    if (ItemCount() > 0 && m_list->item(0)->data(Qt::CheckStateRole).isValid())
        widest += style()->pixelMetric(QStyle::PM_IndicatorWidth) + kListPadding;
    return std::max(TDornCustomComboBox::AdjustDropDownWidth(),
                    widest + kListPadding + m_list->verticalScrollBar()->sizeHint().width());
}

void ListComboBox::DropDown()
{
    for (int index = 0; index < ItemCount(); ++index)
        m_list->item(index)->setSizeHint({0, ItemHeight()});
    TDornCustomComboBox::DropDown();
}

TDornComboBox::TDornComboBox(QWidget* parent)
    : ListComboBox(parent)
{
    DropDownBox().ShowToolBar = false;
    connect(&ListBox(), &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { RunGuarded([&] { ListClick(ListBox().row(item)); }); });
}

void TDornComboBox::SetItemIndex(int index)
{
    Choose(index >= 0 && index < ItemCount() ? index : -1, ItemText(index));
}

void TDornComboBox::Choose(int index, const QString& text)
{
    // While the flag is set, EditChange() skips its lookup before Changed(), so a handler there
    // sees the chosen index even if OnSelectItem has made the text differ from the item.
    const QScopedValueRollback choosing(m_choosing, true);
    m_itemIndex = index;
    SetText(text);
}

// Of several items with one text, the chosen one stays.
void TDornComboBox::FindItemIndex()
{
    if (ItemIndex() < 0 || ItemText(m_itemIndex) != Text())
        m_itemIndex = IndexOfText(Text());
}

void TDornComboBox::EditChange()
{
    // The lookup before Changed() lets its handlers read an index that fits the text; the one
    // after it covers items or text that a handler has replaced.
    if (!m_choosing)
        FindItemIndex();
    Changed();
    FindItemIndex();
}

void TDornComboBox::SetItems(const QStringList& texts)
{
    ListComboBox::SetItems(texts);
    FindItemIndex();
}

void TDornComboBox::TextTyped()
{
    const QString typed = Text();
    const int length = static_cast<int>(typed.size());
    if (!m_autoComplete || typed.isEmpty() || lineEdit()->cursorPosition() < length)
        return;
    const QStringList items = Items();
    const auto match = std::ranges::find_if(items, [&](const QString& item) { return item.startsWith(typed); });
    // An item that was typed in full is meant, even if a longer one comes first.
    if (match == items.end() || items.contains(typed))
        return;
    // The added part is selected, so that the next key replaces it: "Be" with "Bern" in the list
    // gives "Bern" with a selection of 2 characters from position 2.
    SetText(*match);
    if (lineEdit())
        lineEdit()->setSelection(length, static_cast<int>(match->size()) - length);
}

void TDornComboBox::DropDown()
{
    // After setCurrentRow(-1) the list would take the first item as current, and Down would pass it over.
    ListBox().setCurrentIndex(ListBox().model()->index(ItemIndex(), 0));
    ListComboBox::DropDown();
    ListBox().scrollToItem(ListBox().currentItem());
}

void TDornComboBox::ListClick(int index)
{
    // The index is set before the handler runs, so ItemIndex() already gives the pick there. The
    // handler works on a copy of the item's text, and the window closes once the text is set.
    m_itemIndex = index;
    QString text = ItemText(index);
    Fire(OnSelectItem, index, text);
    Choose(index, text);
    CloseUp(Closing::Accept);
}

void TDornComboBox::Confirm()
{
    if (ListBox().selectedItems().isEmpty())
        CloseUp(Closing::Accept);
    else
        ListClick(ListBox().currentRow());
}

void TDornComboBox::Assign(const TDornCustomComboBox& source)
{
    // The cast lets derived classes pass too, and a wrong kind throws before any item has changed.
    // The text is not copied.
    const auto* const same = qobject_cast<const TDornComboBox*>(&source);
    if (!same)
        throw EDornComboBox(u"Only Allow Assign a DornComboBox."_s);
    CopyItems(*same);
}

TDornChkListComboBox::TDornChkListComboBox(QWidget* parent)
    : ListComboBox(parent)
{
    // Keys arrive at the list itself and mouse presses at its viewport, hence a filter on both.
    ListBox().installEventFilter(this);
    ListBox().viewport()->installEventFilter(this);
}

void TDornChkListComboBox::AddItem(const QString& text, const QVariant& data)
{
    ListComboBox::AddItem(text, data);
    // The whole row toggles the box, so the list itself must not.
    ListBox().item(ItemCount() - 1)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Even unchecked, the state must be set: an item without one is drawn without a box.
    SetChecked(ItemCount() - 1, false);
}

bool TDornChkListComboBox::IsChecked(int index) const
{
    const QListWidgetItem* const item = ListBox().item(index);
    return item && item->checkState() == Qt::Checked;
}

void TDornChkListComboBox::SetChecked(int index, bool checked)
{
    if (QListWidgetItem* const item = ListBox().item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList TDornChkListComboBox::CheckedItems() const
{
    QStringList checked;
    for (int index = 0; index < ItemCount(); ++index) {
        if (IsChecked(index))
            checked.append(ItemText(index));
    }
    return checked;
}

void TDornChkListComboBox::EncodeText()
{
    if (m_autoEncode)
        StoreText(CheckedItems().join(kSeparator));
    Changed();
}

void TDornChkListComboBox::DecodeText(const QString& text)
{
    // The old checks go first, so a blank text leaves none. With items A, B and C, "c;x;A" checks
    // rows 2 and 0; x yields index -1, which SetChecked() ignores. The text stays as it is until
    // EncodeText() writes it anew in list order.
    for (int index = 0; index < ItemCount(); ++index)
        SetChecked(index, false);
    if (text.trimmed().isEmpty())
        return;
    for (const QString& piece : text.split(kSeparator))
        SetChecked(IndexOfText(piece), true);
}

void TDornChkListComboBox::EditChange()
{
    if (m_autoDecode)
        DecodeText(Text());
    Changed();
}

void TDornChkListComboBox::DropDown()
{
    // Decoding before OnGetData lets the handler find checks that fit the text. Afterwards it is
    // repeated only when nothing is checked, so checks that the handler has set survive.
    if (m_autoDecode)
        DecodeText(Text());
    Fire(OnGetData);
    // Items that were filled anew have lost their checks.
    if (m_autoDecode && CheckedItems().isEmpty())
        DecodeText(Text());
    ListComboBox::DropDown();
}

void TDornChkListComboBox::Toggle(int index)
{
    if (index < 0)
        return;
    // Without multiple selection this is always true: a click on the checked item keeps it
    // checked.
    const bool check = !m_multiSelect || !IsChecked(index);
    if (!m_multiSelect)
        DecodeText({});
    SetChecked(index, check);
    RunGuarded([this] { EncodeText(); });
}

bool TDornChkListComboBox::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Qt delivers the second of two quick presses as a double-click, so that has to toggle too.
    // The event still goes on to the list, which moves its current row; Space below is swallowed
    // instead.
    if (watched == ListBox().viewport() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        if (const auto& press = static_cast<const QMouseEvent&>(*event); press.button() == Qt::LeftButton)
            Toggle(ListBox().indexAt(press.pos()).row());
    } else if (type == QEvent::KeyPress && static_cast<const QKeyEvent&>(*event).key() == Qt::Key_Space) {
        Toggle(ListBox().currentRow());
        return true;
    }
    return false;
}

void TDornChkListComboBox::ShowTextHint()
{
    if (!Text().trimmed().isEmpty())
        QToolTip::showText(mapToGlobal(rect().bottomLeft()), Qt::convertFromPlainText(CheckedItems().join(u'\n')), this,
                           {}, kHintMilliseconds);
}

void TDornChkListComboBox::Assign(const TDornCustomComboBox& source)
{
    const auto* const same = qobject_cast<const TDornChkListComboBox*>(&source);
    if (!same)
        throw EDornComboBox(u"Only Allow Assign a DornChkListComboBox!"_s);
    CopyItems(*same);
}

} // namespace kovalt
