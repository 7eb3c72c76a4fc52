"""The Debian package's description stays in step with the rest of the project: its build
dependencies are the package lists that the README's commands install, and every version
in its changelog has a release entry, of the same day, in the software centre's description,
newest first, the newest being the version CMake builds."""

import email.utils
import os
import re
import unittest
import xml.etree.ElementTree as ElementTree

SOURCE = os.environ.get("ZARVEN_SOURCE_DIR", "")
FUZZ_ONLY = {"clang", "libclang-rt-14-dev"}  # the fuzz targets are not built in a package
# The house style and the static analysis check the source tree, not what a package build makes.
SOURCE_CHECKS_ONLY = {"clang-format-14", "clang-tidy-14"}


def package_list(name):
    with open(os.path.join(SOURCE, "scripts", f"packages-{name}.txt")) as f:
        return {line.strip() for line in f if line.strip() and not line.lstrip().startswith("#")}


def control_field(name):
    with open(os.path.join(SOURCE, "debian/control")) as f:
        text = f.read()
    found = re.search(rf"^{name}:(.*(?:\n .*)*)", text, re.M)
    return [item.strip() for item in found.group(1).split(",") if item.strip()]


class PackageFiles(unittest.TestCase):
    def test_build_dependencies_are_the_package_lists(self):
        always, tests = set(), set()
        for item in control_field("Build-Depends"):
            name = item.split()[0]
            if item.endswith("<!nocheck>"):
                tests.add(name)
            elif not name.startswith("debhelper-compat"):
                always.add(name)
        self.assertEqual(always, package_list("build") - {"build-essential"})
        # The tests need the test tools and what the game needs to run that no build tool
        # brings in.
        self.assertEqual(tests - package_list("run"), package_list("test") - FUZZ_ONLY - SOURCE_CHECKS_ONLY)
        self.assertIn("libgl1", control_field("Depends"))

    def test_each_changelog_version_has_its_release_entry(self):
        with open(os.path.join(SOURCE, "debian/changelog")) as f:
            text = f.read()
        versions = re.findall(r"^zarven3d \(([^)-]+)-[^)]+\)", text, re.M)
        days = [email.utils.parsedate_to_datetime(d).date().isoformat()
                for d in re.findall(r"^ -- .*?>  (.*)$", text, re.M)]
        metainfo = ElementTree.parse(os.path.join(SOURCE, "dist/io.github.zarven3d.zarven3d.metainfo.xml.in"))
        releases = [(r.get("version"), r.get("date")) for r in metainfo.getroot().iter("release")]
        with open(os.path.join(SOURCE, "CMakeLists.txt")) as f:
            built = re.search(r"project\(\S+ VERSION (\S+)", f.read()).group(1)
        self.assertEqual(releases[0][0], "@PROJECT_VERSION@", "the newest entry is the built version")
        self.assertEqual([(built, days[0])] + releases[1:], list(zip(versions, days)))
        self.assertEqual(releases[0][1], days[0])


if __name__ == "__main__":
    unittest.main()
