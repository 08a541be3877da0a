#include "controls/grid/grid_fixture.h"

#include "controls/grid/editors/cell_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

namespace kovalt {

void PrintTo(const CellRect& cells, std::ostream* out)
{
    *out << '{' << cells.left << ", " << cells.top << ", " << cells.right << ", " << cells.bottom << '}';
}

GridFixture::GridFixture()
{
    QFont small = grid.font();
    small.setPixelSize(10);
    grid.setFont(small);
    grid.setFrameShape(QFrame::NoFrame);
    grid.setGeometry(0, 0, 400, 219);
    other.setGeometry(0, 330, 100, 20);
    window.resize(500, 360);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    grid.setFocus();
    QApplication::clipboard()->clear();
}

void GridFixture::Key(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window.windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

void GridFixture::Type(const QString& text)
{
    for (const QChar character : text) {
        const auto key = static_cast<Qt::Key>(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, window.windowHandle(), key, QString(character), {});
    }
}

void GridFixture::Compose(const QString& preedit, const QString& commit)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
}

QPoint GridFixture::At(int col, int row) const
{
    return grid.GetCellsRect(CellRect::Of({col, row})).center() + QPoint(1, 1);
}

QPoint GridFixture::FillHandle() const
{
    return grid.GetCellsRect(Range()).bottomRight() + QPoint(1, 1);
}

QPoint GridFixture::RangeBorder() const
{
    return grid.GetCellsRect(Range()).topLeft() + QPoint(20, 1);
}

void GridFixture::Press(QPoint position, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    QTest::mousePress(window.windowHandle(), button, modifiers, InWindow(position));
}

void GridFixture::MoveTo(QPoint position)
{
    QTest::mouseMove(window.windowHandle(), InWindow(position));
}

void GridFixture::Release(QPoint position, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    QTest::mouseRelease(window.windowHandle(), button, modifiers, InWindow(position));
}

void GridFixture::Click(QPoint position, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    Press(position, modifiers, button);
    Release(position, modifiers, button);
}

void GridFixture::DoubleClick(QPoint position)
{
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, InWindow(position));
}

void GridFixture::Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    Press(from, modifiers);
    MoveTo(to);
    Release(to, modifiers);
}

void GridFixture::Wheel(int notches, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event({}, {}, {}, {0, -120 * notches}, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid.viewport(), &event);
}

void GridFixture::Fill(QPoint origin, const QString& table)
{
    const TWQGrid::Update update(grid);
    int row = origin.y();
    for (const QString& line : table.split(u';')) {
        int col = origin.x();
        for (const QString& text : line.split(u','))
            grid.GetCell(col++, row).SetText(text);
        ++row;
    }
}

QString GridFixture::Texts(const CellRect& cells) const
{
    QString table;
    cells.ForEach([&](QPoint cell) { table += grid.GetCellText(cell) + (cell.x() + 1 < cells.right ? u',' : u';'); });
    return table.chopped(1);
}

QString GridFixture::EditorText() const
{
    const auto* edit = qobject_cast<QLineEdit*>(grid.Editor().Control());
    return edit ? edit->text() : u"<closed>"_s;
}

} // namespace kovalt
