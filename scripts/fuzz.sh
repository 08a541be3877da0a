#!/usr/bin/env bash
# Runs one reader's fuzz target of the fuzz build for a while: scripts/fuzz.sh <target> [seconds]
# (docs/fuzzing.md). It starts from the kept inputs of tests/fuzz/corpus/<target>/ and works in a fresh folder under
# $KOVALT_FUZZ_DIR (a memory file system by default, since the readers sync what they write), which it names at the
# end together with what was found there. Nothing may appear beside that folder.
set -euo pipefail

if (($# < 1)); then
    echo "usage: $0 <target> [seconds]" >&2
    exit 2
fi
target=$1
seconds=${2:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
program=$root/build/fuzz/fuzz/kovalt_fuzz_$target
kept=$root/tests/fuzz/corpus/$target
parent=${KOVALT_FUZZ_DIR:-/dev/shm}
limits=(-rss_limit_mb=256 -malloc_limit_mb=256 -timeout=10)

[[ -x $program ]] || { echo "no $program: cmake --preset fuzz && cmake --build --preset fuzz" >&2; exit 2; }
[[ -d $kept ]] || { echo "no kept inputs in $kept" >&2; exit 2; }

others() { ls -A "$parent" | grep -v '^kovalt-fuzz-' || true; }
before=$(others)
base=$(mktemp -d "$parent/kovalt-fuzz-$target-XXXXXX")
mkdir "$base/corpus" "$base/findings" "$base/run"

# The checker's quarantine of freed blocks and the stacks it keeps of allocations would count against the limit, which
# is meant for the readers; and even so a long-lived process creeps towards it. So the campaign runs in a child that
# is started afresh from time to time.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=4}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/fuzz/leak-suppressions.txt}
status=0
(cd "$base/run" && TMPDIR=$base/run "$program" -fork=1 -ignore_ooms=1 -ignore_timeouts=0 -ignore_crashes=0 \
    -max_total_time="$seconds" "${limits[@]}" -artifact_prefix="$base/findings/" "$base/corpus" "$kept" \
    >"$base/log" 2>&1) || status=$?

# A finding counts only if it harms the target when it is given alone. Memory creep aside, the copy of the fuzzer
# that a reader forks to read an .xls workbook reports what harms it there, though only that copy ends.
for found in "$base"/findings/*; do
    [[ -f $found ]] || continue
    if (cd "$base/run" && "$program" "${limits[@]}" "$found" >/dev/null 2>&1); then
        mkdir -p "$base/findings/harmless-alone"
        mv "$found" "$base/findings/harmless-alone/"
    fi
done

grep -E '^#[0-9]+:' "$base/log" | tail -n 1 || tail -n 40 "$base/log"
beside=$(comm -13 <(echo "$before") <(others))
[[ -z $beside ]] || { echo "written beside $base: $beside" >&2; status=1; }
stray=$(ls -A "$base/run" | grep -v -E '^(kovalt-fuzz-|fuzz-)' || true)
[[ -z $stray ]] || { echo "left in the working folder: $stray" >&2; status=1; }
found=$(find "$base/findings" -maxdepth 1 -type f | wc -l)
((found == 0)) || status=1
echo "folder: $base (findings: $found, new inputs: $(ls "$base/corpus" | wc -l))"
exit $status
