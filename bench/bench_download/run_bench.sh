#!/usr/bin/env bash
# Downloads 300 files of 40 KB from the loopback test server through the file
# cache (under Wine, socket transport and WinINet) and through native curl with
# 3 parallel transfers, in the same run, and prints the wall times and ratios.
#   bench/bench_download/run_bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
count=300
size=40960
state=$(mktemp -u /tmp/kel_bench_server.XXXXXX)
work=$(mktemp -d /tmp/kel_bench_curl.XXXXXX)
server="$root/tests/cache/http_server.py"

cleanup() {
    python3 "$server" stop "$state"
    rm -rf "$work"
}
trap cleanup EXIT
python3 "$server" start "$state"
base="http://127.0.0.1:$(cut -d' ' -f1 "$state")"

# The reference asks for a connection per file, as the socket transport's
# HTTP/1.0 requests do; the server would otherwise keep curl's connections.
# The second configuration lets curl keep them, for comparison only.
config="$work/curl.cfg"
kept_config="$work/curl-kept.cfg"
for i in $(seq 0 $((count - 1))); do
    printf 'url = "%s/sized/%d/bench%d"\noutput = "%s/f%d"\n' "$base" "$size" "$i" "$work" "$i"
done > "$kept_config"
{ echo 'header = "Connection: close"'; cat "$kept_config"; } > "$config"

run_curl() {
    rm -f "$work"/f*
    local start end
    start=$(date +%s%N)
    curl --silent --fail --parallel --parallel-max 3 -K "${1:-$config}"
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

run_cache() {
    KEL_BUILD_DIR="$build" "$root/scripts/wine-env.sh" run "$build/bench/bench_download/bench_download.exe" \
        "$base" "$count" "$size" "$@" | tr -d '\r' | cut -d' ' -f1
}

run_curl >/dev/null   # warms the server's generated files
curl_us=$(run_curl)
kept_us=$(run_curl "$kept_config")
socket_ms=$(run_cache)
wininet_ms=$(run_cache wininet)
curl_ms=$(awk "BEGIN { printf \"%.1f\", $curl_us / 1000 }")
echo "download $count x $size bytes from 127.0.0.1:"
echo "  curl (3 parallel):              $curl_ms ms"
echo "  curl, connections kept:         $(awk "BEGIN { printf \"%.1f\", $kept_us / 1000 }") ms  (not the reference)"
echo "  file cache, socket transport:   $socket_ms ms  ratio $(awk "BEGIN { printf \"%.2f\", $socket_ms / $curl_ms }")"
echo "  file cache, WinINet transport:  $wininet_ms ms  ratio $(awk "BEGIN { printf \"%.2f\", $wininet_ms / $curl_ms }")"
echo "  goal: file cache within 1.5x of curl"
