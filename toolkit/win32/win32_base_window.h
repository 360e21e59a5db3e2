// SPDX-License-Identifier: MIT
#pragma once

// The window-procedure thunk, written once: a window made through
// BaseWindow<T> delivers each message to T::handleMessage of its object.
// A window of a class registered here is handed its object through
// CreateWindowExW; a window of a standard class (an `Edit`, a `Static`)
// is taken over once made, its messages coming to T first and going on to
// the class's own procedure from defaultProcedure. Either way the object
// is kept in the window's user data until the window or the object goes;
// messages before and after go to the default procedure, and
// WM_NCDESTROY, the window's last, lets T drop what it keeps for the
// window (windowGone) without reaching handleMessage.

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

  // The object behind `window`; null for a window that is not one of T's.
  static T* fromHandle(HWND window) {
    if (window == nullptr) return nullptr;
    const auto ours = reinterpret_cast<ULONG_PTR>(&procedure);
    if (GetClassLongPtrW(window, GCLP_WNDPROC) != ours &&
        static_cast<ULONG_PTR>(GetWindowLongPtrW(window, GWLP_WNDPROC)) != ours) {
      return nullptr;
    }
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

  // Makes the window of a class registered here; raises the system's
  // refusal.
  void makeWindow(DWORD exStyle, const wchar_t* className, const wchar_t* caption, DWORD style, int x, int y, int width,
                  int height, HWND owner) {
    HWND made = CreateWindowExW(exStyle, className, caption, style, x, y, width, height, owner, nullptr,
                                GetModuleHandleW(nullptr), static_cast<T*>(this));
    if (made == nullptr) {
      handle_ = nullptr;
      RaiseLastError("CreateWindowExW");
    }
  }

  // Takes over `made`, a window of a standard class. Done by replacing the
  // window procedure, not with SetWindowSubclass: the common controls find
  // their subclasses in a window property on every message, which Wine
  // fetches from its server, a round trip each. The user data is the
  // program's own in a window of a standard class.
  void takeOver(HWND made) noexcept {
    handle_ = made;
    SetWindowLongPtrW(made, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<T*>(this)));
    classProcedure_ =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(made, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure)));
  }

  // What T does not handle itself: the class's own procedure for a window
  // taken over, DefWindowProcW for one of a class registered here.
  LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) const {
    return classProcedure_ != nullptr ? CallWindowProcW(classProcedure_, handle_, message, wParam, lParam)
                                      : DefWindowProcW(handle_, message, wParam, lParam);
  }

  // Destroys the window without handing its last messages to T, nor
  // windowGone: what T keeps for the window it lets go of itself before.
  void destroyHandle() noexcept {
    if (handle_ == nullptr) return;
    HWND window = handle_;
    release(window);
    DestroyWindow(window);
  }

  // Called with the window's last message, once window and object have let
  // go of each other; T's own, where it keeps something for the window,
  // hides this one.
  void windowGone(HWND /*window*/) noexcept {}

 private:
  // The window and the object let go of each other; a window taken over
  // gets its class's procedure back first, so that no message finds it
  // without the object.
  void release(HWND window) noexcept {
    if (classProcedure_ != nullptr)
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure_));
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    handle_ = nullptr;
  }

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* created = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      static_cast<BaseWindow*>(created)->handle_ = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      auto* base = static_cast<BaseWindow*>(self);
      const WNDPROC next = base->classProcedure_;
      base->release(window);
      self->windowGone(window);
      return next != nullptr ? CallWindowProcW(next, window, message, wParam, lParam)
                             : DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handleMessage(message, wParam, lParam);
  }

  HWND handle_ = nullptr;
  // The class's own procedure of a window taken over; null for a window of
  // a class registered here.
  WNDPROC classProcedure_ = nullptr;
};

}  // namespace toolkit::win32
