#!/usr/bin/env bash
# Fails on an include that goes up the layer table of docs/architecture.md.
set -euo pipefail
cd "$(dirname "$0")/../src"

layers=(platform foundation data libraries model projects gather reporting interchange controls views shell)
status=0

# forbid <why> <pattern of included names> <folder>...
forbid() {
    local why=$1 pattern=$2 folder
    shift 2
    for folder in "$@"; do
        if [[ -d $folder ]] && grep -rnE "^\s*#\s*include\s*[\"<]($pattern)" "$folder"; then
            echo "^ $folder/ $why" >&2
            status=1
        fi
    done
}

# any_of <folder>... prints a pattern for the headers of those folders.
any_of() {
    local IFS='|'
    echo "($*)/"
}

for ((i = 0; i < ${#layers[@]} - 1; i++)); do
    forbid "may include only the layers below it" "\.\./|$(any_of "${layers[@]:i+1}")" "${layers[i]}"
done
forbid "stands on platform/ alone" "$(any_of "${layers[@]:1}")" bidseal
forbid "knows nothing of costs" "$(any_of libraries model projects gather reporting interchange)" controls
forbid "knows nothing above data/" "$(any_of libraries model projects gather)" reporting/engine
forbid "may not use Qt Widgets" 'QtWidgets|Q(Application|[A-Za-z]*(Widget|Dialog)|MessageBox)>' "${layers[@]:0:9}"
forbid "must reach the system and C libraries through platform/" \
    '(sqlite3|zip|zlib|unistd|fcntl|iconv)\.h|(sys|libxml|nettle)/' "${layers[@]:1}" bidseal

exit $status
