#pragma once

#include "foundation/resources/resource_key.h"

#include <vector>

namespace kovalt {

struct GLJCorrection
{
    ResourceKey oldKey;
    ResourceKey newKey;
    QString version;
};

/// Outdated resource keys and what replaces them.
class TKvCorrectGLJ
{
public:
    /// Stays inactive when the data folder has no correction file.
    void Open();
    static QString FileName();
    bool IsActive() const { return m_active; }
    /// In the order of the file; none while it is inactive.
    const std::vector<GLJCorrection>& Corrections() const { return m_corrections; }

private:
    std::vector<GLJCorrection> m_corrections;
    bool m_active = false;
};

TKvCorrectGLJ& GetCorrectGLJ();

} // namespace kovalt
