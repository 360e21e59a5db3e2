#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""installer_case.py <state dir> <installer.exe> <win_probe.exe> <version> <1.0.0 installer.exe>

The installer's round trip under Wine, in the session the harness prepared
(tests/harness/session.py). The installer and its uninstaller ask for no
administrator rights (asInvoker) and carry the project's version resource.
Its pages, as a user who starts it sees them: welcome with what this
installation does, the licence page with the program's name and version
under it; cancelled, it ends with status 1 and installs nothing. Installed
silently for the user alone (no Program Files, no HKLM): the program,
LICENSE.txt and README.txt with CR LF line ends, the uninstaller, the
program's shortcut alone in the Start-menu folder, the HKCU uninstall entry
with its size; the installed program carries its version resource, starts,
shows its window and closes with status 0. Uninstalled silently with the
entry's quiet command: nothing left on drive C:. Then the same over release
1.0.0, whose installer also put an "Uninstall" shortcut beside the
program's: the installation over it leaves the program's shortcut alone in
the Start-menu folder, and its uninstall leaves nothing behind.
"""

import os
import re
import subprocess
import sys

# The harness writes nothing into the source tree, compiled modules included.
sys.dont_write_bytecode = True
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "e2e"))
sys.path.insert(0, here)
import behaviours as b  # noqa: E402
import program_texts as texts  # noqa: E402
import win_driver  # noqa: E402

kUninstallKey = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KMW417"
kMachineUninstallKey = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KMW417"


def crlf_lines(path):
    """Every line ends in CR LF, the last one included, and no CR stands
    anywhere else."""
    with open(path, "rb") as f:
        data = f.read()
    return bool(data) and data.endswith(b"\r\n") and data.count(b"\r") == data.count(b"\r\n") == data.count(b"\n")


class Installer:
    def __init__(self, d, version):
        self.d, self.version = d, version
        self.quad = version + ".0"
        self.drive_c = os.path.join(d.env["WINEPREFIX"], "drive_c")
        self.windows_install_dir = self.windows_folder("LOCALAPPDATA") + r"\Programs\kmw417"
        self.install_dir = self.unix_path(self.windows_install_dir)
        self.start_menu = self.unix_path(self.windows_folder("APPDATA") + r"\Microsoft\Windows\Start Menu\Programs\kmw417")
        b.expect(re.match(r"^[Cc]:\\users\\", self.windows_install_dir),
                 f"the user's programs folder is not under C:\\users: {self.windows_install_dir}")

    def wine(self, *args):
        with open(os.path.join(self.d.work, "wine.log"), "ab") as log:
            return subprocess.run([self.d.wine] + list(args), env=self.d._with_locale(), stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=log, check=False)

    def windows_folder(self, name):
        return self.wine("cmd", "/c", "echo", f"%{name}%").stdout.decode().replace("\r", "").strip()

    def unix_path(self, windows_path):
        return self.drive_c + re.sub(r"^[Cc]:", "", windows_path).replace("\\", "/")

    def execution_level(self, exe):
        found = re.search(r'requestedExecutionLevel[^>]*level="([A-Za-z]*)"', self.d.probe("manifest", exe) or "")
        return found.group(1) if found else None

    def expect_version_resource(self, exe, description):
        found = self.d.probe("version", exe)
        b.expect(found is not None, f"no version resource in {exe}")
        lines = found.splitlines()
        for line in (f"fixed={self.quad} {self.quad}", f"ProductVersion={self.quad}", f"FileVersion={self.quad}",
                     "ProductName=KMW417", "CompanyName=The KMW417 authors",
                     "LegalCopyright=Copyright (c) 2026 The KMW417 authors. MIT licence.", description):
            b.expect(line in lines, f"the version resource of {os.path.basename(exe)} lacks {line!r}:\n{found}")
        return lines

    def snapshot_files(self):
        """Everything on drive C: outside Wine's own folder and the temporary
        folders (where the uninstaller runs a copy of itself from)."""
        found = []
        for top, dirs, files in os.walk(self.drive_c):
            rel = os.path.relpath(top, self.drive_c)
            dirs[:] = [x for x in dirs if not (rel == "." and x == "windows") and x.lower() != "temp"]
            found += [os.path.normpath(os.path.join(rel, name)) for name in dirs + files]
        return sorted(found)

    def uninstall_entry(self):
        result = self.wine("reg", "query", kUninstallKey)
        return result.stdout.decode("utf-8", "replace").replace("\r", "") if result.returncode == 0 else ""

    def expect_start_menu(self, *shortcuts):
        found = sorted(os.listdir(self.start_menu)) if os.path.isdir(self.start_menu) else []
        b.expect(found == sorted(shortcuts), f"the Start-menu folder should hold {shortcuts}, it holds: {found}")

    def installed_programs(self):
        return self.wine("uninstaller", "--list").stdout.decode("utf-8", "replace").replace("\r", "").splitlines()

    def install(self, installer):
        status = self.wine(installer, "/S").returncode
        b.expect(status == 0, f"the installer {os.path.basename(installer)} ended with status {status}")

    def uninstall_and_expect_nothing_left(self, before):
        """Uninstalls the way the system would, with the entry's quiet
        uninstall command, and checks that nothing of the installation is
        left."""
        quiet = re.search(r"^ *QuietUninstallString *REG_SZ *(.*)$", self.uninstall_entry(), re.M).group(1)
        uninstaller = quiet.removesuffix(" /S").replace('"', "")
        status = self.wine(uninstaller, "/S").returncode
        b.expect(status == 0, f"the uninstaller ended with status {status}")
        # The uninstaller goes on in a copy of itself after its first
        # process has ended; give it time to finish.
        for _ in range(60):
            if not os.path.exists(self.install_dir) and not os.path.exists(self.start_menu) \
                    and not self.uninstall_entry():
                break
            time.sleep(0.5)
        b.expect(not os.path.exists(self.install_dir), f"left behind in {self.windows_install_dir}")
        b.expect(not os.path.exists(self.start_menu), "the Start-menu folder is left behind")
        entry = self.uninstall_entry()
        b.expect(not entry, f"the uninstall entry is left behind:\n{entry}")
        b.expect(not any("KMW417" in line for line in self.installed_programs()),
                 "KMW417 is still among the installed programs")
        # The user's programs folder is a known folder of Windows, made for
        # the first program installed there and kept, like Program Files,
        # when it is empty again; anything in it would show up here.
        programs_dir = os.path.dirname(self.install_dir)
        b.expect(not os.path.exists(programs_dir) or not os.listdir(programs_dir),
                 f"left behind in the user's programs folder: {os.listdir(programs_dir) if os.path.exists(programs_dir) else ''}")
        after = [f for f in self.snapshot_files() if f != os.path.relpath(programs_dir, self.drive_c)]
        b.expect(after == before, "files differ from before the installation: "
                 f"new {sorted(set(after) - set(before))}, gone {sorted(set(before) - set(after))}")


def pages(d, i, installer):
    """The pages as a user sees them: the welcome page, then (Enter, Next)
    the licence page, whose branding line under the page is the one every
    later page shows; the welcome page shows none. Esc and Yes in the
    question that follows cancel, with status 1."""
    b.note(f"starting {os.path.basename(installer)} as a user does")
    d.start_program(installer)
    dialog = d.dialog(30)
    d.screenshot("installer-welcome")
    b.expect("text=Welcome to KMW417 Setup" in dialog.lines, f"no welcome page:\n{dialog.lines}")
    welcome = (f"text=Setup will install KMW417 {i.version} for you alone, in your own programs folder, with a "
               "shortcut in your Start menu. It needs no administrator rights and changes nothing for the other "
               "users of this computer or for Windows itself.\\n\\nIf KMW417 is running, close it first.\\n\\nYou "
               "can remove KMW417 again under Settings > Apps.\\n\\nClick Next to continue.")
    b.expect(welcome in dialog.lines, f"the welcome page lacks {welcome!r}:\n{dialog.lines}")

    def expect_page(line, what):
        # A page takes a moment to follow a key.
        b.wait_until(what, lambda: d.dialog(10).lines, lambda lines: line in lines, seconds=6)

    d.answer_key("Return")
    expect_page("text=License Agreement", "Enter on the welcome page did not lead to the licence page")
    d.screenshot("installer-licence")
    lines = d.dialog(10).lines
    b.expect(f"text=KMW417 {i.version}" in lines, f"the licence page lacks the program's name and version:\n{lines}")
    b.expect(not any("nullsoft" in line.lower() for line in lines), f"the licence page names the build tool:\n{lines}")
    d.answer_key("Escape")
    expect_page("text=Are you sure you want to quit KMW417 Setup?", "Esc did not ask whether to quit")
    d.answer_key("Return")
    status = d.wait_exit(15)
    b.expect(status == 1, f"the cancelled installer ended with status {status}, not 1")
    b.expect(not i.uninstall_entry() and not os.path.exists(i.install_dir), "the cancelled installer installed something")
    b.note(f"welcome page: what this installation does; under the licence page: KMW417 {i.version}; "
           "cancelled, status 1, nothing installed")


def installed(d, i):
    for name in ("bin/kmw417.exe", "LICENSE.txt", "README.txt", "Uninstall.exe"):
        b.expect(os.path.isfile(os.path.join(i.install_dir, name)), f"not installed: {i.windows_install_dir}\\{name}")
    for name in ("LICENSE.txt", "README.txt"):
        b.expect(crlf_lines(os.path.join(i.install_dir, name)),
                 f"the installed {name} does not end every line with CR LF")
    # The program's shortcut alone: Settings > Apps removes the program
    # through the uninstall entry.
    i.expect_start_menu("KMW417.lnk")
    entry = i.uninstall_entry()
    for value in ("DisplayName    REG_SZ    KMW417", f"DisplayVersion    REG_SZ    {i.version}",
                  "Publisher    REG_SZ    The KMW417 authors",
                  f"DisplayIcon    REG_SZ    {i.windows_install_dir}\\bin\\kmw417.exe",
                  f'UninstallString    REG_SZ    "{i.windows_install_dir}\\Uninstall.exe"',
                  f'QuietUninstallString    REG_SZ    "{i.windows_install_dir}\\Uninstall.exe" /S'):
        b.expect(value in entry, f"the uninstall entry lacks {value!r}:\n{entry}")
    # The size in KiB: what the installed files take, give or take rounding.
    size_kib = int(re.search(r"^ *EstimatedSize *REG_DWORD *(\S+)", entry, re.M).group(1), 0)
    files_kib = sum(os.path.getsize(os.path.join(top, name)) for top, _, files in os.walk(i.install_dir)
                    for name in files) // 1024
    b.expect(abs(size_kib - files_kib) <= 4, f"EstimatedSize says {size_kib} KiB, the installed files take {files_kib} KiB")
    machine = i.wine("reg", "query", kMachineUninstallKey)
    b.expect(machine.returncode != 0, f"an uninstall entry for the whole machine was written:\n{machine.stdout}")
    b.expect(not os.path.exists(os.path.join(i.drive_c, "Program Files/kmw417"))
             and not os.path.exists(os.path.join(i.drive_c, "Program Files (x86)/kmw417")),
             "the installer wrote to a Program Files folder")
    level = i.execution_level(os.path.join(i.install_dir, "Uninstall.exe"))
    b.expect(level == "asInvoker", f"the uninstaller's manifest asks for execution level {level!r}, not asInvoker")
    program = os.path.join(i.install_dir, "bin/kmw417.exe")
    lines = i.expect_version_resource(program, "FileDescription=KMW417 currency converter")
    manifest = d.probe("manifest", program) or ""
    b.expect(f'name="KMW417.kmw417" version="{i.quad}"' in manifest,
             f"the installed program's manifest does not name version {i.quad}: {manifest}")
    for line in ("OriginalFilename=kmw417.exe", "InternalName=kmw417"):
        b.expect(line in lines, f"the installed program's version resource lacks {line!r}")
    # The entry as the installed-programs list shows it (Wine's own list:
    # key|||display name).
    b.expect("KMW417|||KMW417" in i.installed_programs(),
             f"KMW417 is not among the installed programs: {i.installed_programs()}")
    b.note(f"installed for the user in {i.windows_install_dir}: the program (version resource {i.quad}), "
           f"LICENSE.txt and README.txt (CR LF), uninstaller (asInvoker), the program's shortcut alone, "
           f"the HKCU entry ({size_kib} KiB)")
    # The installed program, started from its installed place.
    d.exe = i.windows_install_dir + "\\bin\\kmw417.exe"
    d.start()
    area = d.client_area()
    b.expect(area == texts.CLIENT_AREA, f"the installed program's window: {area}")
    d.probe("close", texts.CAPTION)
    status = d.wait_exit(15)
    b.expect(status == 0, f"the installed program ended with status {status}")
    b.note("the installed program showed its window and closed with status 0")


def round_trip(d, installer, version, installer_1_0_0):
    i = Installer(d, version)
    level = i.execution_level(installer)
    b.expect(level == "asInvoker", f"the installer's manifest asks for execution level {level!r}, not asInvoker")
    i.expect_version_resource(installer, f"FileDescription=KMW417 {version} installer")
    b.note(f"the installer: execution level asInvoker, version resource {i.quad}")
    b.expect(not i.uninstall_entry(), "the uninstall entry exists before the installation")
    before = i.snapshot_files()

    pages(d, i, installer)
    b.note(f"installing silently: {os.path.basename(installer)}")
    i.install(installer)
    installed(d, i)
    i.uninstall_and_expect_nothing_left(before)
    b.note("uninstalled: no file, shortcut or uninstall entry left")

    # Over release 1.0.0: first what that release installed, with its
    # "Uninstall" shortcut, as its users have it.
    b.note(f"installing release 1.0.0 silently: {os.path.basename(installer_1_0_0)}")
    i.install(installer_1_0_0)
    i.expect_start_menu("KMW417.lnk", "Uninstall.lnk")
    b.expect("DisplayVersion    REG_SZ    1.0.0" in i.uninstall_entry(),
             f"release 1.0.0's uninstall entry does not name 1.0.0:\n{i.uninstall_entry()}")
    b.note("release 1.0.0 installed: KMW417.lnk and Uninstall.lnk in the Start menu, DisplayVersion 1.0.0")
    b.note(f"installing silently over it: {os.path.basename(installer)}")
    i.install(installer)
    i.expect_start_menu("KMW417.lnk")
    b.expect(f"DisplayVersion    REG_SZ    {version}" in i.uninstall_entry(),
             f"the uninstall entry does not name {version} after the installation over 1.0.0")
    for name in ("LICENSE.txt", "README.txt"):
        b.expect(crlf_lines(os.path.join(i.install_dir, name)),
                 f"over 1.0.0, the installed {name} does not end every line with CR LF")
    b.note(f"installed over 1.0.0: the program's shortcut alone, DisplayVersion {version}")
    i.uninstall_and_expect_nothing_left(before)
    b.note("uninstalled after the installation over 1.0.0: nothing left")


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    state, installer, probe, version, installer_1_0_0 = argv
    base = win_driver.session_tmp(state)
    work = tempfile.mkdtemp(prefix="kmw417-installer.", dir=base)
    d = win_driver.WinDriver(state, installer, probe, work)
    try:
        round_trip(d, installer, version, installer_1_0_0)
    except (b.Failure, RuntimeError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        output = d.output()
        if output:
            print(output[-4000:], file=sys.stderr)
        return 1
    finally:
        d.stop()
        subprocess.run(["rm", "-rf", work], check=False)
    print("PASS: installer round trip")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
