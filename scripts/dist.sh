#!/usr/bin/env bash
# Builds the release archive from a built tree:
#   scripts/dist.sh BUILD_DIR OUT_DIR   -> OUT_DIR/kelui-VERSION.zip
# VERSION is the module's own file version (module/KelModule.rc). The archive
# holds one folder, kelui-VERSION/: the module and the two tools stripped of
# their debug information, the docs and the skin template.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

version=$(sed -n 's/^FILEVERSION *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1.\2.\3.\4/p' "$root/module/KelModule.rc")
[ -n "$version" ] || { echo "dist: no FILEVERSION in module/KelModule.rc" >&2; exit 1; }
name=kelui-$version
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dist=$stage/$name
mkdir -p "$dist/docs" "$dist/template"

for binary in module/kelui.dll host/kelhost.exe tools/kelpack/kelpack.exe; do
    [ -f "$build/$binary" ] || { echo "dist: $build/$binary is not built" >&2; exit 1; }
    i686-w64-mingw32-strip --strip-debug -o "$dist/$(basename "$binary")" "$build/$binary"
done
cp "$root/README.md" "$dist/README.md"
cp "$root/host/README.md" "$dist/docs/kelhost.md"
cp "$root/tools/kelpack/README.md" "$dist/docs/kelpack.md"
cp "$root"/docs/*.md "$root"/docs/*.xsd "$root"/docs/*.png "$dist/docs/"
cp -r "$root/samples/skin/." "$dist/template/"

rm -f "$out/$name.zip"
(cd "$stage" && cmake -E tar cf "$out/$name.zip" --format=zip "$name")
echo "dist: $out/$name.zip"
