/*
 * Builds the Rate and Pract elements under the document root, mostly by running SQL queries and
 * turning their rows into elements. A rate is written in two steps: its parameters, then one value
 * for each pairing of cost type and rate type. Prices are split by the Type column of Port_Prj
 * into Mps, Materials and Mechs, so PrepareGLJCodes must have filled that temporary table on the
 * same connection first. A material leads on to its origin and freight lines, and each of those to
 * the rations behind it. Outside a bid export the rate values are zero and the three price groups
 * stay empty.
 */
#include "interchange/xml/national_port.h"

#include "foundation/codes/value_maps.h"
#include "foundation/messages/progress.h"
#include "model/fees/fee_rates.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

// The fee rates and the resource prices of a section in the national standard: Rate and Pract.

namespace kovalt {
namespace {

// The FeeParams row whose caption selects the fee rate library. WriteRateParams reads only IDs
// above 2, so this row does not turn up again among the rate parameters.
constexpr int kStandardParamID = 2;
// WriteMaterials hangs the ElectricityCalc lines under the material with exactly this code; a
// variant renumbered to 3005002-1 does not match.
constexpr QStringView kElectricity = u"3005002";
constexpr QStringView kMachineTax = u"8099001";
constexpr QStringView kPriceFileNo = u"JGXX-440000-2019-05";
constexpr int kSelfCollected = 1; // quarried or made on site
// Both values are compared with MaterialRations.Type. They tell whether BillsID there means a row
// of MaterialOrgPrice (1) or one of MaterialTransPrice (0).
constexpr int kSelfTransported = 0;

/// The fee items whose rate type names the zone of a section that spans zones, and their parameters.
constexpr std::pair<QStringView, int> kCrossRegionTypes[] = {
    {u"DJSGZJFFL", 101},   {u"YUJSGZJFFL", 102},    {u"GYDQSGZJFFL", 104}, {u"FSDQSGZJFFL", 105},
    {u"YHDQSGZJFFL", 106}, {u"XCGRGCSGZJFFL", 107}, {u"ZGQNBTFL", 304},
};

/// The rate types of RateValues in their order, with the fee column that holds each.
constexpr std::pair<QStringView, QStringView> kRateValueTypes[] = {
    {u"DJSGZJFFL", u"Value101"},     {u"YUJSGZJFFL", u"Value102"},  {u"YEJSGZJFFL", u"Value103"},
    {u"GYDQSGZJFFL", u"Value104"},   {u"FSDQSGZJFFL", u"Value105"}, {u"YHDQSGZJFFL", u"Value106"},
    {u"XCGRGCSGZJFFL", u"Value107"}, {u"SGFZFFL", u"Value110"},     {u"GDZYFFL", u"Value111"},
    {u"YANGLBXFFL", u"Value201"},    {u"SYBXFFL", u"Value202"},     {u"YILBXFFL", u"Value203"},
    {u"ZFGJJFL", u"Value204"},       {u"GSBXFL", u"Value205"},      {u"JBFYFL", u"Value301"},
    {u"ZFSYFBTFL", u"Value302"},     {u"ZGTQLFFL", u"Value303"},    {u"ZGQNBTFL", u"Value304"},
    {u"CWFYFL", u"Value305"},        {u"LRL", u"Profit"},           {u"SL", u"Tax"},
};

// A column that the result does not have reads as empty text instead of failing, which matters for
// the rows that WriteMaterialRations fetches with SELECT *.
QString Text(const SqlStatement& row, QStringView column)
{
    const int index = row.ColumnIndex(column);
    return index >= 0 ? row.ValueAt(index).ToString() : QString();
}

// Text that is no number counts as 0, so the tests for a price above zero in WriteMaterials take
// it as no price.
double Number(const SqlStatement& row, QStringView column)
{
    return StrToFloatDef(Text(row, column), 0);
}

/// The standard's type of a material, from its resource type, calculation type and name.
QString MaterialTypeCode(int type, int calculateType, const QString& name)
{
    // Types 2 and 6 test for calculation type 0 alone. That is enough because FillPortGR and
    // FillPortPrj have already turned -1 into 0. A type with no case of its own goes out as its
    // plain number.
    switch (type) {
    case 1:
        return name == u"机械工" ? u"303"_s : u"1"_s;
    case 2:
        return calculateType == 0 ? u"202"_s : u"2"_s;
    case 3:
    case 4:
        // Types 3 and 4 share these codes: type 3 with calculation type 2 gives 208, with 5 it
        // gives 206. With 7 there is no case, and the type itself, 3, is returned.
        switch (calculateType) {
        case -1:
        case 0:
            return u"201"_s;
        case 1:
            return u"205"_s;
        case 2:
            return u"208"_s;
        case 3:
            return u"209"_s;
        case 4:
        case 5:
        case 6:
            return u"206"_s;
        default:
            return QString::number(type);
        }
    case 6:
        return calculateType == 0 ? u"5"_s : u"6"_s;
    default:
        return QString::number(type);
    }
}

} // namespace

QString TQGXMLPort::FeeKindCode(const QString& feeKind) const
{
    // With a count of 20, kind 21 becomes BJ while kind 20 still goes to the map. Text that is no
    // number counts as 0 here and goes to the map too.
    if (StrToIntDef(feeKind, 0) > Project().FeeRates().FeeKindCount())
        return u"BJ"_s;
    // The map and its columns 0 and 2 must stay the same as in the column alias of
    // WriteRateValues, or rations and rate values would name one fee kind by different codes.
    return LookupValue(GetValueMap(u"Map_GetFeeKind_GS"), feeKind, 0, 2);
}

void TQGXMLPort::WriteRate(int index)
{
    StepProgress(10, u"正在生成费率文件信息..."_s);
    // The order by MinorID settles which caption counts if several rows share the ID.
    const QString standard =
        QueryScalar(u"SELECT Caption FROM FeeParams WHERE ID = ? ORDER BY MinorID", {kStandardParamID});
    XmlElement& rate = Root()
                           .AddChild(u"Rate"_s)
                           .SetAttribute(u"RateNo"_s, QString::number(index))
                           .SetAttribute(u"Name"_s, Project().FeeRateLib().GetFeeFileTitle())
                           .SetAttribute(u"RateLibNo"_s, LookupValue(GetValueMap(u"Map_FeeRateLib"), standard, 0, 1));
    WriteRateParams(rate);
    WriteRateValues(rate);
}

// Writes all parameters with one query, then goes over the finished elements again to add the
// zones of a section that spans several.
void TQGXMLPort::WriteRateParams(XmlElement& rate)
{
    const bool bid = GetExportKind() == ExportKind::Bid;
    // This is spliced into the SQL as text, so the 0 brings its own quotes and Caption stays a
    // column name. Only the parameters with IDs below 200 depend on the export kind; the rates
    // from 201 up, profit and tax are written either way.
    const QString param = bid ? u"Caption"_s : u"'0'"_s;
    // Part keeps the four groups in sequence, since ID alone would put profit and tax, which carry
    // 0, in front. Below 200 the parameter is the caption of the chosen row; above 200 it is a
    // figure rounded to three places, taken from the row with MinorID 0. An ID that no WHEN names
    // appears as its number in place of a type.
    const QString sql = uR"(SELECT RateTypeNo, RateParamNo, Ratio FROM (
        SELECT CASE ID WHEN 101 THEN 'DJSGZJFFL' WHEN 102 THEN 'YUJSGZJFFL' WHEN 103 THEN 'YEJSGZJFFL'
                       WHEN 104 THEN 'GYDQSGZJFFL' WHEN 105 THEN 'FSDQSGZJFFL' WHEN 106 THEN 'YHDQSGZJFFL'
                       WHEN 107 THEN 'XCGRGCSGZJFFL' WHEN 110 THEN 'SGFZFFL' WHEN 111 THEN 'GDZYFFL' ELSE ID END
                   AS RateTypeNo, %1 AS RateParamNo, '1' AS Ratio, 1 AS Part, ID, MinorID
            FROM FeeParams WHERE ID < 200 AND ID > 2
        UNION ALL
        SELECT CASE ID WHEN 201 THEN 'YANGLBXFFL' WHEN 202 THEN 'SYBXFFL' WHEN 203 THEN 'YILBXFFL'
                       WHEN 204 THEN 'ZFGJJFL' WHEN 205 THEN 'GSBXFL' WHEN 301 THEN 'JBFYFL' WHEN 302 THEN 'ZFSYFBTFL'
                       WHEN 303 THEN 'ZGTQLFFL' WHEN 304 THEN 'ZGQNBTFL' WHEN 305 THEN 'CWFYFL' ELSE ID END,
               ROUND(Param, 3), '1', 2, ID, MinorID
            FROM FeeParams WHERE ID > 200 AND MinorID = 0
        UNION ALL SELECT 'LRL', ROUND(Profit, 3), '1', 3, 0, 0 FROM FeeOthers
        UNION ALL SELECT 'SL', ROUND(Tax, 3), '1', 4, 0, 0 FROM FeeOthers)
        ORDER BY Part, ID, MinorID)"_s.arg(param);
    WriteQueryElements(sql, {}, RateValueRule::AsStored, u"RateParam"_s, u"RateParams"_s, rate);

    SqlStatement blocks = Connection().Prepare(
        u"SELECT BlockName, BlockID, Length FROM FeeCrossBlock WHERE ParamID = ? ORDER BY BlockID");
    // The RateParam elements come from the query above, so this must run after it; FindChild's
    // result is used without a test and RateParams has to exist by now.
    for (XmlElement* rateParam : rate.FindChild(u"RateParams")->ChildrenNamed(u"RateParam")) {
        const QString type = rateParam->Attribute(u"RateTypeNo");
        // The element holds only the name of its rate type, so the table leads back to the
        // parameter ID: DJSGZJFFL gives 101, and the blocks with ParamID 101 become its children.
        // A type that is not in the table gets none.
        const auto cross = std::ranges::find(kCrossRegionTypes, QStringView(type), &std::pair<QStringView, int>::first);
        if (cross == std::end(kCrossRegionTypes))
            continue;
        blocks.BindInteger(0, cross->second);
        while (blocks.Step()) {
            rateParam->AddChild(u"RateCrossRegionalParam"_s)
                .SetAttribute(u"KeyId"_s, blocks.ValueAt(0).ToString())
                .SetAttribute(u"RateParamNo"_s, blocks.ValueAt(1).ToString())
                .SetAttribute(u"RouteKm"_s, blocks.ValueAt(2).ToString());
        }
    }
}

// Turns the columns of Fees into rows. Each rate type contributes one SELECT over all fee kinds,
// so a fee kind with one row in Fees yields 21 values if FeeOthers holds a single row.
void TQGXMLPort::WriteRateValues(XmlElement& rate)
{
    const bool bid = GetExportKind() == ExportKind::Bid;
    QStringList selects;
    for (int order = 0; order < static_cast<int>(std::size(kRateValueTypes)); ++order) {
        const auto& [type, column] = kRateValueTypes[order];
        // Profit and tax are not columns of Fees but of FeeOthers, which is joined without a
        // condition so that every fee kind gets the same two figures.
        const bool others = type == u"LRL" || type == u"SL";
        // The order number is text and is padded to two digits for that reason: unpadded, 10 would
        // sort before 2. Outside a bid the figure is a literal 0, but the rows remain, so the set
        // of pairings is the same for each export kind.
        selects += u"SELECT Code AS CostTypeNo, '%1' AS RateTypeNo, %2 AS RateValue, '%3' AS OrderNo FROM %4"_s.arg(
            type, bid ? u"ROUND(%1, 3)"_s.arg(column) : u"0"_s, QString::number(order + 1).rightJustified(2, u'0'),
            others ? u"Fees, FeeOthers"_s : u"Fees"_s);
    }
    // The alias carries the map name and its two columns along with the attribute name. It has to
    // be quoted because @ cannot stand in a bare SQL identifier.
    const QString sql = u"SELECT CostTypeNo AS %1, RateTypeNo, RateValue FROM (%2) ORDER BY OrderNo, CostTypeNo"_s.arg(
        QuoteIdentifier(u"CostTypeNo@Map_GetFeeKind_GS@0@2"), selects.join(u" UNION ALL "));
    WriteQueryElements(sql, {}, RateValueRule::ZeroProfitAndTaxOfUnratedKind, u"RateValue"_s, u"RateValues"_s, rate);
}

void TQGXMLPort::WritePract(int index)
{
    StepProgress(10, u"正在生成工料机单价文件信息..."_s);
    const QString taxFile =
        QueryScalar(u"SELECT ItemValue FROM ProjProperty WHERE Name = ? ORDER BY ID", {u"SHORTFEETAXFILE"_s});
    XmlElement& pract = Root()
                            .AddChild(u"Pract"_s)
                            .SetAttribute(u"PractNo"_s, QString::number(index))
                            .SetAttribute(u"Name"_s, Project().UnitPriceLib().GetFileTitle())
                            .SetAttribute(u"AltitudeRatio"_s, FloatToStr(Project().FeeRates().GetRationPriceCoef()))
                            .SetAttribute(u"TaxLibNo"_s, LookupValue(GetValueMap(u"Map_CarTaxLib"), taxFile, 0, 1))
                            .SetAttribute(u"PriceFileNo"_s, kPriceFileNo.toString());
    // The groups are added in the same order as in a bid, so both kinds of export have the same
    // outline.
    if (GetExportKind() != ExportKind::Bid) {
        for (const QString& group : {u"Mps"_s, u"Materials"_s, u"Mechs"_s})
            pract.AddChild(group);
        return;
    }
    // Within Type 1 the sort columns after Code are the rest of the primary key of Port_Prj, so
    // the order is fully determined and repeated exports list the rows alike.
    WriteQueryElements(uR"(SELECT Code, Name AS PractName, Specs AS Spec, Unit, BudgetPrice, RationPrice AS NormPrice,
                                  CASE WHEN New THEN 1 ELSE 0 END AS IsAdd
                           FROM Port_Prj WHERE Type = 1 ORDER BY Code, GLJID, CalculateType, RationPrice)",
                       {}, RateValueRule::AsStored, u"Mp"_s, u"Mps"_s, pract);
    WriteMaterials(pract);
    WriteMachines(pract);
}

// Writes one element per variant in Port_Prj. Origins and freights are looked up by the resource's
// ID, so two variants of one resource both carry the same lines.
void TQGXMLPort::WriteMaterials(XmlElement& pract)
{
    StepProgress(0, u"导出项目工料机(材料)，校验材料类型..."_s);
    XmlElement& materials = pract.AddChild(u"Materials"_s);
    // Shared by the count and the row query, so that the total in the progress message follows the
    // same joins and filter as the rows. The left joins keep resources that have no price
    // calculation.
    const QString from = uR"(FROM Port_Prj AS P LEFT JOIN MaterialPrice AS M ON P.GLJID = M.ID
                             LEFT JOIN ProjectGLJ AS G ON P.GLJID = G.ID
                             WHERE P.Type IN (2, 3, 4, 6))"_s;
    const int count = Connection().QueryValue(u"SELECT COUNT(*) "_s + from).ToInt();
    // Apart from the columns in kSkipped, each alias here becomes an attribute name and the column
    // order becomes the attribute order. MID repeats the ID from the joined MaterialPrice, because
    // P.GLJID cannot tell whether such a row was found.
    SqlStatement row =
        Connection().Prepare(uR"(SELECT P.GLJID AS P_GLJID, P.Type AS Type,
            P.CalculateType AS CalculateType, P.Code, P.Name AS PractName, P.Specs AS Spec, P.Unit, P.BudgetPrice,
            P.RationPrice AS NormPrice, P.Amount AS Num, P.DutiablePrice AS TaxInPrice, P.TaxFeeRate AS TaxRate,
            CASE WHEN P.New THEN 1 ELSE 0 END AS IsAdd, IFNULL(M.OrgPrice, 0) AS OrgPrice,
            IFNULL(M.TransPrice, 0) AS TransFee, IFNULL(M.MZRate, 0) AS GwRate, IFNULL(M.SHRate, 0) AS OffSiteLf,
            0 AS OnSiteLf, IFNULL(M.ZXRate, 0) AS LoadLf, IFNULL(M.BGRate, 0) AS StoreRate,
            IFNULL(M.HSValue, 0) AS PackageRecycleFee, M.ProvidePlace AS SupplyLocation, M.ZXCount AS HandlingTimes,
            CASE WHEN G.IsEvaluate THEN 1 ELSE 0 END AS IsEvaluate, M.ID AS MID )"_s +
                             from + u" ORDER BY P.Code, P.GLJID, P.Type, P.CalculateType, P.RationPrice"_s);
    // These columns only steer the export and must not become attributes. CalculateType is still
    // needed for working out Type.
    static constexpr QStringView kSkipped[] = {u"P_GLJID", u"CalculateType", u"MID"};
    SqlStatement electricity = Connection().Prepare(u"SELECT Code, Price, SumRate FROM ElectricityCalc ORDER BY ID");
    SqlStatement origins = Connection().Prepare(
        u"SELECT Price, SumRate, Location, ID FROM MaterialOrgPrice WHERE OwnerID = ? ORDER BY SerialNo, ID");
    // The first eleven columns must match kFreightNames in order; the twelfth, at index 11, is the
    // row's ID for finding its rations.
    SqlStatement freights = Connection().Prepare(uR"(SELECT T.Locations, C.Name, T.Length, T.UnitPrice, T.ZXCount,
            T.ZXPrice, T.OtherPrice, T.SumRate, T.Price, T.CalculateType, T.MaterialType, T.ID
            FROM MaterialTransPrice AS T LEFT JOIN MaterialConveyance AS C ON T.Conveyance = C.ID
            WHERE T.OwnerID = ? ORDER BY T.SerialNo, T.ID)");
    for (int number = 1; row.Step(); ++number) {
        StepProgress(1, u"导出项目工料机，校验材料类型 [%1/%2]..."_s.arg(number).arg(count));
        XmlElement& material = materials.AddChild(u"Material"_s);
        for (int column = 0; column < row.ColumnCount(); ++column) {
            const QString name = row.ColumnName(column);
            if (std::ranges::find(kSkipped, QStringView(name)) != std::end(kSkipped))
                continue;
            const QString value =
                name == u"Type"
                    ? MaterialTypeCode(row.IntAt(column), Text(row, u"CalculateType").toInt(), Text(row, u"PractName"))
                    : row.ValueAt(column).ToString();
            material.SetAttribute(name, value);
        }
        const int materialId = row.IntAt(row.ColumnIndex(u"MID"));
        // The list has no owner and is stepped through once. One row at most matches, since
        // PrepareGLJCodes leaves the code to a single variant and renumbers the others.
        if (Text(row, u"Code") == kElectricity) {
            while (electricity.Step()) {
                material.AddChild(u"Electro"_s)
                    .SetAttribute(u"Code"_s, electricity.ValueAt(0).ToString())
                    .SetAttribute(u"Price"_s, electricity.ValueAt(1).ToString())
                    .SetAttribute(u"Ratio"_s, electricity.ValueAt(2).ToString());
            }
        }
        // Both conditions count: without a MaterialPrice row there is no owner to bind, and with
        // an origin price of zero no origin lines are written even if some are stored.
        if (materialId > 0 && Number(row, u"OrgPrice") > 0) {
            origins.BindInteger(0, materialId);
            while (origins.Step()) {
                XmlElement& origin = material.AddChild(u"OrgPrices"_s)
                                         .SetAttribute(u"OrgPricevalue"_s, origins.ValueAt(0).ToString())
                                         .SetAttribute(u"Ratio"_s, origins.ValueAt(1).ToString())
                                         .SetAttribute(u"SupplyLocation"_s, origins.ValueAt(2).ToString());
                WriteMaterialRations(origin, kSelfCollected, origins.IntAt(3), materialId);
            }
        }
        if (materialId > 0 && Number(row, u"TransFee") > 0) {
            freights.BindInteger(0, materialId);
            while (freights.Step()) {
                // Names pair with query columns by position. TransFee at index 3 is the freight
                // line's UnitPrice, whereas the material's own TransFee attribute is M.TransPrice;
                // the line's Price goes to Freight at index 8.
                static constexpr QStringView kFreightNames[] = {
                    u"FromPlace", u"TransWay", u"TransDistence", u"TransFee",          u"LoadTimes",       u"LoadCost",
                    u"OtherCost", u"Ratio",    u"Freight",       u"CalculationMethod", u"MaterialCategory"};
                XmlElement& freight = material.AddChild(u"TransFees"_s);
                for (int column = 0; column < static_cast<int>(std::size(kFreightNames)); ++column)
                    freight.SetAttribute(kFreightNames[column].toString(), freights.ValueAt(column).ToString());
                WriteMaterialRations(freight, kSelfTransported, freights.IntAt(11), materialId);
            }
        }
    }
}

// Writes the rations behind one origin or freight line. The kind is part of the key because rowId
// comes from two different tables: origin 5 and freight 5 of the same material are told apart only
// by Type.
void TQGXMLPort::WriteMaterialRations(XmlElement& parent, int kind, int rowId, int materialId)
{
    SqlStatement ration = Connection().Prepare(
        u"SELECT * FROM MaterialRations WHERE OwnerID = ? AND BillsID = ? AND Type = ? ORDER BY SerialNo, ID",
        {materialId, rowId, kind});
    XmlElement* group = nullptr;
    // Codes are read from Port_Prj, as they are for the resource elements, so that consumption
    // lines use the renumbered codes. Lines of type 9 are left out.
    SqlStatement lines = Connection().Prepare(uR"(SELECT P.Code, M.Quantity AS Consumption
        FROM MaterialGLJList AS M LEFT JOIN Port_Prj AS P ON M.GLJID = P.GLJID
        WHERE M.OwnerID = ? AND M.BillsID = ? AND M.RationID = ? AND M.Type <> 9
        ORDER BY M.RGLJID, P.Type, P.CalculateType, P.RationPrice)");
    while (ration.Step()) {
        // The group is created with the first ration, so a line without rations gets no empty
        // SelfCollect or SelfTrans.
        if (!group) {
            group = &parent.AddChild(kind == kSelfCollected ? u"SelfCollect"_s : u"SelfTrans"_s);
            if (kind == kSelfCollected)
                group->SetAttribute(u"OtherCost"_s, u"0"_s);
        }
        XmlElement& norm = group->AddChild(u"Norm"_s)
                               .SetAttribute(u"NormLibNo"_s, LibraryCode(Text(ration, u"LibID").toInt()))
                               .SetAttribute(u"DisplayCode"_s, Text(ration, u"Code"))
                               .SetAttribute(u"Name"_s, Text(ration, u"Name"))
                               .SetAttribute(u"Unit"_s, NormalizeUnit(Text(ration, u"Unit")))
                               .SetAttribute(u"Num"_s, Text(ration, u"Quantity"))
                               .SetAttribute(u"CostTypeNo"_s, FeeKindCode(Text(ration, u"GYFeeKind")))
                               .SetAttribute(u"FabricationCost"_s, Text(ration, u"BuildingFee"))
                               .SetAttribute(u"AdjustStatus"_s, Text(ration, u"AdjustState"));
        XmlElement& structure = norm.AddChild(u"CostStructure"_s);
        for (const CostItem& item : CostItems()) {
            // The ration query selects every column, so a cost item is written only if the table
            // has a column for its fee. A column that exists but is empty gives a sum of 0.
            if (ration.ColumnIndex(item.fee) >= 0)
                structure.AddChild(u"CostItem"_s)
                    .SetAttribute(u"ItemNo"_s, item.code.toString())
                    .SetAttribute(u"Sum"_s, ZeroIfEmpty(Text(ration, item.fee)));
        }
        XmlElement& consume = norm.AddChild(u"Consume"_s);
        // The order follows the placeholders: owner, bill line, ration. The statement is prepared
        // once and bound anew for each ration.
        lines.BindAll(std::array<Variant, 3>{materialId, rowId, Text(ration, u"ID").toInt()});
        while (lines.Step()) {
            consume.AddChild(u"ConsumeItem"_s)
                .SetAttribute(u"Code"_s, lines.ValueAt(0).ToString())
                .SetAttribute(u"Consumption"_s, lines.ValueAt(1).ToString());
        }
    }
}

// The cost columns of the query are assembled from the same two item lists that are walked again
// when writing, so columns and items stay in step by position.
void TQGXMLPort::WriteMachines(XmlElement& pract)
{
    StepProgress(0, u"导出项目工料机(机械)..."_s);
    XmlElement& machines = pract.AddChild(u"Mechs"_s);
    QStringList costColumns;
    for (const std::span<const MachineCostItem> items : {MachineFixedCostItems(), MachineVariableCostItems()}) {
        for (const MachineCostItem& item : items)
            costColumns += u"M."_s + item.column.toString();
    }
    // Ten fixed columns come first, at indexes 0 to 9, and the assembled cost columns follow from
    // index 10. A column added before them shifts the start that the loop below uses.
    SqlStatement row = Connection().Prepare(
        uR"(SELECT P.Code, P.Name, P.Specs, P.Unit, P.BudgetPrice, P.RationPrice, P.Amount, P.New, M.BBFee, M.KBFee, %1
            FROM Port_Prj AS P LEFT JOIN MachinePrice AS M ON P.GLJID = M.ID WHERE P.Type = 8
            ORDER BY P.Code, P.GLJID, P.CalculateType, P.RationPrice)"_s.arg(costColumns.join(u", ")));
    const QString fixedRate = FloatToStr(Project().Property().GetMachineBBFeeRate());
    while (row.Step()) {
        const QString code = row.ValueAt(0).ToString();
        XmlElement& machine = machines.AddChild(u"Mech"_s)
                                  .SetAttribute(u"Code"_s, code)
                                  .SetAttribute(u"PractName"_s, row.ValueAt(1).ToString())
                                  .SetAttribute(u"Spec"_s, row.ValueAt(2).ToString())
                                  .SetAttribute(u"Unit"_s, NormalizeUnit(row.ValueAt(3).ToString()))
                                  .SetAttribute(u"BudgetPrice"_s, row.ValueAt(4).ToString())
                                  .SetAttribute(u"NormPrice"_s, row.ValueAt(5).ToString())
                                  .SetAttribute(u"Num"_s, row.ValueAt(6).ToString())
                                  .SetAttribute(u"IsAdd"_s, BoolTo01(row.ValueAt(7).ToString()));
        // This machine goes out with its prices only, without the fixed and variable cost
        // elements.
        if (code == kMachineTax)
            continue;
        int column = 10;
        const QString fixedSum = ZeroIfEmpty(row.ValueAt(8).ToString());
        XmlElement& fixed = machine.AddChild(u"FixedCost"_s)
                                .SetAttribute(u"FixedCostSum"_s, fixedSum)
                                .SetAttribute(u"FixedRate"_s, fixedRate);
        for (const MachineCostItem& item : MachineFixedCostItems()) {
            if (StrToFloatDef(fixedSum, 0) > 0)
                fixed.AddChild(u"FixedCostItem"_s)
                    .SetAttribute(u"FixedCostNo"_s, item.number.toString())
                    .SetAttribute(u"Sum"_s, row.ValueAt(column).ToString());
            // Advances even when nothing is written. With four fixed items the variable ones start
            // at index 14, whether or not the fixed sum is above zero.
            ++column;
        }
        // An empty sum becomes 0, which also suppresses the items below; the VariableCost element
        // itself is still written.
        const QString variableSum = ZeroIfEmpty(row.ValueAt(9).ToString());
        XmlElement& variable = machine.AddChild(u"VariableCost"_s).SetAttribute(u"VariableCostSum"_s, variableSum);
        for (const MachineCostItem& item : MachineVariableCostItems()) {
            if (StrToFloatDef(variableSum, 0) > 0)
                variable.AddChild(u"VariableCostItem"_s)
                    .SetAttribute(u"VariableCostNo"_s, item.number.toString())
                    .SetAttribute(u"Consumption"_s, row.ValueAt(column).ToString());
            ++column;
        }
    }
}

} // namespace kovalt
