#!/usr/bin/python3
"""Prints the accessibility tree (AT-SPI) of the running Dustoria and checks the tray panel.

Usage: a11y-tree.py [--press NAME]... [--window TITLE]
Presses the named buttons in order (e.g. the sidebar's panel button), then prints every
window's tree as "role: name" lines. With --window it checks that window: every button and
readout must carry a name; the exit status is 1 when one does not.
"""
import argparse
import sys
import time

import pyatspi

CHECKED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PROGRESS_BAR,
    pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC, pyatspi.ROLE_HEADING,
}


def find_app(name, timeout=20.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name and name in app.name.lower():
                return app
        time.sleep(0.3)
    return None


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def press(app, name):
    for node, _ in walk(app):
        if node.getRoleName() == "push button" and node.name == name:
            action = node.queryAction()
            action.doAction(0)
            return True
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--press", action="append", default=[])
    parser.add_argument("--window")
    args = parser.parse_args()

    app = find_app("dustoria")
    if app is None:
        print("Dustoria is not on the accessibility bus", file=sys.stderr)
        return 2
    for name in args.press:
        for _ in range(30):
            if press(app, name):
                break
            time.sleep(0.3)
        else:
            print(f"no button named {name!r}", file=sys.stderr)
            return 2
        time.sleep(1.0)

    failures = 0
    for window in app:
        if window is None:
            continue
        checked = args.window is not None and window.name == args.window
        print(f"== {window.getRoleName()}: {window.name}")
        for node, depth in walk(window):
            if node is window:
                continue
            role = node.getRoleName()
            showing = node.getState().contains(pyatspi.STATE_SHOWING)
            line = f"{'  ' * depth}{role}: {node.name}" + ("" if showing else "   (hidden)")
            # Hidden sections (the schedule strip before a run, ...) are not read out.
            if checked and showing and node.getRole() in CHECKED_ROLES and not node.name.strip():
                line += "   <-- no name"
                failures += 1
            print(line)
    if args.window is not None and not any(w is not None and w.name == args.window for w in app):
        print(f"no window titled {args.window!r}", file=sys.stderr)
        return 2
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
