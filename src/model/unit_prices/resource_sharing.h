#pragma once

#include "model/resources/project_glj.h"

#include <optional>

namespace kovalt {

class UnitPriceGLJRecord;

/// The resource list's side of the exchange with a unit-price file.
class ResourceSharing
{
public:
    ResourceSharing(TProjectGLJ& resources, PricePropagation& prices);

    void Load(TKvUnitPriceLib& file);
    void Write(TKvUnitPriceLib& file, TProjectGLJ::FileResources mode);
    void Forward(const SharedPriceChange& change);
    void Apply(const SharedPriceChange& change);

    bool AllowsUndoRedo(const HistoryStep& step) const;
    void ForwardUndoRedo(const HistoryStep& step, TlmOperationManager::Direction direction);
    bool IsSynchronising() const { return m_synchronising; }

private:
    void TakePrices(TKvProjectGLJRecord& resource, const UnitPriceGLJRecord& listed);
    void ApplyResource(const SharedPriceChange& change);
    std::optional<SharedPriceTable> SharedTableOf(const TlmDataSet& dataSet) const;

    TProjectGLJ& m_resources;
    PricePropagation& m_prices;
    bool m_receiving = false; // what comes from the file is not reported back to it
    bool m_synchronising = false;
};

// The columns that a project's resource and a file's have in common, in groups.

/// Its key, its types and whether it is new.
void CopyIdentity(LibraryResourceRecord& target, const LibraryResourceRecord& source);

template <typename Target, typename Source>
void CopyTaxColumns(Target& target, const Source& source)
{
    target.SetDutiablePrice(source.DutiablePrice());
    target.SetTaxFeeRate(source.TaxFeeRate());
    target.SetIsPriceMinusTax(source.IsPriceMinusTax());
    target.SetLoadedTax(source.LoadedTax());
    target.SetTaxMemoStr(source.TaxMemoStr());
}

/// What follows an edit, except for the budget price, whose column is named differently on the two sides.
template <typename Target, typename Source>
void CopySharedColumns(Target& target, const Source& source)
{
    target.SetBasePrice(source.BasePrice());
    target.SetShortName(source.ShortName());
    target.SetCalculateType(source.CalculateType());
    target.SetSortParam(source.SortParam());
    target.SetTypeSort(source.TypeSort());
    target.SetName2(source.Name2());
    target.SetUnit2(source.Unit2());
    CopyTaxColumns(target, source);
}

/// Every column.
void CopyIntoFile(UnitPriceGLJRecord& listed, const TKvProjectGLJRecord& resource);

} // namespace kovalt
