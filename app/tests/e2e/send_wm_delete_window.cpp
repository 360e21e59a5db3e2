// SPDX-License-Identifier: MIT
// send_wm_delete_window <window-id>
//
// Asks an X11 window to close the way a window manager does when the user
// clicks its close button: a WM_PROTOCOLS client message carrying
// WM_DELETE_WINDOW. Under a bare X server (no window manager) nothing else
// sends it, and `xdotool windowclose` destroys the window instead, which a
// program sees as a lost window rather than a close request.
//
// Exit status: 0 when the message was sent, 1 when the window does not take
// WM_DELETE_WINDOW, 2 on a usage error or when the display cannot be opened.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool takesDeleteWindow(Display* display, Window window, Atom deleteWindow) {
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &protocols, &count) == 0) {
    return false;
  }
  bool found = false;
  for (int i = 0; i < count; ++i) {
    found = found || protocols[i] == deleteWindow;
  }
  XFree(protocols);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <window-id>\n", argv[0]);
    return 2;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long id = std::strtoul(argv[1], &end, 0);
  if (errno != 0 || end == argv[1] || *end != '\0' || id == 0) {
    std::fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
    return 2;
  }

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
    return 2;
  }
  const Window window = static_cast<Window>(id);
  const Atom wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  if (!takesDeleteWindow(display, window, wmDeleteWindow)) {
    std::fprintf(stderr, "%s: window 0x%lx does not take WM_DELETE_WINDOW\n", argv[0], id);
    XCloseDisplay(display);
    return 1;
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = wmProtocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(wmDeleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
