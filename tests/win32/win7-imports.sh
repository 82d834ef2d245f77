#!/usr/bin/env bash
# The executables start on Windows 7 SP1: every function they import from a
# DLL is one that Windows 7 SP1's DLL exports. The list (DLL!function, one a
# line) holds the functions checked against Windows 7 SP1; an import not in it
# fails here until it has been checked and added, or is looked up at run time
# instead (as the per-monitor DPI functions of Windows 10 are).
set -u
objdump=${1:?usage: win7-imports.sh OBJDUMP LIST EXE...}
list=${2:?usage: win7-imports.sh OBJDUMP LIST EXE...}
shift 2
rc=0
for exe in "$@"; do
  imports=$("$objdump" -p "$exe" | awk '
    /^\tDLL Name: / { dll = tolower($3); sub(/\.dll$/, "", dll); next }
    /^\tvma:/ { next }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll "!" $NF; next }
    /^$/ { dll = "" }')
  if [[ -z "$imports" ]]; then
    echo "$(basename "$exe"): no imports read" >&2
    rc=1
    continue
  fi
  while read -r entry; do
    if ! grep -qixF -- "$entry" "$list"; then
      echo "$(basename "$exe") imports $entry, which is not known to be in Windows 7 SP1" >&2
      rc=1
    fi
  done <<<"$imports"
done
[[ $rc -eq 0 ]] && echo "win7-imports: every import of $* is in Windows 7 SP1"
exit $rc
