#pragma once

#include "model/materials/material_records.h"

#include <optional>

namespace kovalt {

class TKvProjectRationLib;
class TMaterialData;
struct LibMinorRation;
struct LibRation;

/// Copies a library's ration into a ration of the material calculation.
class TKvMtRationExpert
{
public:
    explicit TKvMtRationExpert(TMaterialData& data);

    /// Whether the code can be applied; a warning says why not. The resources that it needs are added to the project,
    /// so that nothing is left to fail halfway.
    bool PrepareRation(const TKvMaterialRationsRecord& ration, const QString& code, int libId);
    /// Replaces the ration's names, parameters, coefficients and lines. False, and nothing has changed, after a
    /// warning.
    bool ApplyRation(TKvMaterialRationsRecord& ration, const QString& code, int libId);

private:
    struct Source
    {
        const TKvProjectRationLib& library;
        const LibRation& ration;
    };

    std::optional<Source> Prepare(int materialId, const QString& code, int libId);
    bool CheckNotCircular(const LibRation& source, int materialId) const;
    void AddMinorParams(const TKvProjectRationLib& library, const LibMinorRation& minor, int rationId);
    void AddLines(const Source& source, const TKvMaterialRationsRecord& ration);

    TMaterialData& m_data;
};

} // namespace kovalt
