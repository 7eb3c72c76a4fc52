#!/usr/bin/env bash
# Writes the translators' template (po/zarven3d.pot) from the texts in the sources: every
# Tr("...") of the program's libraries, the menu entry's GenericName, Comment and Keywords, and
# the software-centre description's summary, paragraphs and caption (po/its/ says which).
# The build's target zarven_pot runs it and brings the .po files up to date with msgmerge; the
# test lang_catalogues runs it to check that the template in the tree is up to date.
# Usage: bash scripts/translation-template.sh OUTPUT.pot
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "$1")"
cd "$root"
common=(--from-code=UTF-8 --add-location=file --package-name=zarven3d --copyright-holder="The Zarven 3D authors"
  --msgid-bugs-address="https://github.com/zarven3d/zarven3d/issues")
mapfile -t sources < <(find lang formats platform scene render scores sound dialogs game app \
  -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT
xgettext "${common[@]}" --language=C++ --keyword= --keyword=Tr --add-comments=TRANSLATORS: -o "$tmp" "${sources[@]}"
xgettext "${common[@]}" --join-existing --language=Desktop --keyword= --keyword=GenericName --keyword=Comment \
  --keyword=Keywords -o "$tmp" dist/io.github.zarven3d.zarven3d.desktop.in
xgettext "${common[@]}" --join-existing --its=po/its/zarven3d-metainfo.its -o "$tmp" \
  dist/io.github.zarven3d.zarven3d.metainfo.xml.in
# The header's charset, as msginit and msgmerge expect it filled in.
sed 's/charset=CHARSET/charset=UTF-8/' "$tmp" > "$out"
