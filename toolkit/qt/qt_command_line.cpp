// SPDX-License-Identifier: MIT
#include "qt_command_line.h"

#include <QtGlobal>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "toolkit/widget_set.h"

namespace toolkit::qt {

namespace {

// The little of an output stream that the help and the version need, on a C
// stream: <iostream> would set up the standard streams and their locales at
// every start, printing or not, which costs some 300 kB of resident memory.
class Printer {
 public:
  explicit Printer(std::FILE* file) : file_(file) {}
  Printer& operator<<(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
    return *this;
  }
  Printer& operator<<(char c) {
    if (std::fputc(c, file_) == EOF) failed_ = true;
    return *this;
  }
  // Whether everything reached the file.
  bool flush() { return std::fflush(file_) == 0 && !failed_; }

 private:
  std::FILE* file_;
  bool failed_ = false;
};

// Qt 6's options for every platform, for widgets and for X11, each with what
// it does in this program, whose main window is laid out from its stored
// layout, every control in a fixed place. The X11 ones act only on the xcb
// platform, and are accepted on every one. A help text goes on over more
// lines after a "\n".
constexpr std::array kOptions{
    QtOption{"platform", "NAME[:OPTIONS]", false, "the Qt platform plugin: xcb, wayland, offscreen..."},
    QtOption{"platformpluginpath", "PATH", false, "a folder to look for platform plugins in"},
    QtOption{"platformtheme", "THEME", false, "the desktop theme, for fonts, colours and style"},
    QtOption{"plugin", "PLUGIN", false, "an extra plugin, such as an input device's"},
    QtOption{"qwindowgeometry", "GEOMETRY", false,
             "the main window's size and place, as WxH+X+Y;\nits controls keep their stored places"},
    QtOption{"qwindowicon", "FILE", false, "the main window's icon, instead of the program's"},
    QtOption{"qwindowtitle", "TITLE", false, "the main window's title, instead of its caption"},
    QtOption{"reverse", "", false,
             "lays the dialogs and menus out right to left;\nthe main window keeps its stored layout"},
    QtOption{"session", "SESSION", false,
             "accepted, and changes nothing: the program keeps\nno state for a session manager to restore"},
    QtOption{"style", "STYLE", true, "the widget style, such as Fusion or Windows"},
    QtOption{"stylesheet", "FILE", true, "a Qt style sheet for the widgets"},
    QtOption{"widgetcount", "", false, "prints at the end how many widgets were left\nand the most there were at once"},
    QtOption{"qmljsdebugger", "port:PORT", true, "accepted, and changes nothing: the program has\nno QML to debug"},
    QtOption{"display", "DISPLAY", false, "the X display, instead of DISPLAY (X11)"},
    QtOption{"geometry", "GEOMETRY", false, "the same as -qwindowgeometry (X11)"},
    QtOption{"title", "TITLE", false, "the same as -qwindowtitle (X11)"},
    QtOption{"icon", "FILE", false, "the same as -qwindowicon (X11)"},
    QtOption{"name", "NAME", false, "the windows' X resource name (X11)"},
    QtOption{"visual", "ID", false, "the X visual to draw with (X11)"},
    QtOption{"nograb", "", false, "menus never grab the mouse or keyboard (X11)"},
    QtOption{"dograb", "", false, "menus grab them even under a debugger (X11)"},
};

std::string desktopId;

enum class Reading { Option, OptionWithValue, Unknown };

struct Match {
  Reading reading = Reading::Unknown;
  const QtOption* option = nullptr;
};

// `argument` read as one of Qt's options: "-name" or "--name", the
// value in the next argument or, where Qt allows it, after "=".
Match matchQtOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return {};
  std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
  const std::size_t equals = name.find('=');
  const bool attached = equals != std::string_view::npos;
  if (attached) name = name.substr(0, equals);
  for (const QtOption& option : kOptions) {
    if (option.name != name) continue;
    if (attached) {
      if (!option.valueAfterEquals) return {};
      return {Reading::Option, &option};
    }
    if (option.name == "qmljsdebugger") return {};
    return {option.value.empty() ? Reading::Option : Reading::OptionWithValue, &option};
  }
  return {};
}

std::string_view commandName(int argc, const char* const* argv, const ProgramInfo& program) {
  if (!program.name.empty()) return program.name;
  if (argc > 0 && argv[0] != nullptr) {
    const std::string_view path = argv[0];
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
  }
  return "program";
}

void printHelp(Printer& out, std::string_view name, const ProgramInfo& program) {
  out << "Usage: " << name << " [QT-OPTION]...\n" << program.summary;
  if (!program.summary.empty() && program.summary.back() != '\n') out << '\n';
  out << "\n"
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
    out << "  " << usage;
    for (std::size_t column = usage.size(); column < 26; ++column) out << ' ';
    std::string_view help = option.help;
    for (std::size_t end = help.find('\n'); end != std::string_view::npos; end = help.find('\n')) {
      out << ' ' << help.substr(0, end) << "\n" << std::string(28, ' ');
      help.remove_prefix(end + 1);
    }
    out << ' ' << help << '\n';
  }
  out << "\n"
         "Exit status: 0 when the window was closed, 1 when there is no display to\n"
         "show it on, 2 for a command line it cannot use, 217 when an error ended it.\n"
         "See "
      << name << "(1) for more.\n";
}

int usageError(std::string_view name, std::string_view what) {
  Printer(stderr) << name << ": " << what << "; see '" << name << " --help'\n";
  return kUsageErrorExitStatus;
}

}  // namespace

std::span<const QtOption> QtOptions() { return kOptions; }

std::string_view ProgramDesktopId() { return desktopId; }

}  // namespace toolkit::qt

namespace toolkit {

std::optional<int> ReadCommandLine(int argc, const char* const* argv, const ProgramInfo& program) {
  qt::desktopId = program.desktopId;
  const std::string_view name = qt::commandName(argc, argv, program);
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      qt::Printer out(stdout);
      qt::printHelp(out, name, program);
      return out.flush() ? 0 : 1;
    }
    if (argument == "--version") {
      qt::Printer out(stdout);
      out << program.versionText;
      if (!program.versionText.empty() && program.versionText.back() != '\n') out << '\n';
      out << "Qt " << qVersion() << '\n';
      return out.flush() ? 0 : 1;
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
        ++i;
        break;
      case qt::Reading::Unknown:
        if (argument.size() > 1 && argument[0] == '-') {
          return qt::usageError(name, "unknown option '" + std::string(argument) + "'");
        }
        return qt::usageError(name, "unexpected argument '" + std::string(argument) + "', it takes none");
    }
  }
  return std::nullopt;
}

}  // namespace toolkit
