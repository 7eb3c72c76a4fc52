#!/usr/bin/env bash
# Sets everything up and builds the Debian package zarven3d_<version>-1_<arch>.deb from the
# project's debian/ folder with dpkg-buildpackage, the project's tests run inside the package
# build (DEB_BUILD_OPTIONS=nocheck leaves them out). Prints the package's path as its last line.
#
# The package is built from a copy of the files git tracks (and new ones it does not ignore), as
# they are in this checkout, in build-package/ (a folder of its own, made afresh every time):
# dpkg-buildpackage writes the package beside the source folder, which is then build-package/
# and not the checkout's parent folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lists=(run build package)
profiles=()
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then
  profiles=(-Pnocheck)  # the test tools are then not needed
else
  lists+=(test)
fi
bash "$root/scripts/install-packages.sh" "${lists[@]}"

version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
out="$root/build-package"
source="$out/zarven3d-${version%-*}"
rm -rf "$out"
mkdir -p "$source"
(cd "$root" && git -c safe.directory='*' ls-files -z --cached --others --exclude-standard) | while IFS= read -r -d '' name; do
  [[ -e "$root/$name" || -L "$root/$name" ]] || continue  # deleted since the last commit
  (cd "$root" && cp --parents -P "$name" "$source")
done

# As many jobs as processors, the tests included, unless the caller chose.
[[ " ${DEB_BUILD_OPTIONS:-} " == *" parallel="* ]] || export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$(nproc)"
(cd "$source" && dpkg-buildpackage -b -us -uc "${profiles[@]}")
echo "$out/zarven3d_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
