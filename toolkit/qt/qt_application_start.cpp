// SPDX-License-Identifier: MIT
#include "qt_application_start.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/widget_set.h"

namespace toolkit::qt {

namespace {

// What the platforms tried need to describe them; filled before Qt starts.
struct Attempt {
  std::string program;
  std::string displayOption;
  std::vector<std::string> platformsNamed;
  std::vector<std::string> platformsTried;
  int savedStandardError = -1;
  QtMessageHandler previousHandler = nullptr;
};

Attempt* attempt = nullptr;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string quoted(std::string_view text) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
  // a literal + std::string.
  std::string result(1, '"');
  result += text;
  result += '"';
  return result;
}

// The platform's name without its options ("xcb" of "xcb:nograb").
std::string platformName(std::string_view platform) { return std::string(platform.substr(0, platform.find(':'))); }

std::string describe(const std::string& platform) {
  if (platform == "xcb") {
    const std::string display = attempt->displayOption.empty() ? environment("DISPLAY") : attempt->displayOption;
    if (display.empty()) return "xcb: DISPLAY is not set";
    return "xcb: no X server answers at the X display " + quoted(display);
  }
  if (platform.rfind("wayland", 0) == 0) {
    std::string socket = environment("WAYLAND_DISPLAY");
    if (socket.empty()) socket = "wayland-0";
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (socket[0] != '/') {
      if (runtime.empty())
        return platform + ": XDG_RUNTIME_DIR is not set, so there is no Wayland socket " + quoted(socket);
      socket = runtime + "/" + socket;
    }
    return platform + ": no Wayland compositor answers at the socket " + quoted(socket);
  }
  return platform + ": Qt has no such platform, or it could not start";
}

// Qt names each platform it gives up on in a warning of its own before the
// fatal message: 'Could not load the Qt platform plugin "xcb" ...'.
void notePlatform(const QString& message) {
  const qsizetype start = message.indexOf(QLatin1String("platform plugin \""));
  if (start < 0) return;
  const qsizetype nameStart = start + qsizetype{sizeof("platform plugin \"") - 1};
  const qsizetype end = message.indexOf(QLatin1Char('"'), nameStart);
  if (end < 0) return;
  const std::string name = message.mid(nameStart, end - nameStart).toStdString();
  for (const std::string& tried : attempt->platformsTried) {
    if (tried == name) return;
  }
  attempt->platformsTried.push_back(name);
}

[[noreturn]] void endWithoutDisplay() {
  std::vector<std::string> platforms = attempt->platformsTried;
  if (platforms.empty()) platforms = attempt->platformsNamed;
  std::string what;
  for (const std::string& platform : platforms) {
    if (!what.empty()) what += "; ";
    what += describe(platform);
  }
  if (what.empty()) what = "Qt found no platform to show windows on";
  // The standard error as it was before Qt started: what Qt and the
  // libraries under it wrote meanwhile is dropped for this one line.
  if (attempt->savedStandardError >= 0) dup2(attempt->savedStandardError, STDERR_FILENO);
  const std::string line = attempt->program + ": no display to open the window on (" + what +
                           "); choose an X display with DISPLAY or -display, a Wayland one with WAYLAND_DISPLAY, "
                           "or another platform with QT_QPA_PLATFORM or -platform (xcb, wayland, offscreen...)\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(kNoDisplayExitStatus);
}

void watchStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  notePlatform(message);
  if (type == QtFatalMsg) endWithoutDisplay();
  if (attempt->previousHandler != nullptr) {
    attempt->previousHandler(type, context, message);
  } else {
    std::fputs((qFormatLogMessage(type, context, message) + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
  }
}

std::string commandName(const char* argv0) {
  if (argv0 == nullptr) return "program";
  const std::string_view path = argv0;
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The platforms named for Qt, for the message when Qt itself names none.
std::vector<std::string> namedPlatforms(int argc, char** argv, std::string& displayOption) {
  std::string platforms = environment("QT_QPA_PLATFORM");
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument.rfind("--", 0) == 0) argument.remove_prefix(1);
    if (argument == "-platform") platforms = argv[i + 1];
    if (argument == "-display") displayOption = argv[i + 1];
  }
  std::vector<std::string> names;
  std::string_view rest = platforms;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    const std::string name = platformName(rest.substr(0, semicolon));
    if (!name.empty()) names.push_back(name);
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return names;
}

// Copies what the file holds to the standard error.
void replay(std::FILE* held) {
  std::rewind(held);
  std::string text;
  for (int c = std::fgetc(held); c != EOF; c = std::fgetc(held)) text += static_cast<char>(c);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::unique_ptr<QApplication> StartQApplication(int& argc, char** argv) {
  Attempt state;
  state.program = commandName(argc > 0 ? argv[0] : nullptr);
  state.platformsNamed = namedPlatforms(argc, argv, state.displayOption);
  attempt = &state;

  // What is written to the standard error while Qt starts waits in a file:
  // it is shown once Qt has started, and left out when it cannot.
  std::FILE* held = std::tmpfile();
  if (held != nullptr) {
    std::fflush(stderr);
    state.savedStandardError = dup(STDERR_FILENO);
    if (state.savedStandardError < 0 || dup2(fileno(held), STDERR_FILENO) < 0) {
      if (state.savedStandardError >= 0) close(state.savedStandardError);
      state.savedStandardError = -1;
    }
  }
  state.previousHandler = qInstallMessageHandler(watchStart);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(state.previousHandler);

  if (state.savedStandardError >= 0) {
    std::fflush(stderr);
    dup2(state.savedStandardError, STDERR_FILENO);
    replay(held);
    close(state.savedStandardError);
  }
  if (held != nullptr) std::fclose(held);
  attempt = nullptr;
  return application;
}

}  // namespace toolkit::qt
