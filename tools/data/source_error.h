#pragma once

#include "platform/errors.h"
#include "platform/strings.h"

namespace kovalt::datatool {

// A piece of source text and where it begins. Lines and columns count characters from 1.
struct Token
{
    QString text;
    int line = 1;
    int column = 1;
};

// Reads as a compiler's message does: "file:line:column: what is wrong".
class SourceError : public Error
{
public:
    SourceError(const QString& fileName, const Token& where, const QString& problem)
        : Error(u"%1:%2:%3: %4"_s.arg(fileName, QString::number(where.line), QString::number(where.column), problem))
    {
    }
};

} // namespace kovalt::datatool
