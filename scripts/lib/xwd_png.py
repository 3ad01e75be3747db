#!/usr/bin/env python3
"""An X window dump (xwd -root) on stdin to a PNG file, for machines without
ImageMagick. Handles the 24- and 32-bit TrueColor dumps an Xvfb gives.
    xwd -root -silent | python3 xwd_png.py OUT.png"""
import struct
import sys
import zlib


def main(out_path):
    data = sys.stdin.buffer.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    red_mask = fields[15]
    if bits_per_pixel != 32:
        sys.exit("only 32-bit pixels are handled, got %d" % bits_per_pixel)
    pixels = data[header_size + 12 * ncolors:]
    # LSB first with red in the high byte stores each pixel as B, G, R, X.
    lsb = byte_order == 0
    r, g, b = (2, 1, 0) if lsb == (red_mask == 0xFF0000) else (0, 1, 2)
    raw = bytearray()
    for y in range(height):
        row = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[r::4], row[g::4], row[b::4]
        raw += b"\0" + rgb

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b"")
    with open(out_path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1])
