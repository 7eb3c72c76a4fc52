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


def tracked_files(root):
    """The files git tracks, and new ones that it does not ignore (a source file not yet added);
    never what the builds made, which git ignores. In a source tree without git (the package
    build's copy of those very files), every file but those of the build folders."""
    if os.path.exists(os.path.join(root, ".git")):
        # Only a list of names is read: the checkout may belong to another user than the tests.
        listed = subprocess.run(["git", "-c", "safe.directory=*", "-C", root, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], capture_output=True, check=True).stdout
        return [name for name in listed.decode().split("\0") if name]
    made_by_builds = {root: lambda f: f.startswith(("build", "obj-")),  # the package's: obj-<arch>
                      os.path.join(root, "debian"): lambda f: f.startswith(".") or f in ("tmp", "zarven3d")}
    files = []
    for folder, folders, names in os.walk(root):
        if folder in made_by_builds:
            folders[:] = [f for f in folders if not made_by_builds[folder](f)]
        files += [os.path.relpath(os.path.join(folder, name), root) for name in names]
    return files


class BuildFolders(unittest.TestCase):
    def setUp(self):
        # A checkout of its own: this one's files as git sees them, as they are now, and nothing
        # the builds made (a package build holds hundreds of megabytes of them).
        parent = tempfile.mkdtemp(prefix="zarven-checkout-")
        self.addCleanup(shutil.rmtree, parent, True)
        self.root = os.path.join(parent, "zarven3d")
        for name in tracked_files(SOURCE):
            source = os.path.join(SOURCE, name)
            if os.path.lexists(source):  # not deleted since the last commit
                os.makedirs(os.path.dirname(os.path.join(self.root, name)), exist_ok=True)
                shutil.copy2(source, os.path.join(self.root, name), follow_symlinks=False)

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
