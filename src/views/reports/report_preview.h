#pragma once

#include "reporting/engine/page/output_data.h"

#include <QAbstractScrollArea>

#include <optional>

namespace kovalt {

/// Shows the pages of a report: one at its real size, or one, two or four fitted into the window. A click near the
/// sides turns the pages, and one in the middle zooms.
class ReportPreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kRealSize = 0;

    explicit ReportPreview(QWidget* parent = nullptr);

    /// At its first page. The notice stands in the place of a report without pages.
    void Show(std::optional<TPrintComOutputData> pages, const QString& notice = {});
    const std::optional<TPrintComOutputData>& Pages() const { return m_pages; }
    const QString& Notice() const { return m_notice; }
    int PageCount() const { return m_pages ? m_pages->PageCount() : 0; }

    int CurrentPage() const { return m_page; }
    void GoToPage(int page);
    /// 1, 2, 4 or kRealSize.
    int PagesPerScreen() const { return m_fits ? m_perScreen : kRealSize; }
    void SetPagesPerScreen(int count);

signals:
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Zone { First, Previous, Middle, Next, Last };

    Zone ZoneAt(int x) const;
    /// Columns by rows.
    QSize Grid() const;
    int Step() const { return m_fits ? m_perScreen : 1; }
    int FirstPageOnScreen() const { return (m_page - 1) / Step() * Step() + 1; }
    QSize RealSize() const;
    void Zoom(QPoint at);
    void Rearrange();

    std::optional<TPrintComOutputData> m_pages;
    QString m_notice;
    int m_page = 1;
    int m_perScreen = 1;
    bool m_fits = false;
    int m_wheelTurn = 0;
};

} // namespace kovalt
