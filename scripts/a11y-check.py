#!/usr/bin/env python3
"""Walks Dustoria's accessibility tree (AT-SPI) on the schedule and developer tools screens.

Started by scripts/a11y-check.sh inside a private session bus and X server, next to a host
window showing the schedule screen. Dumps the tree, checks that the controls and readouts a
screen-reader user needs carry a name and the right role, operates some of them through AT-SPI
actions (the switch, the frequency picker, "Check"), and moves on to the developer tools
screen through the host's own button.
"""
import sys
import time

import pyatspi

SCHEDULE = [
    # (role, name) that must be present on the schedule screen
    ("check box", "Scheduled cleanup"),
    ("page tab list", "Frequency"),
    ("page tab", "Every day"),
    ("page tab", "Every week"),
    ("panel", "Time"),
    ("spin button", "Hour"),
    ("spin button", "Minute"),
    ("heading", "Included categories"),
    ("check box", "User Caches"),
    ("check box", "Trash"),
    ("heading", "Schedule *"),
]
SCHEDULE_WEEKLY = [("radio button", day) for day in ("Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat")]
SCHEDULE_ENABLED = [("push button", "Run now"), ("label", "NEXT RUN: *"), ("heading", "Schedule active")]
TOOLS = [
    ("push button", "Re-detect installed tools"),
    ("panel", "Docker"),
    ("panel", "Homebrew"),
    ("push button", "Check"),
    ("push button", "Run cleanup"),
    ("label", "Status: *"),
    ("push button", "Copy output"),
    ("push button", "Command output"),
    ("push button", "Copy"),
    ("label", "Caution: *"),
]


def walk(node, depth=0, out=None):
    out = [] if out is None else out
    try:
        role = node.getRoleName()
        name = node.name or ""
        states = node.getState()
        checked = states.contains(pyatspi.STATE_CHECKED)
        showing = states.contains(pyatspi.STATE_SHOWING)
    except Exception:
        return out
    out.append((depth, role, name, checked, showing, node))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)
    return out


def find_app(name, timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name.lower() == name.lower():
                return app
        time.sleep(0.5)
    sys.exit(f"no accessible application named {name!r}")


def matches(pattern, text):
    return text.startswith(pattern[:-1]) if pattern.endswith("*") else text == pattern


def press(app, role, name):
    for _, r, n, _, showing, node in walk(app):
        if r == role and matches(name, n) and (showing or role == "push button"):
            action = node.queryAction()
            for i in range(action.nActions):
                if action.getName(i) in ("press", "click", "Press", "toggle"):
                    action.doAction(i)
                    return
            action.doAction(0)
            return
    sys.exit(f"cannot press {role} {name!r}")


def check(app, wanted, title):
    nodes = walk(app)
    print(f"--- {title}")
    for depth, role, name, checked, showing, _ in nodes:
        if showing and depth >= 2:
            mark = " [checked]" if checked else ""
            print(f"{'  ' * (depth - 2)}[{role}] {name!r}{mark}")
    missing = [w for w in wanted
               if not any(r == w[0] and matches(w[1], n) and s for _, r, n, _, s, _ in nodes)]
    unnamed = [(r, d) for d, r, n, _, s, _ in nodes
               if s and not n and r in ("push button", "check box", "radio button", "spin button",
                                        "page tab", "toggle button")]
    for role, name in missing:
        print(f"MISSING: [{role}] {name!r}")
    for role, _ in unnamed:
        print(f"UNNAMED: [{role}]")
    return not missing and not unnamed


def main():
    app = find_app(sys.argv[1] if len(sys.argv) > 1 else "dustoria")
    ok = True
    time.sleep(2.0)
    ok &= check(app, SCHEDULE, "schedule screen, as stored")
    press(app, "check box", "Scheduled cleanup")
    time.sleep(1.0)
    press(app, "page tab", "Every week")
    time.sleep(1.0)
    ok &= check(app, SCHEDULE + SCHEDULE_WEEKLY + SCHEDULE_ENABLED, "schedule screen, enabled weekly")
    press(app, "push button", "Host: developer tools")
    time.sleep(4.0)
    press(app, "push button", "Check")
    time.sleep(3.0)
    ok &= check(app, TOOLS, "developer tools screen")
    press(app, "push button", "Host: finish")
    print("accessibility check:", "passed" if ok else "FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
