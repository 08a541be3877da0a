#!/usr/bin/env bash
# Installs whatever is missing from packages.txt.
set -euo pipefail

if ! command -v dpkg-query >/dev/null; then
    echo "This is not a Debian system: install the equivalents of scripts/packages.txt yourself." >&2
    exit 0
fi

missing=()
for package in $(sed 's/#.*//' "$(dirname "$0")/packages.txt"); do
    [[ $(dpkg-query -W -f '${db:Status-Status} ' "$package" 2>/dev/null) =~ (^| )installed ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

as_root=()
((EUID == 0)) || as_root=(sudo)
echo "Installing ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
