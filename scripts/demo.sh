#!/usr/bin/env bash
# Runs the demo script with the module; screenshots land in out/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
mkdir -p "$root/out"
cd "$root"
exec "$root/scripts/wine-env.sh" run "$build/host/kelhost.exe" --module "$build/module/kelui.dll" samples/demo.lua "$root/out"
