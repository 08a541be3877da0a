/*
 * Decides which cells of a route or transport row take input, keeps a route's conveyance, rule and
 * charges consistent, and runs the saving and editing of saved routes. AppliesTo holds the rules
 * that both CanEdit functions ask. InstallRouteRules hooks a view so that codes are shown as
 * names, typed names become codes, and a changed conveyance name or rule resets the fields that
 * depend on it. RouteEditor puts its own entry check in front of those hooks and loads the user
 * file at both ends, so edits that were not written are dropped.
 */
#include "model/materials/editing/route_editing.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/materials/freight.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"

namespace kovalt {
namespace {

using Col = RouteRecord::Col;

constexpr int kRegionalRule = static_cast<int>(FreightRule::InnerMongolia);
const QString kPlacesMissing = u"请先输入起讫地点名称。"_s;

/// Nothing for a cell that depends on neither.
std::optional<bool> AppliesTo(QStringView field, int conveyance, int rule)
{
    if (field == u"Length" || field == u"ZXPrice" || field == u"ZXCount" || field == u"AddRate")
        return conveyance != kOwnTransport;
    if (field == u"Conveyance" || field == u"ConveyanceName" || field == u"UnitPrice")
        return rule != kRegionalRule;
    if (field == u"MaterialType")
        return rule == kRegionalRule;
    return {};
}

// The name decides and the code is looked up from it. Own transport then loses length, loading and
// surcharge, the same fields that AppliesTo locks for it, so no figure stays behind in a cell the
// user cannot reach.
void ApplyConveyance(RouteRecord& route, const TMaterialData& materials)
{
    route.SetConveyanceCode(materials.ConveyanceIDByName(route.ConveyanceName()));
    if (route.ConveyanceCode() != kOwnTransport)
        return;
    route.SetZXCount(0);
    for (const MoneyColumn column : {Col::Length, Col::ZXPrice, Col::AddRate})
        route.Set(column, {});
}

// Leaving the regional rule clears the material type, which is locked from then on. Entering it
// forces the lorry, because the conveyance cells get locked; name and code are set together so
// that they agree.
void ApplyRule(RouteRecord& route, const TMaterialData& materials)
{
    if (route.CalculateType() != kRegionalRule) {
        route.Clear(Col::MaterialType);
        return;
    }
    route.SetConveyanceName(materials.ConveyanceName(kByLorry));
    route.SetConveyanceCode(kByLorry);
}

} // namespace

bool CanEditRoute(const RouteRecord* route, QStringView field)
{
    // Only whether AppliesTo has an answer counts here, not the answer, so the conveyance and rule
    // passed make no difference. Locations is open in such a row, Length and UnitPrice are not.
    if (!route)
        return !AppliesTo(field, kOwnTransport, 0).has_value();
    return AppliesTo(field, route->ConveyanceCode(), route->CalculateType()).value_or(true);
}

bool CanEditTransRow(const TKvMaterialTransPriceRecord* row, QStringView field)
{
    return row ? AppliesTo(field, row->Conveyance(), row->CalculateType()).value_or(true) : field == u"Locations";
}

void InstallRouteRules(TlmDataView& view, const TMaterialData& materials)
{
    view.OnGetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&, TextPurpose) {
        if (value.GetFieldIndex() == Col::CalculateType)
            text = CalculateTypeText(value.GetAsInteger());
        else if (value.GetFieldIndex() == Col::MaterialType && !value.GetIsNull())
            text = MaterialTypeText(value.GetAsInteger());
    };
    view.OnSetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&) {
        if (value.GetFieldIndex() == Col::CalculateType)
            text = QString::number(CalculateTypeFromText(text));
        else if (value.GetFieldIndex() == Col::MaterialType)
            text = QString::number(MaterialTypeFromText(text));
        return true;
    };
    view.AfterValueChanged = [&materials](TlmValue value) {
        if (value.GetFieldIndex() == Col::ConveyanceName)
            ApplyConveyance(RecordOf<RouteRecord>(value), materials);
        else if (value.GetFieldIndex() == Col::CalculateType)
            ApplyRule(RecordOf<RouteRecord>(value), materials);
    };
}

void SaveCurrentRouteAsking(TMaterialData& materials)
{
    const auto* row = materials.lmvMtTransPrice().CurrentRecord();
    if (!row)
        return;
    if (row->Locations().isEmpty()) {
        ShowHintMessage(kPlacesMissing);
        return;
    }
    // Loaded before the look-up, so that FindRoute below searches the saved routes. The question
    // appears only when the name is taken.
    materials.Routes().LoadUserFile();
    if (!materials.Routes().FindRoute(row->Locations()) ||
        ConfirmOkCancel(u"起讫地点“%1”已存在，是否覆盖？"_s.arg(row->Locations()), u"询问"_s))
        materials.SaveCurrentRoute();
}

RouteEditor::RouteEditor(TMaterialData& materials)
    : m_routes(materials.Routes())
    , m_unrecorded(m_routes.lmsRoutes())
    , m_view(m_routes.lmsRoutes())
{
    m_routes.LoadUserFile();
    const QString owner = materials.Project().GetBuildProjectName();
    InstallRouteRules(m_view, materials);
    // A new route gets the owner that the filter below compares with, so it stays visible among
    // the project's own routes.
    m_view.AfterAddRecord = ForRecord<RouteRecord>([owner](RouteRecord& route) { route.SetFileName(owner); });
    // Must follow InstallRouteRules: it captures the handler installed there and passes on to it
    // whatever it does not settle itself.
    m_view.OnSetText = [translate = m_view.OnSetText](QString& text, TlmDataRecord& record, TlmValue value,
                                                      const TlmViewColumn& column) {
        if (value.GetFieldIndex() == Col::Locations)
            return !text.isEmpty();
        // The places come first in a new route. An entry in another cell before that cancels the
        // insertion, and Abort ends the edit.
        if (record.IsInserting() && static_cast<RouteRecord&>(record).Locations().isEmpty()) {
            record.Cancel();
            ShowHintMessage(kPlacesMissing);
            throw Abort();
        }
        return translate(text, record, value, column);
    };
    m_view.SetFilterPredicate([owner](const RouteRecord& route) { return route.FileName() == owner; });
    m_view.SetFiltered(true);
    m_view.Open();
}

RouteEditor::~RouteEditor() noexcept
{
    // The destructor is noexcept, so errors must not leave it. The view closes before the routes
    // under it are reloaded.
    RunGuarded([this] {
        m_view.Close();
        m_routes.LoadUserFile();
    });
}

} // namespace kovalt
