#!/usr/bin/env bash
# Checks the module DLLs of a Windows build (cmake/mingw-w64-*.cmake):
#
#   scripts/check-dll-exports.sh BUILD_DIR i386|x86-64
#
# For every module in BUILD_DIR/vessel-modules.txt (the EXPORTS list each one
# was given to add_vessel_module, written at configure time):
#   - the DLL is a PE file of the given architecture;
#   - its export table holds exactly those names, plain and undecorated (no
#     leading underscore, no @n), no more and no fewer, none by ordinal only,
#     and names the DLL itself;
#   - it imports only system DLLs and the host, corvanehost.dll (so no
#     runtime DLL of the compiler: libstdc++, libgcc, winpthread).
# The four vessel modules must be among them. Prints one line per DLL and
# exits non-zero when any check fails.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR i386|x86-64}
arch=${2:?usage: $0 BUILD_DIR i386|x86-64}
case "$arch" in
i386) objdump=${OBJDUMP:-i686-w64-mingw32-objdump} ;;
x86-64) objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump} ;;
*) echo "unknown architecture '$arch' (i386 or x86-64)" >&2; exit 2 ;;
esac
manifest=$build/vessel-modules.txt
[ -f "$manifest" ] || { echo "$manifest: missing (configure the build first)" >&2; exit 2; }

# DLLs a module may import besides the host: the system's own (lower case).
system_dlls='^(kernel32|user32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+|advapi32|ntdll|gdi32|shell32|ole32|ws2_32)\.dll$'

failures=0
fail() {
  echo "FAIL $1: $2"
  failures=$((failures + 1))
}

for required in Roverkin Watchpod ZellarinOmbilic ZellarinPortique; do
  grep -q "/$required\.dll " "$manifest" || fail "$required.dll" "not in $manifest"
done

checked=0
while read -r dll exports; do
  case "$dll" in '' | '#'*) continue ;; esac
  file=$build/$dll
  name=$(basename "$dll")
  if [ ! -f "$file" ]; then
    fail "$name" "not built ($file)"
    continue
  fi
  checked=$((checked + 1))
  dump=$("$objdump" -p "$file")
  format=$("$objdump" -f "$file" | sed -n 's/.*file format //p')
  [ "$format" = "pei-$arch" ] || fail "$name" "file format '$format', expected pei-$arch"

  # Exports: the names of the [Ordinal/Name Pointer] Table.
  actual=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {t = 1; next}
      t && /^\t\[/ {print $3; next} {t = 0}' <<<"$dump" | sort)
  expected=$(printf '%s\n' $exports | sort)
  if [ "$actual" != "$expected" ]; then
    fail "$name" "exports differ from its EXPORTS list (< expected, > in the DLL):
$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | grep '^[<>]' || true)"
  fi
  in_table=$(awk '/^\tExport Address Table[ \t]+[0-9a-f]+$/ && !n++ {print $4}' <<<"$dump")
  in_table=$((16#${in_table:-0}))
  named=$(grep -c . <<<"$actual" || true)
  [ "$in_table" = "$named" ] || fail "$name" "$in_table exports in its address table but $named by name"
  own=$(awk '/^Name[ \t]+[0-9a-f]+ / && !n++ {print $3}' <<<"$dump")
  [ "$own" = "$name" ] || fail "$name" "export table names the library '$own'"

  # Imports: each DLL Name line.
  imports=$(sed -n 's/^[ \t]*DLL Name: //p' <<<"$dump")
  host=no
  for imported in $imports; do
    lower=$(printf '%s' "$imported" | tr 'A-Z' 'a-z')
    if [ "$lower" = corvanehost.dll ]; then
      host=yes
    elif ! [[ "$lower" =~ $system_dlls ]]; then
      fail "$name" "imports $imported, which is neither a system DLL nor the host"
    fi
  done
  [ $host = yes ] || fail "$name" "does not import corvanehost.dll"
  echo "$name ($arch): exports $(printf '%s\n' "$actual" | tr '\n' ' ')| imports $(printf '%s ' $imports)"
done <"$manifest"

if [ $failures -ne 0 ]; then
  echo "check-dll-exports: $failures failure(s) in $build"
  exit 1
fi
echo "check-dll-exports: $checked DLLs of $build ($arch) export exactly their entry points and import only system DLLs and the host"
