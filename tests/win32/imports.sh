#!/usr/bin/env bash
# The executables import only DLLs that every Windows from 7 SP1 on has, so they
# run with no other file beside them.
set -u
objdump=${1:?usage: imports.sh OBJDUMP EXE...}
shift
system="advapi32 comctl32 comdlg32 gdi32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi user32 uxtheme version"
rc=0
for exe in "$@"; do
  while read -r dll; do
    base=$(tr '[:upper:]' '[:lower:]' <<<"${dll%.*}")
    if [[ " $system " != *" $base "* ]]; then
      echo "$(basename "$exe") imports $dll, which is not a part of Windows" >&2
      rc=1
    fi
  done < <("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
[[ $rc -eq 0 ]] && echo "imports: only system DLLs in $*"
exit $rc
