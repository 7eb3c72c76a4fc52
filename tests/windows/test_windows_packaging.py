"""The Windows packages' pieces that run on the build machine: the icon file, the checks and
lists of the staged folder, the portable zip, and the installer's script as makensis reads it."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
import zlib

SOURCE = os.environ.get("ZARVEN_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "dist", "windows"))

import make_icon  # noqa: E402
import staged  # noqa: E402


def png(size, pixel):
    """An RGBA PNG whose pixel (x, y) is PIXEL(x, y); each row with another of the five filters,
    so that reading it undoes every one."""
    rows = [bytes(c for x in range(size) for c in pixel(x, y)) for y in range(size)]
    raw, previous = bytearray(), bytes(size * 4)
    for y, row in enumerate(rows):
        kind = y % 5
        raw.append(kind)
        for i, value in enumerate(row):
            left = row[i - 4] if i >= 4 else 0
            up, upper_left = previous[i], previous[i - 4] if i >= 4 else 0
            p = left + up - upper_left
            paeth = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - upper_left), 2, upper_left))[2]
            predicted = [0, left, up, (left + up) // 2, paeth][kind]
            raw.append((value - predicted) & 0xFF)
        previous = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (make_icon.PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def icon_entries(icon):
    _, kind, count = struct.unpack_from("<HHH", icon)
    assert kind == 1
    entries = []
    for i in range(count):
        width, height, _, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", icon, 6 + 16 * i)
        entries.append((width or 256, height or 256, bits, icon[offset:offset + length]))
    return entries


def bitmap_pixels(image):
    """The RGBA rows, top first, and the mask rows of an icon bitmap."""
    size = struct.unpack_from("<i", image, 4)[0]
    pixels = image[40:40 + size * size * 4]
    rows = [bytes(c for i in range(0, len(line), 4) for c in (line[i + 2], line[i + 1], line[i], line[i + 3]))
            for line in (pixels[y * size * 4:(y + 1) * size * 4] for y in reversed(range(size)))]
    stride = ((size + 31) // 32) * 4
    mask = image[40 + size * size * 4:]
    masks = [mask[y * stride:(y + 1) * stride] for y in reversed(range(size))]
    return rows, masks


class Icon(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def write(self, size, data):
        os.makedirs(os.path.join(self.folder, f"{size}x{size}"), exist_ok=True)
        with open(os.path.join(self.folder, f"{size}x{size}", "zarven3d.png"), "wb") as f:
            f.write(data)

    def test_sizes_pictures_and_reduction(self):
        def gradient(x, y):
            return (x * 5 % 256, y * 3 % 256, (x + y) % 256, 0 if x < 4 else 255)

        # In each 16 x 16 block of the 256-pixel picture: the left half transparent black, the
        # right half opaque white. Reduced, white at half coverage: colour averaged by coverage.
        def halves(x, y):
            return (255, 255, 255, 255) if x % 16 >= 8 else (90, 90, 90, 0)

        sources = {48: png(48, gradient), 64: png(64, gradient), 256: png(256, halves)}
        for size, data in sources.items():
            self.write(size, data)
        icon = make_icon.make_icon(self.folder)
        entries = icon_entries(icon)
        self.assertEqual([(e[0], e[1], e[2]) for e in entries], [(s, s, 32) for s in (16, 32, 48, 64, 256)])
        self.assertEqual(entries[4][3], sources[256], "the 256-pixel picture is the PNG itself")
        for entry, size in ((entries[2], 48), (entries[3], 64)):
            rows, masks = bitmap_pixels(entry[3])
            self.assertEqual(rows, [bytes(c for x in range(size) for c in gradient(x, y)) for y in range(size)])
            # Transparent where the alpha is 0: the first four columns.
            self.assertTrue(all(m[0] == 0xF0 and not any(m[1:]) for m in masks))
        rows16, _ = bitmap_pixels(entries[0][3])
        self.assertEqual(set(rows16), {bytes((255, 255, 255, 128)) * 16})
        rows32, masks32 = bitmap_pixels(entries[1][3])
        self.assertEqual(set(rows32), {bytes((0, 0, 0, 0, 255, 255, 255, 255)) * 16})
        self.assertEqual(set(masks32), {bytes((0xAA, 0xAA, 0xAA, 0xAA))})

    def test_pictures_it_cannot_use_are_named(self):
        good = png(48, lambda x, y: (1, 2, 3, 4))
        damaged = bytearray(good)
        damaged[40] ^= 1
        cases = [
            ("missing", None, "No such file"),
            ("not a PNG", b"GIF89a" + bytes(40), "not a PNG file"),
            ("damaged", bytes(damaged), "damaged"),
            ("cut short", good[:60], "cut short"),
            ("wrong size", png(32, lambda x, y: (0, 0, 0, 0)), "32 x 32 pixels, not 48 x 48"),
        ]
        self.write(64, png(64, lambda x, y: (0, 0, 0, 0)))
        self.write(256, png(256, lambda x, y: (0, 0, 0, 0)))
        for name, data, message in cases:
            with self.subTest(name):
                path = os.path.join(self.folder, "48x48", "zarven3d.png")
                if data is None:
                    if os.path.exists(path):
                        os.remove(path)
                else:
                    self.write(48, data)
                with self.assertRaises(make_icon.IconError) as raised:
                    make_icon.make_icon(self.folder)
                self.assertIn(path, str(raised.exception))
                self.assertIn(message, str(raised.exception))


def make_stage(root, extra=()):
    for name in staged.REQUIRED + ["SDL2.dll", "locale/de/LC_MESSAGES/zarven3d.mo", "locale/en/LC_MESSAGES/zarven3d.mo",
                                   *extra]:
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(name.encode() * 100)


class Stage(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        self.stage = os.path.join(self.root, "stage")
        make_stage(self.stage)

    def test_installer_lists_install_and_remove_exactly_the_staged_files(self):
        make_stage(self.stage, ["costs $5.txt"])
        text = staged.nsis_files(self.stage)
        files = staged.staged_files(self.stage)
        self.assertIn("locale/de/LC_MESSAGES/zarven3d.mo", files)
        install = text[text.index("!macro InstallFiles"):text.index("!macroend")]
        remove = text[text.index("!macro UninstallFiles"):]
        for f in files:
            self.assertIn(f'File "{os.path.abspath(self.stage)}/{f.replace("$", "$$")}"', install)
            self.assertIn(f'Delete "$INSTDIR\\{f.replace("/", chr(92)).replace("$", "$$")}"', remove)
        self.assertEqual(install.count('  File "'), len(files))
        self.assertEqual(remove.count("  Delete "), len(files))
        self.assertIn('SetOutPath "$INSTDIR\\locale\\de\\LC_MESSAGES"', install)
        # Folders only by RMDir without /r, the deepest first.
        folders = [line.split('"')[1] for line in remove.splitlines() if "RMDir" in line]
        self.assertNotIn("/r", remove)
        self.assertEqual(folders[-1], "$INSTDIR\\locale")
        self.assertEqual(len(folders), 5)
        self.assertLess(folders.index("$INSTDIR\\locale\\de\\LC_MESSAGES"), folders.index("$INSTDIR\\locale\\de"))
        size = sum(os.path.getsize(os.path.join(self.stage, f)) for f in files)
        self.assertIn(f"!define INSTALLED_SIZE_KB {(size + 1023) // 1024}", text)

    def test_a_stage_it_cannot_ship_is_named(self):
        cases = [
            ("missing data file", lambda s: os.remove(os.path.join(s, "killer.3ds")), "missing killer.3ds"),
            ("a player's table", lambda s: touch(s, "hiscore.lst"), "never shipped"),
            ("a name Windows cannot hold", lambda s: touch(s, "a:b.txt"), "a:b.txt: Windows cannot hold"),
            ("a reserved name", lambda s: touch(s, "locale/con.txt"), "con.txt: Windows cannot hold"),
            ("a name ending in a dot", lambda s: touch(s, "notes."), "Windows cannot hold"),
            ("two names for Windows' one", lambda s: touch(s, "Launch.WAV"), "for the same file"),
            ("a link", lambda s: os.symlink("terrain.bmp", os.path.join(s, "more.bmp")), "a link"),
            ("no folder", lambda s: shutil.rmtree(s), "no such folder"),
        ]
        for name, spoil, message in cases:
            with self.subTest(name):
                shutil.rmtree(self.stage, ignore_errors=True)
                make_stage(self.stage)
                spoil(self.stage)
                for check in (staged.nsis_files, staged.staged_files):
                    with self.assertRaises(staged.StageError) as raised:
                        check(self.stage)
                    self.assertIn(message, str(raised.exception))

    def test_zip_is_the_same_bytes_for_the_same_files(self):
        one, two = os.path.join(self.root, "one.zip"), os.path.join(self.root, "two.zip")
        os.environ["SOURCE_DATE_EPOCH"] = "1765000000"  # 2025-12-06 05:46:40 UTC
        self.addCleanup(os.environ.pop, "SOURCE_DATE_EPOCH")
        staged.write_zip(self.stage, one, "zarven3d-1.0.0")
        for folder, _, names in os.walk(self.stage):
            for name in names:
                os.utime(os.path.join(folder, name), (1, 1))
        os.chmod(os.path.join(self.stage, "LICENSE.txt"), 0o600)
        staged.write_zip(self.stage, two, "zarven3d-1.0.0")
        with open(one, "rb") as a, open(two, "rb") as b:
            self.assertEqual(a.read(), b.read())
        with zipfile.ZipFile(one) as archive:
            names = archive.namelist()
            self.assertTrue(all(n.startswith("zarven3d-1.0.0/") for n in names))
            self.assertIn("zarven3d-1.0.0/locale/de/LC_MESSAGES/zarven3d.mo", names)
            self.assertEqual({i.date_time for i in archive.infolist()}, {(2025, 12, 6, 5, 46, 40)})
            for f in staged.staged_files(self.stage):
                with open(os.path.join(self.stage, f), "rb") as source:
                    self.assertEqual(archive.read("zarven3d-1.0.0/" + f), source.read())

    def test_crlf(self):
        cases = [(b"a\nb\n", b"a\r\nb\r\n"), (b"a\r\nb\r\n", b"a\r\nb\r\n"), (b"a\r\nb\nc", b"a\r\nb\r\nc")]
        for given, expected in cases:
            source, output = os.path.join(self.root, "in"), os.path.join(self.root, "out")
            with open(source, "wb") as f:
                f.write(given)
            staged.write_crlf(source, output)
            with open(output, "rb") as f:
                self.assertEqual(f.read(), expected)

    def test_the_readme_has_windows_line_ends(self):
        with open(os.path.join(SOURCE, "dist", "windows", "README-Windows.txt"), "rb") as f:
            text = f.read()
        self.assertEqual(text.count(b"\n"), text.count(b"\r\n"))
        self.assertIn(b"%APPDATA%\\Zarven3D", text)


def touch(stage, name):
    with open(os.path.join(stage, name), "wb"):
        pass


@unittest.skipUnless(shutil.which("makensis"), "needs makensis (bash scripts/install-packages.sh windows)")
class Packages(unittest.TestCase):
    """scripts/windows-package.sh with makensis, on a stand-in stage."""

    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        self.stage = os.path.join(self.root, "stage")
        make_stage(self.stage)

    def package(self, out, version="1.0.0", stage=None):
        return subprocess.run(["bash", os.path.join(SOURCE, "scripts", "windows-package.sh"), stage or self.stage,
                               out, version], capture_output=True, text=True,
                              env=dict(os.environ, SOURCE_DATE_EPOCH="1765000000"))

    def test_zip_and_installer(self):
        made = self.package(os.path.join(self.root, "out"))
        self.assertEqual(made.returncode, 0, made.stderr + made.stdout)
        zip_path, setup = made.stdout.split()[-2:]
        self.assertEqual(os.path.basename(zip_path), "zarven3d-1.0.0-windows-x64.zip")
        self.assertEqual(os.path.basename(setup), "zarven3d-1.0.0-setup.exe")
        with open(setup, "rb") as f:
            header = f.read()
        self.assertEqual(header[:2], b"MZ")
        # A 64-bit program (PE32+), since the game is one.
        pe = struct.unpack_from("<I", header, 0x3C)[0]
        self.assertEqual(struct.unpack_from("<H", header, pe + 24)[0], 0x20B)
        self.assertIn("1.0.0".encode("utf-16-le"), header, "the installer's version information")
        again = self.package(os.path.join(self.root, "again"))
        self.assertEqual(again.returncode, 0, again.stderr)
        for first, second in zip(made.stdout.split()[-2:], again.stdout.split()[-2:]):
            with open(first, "rb") as a, open(second, "rb") as b:
                self.assertEqual(a.read(), b.read(), f"{os.path.basename(first)} differs between two runs")

    def test_what_it_refuses(self):
        touch(self.stage, "hiscore.lst")
        out = os.path.join(self.root, "out")
        for name, run, message in [
            ("a version of another form", lambda: self.package(out, version="1.0"), "not three numbers"),
            ("a stage with a table", lambda: self.package(out), "never shipped"),
            ("no stage", lambda: self.package(out, stage=os.path.join(self.root, "nothing")), "no such folder"),
        ]:
            with self.subTest(name):
                result = run()
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(out, "zarven3d-1.0-setup.exe")))
                self.assertFalse(os.path.exists(os.path.join(out, "zarven3d-1.0.0-setup.exe")))

    def test_makensis_names_a_missing_input(self):
        result = subprocess.run(["makensis", "-V1", "-DVERSION=1.0.0", f"-DSTAGE={self.stage}",
                                 os.path.join(SOURCE, "dist", "windows", "zarven3d.nsi")],
                                capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("OUTFILE is not set", result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
