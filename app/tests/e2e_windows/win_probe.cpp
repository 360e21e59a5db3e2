// SPDX-License-Identifier: MIT
// win_probe: looks at and drives another program's windows from outside,
// the way an assistive tool does, through window messages only. Run in the
// same Wine prefix as the program under test. Prints UTF-8, one finding a
// line; line breaks inside texts are shown as "\n" (CR LF, CR and LF alike)
// so that every finding stays on one line.
//
//   win_probe wait-window CAPTION [SECONDS]  waits until a visible top-level
//                                            window has this caption
//   win_probe window CAPTION                 caption=, client= origin and size,
//                                            enabled= yes or no, owner= caption,
//                                            seen or unseen
//   win_probe controls CAPTION               one line per child window:
//                                            class x y width height "text"
//   win_probe click CAPTION BUTTON-TEXT      presses the button (BM_CLICK)
//   win_probe focus CAPTION                  the focused control: class x y, and
//                                            for an edit its selection start end
//   win_probe close CAPTION                  sends the system's close command
//   win_probe dialog [SECONDS]               waits for a task or message dialog
//                                            (#32770) and prints its caption,
//                                            its texts, icons and buttons
//   win_probe no-dialog                      exits 1 if such a dialog is open
//   win_probe answer BUTTON-TEXT [SECONDS]   presses that button of the open dialog
//   win_probe set-decimal SYMBOL             sets the user's decimal symbol and
//                                            broadcasts WM_SETTINGCHANGE "intl"
//   win_probe get-decimal                    prints the user's decimal symbol
//   win_probe sees-other-change              exits 0 if a running process sees a
//                                            decimal symbol that another process
//                                            set, 1 if it keeps the old one
//   win_probe icons EXE                      lists the images of icon group MAINICON
//   win_probe process CAPTION                processor time and peak working set
//                                            of the window's process
//   win_probe version EXE                    the version resource as the file's
//                                            Properties read it: fixed= file and
//                                            product version, then NAME=value
//                                            for each string of its language
//   win_probe manifest EXE                   the application manifest (resource
//                                            type 24, id 1), one line
//   win_probe settext CAPTION TEXT           gives the single-line edit a new text
//                                            (WM_SETTEXT), as automation does
//   win_probe post-close CAPTION             posts WM_CLOSE, as other programs
//                                            and the system ask a window to close
//   win_probe dialogs                        dialogs=N: the dialogs (#32770) open
//   win_probe sys CAPTION main|app COMMAND   posts WM_SYSCOMMAND minimize, restore
//                                            or close to the window or to the
//                                            window that owns it (the application
//                                            window with the taskbar entry)
//   win_probe switch-to-app CAPTION          switches to the window that owns it,
//                                            as Alt+Tab does (SwitchToThisWindow)
//   win_probe states CAPTION                 the window (found even while hidden),
//                                            its owner, its dialogs and the focus:
//                                            main=, app=, dialog=, focus=, active=
//
// Exit status: 0 when the thing looked for was found or done, 1 when not,
// 2 on wrong usage.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <psapi.h>
#include <shellapi.h>
#include <winver.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr UINT kMessageTimeoutMs = 5000;
constexpr wchar_t kDialogClass[] = L"#32770";

std::string toUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

// One line of output, written through the C runtime so that Wine passes it
// to the Unix side unchanged.
void say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Line breaks as the two characters \n, whichever form the program used.
std::string oneLine(const std::wstring& text) {
  std::wstring flat;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' || c == L'\n') {
      flat += L"\\n";
      if (i + 1 < text.size() && (text[i + 1] == L'\r' || text[i + 1] == L'\n') && text[i + 1] != c) ++i;
    } else {
      flat += c;
    }
  }
  return toUtf8(flat);
}

std::wstring className(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// The window's text through WM_GETTEXT, as a screen reader asks for it;
// bounded in time so that a hung program cannot hang the probe.
std::wstring windowText(HWND window) {
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &length) == 0) {
    return L"<no answer>";
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                      kMessageTimeoutMs, &copied);
  text.resize(copied);
  return text;
}

// Button text without its access-key marker: "&OK" reads "OK".
std::wstring withoutAccessKey(const std::wstring& text) {
  std::wstring plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

void sleepUntilFound(double seconds, const auto& look) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  while (!look() && GetTickCount64() < end) Sleep(50);
}

// A top-level window of this caption, dialogs aside; with shownOnly, one
// that is shown.
HWND findTopLevelWindow(const std::wstring& caption, bool shownOnly) {
  struct Search {
    const std::wstring* caption;
    bool shownOnly;
    HWND found;
  } search{&caption, shownOnly, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) CALLBACK -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (s->shownOnly && IsWindowVisible(window) == 0) return TRUE;
        if (className(window) == kDialogClass || windowText(window) != *s->caption) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND findTopLevel(const std::wstring& caption) { return findTopLevelWindow(caption, true); }

HWND findDialog() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM data) CALLBACK -> BOOL {
        if (IsWindowVisible(window) == 0 || className(window) != kDialogClass) return TRUE;
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::vector<HWND> children(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) CALLBACK -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND requireWindow(const std::wstring& caption) {
  HWND window = findTopLevel(caption);
  if (window == nullptr) {
    say("no visible window captioned \"" + toUtf8(caption) + "\"");
    std::exit(1);
  }
  return window;
}

HWND buttonNamed(HWND parent, const std::wstring& text) {
  for (HWND child : children(parent)) {
    if (className(child) == L"Button" && withoutAccessKey(windowText(child)) == withoutAccessKey(text)) return child;
  }
  return nullptr;
}

int waitWindow(const std::wstring& caption, double seconds) {
  HWND window = nullptr;
  sleepUntilFound(seconds, [&] { return (window = findTopLevel(caption)) != nullptr; });
  if (window == nullptr) {
    say("no visible window captioned \"" + toUtf8(caption) + "\"");
    return 1;
  }
  say("found");
  return 0;
}

int describeWindow(const std::wstring& caption) {
  HWND window = requireWindow(caption);
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  MapWindowPoints(window, nullptr, &origin, 1);
  say("caption=" + oneLine(windowText(window)));
  say("client=" + std::to_string(origin.x) + "," + std::to_string(origin.y) + " " +
      std::to_string(client.right - client.left) + "x" + std::to_string(client.bottom - client.top));
  say(std::string("enabled=") + (IsWindowEnabled(window) != 0 ? "yes" : "no"));
  // The window that owns this one, which holds the taskbar entry when it is
  // the program's application window. That window is never seen: hidden,
  // or shown without any area (the taskbar lists only windows shown).
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner == nullptr) {
    say("owner=none");
  } else {
    RECT ownerBounds{};
    GetWindowRect(owner, &ownerBounds);
    const bool seen =
        IsWindowVisible(owner) != 0 && ownerBounds.right > ownerBounds.left && ownerBounds.bottom > ownerBounds.top;
    say("owner=" + oneLine(windowText(owner)) + (seen ? " seen" : " unseen"));
  }
  return 0;
}

// Position relative to the parent's client area, size of the whole control.
std::string placement(HWND parent, HWND child) {
  RECT bounds{};
  GetWindowRect(child, &bounds);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
  return std::to_string(bounds.left) + " " + std::to_string(bounds.top) + " " +
         std::to_string(bounds.right - bounds.left) + " " + std::to_string(bounds.bottom - bounds.top);
}

int listControls(const std::wstring& caption) {
  HWND window = requireWindow(caption);
  for (HWND child : children(window)) {
    if (GetParent(child) != window) continue;
    say(toUtf8(className(child)) + " " + placement(window, child) + " \"" + oneLine(windowText(child)) + "\"");
  }
  return 0;
}

int clickButton(const std::wstring& caption, const std::wstring& text) {
  HWND button = buttonNamed(requireWindow(caption), text);
  if (button == nullptr) {
    say("no button \"" + toUtf8(text) + "\"");
    return 1;
  }
  // Posted, not sent: the handler may open a modal dialog, and the probe
  // must not wait inside it.
  PostMessageW(button, BM_CLICK, 0, 0);
  say("clicked");
  return 0;
}

int describeFocus(const std::wstring& caption) {
  HWND window = requireWindow(caption);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) == 0 || info.hwndFocus == nullptr) {
    say("focus=none");
    return 1;
  }
  std::string line = "focus=" + toUtf8(className(info.hwndFocus)) + " " + placement(window, info.hwndFocus);
  if (className(info.hwndFocus) == L"Edit") {
    DWORD_PTR selection = 0;
    SendMessageTimeoutW(info.hwndFocus, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &selection);
    line += " selection=" + std::to_string(LOWORD(selection)) + "-" + std::to_string(HIWORD(selection));
  }
  say(line);
  return 0;
}

int closeWindow(const std::wstring& caption) {
  PostMessageW(requireWindow(caption), WM_SYSCOMMAND, SC_CLOSE, 0);
  say("close requested");
  return 0;
}

// A dialog may still be laying out its controls and moving to its place
// right after it appears: wait until two looks 150 ms apart agree.
void waitUntilSettled(HWND dialog) {
  const auto look = [&] {
    RECT bounds{};
    GetWindowRect(dialog, &bounds);
    return std::to_string(bounds.left) + "," + std::to_string(bounds.top) + "," + std::to_string(bounds.right) + "," +
           std::to_string(bounds.bottom) + "," + std::to_string(children(dialog).size());
  };
  std::string before = look();
  for (int i = 0; i < 20; ++i) {
    Sleep(150);
    const std::string now = look();
    if (now == before) return;
    before = now;
  }
}

int describeDialog(double seconds) {
  HWND dialog = nullptr;
  sleepUntilFound(seconds, [&] { return (dialog = findDialog()) != nullptr; });
  if (dialog == nullptr) {
    say("no dialog");
    return 1;
  }
  waitUntilSettled(dialog);
  say("caption=" + oneLine(windowText(dialog)));
  RECT bounds{};
  GetWindowRect(dialog, &bounds);
  say("frame=" + std::to_string(bounds.left) + "," + std::to_string(bounds.top) + " " +
      std::to_string(bounds.right - bounds.left) + "x" + std::to_string(bounds.bottom - bounds.top));
  say("screen=" + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN)));
  HWND owner = GetWindow(dialog, GW_OWNER);
  say("owner=" + (owner == nullptr ? std::string("none") : oneLine(windowText(owner))));
  for (HWND child : children(dialog)) {
    if (IsWindowVisible(child) == 0) continue;
    const std::wstring kind = className(child);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
      DWORD_PTR icon = 0;
      SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &icon);
      if (icon != 0) say("icon");
      continue;
    }
    const std::wstring text = windowText(child);
    if (text.empty()) continue;
    if (kind == L"Button") {
      const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      say(std::string(isDefault ? "default-button=" : "button=") + oneLine(text));
    } else {
      say("text=" + oneLine(text));
    }
  }
  return 0;
}

int answerDialog(const std::wstring& text, double seconds) {
  HWND dialog = nullptr;
  sleepUntilFound(seconds, [&] { return (dialog = findDialog()) != nullptr; });
  if (dialog == nullptr) {
    say("no dialog");
    return 1;
  }
  HWND button = buttonNamed(dialog, text);
  if (button == nullptr) {
    say("the dialog has no button \"" + toUtf8(text) + "\"");
    return 1;
  }
  PostMessageW(button, BM_CLICK, 0, 0);
  say("answered");
  return 0;
}

int setDecimal(const std::wstring& symbol) {
  if (SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol.c_str()) == 0) {
    say("SetLocaleInfoW failed: " + std::to_string(GetLastError()));
    return 1;
  }
  DWORD_PTR result = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG,
                      kMessageTimeoutMs, &result);
  say("decimal symbol set and announced");
  return 0;
}

int getDecimal() {
  wchar_t symbol[16] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 16) == 0) return 1;
  say("decimal=" + toUtf8(symbol));
  return 0;
}

std::wstring userDecimal() {
  wchar_t symbol[16] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 16);
  return symbol;
}

bool runSelf(const std::wstring& arguments) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) == 0) {
    return false;
  }
  WaitForSingleObject(process.hProcess, 30000);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status == 0;
}

// Some Wine versions keep a process's regional settings from its first
// query on, so that a running program never sees a change made by another
// one. This tells whether the platform under the tests passes such a change
// on at all; the setting is put back afterwards.
int seesOtherChange() {
  const std::wstring before = userDecimal();
  const std::wstring changed = before == L"," ? L"." : L",";
  if (!runSelf(L"set-decimal " + changed)) {
    say("cannot change the decimal symbol");
    return 2;
  }
  const std::wstring seen = userDecimal();
  runSelf(L"set-decimal " + before);
  say("before=" + toUtf8(before) + " set=" + toUtf8(changed) + " seen=" + toUtf8(seen));
  return seen == changed ? 0 : 1;
}

// The layout of an icon group resource (RT_GROUP_ICON): a header and one
// entry per image, packed to 2 bytes as the resource compiler writes it.
#pragma pack(push, 2)
struct IconGroupHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE colors;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

int listIcons(const std::wstring& exe) {
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) {
    say("cannot open " + toUtf8(exe));
    return 1;
  }
  HRSRC found = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  if (found == nullptr) {
    say("no icon group MAINICON");
    return 1;
  }
  const auto* header = static_cast<const IconGroupHeader*>(LockResource(LoadResource(module, found)));
  const auto* entries = reinterpret_cast<const IconGroupEntry*>(header + 1);
  for (WORD i = 0; i < header->count; ++i) {
    const IconGroupEntry& entry = entries[i];
    // A width or height of 0 stands for 256.
    const int width = entry.width == 0 ? 256 : entry.width;
    const int height = entry.height == 0 ? 256 : entry.height;
    const bool imagePresent = FindResourceW(module, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3)) != nullptr;
    say(std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(entry.bitCount) + "bpp" +
        (imagePresent ? "" : " missing-image"));
  }
  FreeLibrary(module);
  return 0;
}

double fileTimeMs(const FILETIME& time) {
  ULARGE_INTEGER value{};
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  return static_cast<double>(value.QuadPart) / 1e4;
}

int describeProcess(const std::wstring& caption) {
  DWORD processId = 0;
  GetWindowThreadProcessId(requireWindow(caption), &processId);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (process == nullptr) {
    say("cannot open the process");
    return 1;
  }
  FILETIME created{};
  FILETIME exited{};
  FILETIME kernel{};
  FILETIME user{};
  GetProcessTimes(process, &created, &exited, &kernel, &user);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(process, &memory, sizeof memory);
  char line[160];
  std::snprintf(line, sizeof line, "cpu_ms=%.1f peak_working_set_kb=%llu", fileTimeMs(kernel) + fileTimeMs(user),
                static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
  say(line);
  CloseHandle(process);
  return 0;
}

std::string quad(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low)) + "." +
         std::to_string(LOWORD(low));
}

int describeVersion(const std::wstring& exe) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  if (size == 0) {
    say("no version resource in " + toUtf8(exe));
    return 1;
  }
  std::vector<BYTE> data(size);
  if (GetFileVersionInfoW(exe.c_str(), 0, size, data.data()) == 0) {
    say("cannot read the version resource");
    return 1;
  }
  void* value = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", &value, &length) == 0 || length < sizeof(VS_FIXEDFILEINFO)) {
    say("no fixed version information");
    return 1;
  }
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  say("fixed=" + quad(fixed->dwFileVersionMS, fixed->dwFileVersionLS) + " " +
      quad(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
  // The strings of the first language the resource lists, as Explorer shows them.
  if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length) == 0 || length < 4) {
    say("no translation list");
    return 1;
  }
  const auto* language = static_cast<const WORD*>(value);
  wchar_t block[64];
  std::swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", language[0], language[1]);
  for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
                              L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
    const std::wstring path = std::wstring(block) + name;
    if (VerQueryValueW(data.data(), path.c_str(), &value, &length) != 0 && length > 0) {
      say(toUtf8(name) + "=" + toUtf8(static_cast<const wchar_t*>(value)));
    }
  }
  return 0;
}

int printManifest(const std::wstring& exe) {
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) {
    say("cannot open " + toUtf8(exe));
    return 1;
  }
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  if (found == nullptr) {
    say("no application manifest");
    FreeLibrary(module);
    return 1;
  }
  const auto* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
  std::string manifest(text, SizeofResource(module, found));
  for (char& c : manifest) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  say(manifest);
  FreeLibrary(module);
  return 0;
}

int usage() {
  say("usage: win_probe wait-window|window|controls|click|focus|close|dialog|no-dialog|answer|set-decimal|"
      "get-decimal|sees-other-change|icons|process|version|manifest|settext|post-close|dialogs|sys|"
      "switch-to-app|states ...");
  return 2;
}

// --- the program minimised and restored, and input behind its dialogs

int usage();

// A top-level window of this caption, shown or hidden; dialogs aside.
HWND findAnyTopLevel(const std::wstring& caption) { return findTopLevelWindow(caption, false); }

HWND requireAnyWindow(const std::wstring& caption) {
  HWND window = findAnyTopLevel(caption);
  if (window == nullptr) {
    say("no window captioned \"" + toUtf8(caption) + "\"");
    std::exit(1);
  }
  return window;
}

std::string yesNo(BOOL value) { return value != 0 ? "yes" : "no"; }

int setEditText(const std::wstring& caption, const std::wstring& text) {
  HWND window = requireWindow(caption);
  for (HWND child : children(window)) {
    if (className(child) != L"Edit" || (GetWindowLongPtrW(child, GWL_STYLE) & ES_MULTILINE) != 0) continue;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                        kMessageTimeoutMs, &result);
    say("text set");
    return 0;
  }
  say("no single-line edit");
  return 1;
}

int postClose(const std::wstring& caption) {
  PostMessageW(requireWindow(caption), WM_CLOSE, 0, 0);
  say("WM_CLOSE posted");
  return 0;
}

int countDialogs() {
  int open = 0;
  EnumWindows(
      [](HWND window, LPARAM data) CALLBACK -> BOOL {
        if (IsWindowVisible(window) != 0 && className(window) == kDialogClass) ++*reinterpret_cast<int*>(data);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&open));
  say("dialogs=" + std::to_string(open));
  return 0;
}

int systemCommand(const std::wstring& caption, const std::wstring& target, const std::wstring& command) {
  HWND window = requireAnyWindow(caption);
  if (target == L"app") window = GetWindow(window, GW_OWNER);
  WPARAM code = 0;
  if (command == L"minimize") code = SC_MINIMIZE;
  if (command == L"restore") code = SC_RESTORE;
  if (command == L"close") code = SC_CLOSE;
  if (window == nullptr || code == 0 || (target != L"app" && target != L"main")) return usage();
  PostMessageW(window, WM_SYSCOMMAND, code, 0);
  say("posted");
  return 0;
}

int switchToOwner(const std::wstring& caption) {
  HWND owner = GetWindow(requireAnyWindow(caption), GW_OWNER);
  if (owner == nullptr) {
    say("no owner");
    return 1;
  }
  SwitchToThisWindow(owner, TRUE);
  say("switched");
  return 0;
}

std::string describeState(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  MapWindowPoints(window, nullptr, &origin, 1);
  return "visible=" + yesNo(IsWindowVisible(window)) + " iconic=" + yesNo(IsIconic(window)) +
         " enabled=" + yesNo(IsWindowEnabled(window)) + " client=" + std::to_string(origin.x) + "," +
         std::to_string(origin.y) + " " + std::to_string(client.right) + "x" + std::to_string(client.bottom);
}

int describeStates(const std::wstring& caption) {
  HWND window = requireAnyWindow(caption);
  say("main " + describeState(window));
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner != nullptr) say("app visible=" + yesNo(IsWindowVisible(owner)) + " iconic=" + yesNo(IsIconic(owner)));
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  struct Dialogs {
    DWORD thread;
    std::vector<HWND> found;
  } dialogs{thread, {}};
  EnumWindows(
      [](HWND candidate, LPARAM data) CALLBACK -> BOOL {
        auto* d = reinterpret_cast<Dialogs*>(data);
        if (className(candidate) == kDialogClass && GetWindowThreadProcessId(candidate, nullptr) == d->thread) {
          d->found.push_back(candidate);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&dialogs));
  for (HWND dialog : dialogs.found) {
    say("dialog visible=" + yesNo(IsWindowVisible(dialog)) + " enabled=" + yesNo(IsWindowEnabled(dialog)));
  }
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(thread, &info) == 0) return 1;
  if (info.hwndFocus == nullptr) {
    say("focus=none");
  } else {
    std::string line = "focus=" + toUtf8(className(info.hwndFocus));
    if (GetAncestor(info.hwndFocus, GA_ROOT) == window) line += " " + placement(window, info.hwndFocus);
    if (className(info.hwndFocus) == L"Edit") {
      DWORD_PTR selection = 0;
      SendMessageTimeoutW(info.hwndFocus, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &selection);
      line += " selection=" + std::to_string(LOWORD(selection)) + "-" + std::to_string(HIWORD(selection));
    }
    say(line);
  }
  if (info.hwndActive == nullptr) {
    say("active=none");
  } else {
    say("active=" + toUtf8(className(info.hwndActive)) + " \"" + oneLine(windowText(info.hwndActive)) + "\"");
  }
  return 0;
}

}  // namespace

int main() {
  // Plain "\n" line ends, as the shell scripts reading the findings expect.
  _setmode(_fileno(stdout), _O_BINARY);
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (argv == nullptr || count < 2) return usage();
  const std::wstring command = argv[1];
  const auto arg = [&](int i) { return i < count ? std::wstring(argv[i]) : std::wstring(); };
  const auto seconds = [&](int i) { return i < count ? _wtof(argv[i]) : 10.0; };
  if (command == L"wait-window" && count >= 3) return waitWindow(arg(2), seconds(3));
  if (command == L"window" && count == 3) return describeWindow(arg(2));
  if (command == L"controls" && count == 3) return listControls(arg(2));
  if (command == L"click" && count == 4) return clickButton(arg(2), arg(3));
  if (command == L"focus" && count == 3) return describeFocus(arg(2));
  if (command == L"close" && count == 3) return closeWindow(arg(2));
  if (command == L"dialog") return describeDialog(seconds(2));
  if (command == L"no-dialog") return findDialog() == nullptr ? 0 : 1;
  if (command == L"answer" && count >= 3) return answerDialog(arg(2), seconds(3));
  if (command == L"set-decimal" && count == 3) return setDecimal(arg(2));
  if (command == L"get-decimal") return getDecimal();
  if (command == L"sees-other-change") return seesOtherChange();
  if (command == L"icons" && count == 3) return listIcons(arg(2));
  if (command == L"process" && count == 3) return describeProcess(arg(2));
  if (command == L"version" && count == 3) return describeVersion(arg(2));
  if (command == L"manifest" && count == 3) return printManifest(arg(2));
  if (command == L"settext" && count == 4) return setEditText(arg(2), arg(3));
  if (command == L"post-close" && count == 3) return postClose(arg(2));
  if (command == L"dialogs") return countDialogs();
  if (command == L"sys" && count == 5) return systemCommand(arg(2), arg(3), arg(4));
  if (command == L"switch-to-app" && count == 3) return switchToOwner(arg(2));
  if (command == L"states" && count == 3) return describeStates(arg(2));
  return usage();
}
