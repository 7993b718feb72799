#!/usr/bin/env bash
# Installs the build into a staging folder with `cmake --install`, as a package build does, and
# checks what a desktop finds there: the program, its desktop entry (valid, naming the program, its
# icon, categories and the search words), the icon in the hicolor theme, and the AppStream metainfo
# (valid, launching that entry).
# Usage: installed_files_test.sh BUILD_DIR
set -euo pipefail
build=$1

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$stage/usr"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

entry="$usr/share/applications/emission-calculator.desktop"
[ -f "$entry" ] || { echo "FAIL: no desktop entry at ${entry#"$stage"}"; exit 1; }
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
key() { sed -n "s/^$1=//p" "$entry"; }

program=$(key Exec)
[ -x "$usr/bin/$program" ] || fail "Exec=$program is not an installed program"
icon=$(key Icon)
[ -n "$icon" ] && [ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  fail "Icon=$icon is not in the hicolor theme"
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/$icon.svg" 2>/dev/null || fail "the icon is no SVG picture"
[ -n "$(key Categories)" ] || fail "no Categories"
for word in emission diesel 排放; do
  tr ';' '\n' <<<"$(key Keywords)" | grep -qx "$word" || fail "Keywords lack '$word'"
done

metainfo=$(find "$usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
if [ "$(wc -w <<<"$metainfo")" -ne 1 ]; then
  fail "expected one metainfo file, found: $metainfo"
else
  appstreamcli validate --no-net "$metainfo" || fail "the metainfo is not valid"
  grep -q '<launchable type="desktop-id">emission-calculator.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the desktop entry"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "All installed files checked."
