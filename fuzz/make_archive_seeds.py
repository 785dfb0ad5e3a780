#!/usr/bin/python3
"""Writes the seed archives of the zip and custom fuzz targets.

Run from anywhere: /usr/bin/python3 fuzz/make_archive_seeds.py
The seeds are a few tiny valid archives (from Python's zipfile and by hand
in the layout our own writer uses) plus truncated copies.
"""
import io
import os
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def save(kind, name, data):
    folder = os.path.join(HERE, "corpus", kind)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def python_zip(entries, method=zipfile.ZIP_DEFLATED, comment=b""):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, (2020, 1, 2, 3, 4, 6))
            info.compress_type = method
            z.writestr(info, data)
        z.comment = comment
    return out.getvalue()


def raw_deflate(data):
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def unicode_path(name):
    """Info-ZIP Unicode Path extra field, as FXArchiveZip adds it to names that are not ASCII."""
    return struct.pack("<HHBI", 0x7075, 5 + len(name), 1, zlib.crc32(name)) + name


def our_zip(entries, flags=0x0808, unicode=False):
    """Local headers with zero sizes and a data descriptor, as FXArchiveZip writes."""
    body, directory = b"", b""
    for name, data in entries:
        name = name if isinstance(name, bytes) else name.encode()
        extra = unicode_path(name) if unicode and not name.isascii() else b""
        method = 0 if len(data) < 40 else 8
        packed = data if method == 0 else raw_deflate(data)
        crc = zlib.crc32(data)
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, 0x6000, 0x5021, 0, 0, 0, len(name),
                            len(extra))
        body += name + extra + packed + struct.pack("<IIII", 0x08074B50, crc, len(packed), len(data))
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, 0x6000, 0x5021, crc,
                                 len(packed), len(data), len(name), len(extra), 0, 0, 0, 0, offset) + name + extra
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(directory), len(body), 0)
    return body + directory + end


def zip64_zip(entries, fields=True):
    """Sizes and offsets in ZIP64 fields of the central headers (fields), the
    ZIP64 end record and locator, and all ones in the end record."""
    body, directory = b"", b""
    for name, data in entries:
        name = name.encode()
        packed = raw_deflate(data)
        crc = zlib.crc32(data)
        offset = len(body)
        local_extra = struct.pack("<HHQQ", 1, 16, len(data), len(packed))
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 8, 0x6000, 0x5021, crc, 0xFFFFFFFF, 0xFFFFFFFF,
                            len(name), len(local_extra)) + name + local_extra + packed
        sizes = (0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF) if fields else (len(packed), len(data), offset)
        extra = struct.pack("<HHQQQ", 1, 24, len(data), len(packed), offset) if fields else b""
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, 8, 0x6000, 0x5021, crc, sizes[0],
                                 sizes[1], len(name), len(extra), 0, 0, 0, 0, sizes[2]) + name + extra
    start = len(body)
    record = start + len(directory)
    end64 = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, len(entries), len(entries), len(directory),
                        start)
    locator = struct.pack("<IIQI", 0x07064B50, 0, record, 1)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return body + directory + end64 + locator + end


def with_count(archive, count):
    """The end record's entry counts replaced."""
    end = len(archive) - 22
    return archive[:end + 8] + struct.pack("<HH", count, count) + archive[end + 12:]


def custom(entries, version=0x1001, tag=0x10545600):
    out = struct.pack("<IH", 0x10546200, version)
    for name, data, mode in entries:
        name = name.encode()
        out += struct.pack("<IHHIIIH", tag, mode, 0, len(data), len(data), 0, len(name)) + name + data
    return out + struct.pack("<I", 0x10548100)


text = b"Bonjour, le magasin ouvre a neuf heures.\n" * 3
FILE = 0x800 | 0o600

zips = {
    "stored.zip": python_zip([("a.txt", b"abc")], zipfile.ZIP_STORED),
    "deflated.zip": python_zip([("dir/", b""), ("dir/b.txt", text), ("dir/sub/c.bin", bytes(range(64)))]),
    "comment.zip": python_zip([("n.txt", b"note")], comment=b"paquet"),
    "empty.zip": python_zip([]),
    "ours.zip": our_zip([("x/short", b"short"), ("x/long.txt", text), ("empty", b"")]),
    # Made on a DOS host without the UTF-8 flag: the name is code page 437.
    "cp437.zip": our_zip([(b"caf\x82.txt", b"cafe")], flags=0x0008),
    "unsafe_names.zip": our_zip([("/abs.txt", b"a"), ("c:\\win\\d.txt", b"d"), ("back\\slash.txt", b"b"),
                                 ("../up.txt", b"u")]),
}
for name, data in zips.items():
    save("zip", name, data)
save("zip", "cut_in_directory.zip", zips["deflated.zip"][:-30])
save("zip", "cut_in_data.zip", zips["ours.zip"][:60])
# A self-extracting stub in front, offsets not adjusted.
save("zip", "stub_in_front.zip", b"MZ" + bytes(range(256)) * 2 + zips["ours.zip"])
save("zip", "unicode_path.zip", our_zip([("\u00c9t\u00e9/na\u00efve.txt", text), ("plain.txt", b"p")], unicode=True))
save("zip", "count_above_records.zip", with_count(zips["ours.zip"], 4))
save("zip", "folder_with_data.zip", our_zip([("a.txt", b"a"), ("d/", text)]))
save("zip", "zip64.zip", zip64_zip([("a.txt", text), ("dir/b.bin", bytes(range(64)))]))
save("zip", "zip64_end_only.zip", zip64_zip([("a.txt", text)], fields=False))
save("zip", "zip64_stub_in_front.zip", b"MZ" + bytes(range(256)) + zip64_zip([("a.txt", text)]))
save("zip", "zip64_cut_in_end_record.zip", zip64_zip([("a.txt", text)])[:-50])

customs = {
    "empty.z": custom([]),
    "files.z": custom([("a.txt", b"abc", FILE), ("dir/b.txt", text, FILE), ("dir/sub/zero", b"", FILE)]),
    "odd_header.z": custom([("v.txt", b"version", FILE)], version=7, tag=0x12345678),
    "folder_entry.z": custom([("only/", b"skipped", FILE), ("only/f", b"f", 0x400 | 0o755)]),
    "folder_bit_with_data.z": custom([("d/both.bin", b"payload", 0xC00 | 0o644), ("d/dir", b"", 0x400 | 0o755)]),
    "unsafe_names.z": custom([("/abs.txt", b"a", FILE), ("c:\\w\\d.txt", b"d", FILE), ("../up.txt", b"u", FILE)]),
}
for name, data in customs.items():
    save("custom", name, data)
save("custom", "cut_in_data.z", customs["files.z"][:40])
save("custom", "no_end_marker.z", customs["files.z"][:-4])
