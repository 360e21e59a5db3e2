// SPDX-License-Identifier: MIT
// The yardstick for the Windows program's start-up and keystrokes: a plain
// Win32 program that builds the same window as kmw417.exe (the same six
// standard controls with the same texts and geometry, in the system's
// message font) directly in WinMain, with no toolkit. Its one piece of logic
// is the keystroke's: on each change of the edit it reads the text with
// std::from_chars, divides by 0.666 and writes the quotient with
// std::to_chars into the label, which fits itself to the text as
// kmw417.exe's does. Closing it ends it with status 0.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <charconv>

namespace {

constexpr wchar_t kClassName[] = L"PlainKmw417Window";
constexpr wchar_t kCaption[] = L"KMW417, Units. Vers:16 May 16";
constexpr POINT kClientOrigin{13, 128};
constexpr SIZE kClientSize{352, 188};

struct ControlSpec {
  const wchar_t* className;
  const wchar_t* text;
  DWORD style;
  DWORD exStyle;
  RECT bounds;  // left, top, width, height
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr ControlSpec kControls[] = {
    {L"Edit", L"Edit1", kChild | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {24, 8, 80, 21}},
    {L"Static", L"Label1", kChild | SS_LEFT | SS_NOPREFIX, 0, {32, 40, 0, 0}},
    {L"Button", L"SubUnit Version", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, {216, 8, 118, 25}},
    {L"Edit",
     L"meErrCodes",
     kChild | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
     WS_EX_CLIENTEDGE,
     {32, 112, 208, 64}},
    {L"Button", L"List Err Codes", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, {216, 40, 118, 25}},
    {L"Button", L"Demo Two Strings", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, {216, 72, 118, 25}},
};

// The label sizes itself to its text, as the program's label does.
SIZE textSize(HWND control, HFONT font, const wchar_t* text) {
  SIZE size{};
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

struct Controls {
  HWND edit = nullptr;
  HWND label = nullptr;
  HFONT font = nullptr;
};

// The edit's text divided by 0.666, in the label.
void showQuotient(const Controls& controls) {
  std::array<char, 64> text{};
  const int length = GetWindowTextA(controls.edit, text.data(), static_cast<int>(text.size()));
  double amount = 0;
  std::from_chars(text.data(), text.data() + length, amount);
  std::array<wchar_t, 32> quotient{};
  std::array<char, 32> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size() - 1, amount / 0.666);
  for (const char* at = digits.data(); at != written.ptr; ++at) {
    quotient[static_cast<std::size_t>(at - digits.data())] = static_cast<wchar_t>(*at);
  }
  SetWindowTextW(controls.label, quotient.data());
  const SIZE size = textSize(controls.label, controls.font, quotient.data());
  SetWindowPos(controls.label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto* controls = reinterpret_cast<const Controls*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (controls != nullptr && HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == controls->edit) {
        showQuotient(*controls);
        return 0;
      }
      return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HFONT messageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) == 0) return nullptr;
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int showCommand) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExW(&windowClass) == 0) return 1;

  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
  RECT frame{0, 0, kClientSize.cx, kClientSize.cy};
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  HWND window =
      CreateWindowExW(0, kClassName, kCaption, kStyle, kClientOrigin.x + frame.left, kClientOrigin.y + frame.top,
                      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;

  Controls controls;
  controls.font = messageFont();
  HFONT font = controls.font;
  for (const ControlSpec& entry : kControls) {
    HWND control =
        CreateWindowExW(entry.exStyle, entry.className, entry.text, entry.style, entry.bounds.left, entry.bounds.top,
                        entry.bounds.right, entry.bounds.bottom, window, nullptr, instance, nullptr);
    if (control == nullptr) return 1;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (entry.bounds.right == 0) {
      const SIZE size = textSize(control, font, entry.text);
      SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (controls.edit == nullptr) {
      controls.edit = control;
    } else if (controls.label == nullptr) {
      controls.label = control;
    }
  }
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&controls));

  ShowWindow(window, showCommand == SW_SHOWDEFAULT ? SW_SHOWNORMAL : showCommand);
  UpdateWindow(window);
  SetFocus(controls.edit);
  SendMessageW(controls.edit, EM_SETSEL, 0, -1);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message) != 0) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (font != nullptr) DeleteObject(font);
  return static_cast<int>(message.wParam);
}
