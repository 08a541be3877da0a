#pragma once

#include <QString>

#include <iosfwd>

// How a failed expectation shows our values.

void PrintTo(const QString& text, std::ostream* out);
