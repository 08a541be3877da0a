#pragma once

#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

class QHelpEvent;

namespace kovalt {

class TDornScroller;
class TDornTabSet;

enum class TDornTabPosition { dtpTop, dtpBottom };
enum class TDornTabDetailStyle { tdsWin31, tdsNew, tdsWin32, tdsWinXP, tdsChrome };
enum class TDornTabStyle { tsStandard, tsOwnerDraw };

/// The captions of a tab strip, each with a value of its owner's choosing.
class TDornTabList
{
public:
    int Count() const { return static_cast<int>(m_tabs.size()); }
    QString Caption(int index) const { return m_tabs.at(index).caption; }
    QVariant Data(int index) const { return m_tabs.at(index).data; }
    /// The tooltip of the tab; none when empty.
    QString Hint(int index) const { return m_tabs.at(index).hint; }
    QStringList Captions() const;
    int IndexOfData(const QVariant& data) const;

    int Add(const QString& caption, const QVariant& data = {});
    /// The selected tab stays selected.
    void Insert(int index, const QString& caption, const QVariant& data = {});
    void SetCaption(int index, const QString& caption);
    void SetHint(int index, const QString& hint) { m_tabs.at(index).hint = hint; }
    /// The selected position stays; deleting the selected tab counts as a click on its successor.
    void Delete(int index);
    void Clear();

private:
    friend class TDornTabSet;

    struct Tab
    {
        QString caption;
        QVariant data;
        QString hint;
    };

    explicit TDornTabList(TDornTabSet& owner)
        : m_owner(owner)
    {
    }

    TDornTabSet& m_owner;
    std::vector<Tab> m_tabs;
};

/// How a tab strip is drawn.
struct TabSetLook
{
    TDornTabPosition TabPosition = TDornTabPosition::dtpBottom;
    TDornTabDetailStyle TabStyle = TDornTabDetailStyle::tdsWin31;
    TDornTabStyle Style = TDornTabStyle::tsStandard;
    int TabHeight = 20; // of owner-drawn tabs
    // An invalid colour is taken from the palette. The XP pair serves tdsNew and tdsWinXP.
    QColor SelectedColor;
    QColor UnselectedColor;
    QColor XPSelectedColor = Qt::white;
    QColor XPUnSelectedColor = QColor(0xF0, 0xF0, 0xE7);
    QColor BackgroundColor;
    bool DitherBackground = false;
    bool SoftTop = true;
    bool ShowEdgeLine = true;
    int StartMargin = 5;
    int EndMargin = 5;
    bool AutoScroll = true;
};

/// The look of every strip in the program: tabs that stand above their pages.
inline const TabSetLook kStandardTabs{.TabPosition = TDornTabPosition::dtpTop, .TabStyle = TDornTabDetailStyle::tdsNew};

/// A strip of tabs. Unlike QTabBar it can have no tab selected, and its owner can refuse a change.
class TDornTabSet : public QWidget
{
    Q_OBJECT

public:
    explicit TDornTabSet(QWidget* parent = nullptr, const TabSetLook& look = {});

    TDornTabList& Tabs() { return m_tabs; }
    const TDornTabList& Tabs() const { return m_tabs; }
    /// Replaces the tabs and selects the first.
    void SetTabs(const QStringList& captions);

    int TabIndex() const { return m_tabIndex; }
    /// -1 selects none. Asks `CanChange` first.
    void SetTabIndex(int index);

    int FirstIndex() const { return m_firstIndex; }
    void SetFirstIndex(int index);
    int VisibleTabs() const { return static_cast<int>(m_shown.size()); }
    void MakeTabVisible();

    const TabSetLook& Look() const { return m_look; }
    void SetLook(const TabSetLook& look);
    int TabStripHeight() const;
    int EdgeWidth() const;

    /// The text area of a tab; empty when the tab is scrolled out of view.
    QRect TabRect(int index) const;
    /// The tab that a click at the point selects, or -1.
    int TabAt(const QPoint& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    std::function<void(int newTab, bool& allowChange)> OnChange;
    std::function<void(QPainter& painter, const QRect& rect, int index, bool selected)> OnDrawTab;
    std::function<void(int index, int& tabWidth)> OnMeasureTab;

signals:
    /// Another tab has been selected.
    void OnClick();

protected:
    virtual bool CanChange(int newTab);
    virtual void DrawTab(QPainter& painter, const QRect& rect, int index, bool selected);
    virtual void MeasureTab(int index, int& tabWidth) const;

    /// Shows a tab as the selected one without asking or telling anybody.
    void ShowSelected(int index);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class TDornTabList;

    struct ShownTab
    {
        int left;
        int width;
    };

    QFont TabFont(int index) const;
    int TabTextWidth(int index) const;
    std::vector<ShownTab> CalcTabPositions(int firstIndex, int rightLimit) const;
    int RightLimit() const;
    int FirstIndexEndingWith(int lastIndex) const;
    void LayOutTabs();
    void TabsChanged();
    void GrabAccelerators();
    void PaintTab(QPainter& painter, int index);
    bool ShowHint(const QHelpEvent& event);

    TDornTabList m_tabs{*this};
    TabSetLook m_look;
    int m_tabIndex = -1;
    int m_firstIndex = 0;
    std::vector<ShownTab> m_shown;
    std::vector<int> m_shortcuts; // one for each tab, 0 without an accelerator
    TDornScroller* m_scroller;
};

} // namespace kovalt
