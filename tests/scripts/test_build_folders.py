"""The README's two commands build apart: play.sh's configuration and test.sh's, run one after
the other in one checkout (in either order), each keep their own folder and options, and the
test build still registers every test."""

import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.environ.get("ZARVEN_SOURCE_DIR", "")
BUILD = os.environ.get("ZARVEN_BUILD_DIR", "")  # the full test build this test runs in


def cache(build, name):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    return None


class BuildFolders(unittest.TestCase):
    def setUp(self):
        # A checkout of its own: this one's sources, without its build folders.
        parent = tempfile.mkdtemp(prefix="zarven-checkout-")
        self.addCleanup(shutil.rmtree, parent, True)
        self.root = os.path.join(parent, "zarven3d")
        shutil.copytree(SOURCE, self.root, symlinks=True,
                        ignore=lambda folder, names: [n for n in names if folder == SOURCE and
                                                      (n.startswith("build") or n == ".git")])

    @staticmethod
    def count_tests(build):
        listed = subprocess.run(["ctest", "-N"], cwd=build, capture_output=True, text=True, check=True).stdout
        return [line for line in listed.splitlines() if line.startswith("Total Tests:")]

    def configure(self, which):
        script = f'source scripts/builds.sh && configure_{which} "$PWD"'
        subprocess.run(["bash", "-c", script], cwd=self.root, check=True, capture_output=True)

    def test_play_then_test_then_play_keep_their_own_options(self):
        self.configure("play")
        self.configure("test")
        self.configure("play")
        play, test = os.path.join(self.root, "build"), os.path.join(self.root, "build-test")
        self.assertEqual([cache(play, k) for k in ("BUILD_TESTING", "ZARVEN_WERROR", "CMAKE_BUILD_TYPE")],
                         ["OFF", "OFF", "Release"])
        self.assertEqual([cache(test, k) for k in ("BUILD_TESTING", "ZARVEN_WERROR", "CMAKE_BUILD_TYPE")],
                         ["ON", "ON", "RelWithDebInfo"])
        self.assertEqual(self.count_tests(test), self.count_tests(BUILD))
        # play.sh's build registers none, and test.sh refuses to pass on a build without tests.
        none = subprocess.run(["ctest", "--no-tests=error"], cwd=play, capture_output=True, text=True)
        self.assertNotEqual(none.returncode, 0)


if __name__ == "__main__":
    unittest.main()
