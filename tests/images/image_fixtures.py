#!/usr/bin/python3
"""Makes the decoding fixtures from icons Debian ships, with ImageMagick, and
the reference pixels of every frame decoded by PIL.

usage: image_fixtures.py OUTDIR

Writes OUTDIR/NAME.EXT for each fixture, OUTDIR/NAME.FRAME.rgba (straight
RGBA, rows top down) for each of its frames and OUTDIR/fixtures.txt with one
line "file frames width height" per fixture. Each fixture is checked for the
property it is made to show (bit depth, tRNS, a used transparent colour, a
disposal to a background that is not the transparent colour), so a change of
ImageMagick cannot quietly make it an easy file.
"""
import os
import struct
import subprocess
import sys

from PIL import Image

# debconf is on every Debian system; python3 is installed by the bootstrap.
LOGO = "/usr/share/pixmaps/debian-logo.png"  # 48 x 48 RGBA
PYTHON = "/usr/share/pixmaps/python3.xpm"    # 32 x 32, transparent around
SIZE = "37x37"  # rows of 1, 2 and 4 bits end inside a byte
FLAT = ["-background", "white", "-alpha", "remove"]


def png_header(path):
    data = open(path, "rb").read()
    return {"depth": data[24], "colour_type": data[25], "interlace": data[28], "trns": b"tRNS" in data}


def bmp_depth(path):
    return struct.unpack("<H", open(path, "rb").read()[28:30])[0]


def gif_blocks(path):
    """The background index and, per frame, (disposal, transparent index or None, interlaced)."""
    data = open(path, "rb").read()
    at = 13 + (3 * (2 << (data[10] & 7)) if data[10] & 0x80 else 0)
    frames, control = [], (0, None)
    while at < len(data):
        block = data[at]
        at += 1
        if block == 0x3B:
            break
        if block == 0x21:
            label = data[at]
            if label == 0xF9:
                packed, index = data[at + 2], data[at + 5]
                control = ((packed >> 2) & 7, index if packed & 1 else None)
            at += 1
        elif block == 0x2C:
            packed = data[at + 8]
            at += 9 + (3 * (2 << (packed & 7)) if packed & 0x80 else 0) + 1
            frames.append(control + (bool(packed & 0x40),))
            control = (0, None)
        while data[at]:
            at += data[at] + 1
        at += 1
    return data[11], frames


def require(condition, what):
    if not condition:
        sys.exit("image_fixtures.py: " + what)


def magick(out, *args, kind=""):
    subprocess.run(["convert", *args, kind + out], check=True)


def make(outdir):
    made = []

    def path(name):
        made.append(name)
        return os.path.join(outdir, name)

    logo = [LOGO, "-resize", SIZE]
    magick(path("static_transparent.gif"), *logo)
    magick(path("python_transparent.gif"), PYTHON, "-crop", "31x29+0+1", "+repage")
    magick(path("interlaced.gif"), *logo, "-interlace", "GIF")
    # Frames smaller than the screen; in the first the screen is wider than the first frame.
    for name, first, dispose in (("disposed_to_background.gif", "40x40", "Background"),
                                 ("disposed_full_first.gif", "41x41!", "Background"),
                                 ("disposed_to_previous.gif", "41x41!", "Previous")):
        magick(path(name), "-dispose", dispose, "-delay", "10", "-loop", "0",
               "(", LOGO, "-resize", first, "-repage", "41x41+0+0", ")",
               "(", LOGO, "-resize", "20x20", "-flop", "-repage", "41x41+10+12", ")",
               "(", LOGO, "-resize", "27x27", "-rotate", "90", "-repage", "41x41+13+3", ")",
               "(", LOGO, "-resize", "15x15", "-repage", "41x41+25+25", ")")
    magick(path("grey1.png"), *logo, *FLAT, "-colorspace", "gray", "-depth", "1")
    magick(path("grey2.png"), *logo, *FLAT, "-colorspace", "gray", "-depth", "2")
    magick(path("palette2.png"), *logo, *FLAT, "-colors", "3", "-define", "png:color-type=3")
    magick(path("palette4.png"), *logo, *FLAT, "-colors", "16", "-define", "png:bit-depth=4",
           "-define", "png:color-type=3")
    magick(path("palette1.bmp"), *logo, *FLAT, "-colors", "2", "-type", "Palette", kind="BMP3:")
    magick(path("palette4.bmp"), *logo, *FLAT, "-colors", "16", "-type", "Palette", kind="BMP3:")
    # A skin's way: magenta around the picture, the colour key.
    magick(path("keyed4.bmp"), *logo, "-background", "magenta", "-alpha", "remove", "-colors", "16",
           "-fuzz", "3%", "-fill", "#FF00FF", "-opaque", "#FF00FF", "-type", "Palette", kind="BMP3:")
    magick(path("palette_trns.png"), *logo, kind="PNG8:")
    magick(path("grey_trns.png"), *logo, *FLAT, "-colorspace", "gray", "-transparent", "white",
           "-define", "png:color-type=0")
    magick(path("interlaced.png"), *logo, "-interlace", "PNG")
    magick(path("progressive.jpg"), *logo, *FLAT, "-interlace", "JPEG", "-quality", "90")

    for name in ("grey1.png", "grey2.png", "palette2.png", "palette4.png"):
        depth = int(name[-5])
        require(png_header(path(name))["depth"] == depth, name + " is not of " + str(depth) + " bits")
    for name, depth in (("palette1.bmp", 1), ("palette4.bmp", 4), ("keyed4.bmp", 4)):
        require(bmp_depth(path(name)) == depth, name + " is not of " + str(depth) + " bits")
    require((255, 0, 255) in Image.open(path("keyed4.bmp")).convert("RGB").getdata(), "keyed4.bmp holds no magenta")
    for name, colour_type in (("palette_trns.png", 3), ("grey_trns.png", 0)):
        header = png_header(path(name))
        require(header["trns"] and header["colour_type"] == colour_type, name + " has no tRNS of its colour type")
    require(png_header(path("interlaced.png"))["interlace"] == 1, "interlaced.png is not interlaced")
    require(Image.open(path("progressive.jpg")).info.get("progressive"), "progressive.jpg is not progressive")
    require(gif_blocks(path("interlaced.gif"))[1][0][2], "interlaced.gif is not interlaced")
    for name in ("static_transparent.gif", "python_transparent.gif", "interlaced.gif"):
        _, frames = gif_blocks(path(name))
        require(len(frames) == 1 and frames[0][1] is not None, name + " has no transparent colour")
        require(any(a == 0 for *_, a in Image.open(path(name)).convert("RGBA").getdata()),
                name + " does not use its transparent colour")
    for name in ("disposed_to_background.gif", "disposed_full_first.gif"):
        background, frames = gif_blocks(path(name))
        require(len(frames) == 4 and all(d == 2 and t is not None and t != background for d, t, _ in frames),
                name + " does not dispose to a background other than the transparent colour")
    _, frames = gif_blocks(path("disposed_to_previous.gif"))
    require(len(frames) == 4 and all(d == 3 for d, _, _ in frames[1:]), "disposed_to_previous.gif does not restore")

    manifest = []
    for name in sorted(set(made)):
        image = Image.open(path(name))
        frames = getattr(image, "n_frames", 1)
        for frame in range(frames):
            image.seek(frame)
            with open(path("%s.%d.rgba" % (name, frame)), "wb") as out:
                out.write(image.convert("RGBA").tobytes())
        manifest.append("%s %d %d %d\n" % (name, frames, image.width, image.height))
    with open(path("fixtures.txt"), "w") as out:
        out.writelines(manifest)


if __name__ == "__main__":
    os.makedirs(sys.argv[1], exist_ok=True)
    make(sys.argv[1])
