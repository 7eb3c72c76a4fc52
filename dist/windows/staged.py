#!/usr/bin/env python3
"""The Windows packages' view of the staged folder: the folder that holds exactly what a player
gets (zarven3d.exe, its DLLs, the seven data files, locale/, the readme and the licence).

Usage:
  staged.py nsis-files STAGE OUTPUT.nsh   the installer's list of files (zarven3d.nsi reads it)
  staged.py zip STAGE OUTPUT.zip FOLDER   the portable zip, everything inside FOLDER/
  staged.py crlf INPUT OUTPUT             a text with Windows' line ends

Each checks the folder first and names what is wrong: a file the game needs that is missing, a
player's own file (a high-score table is never shipped: the uninstaller would remove it), a
name Windows cannot hold, two names Windows would take for one, or a link. The zip's times are
SOURCE_DATE_EPOCH's (else 1 January 1980); the same folder gives the same bytes.
"""

import os
import re
import stat
import sys
import time
import zipfile

REQUIRED = ["zarven3d.exe", "terrain.bmp", "snow512.jpg", "detailmap.jpg", "darkgold_font.bmp", "killer.3ds",
            "DB2.mid", "launch.wav", "README-Windows.txt", "LICENSE.txt"]
# What the game writes beside its data files when it runs from their folder.
PLAYERS_OWN = {"hiscore.lst", "hiscore.lst.lock"}
RESERVED = re.compile(r"^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\..*)?$", re.IGNORECASE)
NOT_IN_WINDOWS_NAMES = set('<>:"/\\|?*') | {chr(c) for c in range(32)}
# Characters that the installer's script would read as more than a name.
NOT_IN_SCRIPT_PATHS = set('"*?`\n\r')


class StageError(Exception):
    pass


def staged_files(stage):
    """The staged files as paths relative to STAGE with '/' between folders, sorted."""
    if not os.path.isdir(stage):
        raise StageError(f"{stage}: no such folder")
    files, seen = [], {}
    for folder, folders, names in os.walk(stage):
        folders.sort()
        for name in sorted(folders + names):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, stage).replace(os.sep, "/")
            if os.path.islink(path):
                raise StageError(f"{path}: a link; the packages hold files and folders only")
            if bad_windows_name(name):
                raise StageError(f"{path}: Windows cannot hold a file of this name")
            other = seen.setdefault(relative.casefold(), relative)
            if other != relative:
                raise StageError(f"{path}: Windows takes this and {other} for the same file")
            if name in PLAYERS_OWN and folder == stage:
                raise StageError(f"{path}: a player's high-score table is never shipped "
                                 "(the uninstaller would remove it)")
            if name in names:
                if not stat.S_ISREG(os.stat(path).st_mode):
                    raise StageError(f"{path}: not a plain file")
                files.append(relative)
    missing = [name for name in REQUIRED if name not in files]
    if missing:
        raise StageError(f"{stage}: missing {', '.join(missing)}")
    return sorted(files)


def bad_windows_name(name):
    return (any(c in NOT_IN_WINDOWS_NAMES for c in name) or name.endswith((" ", "."))
            or RESERVED.match(name) is not None)


def nsis_text(text):
    """TEXT inside an NSIS string in double quotes."""
    return text.replace("$", "$$")


def nsis_files(stage):
    """The installer's lists: a macro that installs each file, one that removes each."""
    files = staged_files(stage)
    source_root = os.path.abspath(stage)
    if any(c in NOT_IN_SCRIPT_PATHS for c in source_root):
        raise StageError(f"{source_root}: the installer's script cannot name files in this folder "
                         "(it holds a quote, a * or ?, a backquote or a line end)")
    size = sum(os.path.getsize(os.path.join(stage, f)) for f in files)
    lines = ["; Made by staged.py from the staged folder; zarven3d.nsi reads it.",
             f"!define INSTALLED_SIZE_KB {(size + 1023) // 1024}", "", "!macro InstallFiles"]
    folder = None
    for f in files:
        where = os.path.dirname(f)
        if where != folder:
            folder = where
            lines.append(f'  SetOutPath "$INSTDIR{windows_suffix(where)}"')
        lines.append(f'  File "{nsis_text(source_root + "/" + f)}"')
    lines += ["!macroend", "", "!macro UninstallFiles"]
    lines += [f'  Delete "$INSTDIR{windows_suffix(f)}"' for f in files]
    # Folders from the deepest up; each goes only when nothing else is left in it.
    folders = {os.path.dirname(f) for f in files}
    for where in list(folders):
        while where:
            folders.add(where)
            where = os.path.dirname(where)
    folders.discard("")
    lines += [f'  RMDir "$INSTDIR{windows_suffix(where)}"'
              for where in sorted(folders, key=lambda w: (-w.count("/"), w))]
    lines += ["!macroend", ""]
    return "\n".join(lines)


def windows_suffix(relative):
    return "".join("\\" + nsis_text(part) for part in relative.split("/") if part)


def zip_time():
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))  # 1980-01-01, zip's earliest
    return time.gmtime(max(epoch, 315532800))[:6]


def write_zip(stage, output, top):
    files = staged_files(stage)
    when = zip_time()
    folders = set()
    for f in files:
        where = os.path.dirname(f)
        while where:
            folders.add(where)
            where = os.path.dirname(where)
    entries = sorted([(f"{top}/{w}/", None) for w in folders] + [(f"{top}/{f}", f) for f in files])
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        archive.writestr(entry_info(f"{top}/", when), b"")
        for name, source in entries:
            info = entry_info(name, when)
            if source is None:
                archive.writestr(info, b"")
            else:
                with open(os.path.join(stage, source), "rb") as f:
                    archive.writestr(info, f.read(), compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    os.replace(partial, output)


def entry_info(name, when):
    info = zipfile.ZipInfo(name, date_time=when)
    info.create_system = 0  # MS-DOS attributes, as Windows' own zips have
    info.external_attr = 0x10 if name.endswith("/") else 0x20  # folder; archive bit
    return info


def write_crlf(source, output):
    with open(source, "rb") as f:
        text = f.read()
    text = text.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    with open(output, "wb") as f:
        f.write(text)


def write_text(output, text):
    partial = output + ".partial"
    with open(partial, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(partial, output)


def main(argv):
    commands = {"nsis-files": 2, "zip": 3, "crlf": 2}
    if len(argv) < 2 or commands.get(argv[1]) != len(argv) - 2:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        if argv[1] == "nsis-files":
            write_text(argv[3], nsis_files(argv[2]))
        elif argv[1] == "zip":
            write_zip(argv[2], argv[3], argv[4])
        else:
            write_crlf(argv[2], argv[3])
    except (StageError, OSError) as e:
        print(f"{os.path.basename(argv[0])}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
