; The Windows installer of Zarven 3D (NSIS 3, Debian's makensis):
;
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder> -DOUTFILE=<setup.exe> [-DICON=<zarven3d.ico>] zarven3d.nsi
;
; makensis works in this script's folder: give STAGE, OUTFILE and ICON as absolute paths.
; STAGE holds what is installed, laid out as it is installed: zarven3d.exe, its DLLs, the
; seven data files, locale\ and the readme and licence (scripts/windows-package.sh makes the
; installer and the portable zip from it). ICON is the installer's own icon; without it NSIS's.
;
; For the player alone (the default: %LOCALAPPDATA%\Programs\Zarven 3D, no administrator
; needed) or for every user (Program Files), chosen on a page or on the command line:
;   zarven3d-<version>-setup.exe /S /CurrentUser        silent, for the player alone
;   zarven3d-<version>-setup.exe /S /AllUsers           silent, for every user
;   ... /D=C:\Games\Zarven 3D                           another folder (last, without quotes)
; The uninstaller removes exactly the files it installed, the Start menu entry and the entry
; in Add or Remove Programs. It never touches %APPDATA%\Zarven3D, where each player's scores,
; settings and log are, nor anything else found in the installed folder (a table the game
; kept there stays, and so does the folder then).

!define USAGE "usage: makensis -DVERSION=<x.y.z> -DSTAGE=<staged folder> -DOUTFILE=<setup.exe> [-DICON=<.ico>] zarven3d.nsi"
!ifndef VERSION
  !error "VERSION is not set. ${USAGE}"
!endif
!ifndef STAGE
  !error "STAGE is not set. ${USAGE}"
!endif
!ifndef OUTFILE
  !error "OUTFILE is not set. ${USAGE}"
!endif

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all

!define PRODUCT "Zarven 3D"
!define PROGRAM "zarven3d.exe"
!define UNINSTALLER "uninstall.exe"
; The licence's holder publishes it: "Copyright (c) <year> <holder>".
!searchparse /file "../../LICENSE" "Copyright (c) " COPYRIGHT_YEAR " " PUBLISHER
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarven3D"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) ${COPYRIGHT_YEAR} ${PUBLISHER}"

; The list of files, made from the staged folder at compile time. (makensis works in this
; script's folder.)
!tempfile FILE_LIST
!system 'python3 staged.py nsis-files "${STAGE}" "${FILE_LIST}"' = 0
!include "${FILE_LIST}"
!delfile "${FILE_LIST}"

; Who it is installed for: MultiUser chooses the folder, the registry hive (SHCTX) and the
; Start menu, and reads /AllUsers and /CurrentUser on the command line.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
; A new version goes where the last one is, for the same users.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION ModeChosen
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README-Windows.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

; The Start menu entry's comment, as the Linux menu entry's.
LangString SHORTCUT_COMMENT ${LANG_ENGLISH} "Fly low over a snowy landscape and strike enemy jets with lightning"
LangString SHORTCUT_COMMENT ${LANG_GERMAN} "Flieg tief über eine verschneite Landschaft und triff feindliche Jets mit Blitzen"
LangString ALL_USERS_ONLY ${LANG_ENGLISH} "${PRODUCT} in $INSTDIR was installed for every user of this computer: removing it needs an administrator."
LangString ALL_USERS_ONLY ${LANG_GERMAN} "${PRODUCT} in $INSTDIR wurde für alle Benutzer dieses Computers installiert: Zum Entfernen sind Administratorrechte nötig."

LangString BAD_FOLDER ${LANG_ENGLISH} "${PRODUCT} cannot be installed in the folder given with /D=: $1"
LangString BAD_FOLDER ${LANG_GERMAN} "${PRODUCT} kann nicht in dem mit /D= angegebenen Ordner installiert werden: $1"
LangString NOT_WRITTEN ${LANG_ENGLISH} "Not every file of ${PRODUCT} could be written in $INSTDIR."
LangString NOT_WRITTEN ${LANG_GERMAN} "Nicht alle Dateien von ${PRODUCT} konnten in $INSTDIR geschrieben werden."
LangString NOT_REGISTERED ${LANG_ENGLISH} "The Start menu entry or the entry in Add or Remove Programs could not be written."
LangString NOT_REGISTERED ${LANG_GERMAN} "Der Eintrag im Startmenü oder unter Programme hinzufügen oder entfernen konnte nicht geschrieben werden."
LangString REMOVING_PREVIOUS ${LANG_ENGLISH} "Removing the copy installed before in $0"
LangString REMOVING_PREVIOUS ${LANG_GERMAN} "Die zuvor installierte Kopie in $0 wird entfernt"

; The folder given by /D= on the command line; MultiUser would put its default in its place.
Var CommandLineFolder

Function .onInit
  StrCpy $CommandLineFolder $INSTDIR
  ; NSIS drops a /D= whose folder cannot be an installation folder, and would install in the
  ; default folder instead: a silent install then stops with exit status 2.
  ${If} $CommandLineFolder == ""
    System::Call 'kernel32::GetCommandLineW() t .r0'
    ${StrStr} $1 $0 "/D="
    ${If} $1 != ""
      StrCpy $1 $1 "" 3
      MessageBox MB_OK|MB_ICONSTOP "$(BAD_FOLDER)" /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function ModeChosen
  ${If} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
  ${EndIf}
FunctionEnd

; A copy installed before for the same users goes first, by its own uninstaller: files that the
; new version no longer has would otherwise stay behind. It keeps what the players made, as
; every uninstall does.
Function RemovePreviousCopy
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIfNot} ${FileExists} "$0\${UNINSTALLER}"
    Return
  ${EndIf}
  DetailPrint "$(REMOVING_PREVIOUS)"
  ExecWait '"$0\${UNINSTALLER}" /S /$MultiUser.InstallMode _?=$0'
  Delete "$0\${UNINSTALLER}"
  RMDir "$0"
FunctionEnd

Section "${PRODUCT}"
  SectionIn RO
  Call RemovePreviousCopy
  ClearErrors
  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; Asked, a player may ignore a file that cannot be written; a silent install, where NSIS
  ; ignores it by itself, stops with exit status 2 instead of reporting success.
  ${If} ${Errors}
  ${AndIf} ${Silent}
    Abort "$(NOT_WRITTEN)"
  ${EndIf}

  ClearErrors
  ; Started from the Start menu the game runs in the player's home folder, as from a Linux
  ; menu: it finds no data files there, so it keeps its files in %APPDATA%\Zarven3D. Started in
  ; its own folder it would keep the table there, like a portable copy.
  StrCpy $OUTDIR "%USERPROFILE%"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0 SW_SHOWNORMAL "" \
    "$(SHORTCUT_COMMENT)"
  SetOutPath "$INSTDIR"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S /$MultiUser.InstallMode'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} ${Errors}
    Abort "$(NOT_REGISTERED)"
  ${EndIf}
SectionEnd

; The uninstaller works for the users whose registration names its own folder; the command line
; (/AllUsers, /CurrentUser) decides only when neither does.
Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.CurrentUser
  ${ElseIf} $1 == $INSTDIR
    ${If} $MultiUser.Privileges == "Admin"
    ${OrIf} $MultiUser.Privileges == "Power"
      Call un.MultiUser.InstallMode.AllUsers
    ${Else}
      MessageBox MB_OK|MB_ICONSTOP "$(ALL_USERS_ONLY)" /SD IDOK
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  ; The Start menu entry and the registration, when they are this copy's.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
