#pragma once

#include <cstdint>

namespace kovalt {

// The files that SQLite keeps aside for a connection opened through TempFilesLayer(): the TEMP schema, what a sort
// spills, the tables behind DISTINCT, IN and materialised subqueries, statement journals. Their bytes are counted for
// the whole process, and a write that would pass the bound fails as a full disk does.
const char* TempFilesLayer();
// What those files hold now.
std::int64_t TempFileBytes();
// 0 or less lifts the bound. Returns the bound before.
std::int64_t SetMostTempFileBytes(std::int64_t bytes);

} // namespace kovalt
