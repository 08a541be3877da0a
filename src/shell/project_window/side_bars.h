#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;
class QVBoxLayout;

namespace kovalt {

/// A column of large buttons of which one is down.
class SideBar : public QWidget
{
    Q_OBJECT

public:
    explicit SideBar(QWidget* parent = nullptr);

    void AddItem(int id, const QString& caption, const QString& icon);
    void Clear();
    /// Without a click. An id without an item chooses none.
    void Select(int id);

signals:
    void ItemClicked(int id);

private:
    QButtonGroup* m_items;
    QVBoxLayout* m_layout;
};

/// The left edge of a project window: the bar of pages, below it the bar of the lower pane, and the strips that fold
/// either away.
class SideColumn : public QWidget
{
    Q_OBJECT

public:
    explicit SideColumn(QWidget* parent = nullptr);

    SideBar& PageBar() const { return *m_pageBar; }
    SideBar& DetailBar() const { return *m_detailBar; }

    bool BarsShown() const { return !m_bars->isHidden(); }
    void ShowBars(bool shown);
    /// The second bar stands level with the lower pane.
    void ShowDetailBar(bool shown, int height);
    /// Hidden for a page without a lower pane.
    void ShowDetailStrip(bool shown);

signals:
    void DetailStripClicked();

private:
    QWidget* m_bars;
    SideBar* m_pageBar;
    SideBar* m_detailBar;
    QToolButton* m_detailStrip;
    QToolButton* m_barsStrip;
};

} // namespace kovalt
