// SPDX-License-Identifier: MIT
// Starts a program under the X server named by DISPLAY, waits for its main
// window, and times keystrokes: each key goes in through XTEST
// (XTestFakeKeyEvent and XFlush, the time taken just before), and the time
// runs until the X Damage extension reports the drawing on the window,
// touching the label's rectangle, after which the label looks as it stays:
// the repaint that shows the new label has reached the screen. Printed
// beside it: the first report that changed the label, and the first report
// of any drawing on the window (usually the edit's echo of the key).
//
// The keys keep the edit an everyday amount: the first key replaces the
// selected text with "1", then rounds of four digits and four BackSpaces
// follow, so the text runs from "1" to five digits and back, and every key
// changes the label. The label's pixels are read before the key, at each
// report that touches it, and at the end, --gap milliseconds after its first
// change, when the next key follows; "early=" counts the reports on the
// label before its first change, "label_reports=" those from then on.
// Prints one line per timed key and a summary:
//
//   key=3 text=123 label_ms=1.52 label_changed_ms=1.52 first_ms=1.40 rects=2 early=0 label_reports=1
//   keys=100 missed=0 partial=0 status=0
//
// Usage: keystroke_probe --label X,Y,W,H [--keys N] [--warm-up N] [--gap MS]
//                        [--settle MS] [--name TITLE] [--strict] [--verbose] -- PROGRAM [ARGS...]
//
// --label is the label's rectangle in the coordinates of the window's X
// window (clipped to it); --name waits for the top-level window with that
// title; --verbose writes every damage report, with its time, to standard
// error. Exits 1 when a key got no new label within the timeout ("missed=")
// or, with --strict, when no report showed the label as it was at the end
// ("partial=", label_ms=none); 2 on a usage or setup error.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "x_program.h"

namespace {

constexpr double kKeyTimeoutMs = 2000;
constexpr int kDigitsPerRound = 4;

struct Rectangle {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

bool intersects(const Rectangle& a, const XRectangle& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::optional<Rectangle> parseRectangle(std::string_view text) {
  Rectangle r;
  int* parts[] = {&r.x, &r.y, &r.width, &r.height};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [next, error] = std::from_chars(at, end, *parts[i]);
    if (error != std::errc{}) return std::nullopt;
    at = next;
    if (i < 3) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
  }
  if (at != end || r.width <= 0 || r.height <= 0) return std::nullopt;
  return r;
}

std::optional<long> parseCount(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The keys, one after another: "1" over the selection, then rounds of four
// digits (a different four each round) and four BackSpaces.
class KeySequence {
 public:
  // The key to press next, and the edit's text once it is in.
  KeySym next() {
    if (text_.empty()) {
      text_.push_back('1');
      return XK_1;
    }
    const int step = count_++ % (2 * kDigitsPerRound);
    if (step >= kDigitsPerRound) {
      text_.pop_back();
      return XK_BackSpace;
    }
    const int digit = (round() * 3 + step * 7) % 10;
    text_.push_back(static_cast<char>('0' + digit));
    return XK_0 + static_cast<KeySym>(digit);
  }
  const std::string& text() const { return text_; }

 private:
  int round() const { return count_ / (2 * kDigitsPerRound); }
  std::string text_;
  int count_ = 0;
};

// The pixels of a rectangle of a window, as the server holds them.
class Pixels {
 public:
  Pixels(Display* display, Window window, Rectangle area) {
    XImage* image = XGetImage(display, window, area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image == nullptr) return;
    bytes_.assign(image->data, image->data + static_cast<std::ptrdiff_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
  }
  bool operator==(const Pixels& other) const = default;

 private:
  std::vector<char> bytes_;
};

struct KeyTiming {
  // The first report of any drawing on the window.
  std::optional<double> firstMs;
  // The first report on the label's rectangle after which its pixels
  // differ from those before the key.
  std::optional<double> labelChangedMs;
  // The first report after which the label looks as it stays.
  std::optional<double> labelMs;
  int rectangles = 0;
  // Reports on the label before the first change that left it as it was.
  int early = 0;
  // Reports on the label from its first change on.
  int labelReports = 0;
};

class KeystrokeTimer {
 public:
  KeystrokeTimer(Display* display, Window window, int damageEvent, Rectangle label, bool verbose)
      : display_(display), window_(window), damageEvent_(damageEvent), label_(label), verbose_(verbose) {}

  // Presses and releases `key` and follows the label's repaint until
  // `quietMs` after its first change: the time taken is that of the report
  // after which the label looks as it does at the end. A repaint may reach
  // the window in more than one image (Wine sends the new label's text
  // first and the rest of the window's repaint, with the label again,
  // after it); a report there that leaves the label as it was (the old
  // label drawn again, or the window around it) does not count.
  KeyTiming press(KeySym key, double quietMs) {
    const KeyCode code = XKeysymToKeycode(display_, key);
    KeyTiming timing;
    // What the server reported before the key belongs to no key.
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
    const Pixels before(display_, window_, label_);
    std::vector<std::pair<double, Pixels>> shown;
    const double start = bench::nowMs();
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
    for (;;) {
      const double end = timing.labelChangedMs ? *timing.labelChangedMs + quietMs : kKeyTimeoutMs;
      const double left = end - (bench::nowMs() - start);
      if (left <= 0) break;
      if (XPending(display_) == 0) {
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left) + 1);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      const double at = bench::nowMs() - start;
      if (event.type != damageEvent_ + XDamageNotify) continue;
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      if (damage.drawable != window_) continue;
      ++timing.rectangles;
      if (verbose_) {
        std::fprintf(stderr, "  %.3f ms: damage %d,%d %dx%d\n", at, damage.area.x, damage.area.y, damage.area.width,
                     damage.area.height);
      }
      if (!timing.firstMs) timing.firstMs = at;
      if (!intersects(label_, damage.area)) continue;
      Pixels now(display_, window_, label_);
      if (!timing.labelChangedMs && now == before) {
        ++timing.early;
        continue;
      }
      if (!timing.labelChangedMs) timing.labelChangedMs = at;
      ++timing.labelReports;
      shown.emplace_back(at, std::move(now));
    }
    const Pixels settled(display_, window_, label_);
    for (const auto& [at, pixels] : shown) {
      if (pixels == settled) {
        timing.labelMs = at;
        break;
      }
    }
    return timing;
  }

 private:
  Display* display_;
  Window window_;
  int damageEvent_;
  Rectangle label_;
  bool verbose_;
};

void printMs(const char* key, const std::optional<double>& ms) {
  if (ms) {
    std::printf(" %s=%.3f", key, *ms);
  } else {
    std::printf(" %s=none", key);
  }
}

const char* keyName(KeySym key) { return key == XK_BackSpace ? "BackSpace" : XKeysymToString(key); }

int usage() {
  std::fprintf(stderr,
               "usage: keystroke_probe --label X,Y,W,H [--keys N] [--warm-up N] [--gap MS] [--settle MS]"
               " [--name TITLE] [--strict] [--verbose] -- PROGRAM [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Rectangle> label;
  long keys = 100;
  long warmUp = 16;
  long gapMs = 30;
  long settleMs = 500;
  std::optional<std::string> wantedName;
  bool verbose = false;
  bool strict = false;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string_view arg = argv[first];
    if (arg == "--") {
      ++first;
      break;
    }
    if (arg == "--verbose" || arg == "--strict") {
      (arg == "--verbose" ? verbose : strict) = true;
      continue;
    }
    if (first + 1 >= argc) return usage();
    const std::string_view value = argv[++first];
    const std::optional<long> count = parseCount(value);
    long* counted = nullptr;
    if (arg == "--keys") counted = &keys;
    if (arg == "--warm-up") counted = &warmUp;
    if (arg == "--gap") counted = &gapMs;
    if (arg == "--settle") counted = &settleMs;
    if (arg == "--label") {
      label = parseRectangle(value);
      if (!label) return usage();
    } else if (arg == "--name") {
      wantedName = std::string(value);
    } else if (counted != nullptr && count) {
      *counted = *count;
    } else {
      return usage();
    }
  }
  if (first >= argc || !label) return usage();

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "keystroke_probe: cannot open the display\n");
    return 2;
  }
  int damageEvent = 0;
  int damageError = 0;
  int xtestEvent = 0;
  int xtestError = 0;
  int major = 0;
  int minor = 0;
  if (XDamageQueryExtension(display, &damageEvent, &damageError) == 0 ||
      XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor) == 0) {
    std::fprintf(stderr, "keystroke_probe: the X server has no DAMAGE or no XTEST extension\n");
    return 2;
  }

  bench::StartedProgram program(display, argv + first, wantedName);
  if (!program.waitForWindow()) return 2;
  const Window window = program.window();
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  label->width = std::min(label->width, attributes.width - label->x);
  label->height = std::min(label->height, attributes.height - label->y);
  if (label->x < 0 || label->y < 0 || label->width <= 0 || label->height <= 0) {
    std::fprintf(stderr, "keystroke_probe: the label's rectangle lies outside the %dx%d window\n", attributes.width,
                 attributes.height);
    return 2;
  }

  // Raw rectangles: one report for each piece of drawing, none merged away.
  const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XFlush(display);
  KeystrokeTimer timer(display, window, damageEvent, *label, verbose);
  bench::sleepMs(settleMs);

  KeySequence sequence;
  long missed = 0;
  long partial = 0;
  for (long i = 0; i < warmUp + keys; ++i) {
    const KeySym key = sequence.next();
    if (verbose) std::fprintf(stderr, "key %s, text %s\n", keyName(key), sequence.text().c_str());
    const KeyTiming timing = timer.press(key, static_cast<double>(gapMs));
    if (i >= warmUp) {
      std::printf("key=%s text=%s", keyName(key), sequence.text().c_str());
      printMs("label_ms", timing.labelMs);
      printMs("label_changed_ms", timing.labelChangedMs);
      printMs("first_ms", timing.firstMs);
      std::printf(" rects=%d early=%d label_reports=%d\n", timing.rectangles, timing.early, timing.labelReports);
      if (!timing.labelChangedMs) ++missed;
      if (timing.labelChangedMs && !timing.labelMs) ++partial;
    } else if (!timing.labelChangedMs) {
      std::fprintf(stderr, "keystroke_probe: warm-up key %s drew nothing on the label\n", keyName(key));
    }
  }
  XDamageDestroy(display, damage);

  const std::string status = program.close();
  std::printf("keys=%ld missed=%ld partial=%ld status=%s\n", keys, missed, partial, status.c_str());
  XCloseDisplay(display);
  return missed == 0 && (!strict || partial == 0) ? 0 : 1;
}
