#include "libraries/resources/user_lib_views.h"

#include "foundation/codes/code_parts.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/figure_limits.h"
#include "libraries/resources/glj_types.h"
#include "platform/text_encoding.h"

#include <cmath>

namespace kovalt {
namespace {

using Col = UserResourceRecord::Col;

constexpr int kNoDetailType = -1;
constexpr int kShortestCode = UserLibViews::kShortestCode;
const QString kByKey = u"idxSort"_s;
const QString kByDate = u"idxDate"_s;
// By RGType.
const QStringList kOperatorKinds = {u"机械工"_s, u"船舶工"_s, u"潜水工"_s};

void AddColumns(TlmDataView& view, QStringView names)
{
    for (const QStringView name : SplitFieldNames(names))
        view.AddColumn(name.toString());
}

void AddCompanionColumns(TlmDataView& view, TlmDataSet& companions, QStringView names)
{
    for (const QStringView name : SplitFieldNames(names))
        view.AddColumn(name.toString()).SetLookup(&companions, u"ID"_s, u"ID"_s, name.toString());
}

template <typename Record>
void AddRowOfZeros(RecordTable<Record>& table, int id)
{
    if (table.Locate(u"ID", id))
        return;
    table.AddRecord([id](Record& row) {
        row.SetID(id);
        for (int column = 0; column < row.ValueCount(); ++column) {
            const TlmValue value = row.GetValue(column);
            if (IsMoneyType(value.GetDataType()) || IsFloatType(value.GetDataType()))
                value.SetAsInteger(0);
        }
    });
}

/// A view also hears of the companion rows behind its lookup columns.
UserResourceRecord* ResourceOf(TlmValue value)
{
    return dynamic_cast<UserResourceRecord*>(&value.GetRecord());
}

void FollowChange(UserResourceRecord& resource, int column, ResourceType viewType)
{
    const bool keepsDetailType = viewType == ResourceType::Equipment && resource.DetailType() != 0;
    const bool isReadyMixed = resource.CalculateType() == static_cast<int>(MaterialCategory::ReadyMixedConcrete);

    if (column == Col::Code && !keepsDetailType)
        resource.SetDetailType(CodePrefixNumber(resource.Code()));
    else if (column == Col::CalculateType && viewType == ResourceType::Material && isReadyMixed)
        resource.SetBasePrice({});
    else if (column == Col::Name && viewType == ResourceType::SemiFinished && resource.ShortName().isEmpty())
        resource.SetShortName(resource.Name());
}

/// A mix is made of its components, so none can take less than nothing, nor more than a quantity can hold.
bool AcceptsComponentAmount(const Variant& amount)
{
    if (amount.IsNull())
        return true;
    if (!FitsAnAmount(amount.ToExtended()))
        return RefuseOutOfRange();
    if (amount.ToDouble() < 0) {
        ShowWarningMessage(u"消耗量不能为负数。"_s);
        return false;
    }
    return true;
}

} // namespace

UserLibViews::UserLibViews(TGLJLib& library)
    : m_library(library)
    , m_all(library.GLJList(), kByKey)
    , m_materials(library.GLJList(), kByKey)
    , m_equipment(library.GLJList(), kByKey)
    , m_machines(library.GLJList(), kByKey)
    , m_mixes(library.GLJList(), kByKey)
    , m_components(library.Con_GLJ(), kByKey)
    , m_componentChoices(library.ConGLJList())
{
    AddColumns(m_all, u"Code Name Specs Unit BasePrice Type New DetailType ShortName SortParam CalculateType "
                      u"Name2 Unit2 NotLocal");
    AddColumns(m_equipment, u"Code Name Specs Unit BasePrice Type DetailType");
    AddColumns(m_mixes, u"ID Code Name Specs Unit New ShortName");
    AddColumns(m_components, u"ConcreteID GLJCode GLJName GLJSpecs GLJUnit AMount New");
    AddColumns(m_componentChoices, kResourceKeyFields);
    SetUpMaterials();
    SetUpEquipment();
    SetUpMachines();

    SetUpTypeView(ResourceType::Material, {});
    SetUpTypeView(ResourceType::Equipment, {});
    SetUpTypeView(ResourceType::Machine, u"台班");
    SetUpTypeView(ResourceType::SemiFinished, u"m3");

    m_components.SetMasterField(u"ID"_s);
    m_components.SetKeyField(u"ConcreteID"_s);
    m_components.SetMasterDataView(&m_mixes);
    m_components.BeforeValueChange = [](TlmValue value, const Variant& newValue) {
        return value.GetFieldIndex() != UserComponentRecord::Col::AMount || AcceptsComponentAmount(newValue);
    };
}

void UserLibViews::OpenViews()
{
    if (!m_library.IsOpen())
        return;
    for (TlmDataView* view : std::initializer_list<TlmDataView*>{&m_all, &m_materials, &m_equipment, &m_machines,
                                                                 &m_mixes, &m_components, &m_componentChoices})
        view->Open();
}

void UserLibViews::SetSortByDate(bool byDate)
{
    for (ResourceView* view : {&m_materials, &m_equipment, &m_machines, &m_mixes})
        view->SetIndexName(byDate ? kByDate : kByKey);
    // The current row stays, so another mix may be in it now.
    if (m_mixes.Active())
        m_components.SetMasterDataView(&m_mixes);
}

UserLibViews::ResourceView* UserLibViews::OfType(ResourceType type)
{
    switch (type) {
    case ResourceType::Material:
        return &m_materials;
    case ResourceType::Equipment:
        return &m_equipment;
    case ResourceType::Machine:
        return &m_machines;
    case ResourceType::SemiFinished:
        return &m_mixes;
    default:
        return nullptr;
    }
}

void UserLibViews::SetUpTypeView(ResourceType type, QStringView newUnit)
{
    ResourceView& view = *OfType(type);
    view.SetFilterPredicate(
        [type](const UserResourceRecord& resource) { return resource.Type() == static_cast<int>(type); });
    view.SetFiltered(true);

    view.AfterAddRecord = ForRecord<UserResourceRecord>(
        [this, type, newUnit](UserResourceRecord& resource) { InitResource(resource, type, newUnit); });
    view.BeforeValueChange = [this](TlmValue value, const Variant& newValue) {
        const UserResourceRecord* resource = ResourceOf(value);
        return !resource || value.GetFieldIndex() != Col::Code || AcceptCode(*resource, newValue.ToString());
    };
    view.AfterValueChanged = [this, type](TlmValue value) {
        UserResourceRecord* resource = ResourceOf(value);
        if (!resource)
            return;
        if (value.GetFieldIndex() == Col::Name)
            GiveNewCode(*resource, type);
        FollowChange(*resource, value.GetFieldIndex(), type);
    };
    view.OnNeedLookupRecord = [this, type, &view](TlmDataRecord& record, const TlmViewColumn& column,
                                                  const QString& text) {
        AddCompanion(static_cast<UserResourceRecord&>(record).ID(), type);
        if (const int row = view.IndexOf(&record); view.GetCellValue(row, column.Index()))
            view.SetCellText(row, column.Index(), text);
    };
}

void UserLibViews::SetUpMaterials()
{
    AddColumns(m_materials, u"Code Name Specs Unit BasePrice Type CalculateType");
    AddCompanionColumns(m_materials, m_library.MaterialDatas(), u"MZRate ZXRate SHRate BGRate SRate");

    m_materials.OnGetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn& column,
                               TextPurpose) {
        if (column.FieldName() == u"Type")
            text = GetGLJTypeName(static_cast<ResourceType>(value.GetAsInteger()));
        else if (column.FieldName() == u"CalculateType")
            text = GetMaterialCategoryName(static_cast<MaterialCategory>(value.GetAsInteger()));
    };
    m_materials.OnSetText = [](QString& text, TlmDataRecord&, TlmValue, const TlmViewColumn& column) {
        if (column.FieldName() == u"Type")
            text = QString::number(static_cast<int>(GetGLJTypeByName(text)));
        else if (column.FieldName() == u"CalculateType")
            text = QString::number(static_cast<int>(GetMaterialCategoryIndex(text)));
        return true;
    };
}

void UserLibViews::SetUpEquipment()
{
    m_equipment.OnGetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn& column,
                               TextPurpose) {
        if (column.FieldName() == u"DetailType")
            text = value.GetAsInteger() > 0 ? GetGLJTypeData().GetDetailTypeName(value.GetAsInteger()) : QString();
    };
    m_equipment.OnSetText = [](QString& text, TlmDataRecord&, TlmValue, const TlmViewColumn& column) {
        if (column.FieldName() == u"DetailType") {
            const int number = GetGLJTypeData().GetDetailTypeByName(text, ResourceType::Equipment);
            text = number < 0 ? QString() : QString::number(number);
        }
        return true;
    };
}

void UserLibViews::SetUpMachines()
{
    AddColumns(m_machines, kResourceKeyFields);
    AddCompanionColumns(m_machines, m_library.MachinePrice(),
                        u"ZJ DXL JCXL AZFZ RG DLRL ZY QY CY Mei Dian Shui MC YHQ TRQ MeiQ YLCC BasePrice BBFee KBFee "
                        u"RGType");
    AddColumns(m_machines, u"New Type DetailType ShortName SortParam CalculateType");

    m_machines.OnGetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn& column, TextPurpose) {
        if (column.FieldName() == u"RGType" && value)
            text = kOperatorKinds.value(value.GetAsInteger(), text);
    };
    m_machines.OnSetText = [](QString& text, TlmDataRecord&, TlmValue, const TlmViewColumn& column) {
        if (column.FieldName() == u"RGType" && kOperatorKinds.contains(text))
            text = QString::number(kOperatorKinds.indexOf(text));
        return true;
    };
}

void UserLibViews::InitResource(UserResourceRecord& resource, ResourceType type, QStringView unit)
{
    resource.SetID(m_library.NextID());
    resource.SetType(static_cast<int>(type));
    resource.SetUnit(unit.toString());
    resource.SetNew(true);
    resource.SetCalculateType(0);
    resource.SetSortParam(0);
    resource.SetDetailType(kNoDetailType);
    AddCompanion(resource.ID(), type);
}

void UserLibViews::AddCompanion(int id, ResourceType type)
{
    if (type == ResourceType::Material)
        AddRowOfZeros(m_library.MaterialDatas(), id);
    else if (type == ResourceType::Machine)
        AddRowOfZeros(m_library.MachinePrice(), id);
}

bool UserLibViews::AcceptCode(const UserResourceRecord& resource, const QString& code) const
{
    return !SameText(code, resource.Code()) && CheckCodeIsFree(code);
}

bool UserLibViews::AcceptsTypedCode(ResourceType type, const QString& code, bool isNew) const
{
    if (type != ResourceType::Equipment && code.size() < kShortestCode) {
        ShowHintMessage(u"编号长度不得小于%1位，请重新输入。"_s.arg(kShortestCode));
        return false;
    }
    // The view would refuse it too, but only after an empty row had been added for it.
    return !isNew || CheckCodeIsFree(code);
}

UserResourceRecord* UserLibViews::Add(const TGLJRec& resource)
{
    const auto type = static_cast<ResourceType>(resource.type);
    ResourceView* view = OfType(type);
    if (!view) {
        ShowHintMessage(u"新工料机库中不能增加%1。"_s.arg(GetGLJTypeName(type)));
        return nullptr;
    }
    UserResourceRecord* added = view->AppendRecord([&](UserResourceRecord& row) {
        row.SetShortName(resource.shortName);
        row.SetKeyParts(resource.key);
        row.SetDetailType(resource.detailType);
        row.SetBasePrice(type == ResourceType::SemiFinished ? Currency() : resource.price);
        row.SetCalculateType(std::max(resource.calculateType, 0));
    });
    view->GotoRecord(added);
    return added;
}

bool UserLibViews::Search(ResourceView& view, const QString& text, int firstRow)
{
    if (text.isEmpty())
        return false;
    for (int row = firstRow < view.RecordCount() ? firstRow : 0; row < view.RecordCount(); ++row) {
        const UserResourceRecord& resource = *view.GetRecord(row);
        if (resource.Name().contains(text, Qt::CaseInsensitive) || resource.Code().contains(text, Qt::CaseInsensitive))
            return view.GotoRecord(&resource);
    }
    return false;
}

const QStringList& UserLibViews::OperatorKinds()
{
    return kOperatorKinds;
}

void UserLibViews::GiveNewCode(UserResourceRecord& resource, ResourceType viewType) const
{
    if (!resource.Code().isEmpty() || resource.Name().isEmpty())
        return;
    if (const std::optional<QString> code = NextNewCode()) {
        resource.SetCode(*code);
        FollowChange(resource, Col::Code, viewType);
    }
}

// One past the highest code of the rule's shape, so that a deleted resource's code is not given to another.
std::optional<QString> UserLibViews::NextNewCode() const
{
    if (!m_newCodeRule)
        return {};
    const auto& [prefix, length] = *m_newCodeRule;
    const qsizetype digits = length - prefix.size();
    if (digits <= 0)
        return {};
    const auto numberOf = [&](const QString& code) -> qint64 {
        if (code.size() != length || !code.startsWith(prefix))
            return 0;
        const QStringView number = QStringView(code).sliced(prefix.size());
        return std::ranges::all_of(number, [](QChar each) { return each.isDigit(); }) ? number.toLongLong() : 0;
    };
    qint64 number = 0;
    for (const UserResourceRecord& resource : m_library.GLJList().Records())
        number = std::max(number, numberOf(resource.Code()));
    const qint64 last = static_cast<qint64>(std::pow(10, digits)) - 1;
    while (++number <= last) {
        const QString code = prefix + u"%1"_s.arg(number, static_cast<int>(digits), 10, QChar(u'0'));
        if (!m_library.CodeInUse(code))
            return code;
    }
    return {};
}

bool UserLibViews::CheckCodeIsFree(const QString& code) const
{
    if (!m_library.CodeInUse(code))
        return true;
    ShowHintMessage(u"编号[%1]已被占用，请重新输入。"_s.arg(code));
    return false;
}

} // namespace kovalt
