#pragma once

#include "controls/combos/custom_combo_box.h"

class QListWidget;

namespace kovalt {

/// What the two combos that drop down a list of texts share. Each item may carry a value.
class ListComboBox : public TDornCustomComboBox
{
public:
    int ItemCount() const;
    QStringList Items() const;
    /// Empty outside the items.
    QString ItemText(int index) const;
    QVariant ItemData(int index) const;
    // -1 when there is none. Texts match in any case.
    int IndexOfText(const QString& text) const;
    int IndexOfData(const QVariant& data) const;

    // These leave the text alone.
    virtual void AddItem(const QString& text, const QVariant& data = {});
    virtual void SetItems(const QStringList& texts);
    /// Empties the text and the items.
    void Clear() override;

    int ItemHeight() const;
    /// Never less than the font needs.
    void SetItemHeight(int height) { m_itemHeight = height; }
    QListWidget& ListBox() const { return *m_list; }

    void DropDown() override;

protected:
    explicit ListComboBox(QWidget* parent);

    void CopyItems(const ListComboBox& source);
    int AdjustDropDownWidth() const override;

private:
    QListWidget* m_list;
    int m_itemHeight = 0;
};

/// One choice from a list, or a typed text.
class TDornComboBox : public ListComboBox
{
    Q_OBJECT

public:
    explicit TDornComboBox(QWidget* parent = nullptr);

    /// An item was picked. The handler may change the text that the combo is about to take.
    std::function<void(int index, QString& text)> OnSelectItem;

    /// The item that equals the text, or -1.
    int ItemIndex() const { return m_itemIndex < ItemCount() ? m_itemIndex : -1; }
    /// An index outside the items empties the text.
    void SetItemIndex(int index);
    /// Whether typing is completed to the first item that begins with it.
    bool AutoComplete() const { return m_autoComplete; }
    void SetAutoComplete(bool complete) { m_autoComplete = complete; }
    /// Copies the items; throws EDornComboBox for another kind of combo.
    void Assign(const TDornCustomComboBox& source);

    void SetItems(const QStringList& texts) override;
    void DropDown() override;

protected:
    virtual void ListClick(int index);

    void EditChange() override;
    void TextTyped() override;
    void Confirm() override;

private:
    void Choose(int index, const QString& text);
    void FindItemIndex();

    int m_itemIndex = -1;
    bool m_autoComplete = true;
    bool m_choosing = false;
};

/// A list with check boxes; the text is the checked items, joined by ";".
class TDornChkListComboBox : public ListComboBox
{
    Q_OBJECT

public:
    explicit TDornChkListComboBox(QWidget* parent = nullptr);

    /// At each drop-down: the place to fill the items.
    std::function<void()> OnGetData;

    bool IsChecked(int index) const;
    void SetChecked(int index, bool checked);
    QStringList CheckedItems() const;
    /// Off, a click leaves only its own item checked.
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool on) { m_multiSelect = on; }
    /// Whether the text follows the checks, and whether the checks follow the text.
    bool AutoEncode() const { return m_autoEncode; }
    bool AutoDecode() const { return m_autoDecode; }
    void SetAutoEncode(bool on) { m_autoEncode = on; }
    void SetAutoDecode(bool on) { m_autoDecode = on; }
    void EncodeText();
    void DecodeText(const QString& text);
    /// Copies the items; throws EDornComboBox for another kind of combo.
    void Assign(const TDornCustomComboBox& source);

    void AddItem(const QString& text, const QVariant& data = {}) override;
    void DropDown() override;

protected:
    void EditChange() override;
    void ShowTextHint() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Toggle(int index);

    bool m_multiSelect = true;
    bool m_autoEncode = true;
    bool m_autoDecode = true;
};

} // namespace kovalt
