#pragma once

#include "controls/widgets/tab_set.h"

#include <QFrame>

#include <functional>
#include <vector>

class QStackedLayout;
class QVBoxLayout;

namespace kovalt {

class TDornPages;

/// One page of a notebook.
class TDornPage : public QFrame
{
    Q_OBJECT

public:
    explicit TDornPage(const QString& caption = {});
    ~TDornPage() override;

    TDornPages* Container() const { return m_container; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption);

    const QString& TabName() const { return m_tabName; }
    /// Names the page after its container, and captions a page that has no caption of its own.
    void SetTabName(const QString& name);

    bool TabVisible() const { return m_tabVisible; }
    void SetTabVisible(bool visible);
    /// The page's place among the pages that show a tab; -1 when it shows none.
    int TabIndex() const;

private:
    friend class TDornPages;

    TDornPages* m_container = nullptr;
    QString m_tabName;
    bool m_tabVisible = true;
};

/// A notebook that the program itself turns: it shows exactly one of its pages.
class TDornPages : public QWidget
{
    Q_OBJECT

public:
    explicit TDornPages(QWidget* parent = nullptr);
    ~TDornPages() override;

    const std::vector<TDornPage*>& Pages() const { return m_pages; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }

    /// Appends a page that the content, when there is one, fills.
    TDornPage* AddPage(const QString& caption, QWidget* content = nullptr);
    /// Appends the page, taking it from its former container, and owns it.
    virtual void InsertPage(TDornPage* page);
    /// Hides the page and activates the one before it. The page remains a child widget.
    virtual void RemovePage(TDornPage* page);

    TDornPage* ActivePage() const { return m_activePage; }
    void SetActivePage(TDornPage* page) { ChangeActivePage(page); }
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    std::function<void(TDornPage* newPage, bool& allowChange)> OnActivePageChangeing;

signals:
    void OnActivePageChanged(kovalt::TDornPage* page);

protected:
    virtual void ChangeActivePage(TDornPage* page);
    /// A page's caption or tab visibility has changed.
    virtual void PageChanged() {}
    void AddAbovePages(QWidget* widget);

private:
    friend class TDornPage;

    void ShowPage(TDornPage* page);

    std::vector<TDornPage*> m_pages;
    TDornPage* m_activePage = nullptr;
    QVBoxLayout* m_layout;
    QStackedLayout* m_stack;
};

class TDornPagesTabs;

/// A notebook with a strip of tabs along its top edge.
class TDornPageControl : public TDornPages
{
    Q_OBJECT

public:
    explicit TDornPageControl(QWidget* parent = nullptr);

    void InsertPage(TDornPage* page) override;
    void RemovePage(TDornPage* page) override;

    /// The active page's `TabIndex`.
    int TabIndex() const;
    void SetTabIndex(int index);

    bool ShowTabs() const;
    void SetShowTabs(bool show);
    bool ShowTabEdgeLine() const;
    void SetShowTabEdgeLine(bool show);
    TDornTabDetailStyle TabStyle() const;
    void SetTabStyle(TDornTabDetailStyle style);
    QFrame::Shape BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(QFrame::Shape shape);

protected:
    void ChangeActivePage(TDornPage* page) override;
    void PageChanged() override { UpdateTabs(); }

private:
    void UpdateTabs();

    TDornPagesTabs* m_tabs;
    QFrame::Shape m_borderStyle = QFrame::NoFrame;
};

} // namespace kovalt
