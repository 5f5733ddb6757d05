#!/usr/bin/env bash
# Runs the demo script with the module, then the skin template's gallery:
# every control type exercised with real input. Screenshots land in out/;
# out/gallery.png is the picture in README.md (docs/gallery.png). The gallery
# runs under code page 949, as on the players' machines, so the template's
# Korean texts show as Hangul (KEL_CODEPAGE=1252 shows them as Latin-1 bytes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
mkdir -p "$root/out"
cd "$root"
host=("$root/scripts/wine-env.sh" run "$build/host/kelhost.exe" --module "$build/module/kelui.dll")
"${host[@]}" samples/demo.lua "$root/out"
KEL_CODEPAGE=${KEL_CODEPAGE:-949} "${host[@]}" samples/gallery.lua "$root/out" samples/skin
