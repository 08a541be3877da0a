#pragma once

#include "foundation/resources/resource_types.h"
#include "libraries/resources/user_lib_records.h"

#include <functional>
#include <variant>

namespace kovalt {

/// A new resource as it was typed.
struct ResourceEntry
{
    enum class Field { FirstLevel, SecondLevel, ThirdLevel, Name, Price, Type };

    struct Fault
    {
        Field field;
        QString hint;
    };

    QString firstLevel;
    QString secondLevel;
    QString thirdLevel;
    QString name;
    QString specs;
    QString unit;
    QString price;
    QString shortName;
    int type = 0; // 0 while none is chosen
    int calculateType = -1;

    /// The resource, or the first thing that is wrong with the entry.
    std::variant<TGLJRec, Fault> Read(const std::function<bool(const QString& code)>& codeExists) const;
};

/// By the first two digits of a code.
ResourceType TypeOfFirstLevel(int number);

} // namespace kovalt
