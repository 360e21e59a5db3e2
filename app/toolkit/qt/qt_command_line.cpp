// SPDX-License-Identifier: MIT
#include "qt_command_line.h"

#include <QtGlobal>

#include <array>
#include <iostream>
#include <string>

#include "toolkit/widget_set.h"

namespace toolkit::qt {

namespace {

// As Qt 6 documents them for every platform, for widgets and for X11; the
// X11 ones only act on the xcb platform, and are accepted on every one.
constexpr std::array kOptions{
    QtOption{"platform", "NAME[:OPTIONS]", false, "the Qt platform plugin: xcb, wayland, offscreen..."},
    QtOption{"platformpluginpath", "PATH", false, "a folder to look for platform plugins in"},
    QtOption{"platformtheme", "THEME", false, "the platform theme"},
    QtOption{"plugin", "PLUGIN", false, "an extra plugin to load, such as an input device's"},
    QtOption{"qwindowgeometry", "GEOMETRY", false, "the main window's size and place, as WxH+X+Y"},
    QtOption{"qwindowicon", "FILE", false, "the windows' icon"},
    QtOption{"qwindowtitle", "TITLE", false, "the main window's title"},
    QtOption{"reverse", "", false, "lays the windows out right to left"},
    QtOption{"session", "SESSION", false, "restores a session of the session manager"},
    QtOption{"style", "STYLE", true, "the widget style, such as Fusion"},
    QtOption{"stylesheet", "FILE", true, "a Qt style sheet for the widgets"},
    QtOption{"widgetcount", "", false, "reports the number of widgets left at the end"},
    QtOption{"qmljsdebugger", "port:PORT", true, "the QML debugger's port, \",block\" to wait for it"},
    QtOption{"display", "DISPLAY", false, "the X display, instead of DISPLAY (X11)"},
    QtOption{"geometry", "GEOMETRY", false, "the same as -qwindowgeometry (X11)"},
    QtOption{"title", "TITLE", false, "the same as -qwindowtitle (X11)"},
    QtOption{"icon", "FILE", false, "the same as -qwindowicon (X11)"},
    QtOption{"name", "NAME", false, "the windows' X resource name (X11)"},
    QtOption{"visual", "ID", false, "the X visual to draw with (X11)"},
    QtOption{"nograb", "", false, "never grabs the mouse or keyboard (X11)"},
    QtOption{"dograb", "", false, "grabs them even under a debugger (X11)"},
};

// Set first thing by ReadCommandLine, before an argument is looked at, and lent out as a view by
// ProgramDesktopId. Another call of ReadCommandLine assigns it anew, so a view taken before that
// must not be used after.
std::string desktopId;

// OptionWithValue means that the value is the next argument, which the caller has to step over;
// Option stands complete in its one argument.
enum class Reading { Option, OptionWithValue, Unknown };

struct Match {
  Reading reading = Reading::Unknown;
  // Points into kOptions, which lasts as long as the program; null exactly when the reading is
  // Unknown.
  const QtOption* option = nullptr;
};

// `argument` read as one of Qt's options: "-name" or "--name", the
// value in the next argument or, where Qt allows it, after "=".
Match matchQtOption(std::string_view argument) {
  // The size check lets argument[1] be read below and turns away a lone "-". A bare "--" passes,
  // but its empty name matches no option and ends as Unknown.
  if (argument.size() < 2 || argument[0] != '-') return {};
  std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
  // Only the first "=" divides, so "--stylesheet=a=b" is looked up as "stylesheet".
  const std::size_t equals = name.find('=');
  const bool attached = equals != std::string_view::npos;
  if (attached) name = name.substr(0, equals);
  for (const QtOption& option : kOptions) {
    if (option.name != name) continue;
    if (attached) {
      // "-style=Fusion" is complete, while "-platform=xcb" is refused, since the table allows that
      // option its value only in the next argument.
      if (!option.valueAfterEquals) return {};
      return {Reading::Option, &option};
    }
    // This option takes its value only after "=", so without one it is refused rather than
    // swallowing the next argument.
    if (option.name == "qmljsdebugger") return {};
    return {option.value.empty() ? Reading::Option : Reading::OptionWithValue, &option};
  }
  return {};
}

// The program's given name wins, then the last part of argv[0] ("/usr/bin/demo" gives "demo"),
// then a fixed word. The view may point into `program` or argv, so both must outlive it.
std::string_view commandName(int argc, const char* const* argv, const ProgramInfo& program) {
  if (!program.name.empty()) return program.name;
  if (argc > 0 && argv[0] != nullptr) {
    const std::string_view path = argv[0];
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
  }
  return "program";
}

void printHelp(std::string_view name, const ProgramInfo& program) {
  std::cout << "Usage: " << name << " [QT-OPTION]...\n" << program.summary;
  // The summary may or may not end its own line; back() must not be called on an empty one, hence
  // the order of the tests.
  if (!program.summary.empty() && program.summary.back() != '\n') std::cout << '\n';
  std::cout << "\n"
               "  --help     shows this help and ends\n"
               "  --version  shows the version and ends\n"
               "\n"
               "Qt's standard options (\"--\" works as well as \"-\"):\n";
  for (const QtOption& option : kOptions) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
    // a literal + std::string.
    std::string usage = "-";
    usage += option.name;
    if (!option.value.empty()) {
      usage += option.name == "qmljsdebugger" ? '=' : ' ';
      usage += option.value;
    }
    std::cout << "  " << usage;
    // Pads the usage to 26 columns so that the help texts line up: "-style STYLE" has 12
    // characters and gets 14 spaces. A longer usage would get none, only the single space written
    // next.
    for (std::size_t column = usage.size(); column < 26; ++column) std::cout << ' ';
    std::cout << ' ' << option.help << '\n';
  }
  std::cout << "\n"
               "Exit status: 0 when the window was closed, 1 when there is no display to\n"
               "show it on, 2 for a command line it cannot use, 217 when an error ended it.\n"
               "See "
            << name << "(1) for more.\n";
}

// Writes to standard error, keeping standard output for help and version, and returns the exit
// status so that the caller can return it in one step.
int usageError(std::string_view name, std::string_view what) {
  std::cerr << name << ": " << what << "; see '" << name << " --help'\n";
  return kUsageErrorExitStatus;
}

}  // namespace

std::span<const QtOption> QtOptions() { return kOptions; }

std::string_view ProgramDesktopId() { return desktopId; }

}  // namespace toolkit::qt

namespace toolkit {

// Yields the exit status to end with, or nothing when the program should go on. Arguments are read
// left to right and the first help, version or error decides: "--bad --help" is a usage error, not
// a request for help.
std::optional<int> ReadCommandLine(int argc, const char* const* argv, const ProgramInfo& program) {
  qt::desktopId = program.desktopId;
  const std::string_view name = qt::commandName(argc, argv, program);
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      qt::printHelp(name, program);
      std::cout.flush();
      // The flush comes first so that a failed write, as to a full disk, shows in the stream's
      // state and becomes status 1.
      return std::cout ? 0 : 1;
    }
    if (argument == "--version") {
      std::cout << program.versionText;
      if (!program.versionText.empty() && program.versionText.back() != '\n') std::cout << '\n';
      std::cout << "Qt " << qVersion() << '\n';
      std::cout.flush();
      return std::cout ? 0 : 1;
    }
    const qt::Match match = qt::matchQtOption(argument);
    switch (match.reading) {
      case qt::Reading::Option:
        break;
      case qt::Reading::OptionWithValue:
        if (i + 1 >= argc) {
          return qt::usageError(
              name, "option '" + std::string(argument) + "' needs a value (" + std::string(match.option->value) + ")");
        }
        // The value is skipped unread: in "-title --help" the second argument is the title and no
        // help is shown.
        ++i;
        break;
      case qt::Reading::Unknown:
        // An empty argument and a lone "-" are not options, so they get the other message.
        if (argument.size() > 1 && argument[0] == '-') {
          return qt::usageError(name, "unknown option '" + std::string(argument) + "'");
        }
        return qt::usageError(name, "unexpected argument '" + std::string(argument) + "', it takes none");
    }
  }
  return std::nullopt;
}

}  // namespace toolkit
