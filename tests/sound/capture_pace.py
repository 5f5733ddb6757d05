# Writes a WAV stream from standard input to the file named by the first
# argument, no faster than its byte rate: ALSA's null device would otherwise
# take the sound faster than real time, unlike a sound card. Time lost while
# this reader was starved is not made up by a burst: a sound card never plays
# faster than its rate, and a burst would run the play cursor past the data a
# streamed sound has refilled.
import struct
import sys
import time

out = open(sys.argv[1], 'wb')
source = sys.stdin.buffer
header = source.read(44)
out.write(header)
rate = struct.unpack('<I', header[28:32])[0] if len(header) == 44 else 0
rate = rate or 192000
start = time.monotonic()
total = 0
while True:
    chunk = source.read1(4096)
    if not chunk:
        break
    out.write(chunk)
    total += len(chunk)
    ahead = total / rate - (time.monotonic() - start)
    if ahead > 0:
        time.sleep(ahead)
    else:
        start -= ahead
out.close()
