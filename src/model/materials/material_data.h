#pragma once

#include "libraries/unit_prices/unit_price_listener.h"
#include "model/materials/material_standards.h"
#include "model/materials/material_tables.h"
#include "model/materials/ration_factors.h"
#include "model/materials/standard_files.h"
#include "model/materials/transport_routes.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace kovalt {

class MaterialSharing;
class MaterialViews;
class TKvProject;
class TKvProjectGLJRecord;
class TMtOrgPriceFileDM;
class TProjectGLJ;

class EMaterialPrice : public Error
{
public:
    using Error::Error;
};

struct MaterialCalc
{
    /// Tells the windows even when another material is current.
    bool notifyCurrent = false;
    /// Its rations and rows are priced first.
    bool recalcChildren = false;
};

/// Whether a price that has no rows or rations left to come from stays as it was typed.
enum class WithoutSources { Keep, Clear };

struct MaterialRationParam
{
    QString name;
    double value = 0;
};

struct MaterialRationCoef
{
    bool offered = false;
    bool selected = false;
    MaterialFactors factors;
};

struct MaterialRationCoefs
{
    MaterialRationCoef mainRation;
    MaterialRationCoef wholeRation;
};

/// Works out the budget prices of materials: origin price and freight, loss and storage, less what is recovered.
/// New prices go straight to TProjectGLJ::MaterialPriceChanged. The constructor puts the tables in the undo history.
class TMaterialData : public QObject
{
    Q_OBJECT

public:
    using Material = TKvMaterialPriceRecord;
    using TransRow = TKvMaterialTransPriceRecord;
    using OrgRow = TKvMaterialOrgPriceRecord;
    using Ration = TKvMaterialRationsRecord;
    using Line = TKvMaterialGLJListRecord;

    explicit TMaterialData(TProjectGLJ& resources);
    ~TMaterialData() override;

    TProjectGLJ& Resources() const { return m_resources; }
    TKvProject& Project() const { return m_project; }

    void SetActive(bool active);
    bool IsActive() const { return m_tables.materials.Active(); }
    /// Throws when a table cannot be written.
    void SaveData();

    /// The tables, with their look-ups.
    MaterialTables& Tables() { return m_tables; }
    const MaterialTables& Tables() const { return m_tables; }
    RecordTable<Material>& lmsMtPrice() { return m_tables.materials; }
    RecordTable<TransRow>& lmsMtTransPrice() { return m_tables.transRows; }
    RecordTable<OrgRow>& lmsMtOrgPrice() { return m_tables.orgRows; }
    RecordTable<Ration>& lmsMtRations() { return m_tables.rations; }
    RecordTable<Line>& lmsMtGLJList() { return m_tables.lines; }
    RecordTable<TKvMaterialMinorRationRecord>& lmsMtMinorRation() { return m_tables.params; }
    RecordTable<TKvMaterialXSAdjustRecord>& lmsMtXSAdjust() { return m_tables.coefs; }
    RecordTable<TKvMaterialDatasRecord>& lmsMtDatas() { return m_standards.lmsMtDatas(); }
    TransportRoutes& Routes() { return m_routes; }
    TMtOrgPriceFileDM& OrgPriceFile() const { return *m_orgPriceFile; }

    // Each view is a detail of the one before. Typing, adding and deleting in them is the whole edit.
    /// With the lookup column "Price". Moving in it moves the resource view too.
    RecordView<Material>& lmvMtPrice() const;
    RecordView<TransRow>& lmvMtTransPrice() const;
    RecordView<OrgRow>& lmvMtOrgPrice() const;
    RecordView<Ration>& lmvMtTransRations() const { return RationsView(MaterialSide::Transport); }
    RecordView<Ration>& lmvMtOrgRations() const { return RationsView(MaterialSide::Origin); }
    /// A code that cannot be applied is explained to the user and throws Abort.
    RecordView<Ration>& RationsView(MaterialSide side) const;
    void ApplyDisplayFormats();
    /// -1 when there is none.
    int CurrentMaterialID() const;
    void LocateMaterial(int id);
    void NotifyCurrentMaterial();
    /// Stores the text as if it had been typed into the material view.
    void SetMaterialText(TlmValue value, const QString& text);
    /// The rows of the side's ration view, as far as it has them.
    std::vector<Ration*> GetRationRange(MaterialSide side, int first, int last) const;

    // The calculated materials.
    Material* FindMaterialPrice(int id) const { return m_tables.FindMaterial(id); }
    bool HasMaterial(int id) const { return FindMaterialPrice(id) != nullptr; }
    QString GetResourceKey(int resourceId) const;
    /// False for anything but a material with a quantity, and for one that is calculated already.
    bool AddMaterialForResource(const TKvProjectGLJRecord& resource);
    // With everything under it; false when there is none.
    bool DeleteMaterial(Material* material);
    bool DeleteMaterialByID(int id) { return DeleteMaterial(FindMaterialPrice(id)); }
    bool DeleteMaterialOfResource(const TKvProjectGLJRecord& resource);
    /// Hides the materials whose resource is gone or, while unused resources are hidden, has no amount.
    void UpdateDeletedFlags();
    bool UndeleteMaterial(int id);
    void FillMissingNames();
    void RemoveDuplicateMaterials();
    void RemoveOrphanLines();
    /// It cannot be undone.
    void ClearAll();
    bool IsResourceInMaterialLines(int resourceId) const { return !m_tables.LinesOfResource(resourceId).empty(); }
    bool IsLibUsedByMaterialRations(int libId) const;

    // The project's standard of material rates.
    MaterialRates DefaultRates(QStringView key) const;
    /// DefaultRates for many materials: the project's choice of standard is read once, the user's library found once.
    std::function<MaterialRates(QStringView key)> DefaultRatesLookup() const;
    const std::vector<MtDataFile>& ListMtDataFiles() const { return m_standards.Files(); }
    bool MtDataFileExists(int fileId) const;
    /// 0 for a material that is not calculated.
    double GetMZRate(int id) const;

    // Budget prices.
    /// 0 for a material that is not calculated.
    Currency GetBudgetPrice(int id) const;
    /// False when there is no such material.
    bool CalcPrice(Material* material, MaterialCalc calc = {});
    bool CalcPriceByID(int id, MaterialCalc calc = {}) { return CalcPrice(FindMaterialPrice(id), calc); }
    void RecalcMaterialChildren(int id);
    /// Every ration, then every row, then every price.
    void RecalcAll();
    void CalcAllPrices();
    enum class Owners { Leave, Recalculate };
    /// Gives the lines that consume the resource its new price.
    void PropagateResourcePrice(int resourceId, Owners owners, Currency price);

    // Origin rows. Pricing a row does not price its material.
    /// Gives a new row its ID, its owner, the next SerialNo, the weight 1 and no costs.
    void InitOrgRow(OrgRow& row, int materialId) const;
    void CalcOrgRow(OrgRow* row, WithoutSources withoutRations = WithoutSources::Keep);
    void CalcOrgRowByID(int id) { CalcOrgRow(m_tables.FindOrgRow(id)); }
    void UpdateProvidePlace(int id);
    bool LoadOrgPriceFile(const QString& fileName, FileSearch search);
    /// For the materials without origin rows; one that the file does not list gets 0. It prices nothing.
    void RefreshOrgPricesFromFile();

    // Transport rows; freight.h has the names of their rules.
    void InitTransRow(TransRow& row, int materialId) const;
    void CalcTransRow(TransRow* row, WithoutSources withoutRations = WithoutSources::Keep);
    void CalcTransRowByID(int id) { CalcTransRow(m_tables.FindTransRow(id)); }
    QString BuildTransExprs(TransRow& row, double grossWeight);
    void BuildAllExprs();
    /// To the current material, under Inner Mongolia's rule.
    void AddRegionalFreightRow(const QString& locations, int materialType, Currency length);
    QStringList ListConveyances() const;
    // -1 or empty when there is none.
    int ConveyanceIDByName(const QString& name) const;
    QString ConveyanceName(int id) const;
    /// Saves the current transport row as a route, and writes the file.
    void SaveCurrentRoute();
    /// False when no saved route has the row's name. It opens no edit.
    bool FillTransRowFromRoute(TransRow& row) const;

    // Rations.
    /// The library of new rations; the project's active one until another is chosen, and after -1.
    int RationLibID() const;
    void SetRationLibID(int libId) { m_rationLibId = libId; }
    int NextRationSerialNo(int rowId, MaterialSide side) const;
    void CalcRation(Ration* ration);
    /// The ration, its row and its material.
    void RecalcRationAndOwner(Ration& ration);
    void SyncRationItemQuantity(const Ration& ration);
    /// From RGLJID and OrgRQuantity.
    void InitRationLine(Line& line) const;
    /// 0 unless the project charges for high altitudes.
    double GetGYFeeRate(int feeKind) const;

    // Adjusting rations. Those that name a side are about its current ration, and do nothing without one.
    /// After the user's entry, which `entry` tells, a line that would fall below 0 refuses it: the user is told, and
    /// Abort takes the entry's undo step back.
    void ReadjustRation(int rationId, const QString& entry = {});
    /// None, one or two.
    std::vector<MaterialRationParam> GetRationParams(int rationId) const;
    void ShowRationParams(int rationId, MaterialSide side);
    void SetRationParam(int paramIndex, MaterialSide side, double value);
    std::optional<MaterialRationCoefs> GetRationCoefs(MaterialSide side) const;
    void SetRationCoef(MaterialCoef which, bool selected, MaterialSide side, const MaterialFactors& factors);
    void InitRationCoefs(int rationId);

    // The unit-price file. These two are false without an open one.
    bool LoadFromUnitPriceFile();
    bool SaveToUnitPriceFile();
    /// Nothing for a dataset that is not one of the seven shared ones.
    std::optional<SharedPriceTable> SharedTableOf(const TlmDataSet* dataSet) const;
    void NotifySharedChange(SharedPriceTable table, TlmDataRecord& record, SharedChangeKind kind);
    void ApplySharedChange(const SharedPriceChange& change);

signals:
    /// Another material is current, or the figures of the current one may have changed. -1 for none.
    void CurrentMaterialChanged(int id);
    /// About the current transport row.
    void TransportKindChanged(bool pricedByRations);
    void RationParamsChanged(kovalt::MaterialSide side, const std::vector<kovalt::MaterialRationParam>& params);

private:
    friend class MaterialViews;

    /// `emptied` names the side whose row has just been deleted.
    void PriceMaterial(Material& material, bool notifyCurrent, std::optional<MaterialSide> emptied);
    void CalcRow(int rowId, MaterialSide side, WithoutSources withoutRations);
    QStringList RationTerms(const TransRow& row) const;
    void WriteCoefRow(int rationId, MaterialCoef which, bool selected, const MaterialFactors& factors);

    TProjectGLJ& m_resources;
    TKvProject& m_project;
    MaterialTables m_tables;
    MaterialStandards m_standards;
    TransportRoutes m_routes;
    std::unique_ptr<TMtOrgPriceFileDM> m_orgPriceFile;
    std::unique_ptr<MaterialSharing> m_sharing;
    std::unique_ptr<MaterialViews> m_views;
    QSet<int> m_spreading; // the materials whose new price is on its way through the project
    int m_rationLibId = -1;
};

} // namespace kovalt
