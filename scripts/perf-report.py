#!/usr/bin/env python3
"""Where a Windows program's time went, from a Linux `perf record` of it under Wine.

perf names the symbols of Wine's own Unix libraries, but not of the program:
Wine maps its image itself, so perf files those samples under an anonymous
map (/tmp/perf-PID.map). This names them from the image's symbols (the
MinGW nm). A second recording gives the difference, profile against
profile, sample for sample (record both for the same work and rate).

    perf record -F 5000 -e cpu-clock:u -o ours.data wine ./bench.exe
    scripts/perf-report.py bench.exe ours.data [reference.data] [--top N]
"""
import argparse
import bisect
import collections
import shutil
import subprocess
import sys


def image_symbols(image):
    nm = shutil.which("i686-w64-mingw32-nm") or "nm"
    listing = subprocess.run([nm, "-n", "-C", image], check=True, capture_output=True, text=True).stdout
    symbols = []
    for line in listing.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in ("t", "T"):
            symbols.append((int(parts[0], 16), parts[2]))
    return symbols


def samples(data, name_of):
    """Samples per place: the program's function, or a library and its symbol."""
    lines = subprocess.run(["perf", "script", "-i", data, "-F", "comm,ip,sym,dso"], check=True,
                           capture_output=True, text=True).stdout
    counts = collections.Counter()
    for line in lines.splitlines():
        fields = line.split()
        if len(fields) < 3:
            continue
        dso = fields[-1].strip("()").rsplit("/", 1)[-1]
        ip = int(fields[1], 16)
        if dso.startswith("perf-") and dso.endswith(".map"):
            counts[name_of(ip)] += 1
        else:
            symbol = fields[2] if len(fields) > 3 and not fields[2].startswith("[unknown]") else "?"
            counts[f"{dso}: {symbol}"] += 1
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("image", help="the program (or DLL) whose code perf could not name")
    parser.add_argument("data", help="perf.data of the run")
    parser.add_argument("reference", nargs="?", help="a second perf.data to subtract")
    parser.add_argument("--top", type=int, default=40)
    args = parser.parse_args()
    if not shutil.which("perf"):
        sys.exit("perf-report: perf is not installed (Debian: apt-get install linux-perf)")
    symbols = image_symbols(args.image)
    starts = [start for start, _ in symbols]

    def name_of(ip):
        i = bisect.bisect_right(starts, ip) - 1
        return symbols[i][1] if i >= 0 else "?"

    ours = samples(args.data, name_of)
    theirs = samples(args.reference, name_of) if args.reference else collections.Counter()
    places = sorted(set(ours) | set(theirs), key=lambda place: -(ours[place] - theirs[place]))
    print(f"samples: {sum(ours.values())}" + (f", reference {sum(theirs.values())}" if args.reference else ""))
    for place in places[: args.top]:
        row = f"{ours[place]:8d}"
        if args.reference:
            row += f" {theirs[place]:8d} {ours[place] - theirs[place]:+8d}"
        print(f"{row}  {place[:140]}")


if __name__ == "__main__":
    main()
