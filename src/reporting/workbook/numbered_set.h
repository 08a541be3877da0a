#pragma once

#include <QHash>

#include <vector>

namespace kovalt {

/// Distinct values, numbered from 0 in the order in which they were first added.
template <typename T>
class NumberedSet
{
public:
    int Add(const T& value)
    {
        if (const auto found = m_numbers.constFind(value); found != m_numbers.cend())
            return *found;
        m_values.push_back(value);
        return *m_numbers.insert(value, Count() - 1);
    }

    int Count() const { return static_cast<int>(m_values.size()); }
    const std::vector<T>& Values() const { return m_values; }

private:
    std::vector<T> m_values;
    QHash<T, int> m_numbers;
};

} // namespace kovalt
