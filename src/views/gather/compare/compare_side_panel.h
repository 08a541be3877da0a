#pragma once

#include <QGroupBox>

class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace kovalt {

class TManageProjects;

/// One side of a comparison in the report pickers: the files offered, at most one of them ticked, and whether its
/// prices are taken after the tender adjustment.
class CompareSidePanel : public QGroupBox
{
public:
    CompareSidePanel(const QString& title, TManageProjects& catalogue, QWidget* parent);

    const QString& FileName() const { return m_fileName; }
    const QString& DisplayName() const { return m_displayName; }
    void SetFile(const QString& fileName, const QString& displayName);
    /// Offers the side's own file alone, ticked.
    void Refill();
    /// Offers the file unless an item of that name is there already, and ticks that item alone, which makes it the
    /// side's file.
    void AddItem(const QString& fileName, const QString& displayName);
    bool TakesAdjustedPrices() const;
    /// While this side has no file, browsing starts at the construction project of the other side's.
    void SetOtherSide(const CompareSidePanel* other) { m_otherSide = other; }

    QListWidget& List() const { return *m_list; }

private:
    void BrowseOtherFile();
    void MoveSelected(int step);
    void Tick(QListWidgetItem* item);

    TManageProjects& m_catalogue;
    QListWidget* m_list;
    QRadioButton* m_adjusted;
    QString m_fileName;
    QString m_displayName;
    const CompareSidePanel* m_otherSide = nullptr;
};

} // namespace kovalt
