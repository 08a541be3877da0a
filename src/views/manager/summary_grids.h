#pragma once

#include "views/manager/property_grid.h"

#include <span>

namespace kovalt {

class TManageProjects;
enum class RelatedFileType;
enum class SummaryColumn;
struct TKvPropertyFieldNameMap;

/// Shows and edits what the catalogue holds about one node.
class NodePropertyGrid : public PropertyGrid
{
public:
    /// What is being typed goes to the node shown so far.
    void ShowNode(int id);

protected:
    NodePropertyGrid(TManageProjects& catalogue, QWidget* parent);

    TManageProjects& Catalogue() const { return m_catalogue; }
    int NodeID() const { return m_nodeId; }
    PropertyRow RowFor(SummaryColumn column, QStringView caption);

private:
    TManageProjects& m_catalogue;
    int m_nodeId = -1;
};

class SectionPropertiesGrid : public NodePropertyGrid
{
public:
    explicit SectionPropertiesGrid(TManageProjects& catalogue, QWidget* parent = nullptr);

private:
    void AllowEditing(PropertyRow& row, SummaryColumn column);
    void ChooseFile(RelatedFileType type, SummaryColumn column);
};

/// One page of a construction project's keyed properties.
class KeyedPropertiesGrid : public NodePropertyGrid
{
public:
    KeyedPropertiesGrid(TManageProjects& catalogue, std::span<const TKvPropertyFieldNameMap> entries,
                        QWidget* parent = nullptr);
};

} // namespace kovalt
