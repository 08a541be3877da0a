#include "model/unit_prices/unit_price_writer.h"

#include "foundation/files/file_names.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/machines/composition_sharing.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/unit_prices/resource_sharing.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;
using Kind = SharedChangeKind;

/// Lists of columns that the project's table and the file's both have.
struct SharedColumns
{
    QStringView watched; // nothing is written while these agree
    QStringView copied;
};

constexpr SharedColumns kMachine{
    u"Price;BBFee;KBFee",
    u"Price;BBFee;KBFee;DLRL;ZJ;DXL;JCXL;AZFZ;RG;ZY;QY;CY;Mei;Shui;MC;MeiQ;YHQ;TRQ;YLCC;Dian;RGType"};
constexpr SharedColumns kMaterial{
    u"OrgPrice;TransPrice;MZRate;ZXCount;ZXRate;SHRate;SHValue;BGRate;BGValue;HSValue",
    u"Code;Name;Specs;Unit;ProvidePlace;OrgPrice;TransPrice;MZRate;ZXCount;ZXRate;SHRate;SHValue;BGRate;BGValue;"
    "HSValue;Exprs"};
constexpr SharedColumns kFreight{
    u"Price;Exprs;SerialNo;SumRate",
    u"ID;LibID;Locations;Conveyance;SumRate;Length;UnitPrice;Price;ZXPrice;ZXCount;OtherPrice;AddRate;Exprs;SerialNo;"
    "CalculateType;MaterialType"};
constexpr SharedColumns kSupply{u"Price;Location;SumRate;SerialNo",
                                u"ID;LibID;Location;SumRate;Price;XCPrice;GYPrice;SerialNo"};
constexpr SharedColumns kRation{
    u"DirectWorkFee;Quantity;SerialNo;GYFeeKind;Code",
    u"ID;SerialNo;Code;BillsID;Name;MaskName;Unit;Quantity;GYFeeKind;AdjustState;LabourFee;MaterialFee;MachineFee;"
    "DirectFee;RationDirectFee;GYFee;FZFee;RationDirectWorkFee;DirectWorkFee;RationBuildingFee;BuildingFee;UnitPrice;"
    "RationProjName;Type"};
constexpr SharedColumns kRationLine{
    u"BudgetPrice;Quantity;RationItemQuantity",
    u"BillsID;RationID;OrgRQuantity;RQuantity;CustomQuantity;Quantity;BudgetPrice;RationPrice;Flag;Type;MPType;"
    "MinorRQ1;MinorRQ2;MinorRQ3;RationItemQuantity"};
constexpr SharedColumns kMinor{u"NewValue", u"RationID;ParamIndex;ParamName;NewValue;BaseValue;IncStep;RationCode"};
constexpr SharedColumns kCoefficient{u"Selected;Data", u"RationID;CoeID;Selected;CalcOrder;Flag;Data"};

const QString kNoMachineOwner = u"Can not find machine OwnerGLJ"_s;
const QString kNoMaterialOwner = u"Can not find material OwnerGLJ"_s;

bool SameValue(TlmValue a, TlmValue b)
{
    if (IsTextType(a.GetDataType()))
        return a.GetAsString() == b.GetAsString();
    return a.GetDataType() == FieldType::Boolean ? a.GetAsBoolean() == b.GetAsBoolean()
                                                 : a.GetAsFloat() == b.GetAsFloat();
}

bool Agree(const TlmDataRecord& a, const TlmDataRecord& b, QStringView columns)
{
    return std::ranges::all_of(columns.split(u';'),
                               [&](QStringView name) { return SameValue(a.ValueByName(name), b.ValueByName(name)); });
}

void Copy(TlmDataRecord& target, const TlmDataRecord& source, QStringView columns)
{
    for (const QStringView name : columns.split(u';'))
        target.ValueByName(name).SetAsVariant(source.ValueByName(name).GetAsVariant());
}

class ChangeWriter
{
public:
    ChangeWriter(TKvUnitPriceLib& file, const TProjectGLJ& resources, const SharedPriceChange& change)
        : m_file(file)
        , m_resources(resources)
        , m_change(change)
    {
    }

    void Write();

private:
    const TlmDataRecord& Source() const { return *m_change.record; }
    int SourceInteger(QStringView column) const { return Source().ValueByName(column).GetAsInteger(); }
    void Broadcast(SharedPriceChange change, Kind kind, TlmDataRecord* row) const;

    int PutGLJ(const Resource& resource, Kind kind);
    std::optional<int> EnsureResource(const QString& key, const Resource* own);
    int EnsureOwner(const QString& failure);
    int EnsureLineResource(const QString& key, const Resource* own, const QString& failure);
    int FileLibID(int projectLibId);

    template <typename Row>
    using Prepare = std::function<std::function<void(Row&)>()>;
    template <typename Row>
    void Put(RecordTable<Row>& table, Row* row, const SharedColumns& columns,
             const std::type_identity_t<Prepare<Row>>& prepare = {});
    template <typename Row>
    void PutOwnedRow(RecordTable<Row>& table, const SharedColumns& columns);
    template <typename Row>
    void PutByKey(RecordTable<Row>& table, QStringView key, const SharedColumns& columns);

    void PutMachinePrice();
    void PutMachineLabour();
    void PutMaterialPrice();
    void PutMaterialRation();
    void PutMaterialGLJ();
    void PutProperty();
    int PutMaterialRationLib(const QString& fileName);

    TKvUnitPriceLib& m_file;
    const TProjectGLJ& m_resources;
    const SharedPriceChange& m_change;
};

void ChangeWriter::Write()
{
    switch (m_change.table) {
    case SharedPriceTable::ProjectGLJ:
        PutGLJ(static_cast<const Resource&>(Source()), m_change.kind);
        return;
    case SharedPriceTable::Property:
        return PutProperty();
    case SharedPriceTable::MachinePrice:
        return PutMachinePrice();
    case SharedPriceTable::MachineLabours:
        return PutMachineLabour();
    case SharedPriceTable::MaterialPrice:
        return PutMaterialPrice();
    case SharedPriceTable::MaterialTransPrice:
        return PutOwnedRow(m_file.lmsMtTransPrice(), kFreight);
    case SharedPriceTable::MaterialOrgPrice:
        return PutOwnedRow(m_file.lmsMtOrgPrice(), kSupply);
    case SharedPriceTable::MaterialRations:
        return PutMaterialRation();
    case SharedPriceTable::MaterialGLJList:
        return PutMaterialGLJ();
    case SharedPriceTable::MaterialMinorRation:
        return PutByKey(m_file.lmsMtMinorRation(), u"RationID;ParamIndex", kMinor);
    case SharedPriceTable::MaterialXSAdjust:
        return PutByKey(m_file.lmsMtXSAdjust(), u"RationID;CoeID", kCoefficient);
    case SharedPriceTable::MaterialRationLibs:
        if (m_change.kind != Kind::Deleted)
            PutMaterialRationLib(m_change.key);
        return;
    }
}

void ChangeWriter::Broadcast(SharedPriceChange change, Kind kind, TlmDataRecord* row) const
{
    change.kind = kind;
    change.sender = m_change.sender;
    change.record = row;
    m_file.Broadcast(change);
}

/// Gives the resource's ID in the file.
int ChangeWriter::PutGLJ(const Resource& resource, Kind kind)
{
    const SharedPriceChange notice{.table = SharedPriceTable::ProjectGLJ, .forceInsert = true};
    UnitPriceGLJRecord* listed = m_file.FindGLJ(resource.Key());
    if (kind == Kind::Deleted) {
        if (listed) {
            Broadcast(notice, kind, listed);
            listed->Delete();
        }
        return -1;
    }
    if (!listed) {
        listed = &m_file.AppendGLJ([&](UnitPriceGLJRecord& added) { CopyIntoFile(added, resource); });
        Broadcast(notice, Kind::Inserted, listed);
    } else if (listed->Price() != resource.BudgetPrice() || listed->BasePrice() != resource.BasePrice() ||
               listed->CalculateType() != resource.CalculateType()) {
        {
            const RecordEdit edit(*listed);
            CopySharedColumns(*listed, resource);
            listed->SetPrice(resource.BudgetPrice());
        }
        Broadcast(notice, kind, listed);
    }
    return listed->ID();
}

std::optional<int> ChangeWriter::EnsureResource(const QString& key, const Resource* own)
{
    if (const auto* listed = m_file.FindGLJ(key))
        return listed->ID();
    return own ? std::optional(PutGLJ(*own, Kind::Inserted)) : std::nullopt;
}

int ChangeWriter::EnsureOwner(const QString& failure)
{
    if (const auto id = EnsureResource(m_change.key, m_resources.FindByKey(m_change.key)))
        return *id;
    throw EKvUnitPriceLib(failure);
}

// Undo brings the tables back one after another, so a line may return before its resources do.
int ChangeWriter::EnsureLineResource(const QString& key, const Resource* own, const QString& failure)
{
    const auto id = EnsureResource(key, own);
    if (!id && !m_file.Replaying())
        throw EKvUnitPriceLib(failure);
    return id.value_or(-1);
}

// Each project numbers its ration libraries in its own way, and so does the file.
int ChangeWriter::FileLibID(int projectLibId)
{
    const TKvProjectRationLib* library = m_resources.Project().RationLibs().LibByID(projectLibId);
    return library ? PutMaterialRationLib(library->GetFileName()) : -1;
}

/// `prepare` puts what the row refers to into the file, and gives the function that fills in those references.
template <typename Row>
void ChangeWriter::Put(RecordTable<Row>& table, Row* row, const SharedColumns& columns,
                       const std::type_identity_t<Prepare<Row>>& prepare)
{
    if (m_change.kind == Kind::Deleted) {
        if (row) {
            Broadcast(m_change, Kind::Deleted, row);
            row->Delete();
        }
        return;
    }
    if (row && Agree(*row, Source(), columns.watched))
        return;

    const auto refer = prepare ? prepare() : std::function<void(Row&)>();
    const auto fill = [&](Row& target) {
        if (refer)
            refer(target);
        Copy(target, Source(), columns.copied);
    };
    if (!row)
        return Broadcast(m_change, Kind::Inserted, table.AddRecord(fill));
    {
        const RecordEdit edit(*row);
        fill(*row);
    }
    Broadcast(m_change, m_change.kind, row);
}

template <typename Row>
void ChangeWriter::PutOwnedRow(RecordTable<Row>& table, const SharedColumns& columns)
{
    Put(table, table.Locate(u"ID", SourceInteger(u"ID")), columns,
        [this] { return [owner = EnsureOwner(kNoMaterialOwner)](Row& row) { row.SetOwnerID(owner); }; });
}

template <typename Row>
void ChangeWriter::PutByKey(RecordTable<Row>& table, QStringView key, const SharedColumns& columns)
{
    Put(table, table.Locate(key, Source().GetValues(key)), columns);
}

void ChangeWriter::PutMachinePrice()
{
    if (!ParseGLJKey(m_change.key))
        return;
    UnitPriceMachineRecord* listed = m_file.FindMachinePrice(m_change.key);
    if (WriteComposition(m_file, m_resources, m_change.key) && listed && Agree(*listed, Source(), kMachine.watched))
        Broadcast(m_change, Kind::Changed, listed);
    Put(m_file.lmsMachinePrice(), listed, kMachine,
        [this] { return [id = EnsureOwner(kNoMachineOwner)](UnitPriceMachineRecord& row) { row.SetID(id); }; });
}

void ChangeWriter::PutMachineLabour()
{
    if (m_change.kind == Kind::Deleted)
        return;
    auto& labours = m_file.lmsMachineLabours();
    if (auto* row = labours.Locate(u"Code", SourceInteger(u"Code"))) {
        Copy(*row, Source(), u"Price");
        Broadcast(m_change, m_change.kind, row);
    } else {
        const auto fill = [this](UnitPriceLabourRecord& added) { Copy(added, Source(), u"Code;Name;Price"); };
        Broadcast(m_change, Kind::Inserted, labours.AddRecord(fill));
    }
}

void ChangeWriter::PutMaterialPrice()
{
    Put(m_file.lmsMtPrice(), m_file.FindMaterialPrice(m_change.key), kMaterial, [this] {
        return [id = EnsureOwner(kNoMaterialOwner)](UnitPriceMaterialRecord& row) {
            row.SetID(id);
            row.SetLibID(0);
        };
    });
}

void ChangeWriter::PutMaterialRation()
{
    auto& rations = m_file.lmsMtRations();
    Put(rations, rations.Locate(u"ID", SourceInteger(u"ID")), kRation, [this] {
        const int owner = EnsureOwner(kNoMaterialOwner);
        const int library = FileLibID(SourceInteger(u"LibID"));
        return [=](UnitPriceRationRecord& row) {
            row.SetOwnerID(owner);
            row.SetLibID(library);
        };
    });
}

void ChangeWriter::PutMaterialGLJ()
{
    auto& lines = m_file.lmsMtGLJList();
    const auto* named = m_file.FindGLJ(m_change.key2);
    auto* line = named ? lines.Locate(u"RationID;RGLJID", {SourceInteger(u"RationID"), named->ID()}) : nullptr;
    Put(lines, line, kRationLine, [this] {
        const auto own = [this](QStringView column) { return m_resources.FindByID(SourceInteger(column)); };
        const int prescribed = EnsureLineResource(m_change.key2, own(u"RGLJID"), u"Can not find material RationRGLJ"_s);
        const int used = SourceInteger(u"GLJID") == SourceInteger(u"RGLJID")
                             ? prescribed
                             : EnsureLineResource(m_change.key3, own(u"GLJID"), u"Can not find material RationGLJ"_s);
        const int owner = EnsureLineResource(m_change.key, m_resources.FindByKey(m_change.key), kNoMaterialOwner);
        const int library = FileLibID(SourceInteger(u"LibID"));
        return [=](UnitPriceRationLineRecord& row) {
            row.SetRGLJID(prescribed);
            row.SetGLJID(used);
            row.SetOwnerID(owner);
            row.SetLibID(library);
        };
    });
}

void ChangeWriter::PutProperty()
{
    if (m_change.kind != Kind::Deleted) {
        if (m_change.propertyName == kFeeTaxFileProperty)
            m_file.Properties().SetFeeTaxFile(m_change.key);
        else if (m_change.propertyName == kMachineBBFeeRateProperty)
            m_file.Properties().SetMachineBBFeeRate(StrToFloat(m_change.key));
    }
    Broadcast(m_change, m_change.kind, nullptr);
}

/// Gives the library's ID in the file.
int ChangeWriter::PutMaterialRationLib(const QString& fileName)
{
    int id = 0;
    for (const UnitPriceRationLibRecord& library : m_file.lmsMtRationLibs().Records()) {
        if (SameText(ExtractFileTitle(library.FileName()), ExtractFileTitle(fileName)))
            return library.ID();
        id = std::max(id, library.ID() + 1);
    }
    auto* added = m_file.lmsMtRationLibs().AddRecord([&](UnitPriceRationLibRecord& library) {
        library.SetID(id);
        library.SetFileName(fileName);
        library.SetIsExist(true);
    });
    Broadcast({.table = SharedPriceTable::MaterialRationLibs, .key = fileName, .key3 = QString::number(id)},
              Kind::Inserted, added);
    return id;
}

} // namespace

void WriteSharedChange(TKvUnitPriceLib& file, const TProjectGLJ& resources, const SharedPriceChange& change)
{
    const auto restore = qScopeGuard([&file, before = file.Replaying()] { file.SetReplaying(before); });
    if (resources.IsSynchronising())
        file.SetReplaying(true);
    ChangeWriter(file, resources, change).Write();
}

} // namespace kovalt
