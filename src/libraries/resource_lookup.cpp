/*
 * Makes resource keys from record fields and finds records by such a key in a data set or a view.
 * The Locate functions use the source's own search and repeat it with other unit spellings, while
 * DataSetHasGLJKey walks the records and compares the four parts itself. A key that does not parse
 * ends a key search with nothing found.
 */
#include "libraries/resource_lookup.h"

#include "data/dataset/data_view.h"
#include "data/dataset/dataset.h"
#include "foundation/resources/resource_key.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

constexpr QStringView kKeyFields = u"Code;Name;Specs;Unit";

QString KeyOf(const TlmDataRecord& record, QStringView fields)
{
    // The parts are taken by position, so a field list must name code, name, specs and unit in
    // this order.
    const KeyValues parts = record.GetValues(fields);
    return MakeGLJKey(parts[0].ToString(), parts[1].ToString(), parts[2].ToString(), parts[3].ToString());
}

/// Tries the unit as it is given, then its other spellings, so that an index on the key fields still serves.
template <typename Source>
auto Locate(Source& source, QStringView keyText)
{
    // Null or false, whichever fits what the source's Locate returns, so that one template serves
    // data sets and views.
    decltype(source.Locate(kKeyFields, {})) found{};
    const auto key = ParseGLJKey(keyText);
    if (!key || source.RecordCount() == 0)
        return found;
    found = source.Locate(kKeyFields, {key->code, key->name, key->specs, key->unit});
    for (const QString& cubicMetre : {u"m3"_s, u"m³"_s, u"à"_s}) {
        if (found)
            break;
        // If UnitKey gives 10m3, the units tried are 10m3, 10m³ and 10à. One equal to the unit as
        // given has been tried already and is skipped.
        if (const QString unit = UnitKey(key->unit).replace(u"m3"_s, cubicMetre); unit != key->unit)
            found = source.Locate(kKeyFields, {key->code, key->name, key->specs, unit});
    }
    return found;
}

} // namespace

QString GetGLJKeyOfRecord(const TlmDataRecord& record)
{
    return KeyOf(record, kKeyFields);
}

QString GetRGLJKeyOfRecord(const TlmDataRecord& record)
{
    return KeyOf(record, u"RCode;RName;RSpecs;RUnit");
}

TlmDataRecord* LocateGLJByKey(const TlmDataSet& dataSet, QStringView key)
{
    return Locate(dataSet, key);
}

TlmDataRecord* LocateGLJByCodeName(const TlmDataSet& dataSet, const QString& code, const QString& name)
{
    if (dataSet.RecordCount() == 0)
        return nullptr;
    if (name.isEmpty())
        return dataSet.Locate(u"Code", code);
    return code.isEmpty() ? dataSet.Locate(u"Name", name) : dataSet.Locate(u"Code;Name", {code, name});
}

bool LocateGLJInView(TlmDataView& view, QStringView key)
{
    return Locate(view, key);
}

TlmDataRecord* DataSetHasGLJKey(const TlmDataSet& dataSet, QStringView keyText)
{
    const auto key = ParseGLJKey(keyText);
    if (!key || dataSet.RecordCount() == 0)
        return nullptr;
    // Looked up once before the loop; the order of kKeyFields decides which part each number below
    // means.
    const std::vector<int> fields = dataSet.Fields().PositionsOf(kKeyFields);
    for (TlmDataRecord& record : dataSet.Records()) {
        const auto part = [&](size_t index) { return record.GetValue(fields[index]).GetAsString(); };
        if (SameText(part(0), key->code) && SameText(part(1), key->name) && SameText(part(2), key->specs) &&
            SameUnit(part(3).toLower(), key->unit.toLower()))
            return &record;
    }
    return nullptr;
}

} // namespace kovalt
