#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what the repository's .clang-format makes of it,
# and names the files. Fix with: clang-format -i <files>
set -euo pipefail
root=$1
cd "$root"
mapfile -t files < <(find src tests bench server -name build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
unformatted=()
for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'Not formatted with the repository style:\n' >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "${#files[@]} files formatted"
