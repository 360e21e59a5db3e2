// SPDX-License-Identifier: MIT
#pragma once

// The window-procedure thunk, written once: a window class registered
// through BaseWindow<T> delivers each message to T::handleMessage of the
// object that created the window. The object is handed to CreateWindowExW
// and kept in the window's user data from WM_NCCREATE until the window or
// the object goes; messages before and after go to DefWindowProcW.

#include <windows.h>

#include "win32_error.h"

namespace toolkit::win32 {

template <class T>
class BaseWindow {
 public:
  BaseWindow(const BaseWindow&) = delete;
  BaseWindow& operator=(const BaseWindow&) = delete;

  // Null before the window is made and after it is gone.
  HWND handle() const noexcept { return handle_; }

  // The object behind `window`; null for a window of any other class.
  static T* fromHandle(HWND window) {
    if (window == nullptr) return nullptr;
    if (GetClassLongPtrW(window, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(&procedure)) return nullptr;
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }

 protected:
  BaseWindow() = default;
  ~BaseWindow() { destroyHandle(); }

  // Registers the class `windowClass.lpszClassName` of this module with this
  // procedure. A class already registered stands: a program may start its
  // widget set, or create a window class, more than once.
  static void registerClass(WNDCLASSEXW windowClass) {
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing) != FALSE) return;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      RaiseLastError("RegisterClassExW");
    }
  }

  // Makes the window; raises the system's refusal.
  void makeWindow(DWORD exStyle, const wchar_t* className, const wchar_t* caption, DWORD style, int x, int y, int width,
                  int height, HWND owner) {
    HWND made = CreateWindowExW(exStyle, className, caption, style, x, y, width, height, owner, nullptr,
                                GetModuleHandleW(nullptr), static_cast<T*>(this));
    if (made == nullptr) {
      handle_ = nullptr;
      RaiseLastError("CreateWindowExW");
    }
  }

  // Destroys the window without handing its last messages to T.
  void destroyHandle() noexcept {
    if (handle_ == nullptr) return;
    HWND window = handle_;
    handle_ = nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* created = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      static_cast<BaseWindow*>(created)->handle_ = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      static_cast<BaseWindow*>(self)->handle_ = nullptr;
      return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handleMessage(message, wParam, lParam);
  }

  HWND handle_ = nullptr;
};

}  // namespace toolkit::win32
