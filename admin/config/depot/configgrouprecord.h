// One telephone-system integration group as the depot holds it: element 0
// its name, elements 1 to 33 the values of its variables (index k for the
// variable kGroupVariableNames[k]). A site may hold many thousand groups of
// which most set no variable, so the values are made only once one is
// written, and records copied between the depot, the pages and the worker
// threads share them until one of them changes.
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <memory>

class ConfigGroupRecord {
public:
    static constexpr std::size_t kValueCount = 33;

    // A value read; an unset one is empty.
    const QString &operator[](std::size_t index) const
    {
        if (index == 0)
            return m_name;
        static const QString unset;
        return m_values ? (*m_values)[index - 1] : unset;
    }
    // A value to write (this record's own from now on).
    QString &operator[](std::size_t index)
    {
        if (index == 0)
            return m_name;
        if (!m_values)
            m_values = std::make_shared<Values>();
        else if (m_values.use_count() > 1)
            m_values = std::make_shared<Values>(*m_values);
        return (*m_values)[index - 1];
    }

private:
    using Values = std::array<QString, kValueCount>;

    QString m_name;
    std::shared_ptr<Values> m_values;
};
