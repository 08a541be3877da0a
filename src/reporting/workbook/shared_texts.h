#pragma once

#include "reporting/workbook/numbered_set.h"

#include <QString>

namespace kovalt {

/// Both file formats keep the texts of all cells in one table and let the cells refer to them by number.
class SharedTexts
{
public:
    int Use(const QString& text)
    {
        ++m_useCount;
        return m_texts.Add(text);
    }

    const std::vector<QString>& Texts() const { return m_texts.Values(); }
    int UseCount() const { return m_useCount; }

private:
    NumberedSet<QString> m_texts;
    int m_useCount = 0;
};

} // namespace kovalt
