/*
 * Builds the program's exceptions and turns caught ones into text for display.
 */
#include "platform/errors.h"

#include "platform/strings.h"

#include <new>

namespace kovalt {

Error::Error(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

Abort::Abort()
    : Error(u"操作已取消。"_s)
{
}

void ThrowOverflow()
{
    throw ArithmeticError(u"数值超出范围。"_s);
}

void ThrowDivisionByZero()
{
    throw ArithmeticError(u"除数不能为零。"_s);
}

QString MessageOf(const std::exception& exception)
{
    // The library's own text for bad_alloc is implementation-defined.
    if (dynamic_cast<const std::bad_alloc*>(&exception))
        return u"内存不足。"_s;
    return QString::fromUtf8(exception.what());
}

} // namespace kovalt
