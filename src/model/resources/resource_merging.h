#pragma once

#include "model/rations/glj_record.h"
#include "model/resources/project_glj.h"

namespace kovalt {

/// Of any row that has the columns Code, Name, Specs and Unit.
template <typename Row>
ResourceKey KeyOf(const Row& row)
{
    return {row.Code(), row.Name(), row.Specs(), row.Unit()};
}

template <typename Row>
void SetKeyOf(Row& row, const ResourceKey& key)
{
    const RecordEdit edit(row);
    row.SetCode(key.code);
    row.SetName(key.name);
    row.SetSpecs(key.specs);
    row.SetUnit(key.unit);
}

// Of the resource that the library prescribes for a line.
ResourceKey LibraryKeyOf(const TKvGLJRecord& line);
void SetLibraryKeyOf(TKvGLJRecord& line, const ResourceKey& key);

/// Points everything that names the duplicate at the survivor, and deletes the duplicate.
void MergeResource(TProjectGLJ& resources, TKvProjectGLJRecord& duplicate, const TKvProjectGLJRecord& survivor);
/// Merges all resources of the same code and name, as one undo step.
void MergeDuplicateResources(TProjectGLJ& resources);
/// Gives a material's price calculation to another resource, or deletes it when that has one of its own.
void HandOverMaterial(TMaterialData& materials, int id, const TKvProjectGLJRecord& heir);
/// The open tables with a column GLJID.
std::vector<TlmDataSet*> TablesThatNameResources(TProjectGLJ& resources);

} // namespace kovalt
