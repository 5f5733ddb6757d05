#!/bin/sh
# Runs the resource benchmark under Wine and OpenSSL's native Blowfish ECB in
# the same run, so the deciphering rate has its reference beside it.
# usage: bench/bench_resources/run.sh BUILD_DIR
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=/tmp/bench_resources_out.$$
status=0
KEL_BUILD_DIR=$build "$root/scripts/wine-env.sh" run "$build/bench/bench_resources/bench_resources.exe" >$out || status=$?
tr -d '\r' <$out
ours=$(awk '/decipher blocks/ { print $(NF-1) }' $out)
rm -f $out
# Blowfish sits in OpenSSL 3's legacy provider; older versions take no -provider.
if openssl speed -provider legacy -provider default -evp bf-ecb -bytes 16384 -seconds 2 >/tmp/bench_resources_openssl.$$ 2>/dev/null ||
   openssl speed -evp bf-ecb -bytes 16384 -seconds 2 >/tmp/bench_resources_openssl.$$ 2>/dev/null; then
    # The last line holds the rate in kB/s (1000 bytes) for 16384-byte blocks.
    rate=$(tail -n 1 /tmp/bench_resources_openssl.$$ | awk '{ sub("k", "", $NF); printf "%.1f", $NF * 1000 / 1048576 }')
    ratio=$(awk -v ours="$ours" -v rate="$rate" 'BEGIN { printf "%.2f", ours / rate }')
    echo "  openssl bf-ecb, native (16 kB blocks)  $rate MB/s  (decipher blocks: ${ratio}x of it)"
else
    echo "  openssl bf-ecb: not available"
fi
rm -f /tmp/bench_resources_openssl.$$
exit $status
