// Reads back, through Windows' own calls, what dist/windows puts into the program: the icon
// (ID 1) at the sizes the shell asks for, the version information and the manifest, and whether
// Windows took the manifest's DPI awareness. Prints one "what: value" line each and exits with
// 1 when something is missing. Linked with the game's resources, it is also the stand-in
// zarven3d.exe of the installer's check.
#include <windows.h>

#include <stdio.h>
#include <string.h>

static int failures = 0;

static void Fail(const char* what) {
  printf("%s: MISSING\n", what);
  ++failures;
}

static void CheckIcon(int size) {
  char what[32];
  snprintf(what, sizeof what, "icon %d", size);
  HICON icon = (HICON)LoadImageW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0);
  ICONINFO info;
  BITMAP picture;
  if (icon == NULL || !GetIconInfo(icon, &info)) {
    Fail(what);
    return;
  }
  if (GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof picture, &picture) == 0) {
    Fail(what);
  } else {
    printf("%s: %ldx%ld, %d bits\n", what, picture.bmWidth, picture.bmHeight, picture.bmBitsPixel);
  }
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

static void CheckVersion(void) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(NULL, path, MAX_PATH);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  static BYTE block[8192];
  if (size == 0 || size > sizeof block || !GetFileVersionInfoW(path, 0, size, block)) {
    Fail("version");
    return;
  }
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT length = 0;
  if (VerQueryValueW(block, L"\\", (void**)&fixed, &length) && fixed != NULL) {
    printf("file version: %lu.%lu.%lu.%lu\n", (unsigned long)HIWORD(fixed->dwFileVersionMS),
           (unsigned long)LOWORD(fixed->dwFileVersionMS), (unsigned long)HIWORD(fixed->dwFileVersionLS),
           (unsigned long)LOWORD(fixed->dwFileVersionLS));
  } else {
    Fail("file version");
  }
  static const wchar_t* const kNames[] = {L"CompanyName",      L"FileDescription", L"FileVersion",   L"LegalCopyright",
                                          L"OriginalFilename", L"ProductName",     L"ProductVersion"};
  for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
    wchar_t query[64];
    swprintf(query, 64, L"\\StringFileInfo\\040904B0\\%ls", kNames[i]);
    wchar_t* value = NULL;
    char name[32];
    WideCharToMultiByte(CP_UTF8, 0, kNames[i], -1, name, sizeof name, NULL, NULL);
    if (VerQueryValueW(block, query, (void**)&value, &length) && value != NULL && length > 0) {
      char text[256];
      WideCharToMultiByte(CP_UTF8, 0, value, -1, text, sizeof text, NULL, NULL);
      printf("%s: %s\n", name, text);
    } else {
      Fail(name);
    }
  }
}

static void CheckManifest(void) {
  HRSRC found = FindResourceW(NULL, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  HGLOBAL loaded = found ? LoadResource(NULL, found) : NULL;
  const char* text = loaded ? (const char*)LockResource(loaded) : NULL;
  const DWORD size = found ? SizeofResource(NULL, found) : 0;
  if (text == NULL || size == 0) {
    Fail("manifest");
    return;
  }
  static const char* const kExpected[] = {"PerMonitorV2", "true/pm", "asInvoker",
                                          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"};
  for (size_t i = 0; i < sizeof kExpected / sizeof kExpected[0]; ++i) {
    const size_t wanted = strlen(kExpected[i]);
    int seen = 0;
    for (DWORD at = 0; at + wanted <= size && !seen; ++at) seen = memcmp(text + at, kExpected[i], wanted) == 0;
    printf("manifest %s: %s\n", kExpected[i], seen ? "yes" : "no");
    if (!seen) ++failures;
  }
}

// Windows makes a process DPI-aware before it starts only from its manifest (wine takes every
// process as aware).
static void CheckDpiAwareness(void) {
  const BOOL aware = IsProcessDPIAware();
  printf("DPI aware: %s\n", aware ? "yes" : "no");
  if (!aware) ++failures;
}

int main(void) {
  const int sizes[] = {16, 32, 48, 64, 256};
  for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) CheckIcon(sizes[i]);
  CheckVersion();
  CheckManifest();
  CheckDpiAwareness();
  return failures == 0 ? 0 : 1;
}
