#pragma once

#include "bench.h"

namespace kovalt::bench {

/// Times adding, reading, re-keying, undoing and deleting the lines of a large table, and prints how much memory the
/// table took; the process should have held nothing else, or its heap may hold the table in what it kept before.
void MeasureDataset(const Options& options);

} // namespace kovalt::bench
