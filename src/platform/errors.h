#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace kovalt {

// The base of everything the program throws. The message is meant for the user.
class Error : public std::exception
{
public:
    explicit Error(QString message);

    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Ends the running command without a message: the user has cancelled, or has been told already.
class Abort : public Error
{
public:
    Abort();
};

// A text or a variant is not a value of the type asked for.
class ConversionError : public Error
{
public:
    using Error::Error;
};

// Overflow, division by zero, or a result that is not a number.
class ArithmeticError : public Error
{
public:
    using Error::Error;
};

// A file cannot be opened, read or written, or its content is damaged.
class FileError : public Error
{
public:
    using Error::Error;
};

[[noreturn]] void ThrowOverflow();
[[noreturn]] void ThrowDivisionByZero();

// The message of any exception, ours or the standard library's.
QString MessageOf(const std::exception& exception);

} // namespace kovalt
