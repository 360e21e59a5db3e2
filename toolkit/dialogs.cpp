// SPDX-License-Identifier: MIT
#include "dialogs.h"

#include <stdexcept>

#include "application.h"
#include "widget_set.h"

namespace toolkit {

// While it lives, one of the program's dialogs is open over its windows:
// the gate lets no handler start, and holds the changes, until it closes.
class DialogScope {
 public:
  // The gate counts open dialogs rather than setting a flag, so a dialog opened while another is
  // showing keeps the gate shut until both scopes have ended.
  explicit DialogScope(TApplication& application) noexcept : application_(application) {
    application_.gate_.dialogOpened();
  }
  // Runs on an exception too, so a failing showDialog cannot leave the gate shut. Closing the last
  // dialog runs the held work at once, or leaves it to the end of the handler still running.
  ~DialogScope() { application_.gate_.dialogClosed(); }
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;

  bool show(const DialogRequest& request) const { return application_.widgetSet_->showDialog(request); }

 private:
  TApplication& application_;
};

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

bool show(DialogKind kind, std::string text) {
  if (Application == nullptr) throw std::logic_error("a dialog needs the application object");
  DialogRequest request;
  request.kind = kind;
  request.caption = Application->Title();
  request.text = std::move(text);
  // Opened only when the request is complete, and still alive while the return value is computed,
  // so the gate reopens after the answer is known.
  const DialogScope open(*Application);
  return open.show(request);
}

}  // namespace

std::string NormalizeLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != kCr && c != kLf) {
      result += c;
      continue;
    }
    result += kLf;
    const char partner = c == kCr ? kLf : kCr;
    // Skips the second half of a mixed pair: CR LF CR LF gives two LFs, and so does LF LF, where
    // the second LF is no partner and counts by itself.
    if (i + 1 < text.size() && text[i + 1] == partner) ++i;
  }
  return result;
}

void ShowMessage(std::string_view text) { show(DialogKind::Message, NormalizeLineBreaks(text)); }

std::string ErrorDialogText(std::string_view message) {
  std::string text(message);
  text += "\r\n\r\n";
  text += "Press OK to ignore and risk data corruption.";
  text += "\r\n";
  text += "Press Cancel to kill the program.";
  return NormalizeLineBreaks(text);
}

bool ShowErrorDialog(std::string_view message) { return show(DialogKind::Error, ErrorDialogText(message)); }

}  // namespace toolkit
