/*
 * Holds the state of the dialog for picking resources: the request, the limits in force, the
 * ticked keys and the view behind the grid. The switching, filtering and ticking methods all work
 * on these members, and Picked reads the result from them.
 */
#pragma once

#include "data/dataset/data_view.h"
#include "views/libraries/resources/resource_picker.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kovalt {

class ResourceTypeTree;
class TlmGridDBA;
class TWQGrid;

/// The dialog behind ShowBrowseGLJForm.
class TKvBrowseGLJForm : public QDialog
{
    Q_OBJECT

public:
    TKvBrowseGLJForm(TKvProjectRationLibs& libs, const ResourceRequest& request, QWidget* parent);
    ~TKvBrowseGLJForm() override;

    PickedResources Picked() const;

private:
    QLayout* CreateSourceRow();
    QLayout* CreateFilterRow();
    QLayout* CreateButtonRow();
    void SetUpGrid();
    void ConnectControls();

    bool ShowsUserLib() const;
    TlmDataSet* ShownTable() const;
    void SwitchSource();
    void LoadResources();
    void StartTypeTree();
    void ApplyFilter();
    void ApplyOrder();
    void LocateFirstKey();

    LibraryResourceRecord* ResourceAt(int row) const;
    void Tick(const LibraryResourceRecord& resource, bool ticked);
    void AddNewGLJ();
    void DeleteGLJ();
    void Import();

    // Must outlive the dialog.
    TKvProjectRationLibs& m_libs;
    // A copy, from which m_limits is taken again whenever a ration library is loaded.
    const ResourceRequest m_request;
    ResourceLimits m_limits; // the user's library has none
    // Ticked resources, including those filtered out of view; at first the keys of the request.
    QStringList m_keys;
    TlmDataView m_view;
    // True while LoadResources sets the controls, so that their signals are ignored.
    bool m_loading = false;

    ResourceTypeTree* m_types = nullptr;
    TWQGrid* m_grid = nullptr;
    TlmGridDBA* m_adapter = nullptr;
    QRadioButton* m_fromUserLib = nullptr;
    QComboBox* m_rationLibs = nullptr;
    QWidget* m_userLibOptions = nullptr;
    QButtonGroup* m_origin = nullptr;
    QCheckBox* m_byDate = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QGroupBox* m_categoryBox = nullptr;
    QButtonGroup* m_category = nullptr;
};

} // namespace kovalt
