#!/usr/bin/env bash
# Downloads 300 files of 40 KB through the file cache under Wine and compares
# it with its floor: the same requests made by a bare Winsock program and by a
# bare WinINet program (bare_winsock.exe, bare_wininet.exe: three threads, each
# body into a temporary file that is then renamed). Every round runs the four
# programs forth and back against the loopback test server and then against
# nginx (started here on a free loopback port with a config of its own,
# stopped on exit); ratios are taken within a round, and their medians are
# printed with each round's ratio. The machine's load moves every figure a
# lot: compare medians of several runs, never one round.
# Native curl on the same files is printed for context only.
#   bench/bench_download/run_bench.sh [BUILD_DIR]
# KEL_BENCH_ROUNDS (default 5) counted rounds follow one warm-up round. The
# last two lines are the ratios against the test server:
#   socket / bare Winsock: R
#   WinINet / bare WinINet: R
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# One Wine session for every program of the run: a process start then costs
# a fraction of a second instead of a new server and display each.
if [ -z "${KEL_WINE_SESSION:-}" ]; then
    exec env KEL_BUILD_DIR="$build" "$root/scripts/wine-env.sh" session "$0" "$build"
fi
rounds=${KEL_BENCH_ROUNDS:-5}
count=300
size=40960
state=$(mktemp -u /tmp/kel_bench_server.XXXXXX)
work=$(mktemp -d /tmp/kel_bench_download.XXXXXX)
server="$root/tests/cache/http_server.py"
programs="$build/bench/bench_download"
nginx_pid=

cleanup() {
    [ -n "$nginx_pid" ] && { kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; }
    python3 "$server" stop "$state" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
python3 "$server" start "$state"
test_base="http://127.0.0.1:$(cut -d' ' -f1 "$state")"

# nginx serves the test server's files under the same paths.
mkdir -p "$work/www/sized/$size" "$work/logs"
for i in $(seq 0 $((count - 1))); do
    printf 'url = "%s/sized/%d/bench%d"\noutput = "%s/www/sized/%d/bench%d"\n' \
        "$test_base" "$size" "$i" "$work" "$size" "$i"
done > "$work/fill.cfg"
curl --silent --fail --parallel --parallel-max 3 -K "$work/fill.cfg" 2>/dev/null
chmod -R a+rX "$work"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/nginx.conf" <<CONF
daemon off;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/logs/error.log;
events { worker_connections 256; }
http {
    access_log off;
    server { listen 127.0.0.1:$port; root $work/www; }
}
CONF
nginx -p "$work" -c "$work/nginx.conf" &
nginx_pid=$!
nginx_base="http://127.0.0.1:$port"
for _ in $(seq 1 100); do
    curl --silent --fail -o /dev/null "$nginx_base/sized/$size/bench0" && break
    sleep 0.05
done

# Milliseconds of one run of a Windows program (its first output field).
run_windows() {
    local exe=$1
    shift
    "$root/scripts/wine-env.sh" run "$programs/$exe" "$@" | tr -d '\r' | cut -d' ' -f1
}

# curl with a connection per file, as the socket transport's requests ask.
run_curl() {
    for i in $(seq 0 $((count - 1))); do
        printf 'url = "%s/sized/%d/bench%d"\noutput = "%s/f%d"\n' "$1" "$size" "$i" "$work" "$i"
    done > "$work/curl.cfg"
    local start end
    start=$(date +%s%N)
    curl --silent --fail --parallel --parallel-max 3 -H 'Connection: close' -K "$work/curl.cfg" 2>/dev/null
    end=$(date +%s%N)
    rm -f "$work"/f*
    awk "BEGIN { printf \"%.1f\", ($end - $start) / 1e6 }"
}

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int(NR / 2) + 1] }'; }

# One round runs the four programs forth and back (A B C D D C B A), so a
# load that grows or fades during the round weighs on each program alike; a
# program's time in the round is the mean of its two runs.
declare -A times ratios
programs_of_round=("cache_socket bench_download.exe" "bare_socket bare_winsock.exe"
                   "cache_wininet bench_download.exe wininet" "bare_wininet bare_wininet.exe")
for round in $(seq 0 "$rounds"); do
    for where in test nginx; do
        [ "$where" = test ] && base=$test_base || base=$nginx_base
        declare -A sum=()
        for i in 0 1 2 3 3 2 1 0; do
            read -r name exe choice <<<"${programs_of_round[$i]}"
            ms=$(run_windows "$exe" "$base" "$count" "$size" $choice)
            sum[$name]=$(awk "BEGIN { printf \"%.1f\", ${sum[$name]:-0} + $ms / 2 }")
        done
        [ "$round" = 0 ] && continue   # warm-up
        for name in cache_socket bare_socket cache_wininet bare_wininet; do
            times[$where.$name]+=" ${sum[$name]}"
        done
        ratios[$where.socket]+=" $(awk "BEGIN { printf \"%.3f\", ${sum[cache_socket]} / ${sum[bare_socket]} }")"
        ratios[$where.wininet]+=" $(awk "BEGIN { printf \"%.3f\", ${sum[cache_wininet]} / ${sum[bare_wininet]} }")"
    done
done

m() { echo "${times[$1]}" | median; }
r() { echo "${ratios[$1]}" | median; }
echo "download $count x $size bytes from 127.0.0.1, medians of $rounds alternating rounds (ms):"
printf '  %-36s %12s %12s\n' "" "test server" "nginx"
printf '  %-36s %12s %12s\n' "curl, 3 parallel (context only)" "$(run_curl "$test_base")" "$(run_curl "$nginx_base")"
printf '  %-36s %12s %12s\n' "file cache, socket transport" "$(m test.cache_socket)" "$(m nginx.cache_socket)"
printf '  %-36s %12s %12s\n' "bare Winsock" "$(m test.bare_socket)" "$(m nginx.bare_socket)"
printf '  %-36s %12s %12s\n' "file cache, WinINet transport" "$(m test.cache_wininet)" "$(m nginx.cache_wininet)"
printf '  %-36s %12s %12s\n' "bare WinINet" "$(m test.bare_wininet)" "$(m nginx.bare_wininet)"
echo "  rounds, socket / bare Winsock:   test server${ratios[test.socket]}; nginx${ratios[nginx.socket]}"
echo "  rounds, WinINet / bare WinINet:  test server${ratios[test.wininet]}; nginx${ratios[nginx.wininet]}"
echo "  against nginx: socket / bare Winsock $(r nginx.socket), WinINet / bare WinINet $(r nginx.wininet)"
echo "  goal: each ratio against the test server at most 1.15"
echo "socket / bare Winsock: $(r test.socket)"
echo "WinINet / bare WinINet: $(r test.wininet)"
