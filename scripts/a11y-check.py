#!/usr/bin/python3
"""Walks Dustoria's accessibility tree (AT-SPI) and fails on an interactive node without a name.

    /usr/bin/python3 scripts/a11y-check.py [build-dir] [--tree]     (build-dir: build/dev)

Starts Dustoria itself under Xvfb, on a private session bus with the accessibility bus, in a
temporary home holding a few files to find and stand-in docker, brew and xdg-open programs. It drives the
window the way a screen reader does, through AT-SPI actions only: scans, opens each screen from
the sidebar (a category, pressing its first row's "Show in Files"; developer tools, with docker's "Check"; the schedule, switched on and
weekly; permissions), moves the selection to the Trash and closes the report, opens the
history, opens the tray panel from the sidebar (Xvfb has no tray) and quits from it. After
each step it walks the whole window, and the panel's window at the end: every node a user can act on (button, check box,
radio button, tab, spin button, link, text field) and every heading and progress bar must have a
name, shown or not (Qt marks a node scrolled out of view as hidden, like one that is hidden). A press that changes nothing fails the check too. Scroll bars are left out: Qt
gives them no name and screen readers do not read one. --tree prints every tree walked.

Run it as root or as a user; it needs python3-pyatspi (scripts/install-deps.sh) and uses
/usr/bin/python3, since another python3 on the PATH may lack it.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INTERACTIVE = {"push button", "toggle button", "check box", "radio button", "page tab",
               "spin button", "link", "menu item", "combo box", "slider", "entry", "text",
               "password text"}
READOUTS = {"heading", "progress bar"}

DOCKER = """#!/bin/sh
case "$2" in
df) printf 'TYPE   TOTAL   ACTIVE   SIZE   RECLAIMABLE\\nImages 3 1 2.1GB 1.2GB (57%%)\\n'
    printf 'Total reclaimable space: 1.2GB\\n' ;;
*) echo done ;;
esac
"""


def in_session():
    """Runs this script again inside its own session bus and X server, unless it is in them."""
    if os.environ.get("DUSTORIA_A11Y_SESSION"):
        return
    env = dict(os.environ, DUSTORIA_A11Y_SESSION="1")
    command = ["dbus-run-session", "--", "xvfb-run", "-a", "-s", "-screen 0 1280x800x24",
               "/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:]
    sys.exit(subprocess.call(command, env=env))


def build(build_dir):
    if not os.path.exists(os.path.join(build_dir, "build.ninja")):
        subprocess.check_call(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja",
                               "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], stdout=subprocess.DEVNULL)
    subprocess.check_call(["cmake", "--build", build_dir, "--target", "dustoria", "dustoria_gui"],
                          stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "bin", "dustoria")


def make_home():
    home = tempfile.mkdtemp(prefix="dustoria-a11y-")

    def file(relative, size, age_days=0):
        path = os.path.join(home, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.truncate(size)
        if age_days:
            then = time.time() - age_days * 86400
            os.utime(path, (then, then))

    file(".cache/app/blob", 5_000_000)
    file(".cache/other-app/index", 1_200_000)
    file(".cache/pip/http/wheel", 800_000)
    file(".local/share/Trash/files/old.zip", 3_000_000)
    file("Downloads/installer.iso", 40_000_000, age_days=90)
    bin_dir = os.path.join(home, "fakebin")
    os.makedirs(bin_dir)
    for name, script in (("docker", DOCKER), ("brew", "#!/bin/sh\nexit 0\n"),
                         ("xdg-open", '#!/bin/sh\necho "$1" > "$HOME/opened"\n')):
        with open(os.path.join(bin_dir, name), "w") as f:
            f.write(script)
        os.chmod(os.path.join(bin_dir, name), 0o755)
    # The tools are found through the login shell, whichever it is.
    for profile in (".profile", ".bash_profile", ".zprofile"):
        with open(os.path.join(home, profile), "w") as f:
            f.write('PATH="$HOME/fakebin:$PATH"; export PATH\n')
    return home


class Check:
    def __init__(self, pyatspi, print_trees):
        self.pyatspi = pyatspi
        self.print_trees = print_trees
        self.problems = []

    def nodes(self, node, depth=0):
        """(depth, role, name, visible, node) of `node` and everything under it."""
        try:
            role = node.getRoleName()
            name = (node.name or "").strip()
            visible = node.getState().contains(self.pyatspi.STATE_VISIBLE)
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except Exception:  # a node that went away while walking
            return
        yield depth, role, name, visible, node
        for child in children:
            if child is not None:
                yield from self.nodes(child, depth + 1)

    def find(self, root, role, name, prefix=False):
        for _, r, n, _, node in self.nodes(root):
            if r == role and (n.startswith(name) if prefix else n == name):
                return node
        return None

    def wait_for(self, what, condition, timeout=30.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            result = condition()
            if result:
                return result
            time.sleep(0.3)
        raise SystemExit(f"FAILED: {what} did not happen within {timeout:.0f} s")

    def press(self, root, role, name, prefix=False, last=False):
        """Presses the first such node, or with `last` the last one (a dialog's button that
        repeats the name of the button that opened it)."""
        def lookup():
            if not last:
                return self.find(root, role, name, prefix)
            found = [node for _, r, n, _, node in self.nodes(root)
                     if r == role and (n.startswith(name) if prefix else n == name)]
            return found[-1] if found else None
        node = self.wait_for(f"a {role} named {name!r} to appear", lookup)
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for wanted in ("Press", "press", "click", "Toggle", "toggle"):
            if wanted in names:
                action.doAction(names.index(wanted))
                return
        raise SystemExit(f"FAILED: the {role} {name!r} offers no press ({names})")

    def shows(self, root, role, name, prefix=False, timeout=30.0):
        self.wait_for(f"a {role} named {name!r} to appear",
                      lambda: self.find(root, role, name, prefix), timeout)

    def walk(self, root, title):
        """Records every interactive node or readout without a name."""
        count = 0
        print(f"--- {title}")
        for depth, role, name, visible, _ in self.nodes(root):
            count += 1
            unnamed = not name and (role in INTERACTIVE or role in READOUTS)
            if self.print_trees:
                print(f"{'  ' * depth}[{role}] {name!r}" + ("" if visible else "   (hidden)")
                      + ("   <-- no name" if unnamed else ""))
            if unnamed:
                self.problems.append(f"{title}: a {role} without a name")
        print(f"    {count} nodes")


def window(app, title, check):
    def lookup():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.name == title:
                return child
        return None
    return check.wait_for(f"the window {title!r} to show", lookup)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    build_dir = os.path.abspath(args[0] if args else os.path.join(ROOT, "build/dev"))
    in_session()
    program = build(build_dir)

    home = make_home()
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(HOME=home, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               PATH=os.path.join(home, "fakebin") + os.pathsep + env.get("PATH", ""))
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    app_process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
    try:
        import pyatspi
        check = Check(pyatspi, "--tree" in sys.argv)

        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and "dustoria" in (app.name or "").lower():
                    return app
            return None

        app = check.wait_for("Dustoria to appear on the accessibility bus", application, 60)
        main_window = window(app, "Dustoria", check)
        check.shows(main_window, "push button", "Scan disk")
        check.walk(main_window, "overview before a scan")

        check.press(main_window, "push button", "Scan disk")
        check.shows(main_window, "page tab", "Overview, ", prefix=True)
        check.walk(main_window, "overview after a scan")

        check.press(main_window, "page tab", "User Caches", prefix=True)
        check.shows(main_window, "check box", "Deselect all")
        check.walk(main_window, "a category")
        # A row's reveal button is drawn light, without a Qt control: a screen reader still
        # presses it. With no file manager on this bus the folder is opened (xdg-open, a stand-in).
        check.press(main_window, "push button", "Show in Files")
        check.wait_for("the item's folder to be opened",
                       lambda: os.path.exists(os.path.join(home, "opened")))

        check.press(main_window, "page tab", "Developer Tools")
        check.press(main_window, "push button", "Check")
        check.shows(main_window, "push button", "Command output")
        check.walk(main_window, "developer tools after a check")

        check.press(main_window, "page tab", "Schedule", prefix=True)
        check.press(main_window, "check box", "Scheduled cleanup")
        check.shows(main_window, "push button", "Run now")
        check.press(main_window, "page tab", "Every week")
        check.shows(main_window, "radio button", "Mon")
        check.walk(main_window, "the schedule, on and weekly")

        check.press(main_window, "page tab", "Permissions", prefix=True)
        check.shows(main_window, "push button", "Re-check permissions")
        check.walk(main_window, "permissions")

        check.press(main_window, "page tab", "Overview", prefix=True)
        # Items of the Trash are selected too: "Move and delete", confirmed in its dialog.
        check.press(main_window, "push button", "Move and delete")
        check.shows(main_window, "push button", "Cancel")
        check.walk(main_window, "the confirmation of deleting for good")
        check.press(main_window, "push button", "Move and delete", last=True)
        check.shows(main_window, "push button", "Done")
        check.walk(main_window, "the cleanup report")
        check.press(main_window, "push button", "Done")
        check.wait_for("the report to close",
                       lambda: check.find(main_window, "push button", "Done") is None)

        check.press(main_window, "page tab", "History")
        check.shows(main_window, "push button", "Put back")
        check.walk(main_window, "the history after a cleanup")

        check.press(main_window, "push button", "Show status panel")
        panel = window(app, "Dustoria panel", check)
        check.shows(panel, "push button", "Scan now")
        check.walk(panel, "the tray panel")
        check.press(panel, "push button", "Quit")
        try:
            app_process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            check.problems.append("Quit in the panel did not end Dustoria")
    finally:
        if app_process.poll() is None:
            app_process.terminate()
            app_process.wait()
        launcher.terminate()
        launcher.wait()
        shutil.rmtree(home, ignore_errors=True)

    for problem in check.problems:
        print("UNNAMED:" if "without a name" in problem else "FAILED:", problem)
    print("accessibility check:", "FAILED" if check.problems else "passed")
    return 1 if check.problems else 0


if __name__ == "__main__":
    sys.exit(main())
