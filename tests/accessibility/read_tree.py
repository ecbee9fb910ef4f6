"""Reads the player's accessibility tree through AT-SPI, as a screen reader
does, and checks that its controls are there by role and name, that Tab
walks them in reading order with each one announced as it takes the focus,
and that one of them can be driven. Run by run_tree_test.sh under a private
X server and session bus; exits non-zero with what is missing."""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

PROGRAM = sys.argv[1]

# Role and name of controls every screen reader user needs.
EXPECTED = [
    ("push button", "Play"),
    ("push button", "Previous"),
    ("push button", "Next"),
    ("push button", "Shuffle"),
    ("push button", "Repeat"),
    ("push button", "Queue"),
    ("push button", "HOME"),
    ("push button", "SEARCH"),
    ("push button", "LIKED"),
    ("push button", "ARTISTS"),
    ("check box", "Not liked"),
    ("slider", "Position"),
    ("slider", "Volume"),
    ("text", "Search tracks"),
    ("label", "ALL TRACKS"),
    ("label", "LIVE"),
]


# What a screen reader announces as Tab walks the home screen from the top,
# by role and name; None stands for any song's row ("<title>, <artist>").
TAB_ORDER = [
    ("push button", "HOME"),
    ("push button", "SEARCH"),
    ("push button", "LIKED"),
    ("push button", "ARTISTS"),
    ("list item", None),
    ("text", "Search tracks"),
    ("list item", None),
    ("slider", "Position"),
    ("check box", "Not liked"),
    ("push button", "Shuffle"),
    ("push button", "Previous"),
    ("push button", "Play"),
    ("push button", "Next"),
    ("push button", "Repeat"),
    ("slider", "Volume"),
] + [("push button", f"Bass {bar}") for bar in range(1, 11)] + [
    ("push button", "Queue"),
    ("push button", "HOME"),
]
TAB_KEYCODE = 23  # X's keycode of Tab


def pump(seconds):
    """Lets AT-SPI's events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def role_name(node):
    """The role's name; at-spi2-core 2.48 (Debian 13) says "button" for what
    2.46 (Debian 12) calls "push button": both are one role."""
    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
        return "push button"
    return node.getRoleName()


def announced(role, name, expected):
    want_role, want_name = expected
    if want_name is None:
        return role == want_role and ", " in (name or "")
    return (role, name) == expected


def tab_through():
    """Presses Tab once per expected stop and returns what took the focus."""
    heard = []

    def on_focus(event):
        if event.detail1:
            try:
                heard.append((role_name(event.source), event.source.name))
            except Exception:  # a node that went away while read
                pass

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    try:
        for _ in TAB_ORDER:
            count = len(heard)
            pyatspi.Registry.generateKeyboardEvent(TAB_KEYCODE, None, pyatspi.KEY_PRESSRELEASE)
            deadline = time.time() + 5
            while len(heard) == count and time.time() < deadline:
                pump(0.05)
        pump(0.2)
    finally:
        pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    return heard


def find_app(deadline):
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name in ("tavro-fm", "TAVRO FM"):
                return app
        time.sleep(0.2)
    return None


def walk(node, found, depth=0):
    if node is None or depth > 40:
        return
    try:
        found.append((role_name(node), node.name, node))
        for child in node:
            walk(child, found, depth + 1)
    except Exception:  # a node that went away while read
        pass


def read_tree(app, deadline):
    """Walks the player's tree until every expected control is there, or the
    deadline passes; returns the nodes found and what is missing."""
    while True:
        found = []
        walk(app, found)
        pairs = {(role, name) for role, name, _ in found}
        missing = [item for item in EXPECTED if item not in pairs]
        if not any(role == "list item" and ", " in (name or "") for role, name, _ in found):
            missing.append(("list item", "<title>, <artist>"))
        if not missing or time.time() >= deadline:
            return found, missing
        time.sleep(0.1)


def main():
    config = tempfile.mkdtemp()
    env = dict(os.environ, XDG_CONFIG_HOME=config, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # On a desktop AT-SPI's registry runs long before any program starts; a
    # program that registers before the registry runs may never be listed.
    pyatspi.Registry.getDesktop(0)
    player = subprocess.Popen([PROGRAM], env=env, stderr=subprocess.DEVNULL)
    try:
        app = find_app(time.time() + 20)
        if app is None:
            print("the player did not appear on the accessibility bus")
            return 1
        found, missing = read_tree(app, time.time() + 10)
        if missing:
            print("missing from the accessibility tree:", missing)
            print("seen:", sorted({(role, name) for role, name, _ in found}))
            return 1

        heard = tab_through()
        if len(heard) != len(TAB_ORDER) or not all(
                announced(role, name, expected)
                for (role, name), expected in zip(heard, TAB_ORDER)):
            print("Tab did not walk the screen in reading order")
            print("expected:", TAB_ORDER)
            print("heard:   ", heard)
            return 1

        # Drive a like toggle as a screen reader would; its name follows.
        toggle = next(node for role, name, node in found
                      if role == "check box" and name == "Not liked")
        action = toggle.queryAction()
        action.doAction(0)
        deadline = time.time() + 5
        while time.time() < deadline and toggle.name != "Liked":
            time.sleep(0.1)
        if toggle.name != "Liked":
            print("pressing a like toggle did not make it say Liked:", toggle.name)
            return 1
        print(f"{len(found)} accessible nodes; all {len(EXPECTED)} named controls found; "
              f"{len(heard)} focus stops announced in reading order")
        return 0
    finally:
        player.terminate()
        player.wait(10)


sys.exit(main())
