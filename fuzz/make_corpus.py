#!/usr/bin/python3
"""Writes the seed files of the engine's fuzz targets into fuzz/<target>/corpus/: a few small valid
inputs and a few damaged ones each. Run by hand when a seed changes; the files are committed.

Usage: /usr/bin/python3 fuzz/make_corpus.py   (Debian's interpreter, which has python3-pil)
"""
import io
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
# The password of fuzz/zip_password/fuzz.cpp.
PACK_PASSWORD = "fuzz-pack-secret"


def write(target, seeds):
    folder = os.path.join(HERE, target, "corpus")
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        if isinstance(data, str):
            data = data.encode("utf-8")
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def sheet(rows):
    cells = "".join(
        "<Row>" + "".join(f'<Cell><Data ss:Type="String">{c}</Data></Cell>' for c in row) + "</Row>"
        for row in rows)
    return ('<?xml version="1.0"?>\n<Workbook xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">'
            f"<Worksheet ss:Name=\"texts\"><Table>{cells}</Table></Worksheet></Workbook>\n")


def localization():
    valid = sheet([["localization_key", "en", "de"], ["play", "Play", "Spielen"],
                   ["quit", "Quit \u00e9", "Beenden"]])
    write("localization", {
        "header_rows.xml": valid,
        "plain_rows.xml": sheet([["a", "b", "c"], ["d", "e", "f"]]),
        "missing_cells.xml": sheet([["only_key"], [], ["full", "Text"]]),
        "no_table.xml": '<Workbook><Worksheet/></Workbook>',
        "cell_without_data.xml": "<Workbook><Worksheet><Table><Row><Cell/><Cell>x</Cell></Row>"
                                 "<Row><Cell><b/></Cell></Row></Table></Worksheet></Workbook>",
        "cut.xml": valid[:len(valid) // 2],
    })


def font_description(chars, line_height="30"):
    rows = "".join(
        f'<char id="{c[0]}" x="{c[1]}" y="{c[2]}" width="{c[3]}" height="{c[4]}" xoffset="0" yoffset="{c[5]}"/>'
        for c in chars)
    return (f'<font><common lineHeight="{line_height}" base="24"/><pages><page id="0" file="p.png"/></pages>'
            f'<chars count="{len(chars)}">{rows}</chars></font>')


def font():
    letters = [(32, 0, 0, 7, 11, 0), (65, 20, 0, 10, 20, 4), (72, 30, 0, 12, 20, 4), (101, 42, 0, 9, 16, 8),
               (108, 51, 0, 5, 20, 4), (111, 56, 0, 9, 16, 8), (87, 0, 20, 101, 20, 0), (233, 70, 0, 13, 24, 0)]
    valid = font_description(letters)
    write("font", {
        "letters.xml": valid,
        "one_letter.xml": font_description([(65, 0, 0, 10, 20, 0)], line_height="12"),
        "no_letters.xml": '<font><common lineHeight="30"/><chars count="0"/></font>',
        "negative.xml": font_description([(-5, -10, -3, -7, -11, -2), (10, 0, 0, 0, 0, 0)], line_height="-4"),
        "other_children.xml": '<font><chars><kerning first="1"/><char id="66" width="3" height="4"/>'
                              '<char id="x" width="y"/></chars></font>',
        "cut.xml": valid[:len(valid) // 2],
    })


def particles():
    full = ('<particles texture="particle_dot.png" multiply="1" maxCount="40" spreadAngle="6.28" frequency="30"'
            ' gravity="0 -50" area="64 32"><lifetime>1.5</lifetime><velocity>0 -120</velocity>'
            "<tangent>10</tangent><radial>-5</radial><startSize>8</startSize><endSize>1</endSize>"
            "<startColor>FFFFFFFF</startColor><averColor>80FFCC00</averColor><endColor>00FF0000</endColor>"
            "</particles>")
    write("particles", {
        "full.xml": full,
        "round_area.xml": '<particles texture="a" area="20" frequency="60" maxCount="5"/>',
        "no_texture.xml": '<particles maxCount="5" area="1 1"/>',
        "odd_numbers.xml": '<particles texture="a" maxCount="-3" frequency="0" spreadAngle="abc" gravity="1"'
                           ' area=""><lifetime>0</lifetime><startSize>-4</startSize><endSize>+.5e-3</endSize>'
                           "<startColor>zz</startColor></particles>",
        "empty_children.xml": '<particles texture="a" frequency="1e3"><lifetime/><velocity/><endColor/></particles>',
        "cut.xml": full[:len(full) // 2],
    })


def picture(mode, size, fmt, **options):
    image = Image.new(mode, size)
    for i in range(size[0] * size[1]):
        value = (i * 37) % 256
        image.putpixel((i % size[0], i // size[0]),
                       value if mode in ("L", "P") else tuple([value] * len(mode)))
    out = io.BytesIO()
    image.save(out, fmt, **options)
    return out.getvalue()


def png_chunks(data):
    """(offset, type) of each chunk of a PNG."""
    found, at = [], 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        found.append((at, kind))
        at += 12 + length
    return found


def image():
    rgba = picture("RGBA", (4, 4), "PNG")
    grey = picture("L", (5, 3), "PNG")
    palette = picture("P", (6, 6), "PNG")
    jpeg = picture("RGB", (8, 8), "JPEG", quality=80)
    idat = next(at for at, kind in png_chunks(rgba) if kind == b"IDAT")
    bad_crc = bytearray(rgba)
    bad_crc[idat + 10] ^= 0x55
    # The JPEG declaring 8192 x 8192 pixels, cut right after its scan header.
    huge = bytearray(jpeg)
    sof = huge.find(b"\xff\xc0")
    huge[sof + 5:sof + 9] = struct.pack(">HH", 8192, 8192)
    sos = huge.find(b"\xff\xda")
    huge = bytes(huge[:sos + 2 + struct.unpack(">H", huge[sos + 2:sos + 4])[0]])
    write("image", {
        "rgba.png": rgba,
        "grey.png": grey,
        "palette.png": palette,
        "photo.jpg": jpeg,
        "cut_in_data.png": rgba[:idat + 12],
        "damaged_data.png": bytes(bad_crc),
        "cut.jpg": jpeg[:len(jpeg) // 2],
        "cut_after_scan_header_8192.jpg": huge,
        # A fuzzing finding: 2049 x 8192 pixels, one byte of scan data.
        "empty_scan_2049x8192.jpg": open(os.path.join(HERE, "..", "tests", "platform", "render", "damaged",
                                                      "empty-scan2049x8192.jpg"), "rb").read(),
        "not_a_picture.txt": "just some text, no picture",
    })


def zipped(files, password="", store=False):
    """A zip archive of `files` (name -> bytes) made by the zip program, as the data build makes packs."""
    with tempfile.TemporaryDirectory() as folder:
        for name, data in files.items():
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        args = ["zip", "-q", "-X"] + (["-0"] if store else []) + (["-P", password] if password else [])
        subprocess.run(args + ["pack.zip"] + sorted(files), cwd=folder, check=True)
        with open(os.path.join(folder, "pack.zip"), "rb") as f:
            return f.read()


def damaged(zip_bytes):
    """The archive with one byte of its first entry's data flipped (past the 30-byte header and name)."""
    name_length, extra_length = struct.unpack("<HH", zip_bytes[26:30])
    data = bytearray(zip_bytes)
    data[30 + name_length + extra_length + 2] ^= 0xA5
    return bytes(data)


def zips():
    text = b"level 1\n" * 8
    two = {"a.txt": text, "data/b.xml": b"<doc><x/></doc>"}
    deflated = zipped(two)
    write("zip", {
        "stored.zip": zipped({"a.txt": b"hello"}, store=True),
        "deflated.zip": deflated,
        "empty_entry.zip": zipped({"empty": b""}, store=True),
        "empty_archive.zip": b"PK\x05\x06" + bytes(18),
        "damaged_data.zip": damaged(deflated),
        "cut.zip": deflated[:len(deflated) * 2 // 3],
    })
    secret = zipped(two, password=PACK_PASSWORD)
    write("zip_password", {
        "encrypted_stored.zip": zipped({"a.txt": text}, password=PACK_PASSWORD, store=True),
        "encrypted_deflated.zip": secret,
        "other_password.zip": zipped({"a.txt": text}, password="not the one"),
        "plain.zip": zipped({"a.txt": b"hello"}),
        "damaged_data.zip": damaged(secret),
        "cut.zip": secret[:len(secret) * 2 // 3],
    })


def config():
    bom = "\ufeff"
    valid = (bom + '<?xml version="1.0"?><velmora_settings game_name="Fuzz" company_name="Fuzz Co" '
             'resolution="1024 768"/>')
    write("config", {
        "saved.xml": valid,
        "other_names.xml": '<velmora_settings game_name="Game two" company_name="Studio \u00e9" resolution="064 005"/>',
        "no_attributes.xml": "<velmora_settings/>",
        "odd_resolution.xml": '<velmora_settings resolution="wide tall 3"/><second/>',
        "empty.xml": "",
        "cut.xml": valid[:len(valid) // 2],
    })


def main():
    for target in ("localization", "font", "particles", "image", "zip", "zip_password", "config"):
        shutil.rmtree(os.path.join(HERE, target, "corpus"), ignore_errors=True)
    localization()
    font()
    particles()
    image()
    zips()
    config()


if __name__ == "__main__":
    main()
