#pragma once

struct sqlite3;

namespace kovalt {

// Throws what the connection's last failure means: Abort after a cancellation, else SqlError.
[[noreturn]] void ThrowSqlFailure(sqlite3* connection);

} // namespace kovalt
