#!/usr/bin/env bash
# Runs the demo script with the module, then the skin template's gallery:
# every control type exercised with real input. Screenshots land in out/;
# out/gallery.png is the picture in README.md (docs/gallery.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
mkdir -p "$root/out"
cd "$root"
host=("$root/scripts/wine-env.sh" run "$build/host/kelhost.exe" --module "$build/module/kelui.dll")
"${host[@]}" samples/demo.lua "$root/out"
"${host[@]}" samples/gallery.lua "$root/out" samples/skin
