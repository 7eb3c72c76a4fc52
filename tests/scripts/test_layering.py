"""The libraries depend one way: every #include of the project's own headers in a library's
folder names that library or one it may use (CONTRIBUTING.md, Layout)."""

import os
import re
import unittest

SOURCE = os.environ.get("ZARVEN_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))

MAY_USE = {
    "lang": set(),
    "formats": {"lang"},
    "platform": {"lang"},
    "scene": {"formats", "lang"},
    "render": {"scene", "formats", "lang"},
    "scores": {"platform", "formats", "lang"},
    "sound": {"formats", "lang"},
    "dialogs": {"platform", "formats", "lang"},
    "game": {"scene", "scores", "sound", "platform", "formats", "lang"},
    "app": {"game", "render", "dialogs", "sound", "platform", "scene", "scores", "formats", "lang"},
    "tools": {"formats", "lang"},
}


class Layering(unittest.TestCase):
    def test_each_library_includes_only_what_it_may_use(self):
        wrong = []
        for library, allowed in MAY_USE.items():
            for folder, _, names in os.walk(os.path.join(SOURCE, library)):
                for name in names:
                    if not name.endswith((".h", ".cpp")):
                        continue
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8") as f:
                        for number, line in enumerate(f, 1):
                            used = re.match(r'#include "([a-z]+)/', line)
                            if used and used.group(1) != library and used.group(1) not in allowed:
                                wrong.append(f"{os.path.relpath(path, SOURCE)}:{number}: {line.strip()}")
        self.assertEqual(wrong, [])

    def test_only_each_systems_platform_folder_speaks_to_its_window_system(self):
        wrong = []
        for library in MAY_USE:
            for folder, _, names in os.walk(os.path.join(SOURCE, library)):
                if os.path.relpath(folder, SOURCE).startswith(
                        (os.path.join("platform", "linux"), os.path.join("platform", "windows"))):
                    continue
                for name in names:
                    if name.endswith((".h", ".cpp")):
                        with open(os.path.join(folder, name), encoding="utf-8") as f:
                            if re.search(r"#include <(X11/|SDL_syswm\.h|FL/x\.H)", f.read()):
                                wrong.append(os.path.relpath(os.path.join(folder, name), SOURCE))
        self.assertEqual(wrong, [])


if __name__ == "__main__":
    unittest.main()
