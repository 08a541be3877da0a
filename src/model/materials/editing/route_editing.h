#pragma once

#include "model/materials/transport_routes.h"

namespace kovalt {

class TMaterialData;

/// Whether a cell of a route takes an entry under its conveyance and its rule. Null stands for a row yet to be typed.
bool CanEditRoute(const RouteRecord* route, QStringView field);
/// The same for a material's transport row, which begins with its places.
bool CanEditTransRow(const TKvMaterialTransPriceRecord* row, QStringView field);

/// Makes a view of routes show and take names, and keep conveyance, rule and charges in line with each other.
void InstallRouteRules(TlmDataView& view, const TMaterialData& materials);

/// Saves the current transport row as a route, asking before it replaces one.
void SaveCurrentRouteAsking(TMaterialData& materials);

/// The saved routes while the user edits them. What is not saved is dropped at the end.
class RouteEditor
{
public:
    explicit RouteEditor(TMaterialData& materials);
    ~RouteEditor() noexcept;
    Q_DISABLE_COPY_MOVE(RouteEditor)

    RecordView<RouteRecord>& View() { return m_view; }
    /// Those of the project's construction project, as at the start, or those of all.
    void ShowOnlyOwn(bool onlyOwn) { m_view.SetFiltered(onlyOwn); }
    void Save() { m_routes.WriteUserFile(); }
    /// Routes from another file join those being edited, and count once saved.
    void Import() { m_routes.ImportRoutes(); }
    /// Every route as it stands now, of every construction project.
    void Export() const { m_routes.ExportRoutes(); }

private:
    TransportRoutes& m_routes;
    HistorySuspension m_unrecorded;
    RecordView<RouteRecord> m_view;
};

} // namespace kovalt
