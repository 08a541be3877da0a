#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace kovalt {

class RowsGrid;
class TManageProjects;
class TWQGrid;

/// The three steps of choosing what the metering check gathers: a construction project, its sections, and the
/// standard bills to map them onto.
class TGatherSelectForm : public QDialog
{
    Q_OBJECT

public:
    explicit TGatherSelectForm(TManageProjects& catalogue, QWidget* parent = nullptr);

    /// The ticked sections in the order of the list.
    std::vector<int> SectionIDs() const;
    QString StandardFileName() const;

private:
    struct Section
    {
        int id;
        QString name;
        bool ticked = true;
    };

    QWidget* CreateProjectsPage();
    QWidget* CreateSectionsPage();
    QWidget* CreateStandardsPage();
    void LoadSections(int row);
    void ShowSections();
    void LoadStandards(const QString& current = {});
    void ImportStandard();
    void ShowPage(int page);
    bool CanAccept();

    TManageProjects& m_catalogue;
    std::vector<int> m_buildProjectIds;
    std::vector<Section> m_sections;
    QStringList m_standards;
    QStackedWidget* m_pages = nullptr;
    QListWidget* m_projects = nullptr;
    TWQGrid* m_tenders = nullptr;
    RowsGrid* m_standardsGrid = nullptr;
    QLineEdit* m_standardResult = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace kovalt
