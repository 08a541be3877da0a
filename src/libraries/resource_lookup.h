#pragma once

#include <QString>

// Resource keys of records, and records by their resource key. Every spelling of m³ finds the same resource.

namespace kovalt {

class TlmDataRecord;
class TlmDataSet;
class TlmDataView;

/// From the fields Code, Name, Specs and Unit.
QString GetGLJKeyOfRecord(const TlmDataRecord& record);
/// From RCode, RName, RSpecs and RUnit, with which a record refers to a resource.
QString GetRGLJKeyOfRecord(const TlmDataRecord& record);

/// Null when the key is invalid or nothing matches.
TlmDataRecord* LocateGLJByKey(const TlmDataSet& dataSet, QStringView key);
/// An empty code or name is left out of the search.
TlmDataRecord* LocateGLJByCodeName(const TlmDataSet& dataSet, const QString& code, const QString& name);
/// Makes the record current.
bool LocateGLJInView(TlmDataView& view, QStringView key);
/// The first record with that key in any letter case, or null.
TlmDataRecord* DataSetHasGLJKey(const TlmDataSet& dataSet, QStringView key);

} // namespace kovalt
