#!/usr/bin/env bash
# Installs and uninstalls the Windows installer under wine, in a wine prefix of its own, and
# checks what a player would see: for the player alone (/CurrentUser, the default folder) and
# for every user (/AllUsers, a folder given with /D=), each installed twice (the second time
# over the first, as an update), the files in place byte for byte and nothing else, the Start
# menu entry, the registration in Add or Remove Programs (in the hive of the mode, and only
# there), and then the registered quiet uninstall: everything installed gone, the scores in
# %APPDATA%\Zarven3D kept, and a table the game kept in its own folder kept with that folder.
#
# Every step waits for wine to be done (the program's exit, then `wineserver -w`, which also
# waits for the copy of itself that an NSIS uninstaller runs from the temporary folder); none
# waits a guessed time. Without a display it runs itself under a virtual X server.
# Prints the time each install and uninstall took.
# Usage: tests/windows/installer_check.sh SETUP_EXE STAGE_DIR VERSION
set -euo pipefail
shopt -s inherit_errexit
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [[ $# -ne 3 ]]; then
  echo "usage: $0 SETUP_EXE STAGE_DIR VERSION" >&2
  exit 2
fi
for tool in wine wineserver winepath wineboot; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (bash scripts/install-packages.sh windows)" >&2; exit 2; }
done
if [[ -z "${DISPLAY:-}" ]]; then
  exec bash "$root/scripts/with-xvfb.sh" bash "$0" "$@"
fi
setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
stage="$(cd "$2" && pwd)"
version="$3"
[[ -f "$setup" ]] || { echo "$0: $setup: no such file" >&2; exit 2; }

work="$(mktemp -d)"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stop() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# A program under wine, and then every process it left in the prefix, to its end. A guard of
# five minutes against a dialog nobody answers, not a wait.
run() {
  local status=0
  timeout 300 wine "$@" || status=$?
  timeout 300 wineserver -w
  return "$status"
}
# The installer with ARGUMENTS as a player types them after its name in a command prompt (wine
# would quote an argument with a space, and NSIS reads /D= only unquoted).
install() {  # ARGUMENTS
  run cmd /c "C:\\zarven3d-setup.exe $1"
}
seconds_since() { awk -v start="$1" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f", now - start }'; }
windows_variable() { wine cmd /c "echo %$1%" | tr -d '\r'; }
unix_path() { winepath -u "$1" | tr -d '\r'; }
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarven3D'
# The data of one value of the uninstall key in HIVE (HKCU or HKLM); nothing when it is not there.
registered() {  # HIVE NAME
  { wine reg query "$1\\$key" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
    awk -F'    ' -v name="$2" '$2 == name { print $4 }'
}
has_key() { wine reg query "$1\\$key" >/dev/null 2>&1; }

echo "== a wine prefix of its own"
run wineboot --init
c_drive="$(unix_path "C:\\")"
cp "$setup" "$c_drive/zarven3d-setup.exe"
appdata="$(windows_variable APPDATA)"
players_folder="$(unix_path "$appdata\\Zarven3D")"
mkdir -p "$players_folder"
printf 'the player'"'"'s own table\n' >"$players_folder/hiscore.lst"

mapfile -t staged < <(cd "$stage" && find . -type f -printf '%P\n' | sort)

check_installed() {  # MODE HIVE OTHER_HIVE FOLDER START_MENU
  local mode="$1" hive="$2" other="$3" folder="$4" start_menu="$5"
  local location unix
  location="$(registered "$hive" InstallLocation)"
  [[ "$location" == "$folder" ]] || fail "$mode: installed in '$location', not in '$folder'"
  unix="$(unix_path "$folder")"
  if [[ ! -d "$unix" ]]; then
    fail "$mode: no folder $unix"
    return
  fi
  local f
  for f in "${staged[@]}"; do
    cmp -s "$stage/$f" "$unix/$f" || fail "$mode: $f not installed as staged"
  done
  local expected found
  expected="$(printf '%s\n' "${staged[@]}" uninstall.exe | sort)"
  found="$(cd "$unix" && find . -type f -printf '%P\n' | sort)"
  [[ "$found" == "$expected" ]] ||
    fail "$mode: the folder differs from the staged one: $(diff <(echo "$expected") <(echo "$found") | grep '^[<>]' | tr '\n' ' ')"
  local shortcut
  shortcut="$(unix_path "$start_menu")/Zarven 3D.lnk"
  [[ -f "$shortcut" ]] || fail "$mode: no Start menu entry $shortcut"
  if [[ -f "$shortcut" ]] && ! grep -a -q 'zarven3d\.exe' "$shortcut"; then
    fail "$mode: the Start menu entry does not start zarven3d.exe"
  fi
  local name want
  for name in DisplayName DisplayVersion Publisher DisplayIcon UninstallString QuietUninstallString NoModify NoRepair; do
    case "$name" in
      DisplayName) want="Zarven 3D" ;;
      DisplayVersion) want="$version" ;;
      Publisher) want="The Zarven 3D authors" ;;
      DisplayIcon) want="$folder\\zarven3d.exe,0" ;;
      UninstallString) want="\"$folder\\uninstall.exe\" /$mode" ;;
      QuietUninstallString) want="\"$folder\\uninstall.exe\" /S /$mode" ;;
      NoModify | NoRepair) want="0x1" ;;
    esac
    [[ "$(registered "$hive" "$name")" == "$want" ]] ||
      fail "$mode: $hive $name is '$(registered "$hive" "$name")', not '$want'"
  done
  local size
  size="$(registered "$hive" EstimatedSize)"
  if [[ ! "$size" =~ ^0x[0-9a-f]+$ ]] || ((size == 0)); then
    fail "$mode: EstimatedSize is '$size'"
  fi
  ! has_key "$other" || fail "$mode: also registered in $other"
}

install_as() {  # WHAT MODE [SETUP_ARGUMENTS]
  local start
  echo "== $1: /S /$2 ${3:-}"
  start="$(date +%s.%N)"
  install "/S /$2 ${3:-}" || fail "$1: the installer failed (exit status $?)"
  echo "   took $(seconds_since "$start") s"
}

# Uninstalls: HOW "registered" runs the registered quiet uninstall, as Add or Remove Programs
# does; "direct" runs uninstall.exe /S from the folder, naming no mode, as a player who
# double-clicks it (the uninstaller then finds the mode by its folder). With KEEP_TABLE "keep",
# a table the game kept in the installed folder must survive, and the folder with it.
uninstall_as() {  # MODE HIVE FOLDER START_MENU HOW KEEP_TABLE
  local mode="$1" hive="$2" folder="$3" start_menu="$4" how="$5" keep="$6"
  local unix kept_table=""
  unix="$(unix_path "$folder")"
  if [[ "$keep" == keep && -d "$unix" ]]; then
    # Started in its own folder the game keeps its table there, as a portable copy does.
    kept_table="$unix/hiscore.lst"
    printf 'a table the game kept in its folder\n' >"$kept_table"
  fi
  local quiet program arguments start
  quiet="$(registered "$hive" QuietUninstallString)"
  [[ "$how" == registered ]] || quiet="\"$folder\\uninstall.exe\" /S"
  echo "== uninstall: $quiet"
  program="${quiet#\"}" && program="${program%%\"*}"
  read -r -a arguments <<<"${quiet#\"*\" }"
  start="$(date +%s.%N)"
  run "$(unix_path "$program")" "${arguments[@]}" || fail "$mode: the uninstaller failed (exit status $?)"
  echo "   took $(seconds_since "$start") s"
  if [[ -n "$kept_table" ]]; then
    if [[ ! -f "$kept_table" ]]; then
      fail "$mode: the table the game kept in $folder is gone"
    else
      grep -q 'kept in its folder' "$kept_table" || fail "$mode: the table the game kept in $folder was changed"
      [[ "$(cd "$unix" && find . -mindepth 1 -printf '%P\n')" == "hiscore.lst" ]] ||
        fail "$mode: $folder should hold only the kept table: $(cd "$unix" && find . -mindepth 1 -printf '%P ')"
    fi
  else
    [[ ! -e "$unix" ]] || fail "$mode: $unix is still there: $(cd "$unix" && find . -mindepth 1 -printf '%P ')"
  fi
  [[ ! -e "$(unix_path "$start_menu")/Zarven 3D.lnk" ]] || fail "$mode: the Start menu entry is still there"
  ! has_key "$hive" || fail "$mode: still registered in $hive"
  grep -q -s "own table" "$players_folder/hiscore.lst" ||
    fail "$mode: the player's table in %APPDATA%\\Zarven3D is gone or changed"
}

user_start_menu="$appdata\\Microsoft\\Windows\\Start Menu\\Programs"
common_start_menu="$(windows_variable ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs"
user_default="$(windows_variable LOCALAPPDATA)\\Programs\\Zarven 3D"
all_default="$(windows_variable ProgramFiles)\\Zarven 3D"
games='C:\Games\Zarven 3D'

# For the player alone: installed in the default folder, then updated into another folder
# (the copy before is removed by its own uninstaller), then uninstalled.
install_as "install for the player" CurrentUser
check_installed CurrentUser HKCU HKLM "$user_default" "$user_start_menu"
install_as "update into another folder" CurrentUser "/D=$games"
check_installed CurrentUser HKCU HKLM "$games" "$user_start_menu"
[[ ! -e "$(unix_path "$user_default")" ]] || fail "the copy before the update is still in $user_default"
uninstall_as CurrentUser HKCU "$games" "$user_start_menu" registered keep

# For every user: installed, updated in place, uninstalled from its folder.
install_as "install for every user" AllUsers
check_installed AllUsers HKLM HKCU "$all_default" "$common_start_menu"
install_as "update in place" AllUsers
check_installed AllUsers HKLM HKCU "$all_default" "$common_start_menu"
uninstall_as AllUsers HKLM "$all_default" "$common_start_menu" direct -

# A silent install that cannot do what it was asked says so in its exit status (2) and
# registers nothing: a /D= that names no folder it can make (a file is in the way), and a file
# it cannot write (a folder of the program's name is in the way).
touch "$c_drive/in the way"
mkdir -p "$c_drive/Blocked/zarven3d.exe"
for case in '/D=C:\in the way\Zarven 3D' '/D=C:\Blocked'; do
  echo "== install with $case, which cannot succeed"
  status=0
  install "/S /CurrentUser $case" || status=$?
  [[ "$status" -eq 2 ]] || fail "install with $case: exit status $status, not 2"
  ! has_key HKCU || fail "install with $case: registered all the same"
  [[ ! -e "$(unix_path "$user_default")" ]] ||
    fail "install with $case: installed in the default folder instead"
done

if ((failures)); then
  echo "$failures checks failed"
  exit 1
fi
echo "installer check: every check passed"
