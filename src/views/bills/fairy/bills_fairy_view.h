#pragma once

#include "libraries/bills/bills_fairy.h"
#include "libraries/bills/bills_lib.h"
#include "views/common/project_view.h"

#include <QMap>

#include <optional>

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kovalt {

/// 清单精灵: for a standard bill, the parameters of the chapter's wizard file with their possible values. The values
/// the user picks name the rations that 生成定额 adds to the bill being edited.
class TKvBillsFairyView : public ProjectView
{
    Q_OBJECT

public:
    explicit TKvBillsFairyView(ProjectFrame& frame, QWidget* parent = nullptr);

    QComboBox& cbChapter() const { return *m_chapters; }
    QListWidget& lbBills() const { return *m_bills; }
    QTreeWidget& wgParam() const { return *m_parameters; }
    QTreeWidget& wgBillsLib() const { return *m_library; }
    QComboBox& cbGetFeeKind() const { return *m_feeKinds; }
    const FairyParameterTree& Parameters() const { return m_tree; }

    /// Shows the parameters of the wizard bill with that code; false when its chapter has no file.
    bool LoadBill(const QString& code);
    /// Replaces the chosen values of a row, as the value list does when it closes.
    void ChooseValues(FairyParameterTree::Row& row, const std::vector<const XmlElement*>& values);
    void CreateRations();

private:
    bool LoadChapter(int chapter);
    void ShowChapter();
    void ShowParameters();
    void AddRows(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<FairyParameterTree::Row>>& rows);
    void EditValues(QTreeWidgetItem* item);
    void FillFeeKinds();
    void FillLibrary();
    void AddLibraryNodes(QTreeWidgetItem* parent, const TStdBillNode& node);
    void LibraryClicked(QTreeWidgetItem* item);
    void LibraryDoubleClicked(QTreeWidgetItem* item, int column);

    QMap<int, QString> m_chapterFiles;
    std::optional<XmlDocument> m_document;
    int m_loadedChapter = -1;
    FairyParameterTree m_tree;
    QComboBox* m_chapters = nullptr;
    QListWidget* m_bills = nullptr;
    QTreeWidget* m_parameters = nullptr;
    TBillsLibData m_standardBills;
    QTreeWidget* m_library = nullptr;
    QComboBox* m_feeKinds = nullptr;
};

/// Whether any chapter has a wizard file.
bool HasBillsFairyChapters();

} // namespace kovalt
