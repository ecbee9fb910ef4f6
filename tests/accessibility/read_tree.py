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

# Role and name of controls every screen reader user needs. The toggles are
# check boxes: Qt 6.4's AT-SPI bridge has no toggle-button role, and gives a
# checkable button that one, with its checked state.
EXPECTED = [
    ("push button", "Play"),
    ("push button", "Previous"),
    ("push button", "Next"),
    ("check box", "Shuffle"),
    ("check box", "Repeat off"),
    ("check box", "Queue"),
    ("push button", "HOME"),
    ("push button", "SEARCH"),
    ("push button", "LIKED"),
    ("push button", "ARTISTS"),
    ("slider", "Position"),
    ("slider", "Volume"),
    ("slider", "Bass"),
    ("text", "Search tracks"),
    ("label", "ALL TRACKS"),
    ("label", "LIVE"),
]
# The player bar's heart is named after the song loaded at start, the first.
BAR_LIKE_PREFIX = "Like "

# What a screen reader announces as Tab walks the home screen from the top,
# by role and name; None stands for any song's row ("<title>, <artist>"),
# LIKE for the player bar's heart.
LIKE = object()
TAB_ORDER = [
    ("push button", "HOME"),
    ("push button", "SEARCH"),
    ("push button", "LIKED"),
    ("push button", "ARTISTS"),
    ("list item", None),
    ("text", "Search tracks"),
    ("list item", None),
    ("slider", "Position"),
    ("check box", LIKE),
    ("check box", "Shuffle"),
    ("push button", "Previous"),
    ("push button", "Play"),
    ("push button", "Next"),
    ("check box", "Repeat off"),
    ("slider", "Volume"),
    ("slider", "Bass"),
    ("check box", "Queue"),
    ("push button", "HOME"),
]
TAB_KEYCODE = 23  # X's keycodes of the US layout
KEYCODES = {"Tab": 23, "S": 39, "R": 27, "L": 46, "Up": 111, "Down": 116,
            "Page_Up": 112, "Page_Down": 117, "Home": 110, "End": 115}

# Each control's role, name, checked state and value (minimum, maximum,
# current) after the keys before it, in order: what a screen reader reads
# out. Volume is in percent; bass in levels 0 to 10.
STATES = [
    ("at start", [], [
        ("check box", "Shuffle", False, None),
        ("check box", "Repeat off", False, None),
        ("check box", "Queue", False, None),
        ("check box", LIKE, False, None),
        ("slider", "Volume", None, (0, 100, 80)),
        ("slider", "Bass", None, (0, 10, 0)),
    ]),
    ("shuffle on, repeat all", ["S", "R"], [
        ("check box", "Shuffle", True, None),
        ("check box", "Repeat all", True, None),
    ]),
    ("repeat one", ["R"], [("check box", "Repeat one", True, None)]),
    ("repeat off again, shuffle off", ["R", "S"], [
        ("check box", "Repeat off", False, None),
        ("check box", "Shuffle", False, None),
    ]),
    ("volume down twice", ["Down", "Down"], [("slider", "Volume", None, (0, 100, 70))]),
]

# Drawn symbols: none may be read out as a text of its own.
GLYPHS = set("◈⌕♥♡▦✕⇄◀▶↻¹⏸≡←")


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


def matches(role, name, want_role, want_name):
    if want_name is None:
        return role == want_role and ", " in (name or "")
    if want_name is LIKE:
        return role == want_role and (name or "").startswith(BAR_LIKE_PREFIX)
    return (role, name) == (want_role, want_name)


def announced(role, name, expected):
    return matches(role, name, *expected)


def press(key):
    pyatspi.Registry.generateKeyboardEvent(KEYCODES[key], None, pyatspi.KEY_PRESSRELEASE)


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


def node_states(node):
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}


def find_node(app, role, name):
    found = []
    walk(app, found)
    for node_role, node_name, node in found:
        if matches(node_role, node_name, role, name):
            return node
    return None


def value_of(node):
    value = node.queryValue()
    return (round(value.minimumValue, 3), round(value.maximumValue, 3),
            round(value.currentValue, 3))


def check_actions_and_glyphs(found):
    """Every button and check box offers one Press; no glyph is read as a
    text, nor as part of a control's name."""
    problems = []
    for role, name, node in found:
        if role in ("push button", "check box"):
            try:
                action = node.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
            except NotImplementedError:
                names = []
            if names.count("Press") != 1:
                problems.append(f"{role} {name!r} offers the actions {names}")
        if name and set(name) & GLYPHS:
            problems.append(f"{role} {name!r} reads a glyph out")
    return problems


def check_states(app):
    """Each row of STATES: the keys, then every control as a screen reader
    reads it, waited for since the keys arrive asynchronously."""
    problems = []
    for label, keys, rows in STATES:
        for key in keys:
            press(key)
        for role, name, checked, value in rows:
            deadline = time.time() + 5
            while True:
                node = find_node(app, role, name)
                seen = None
                if node is not None:
                    seen = ("checked" in node_states(node), value_of(node) if value else None)
                want = (bool(checked), value)
                if seen == want or time.time() >= deadline:
                    break
                pump(0.1)
            if seen != want:
                problems.append(f"{label}: {role} {name!r} reads (checked, value) {seen}, "
                                f"expected {want}")
    return problems


def focused_node(app):
    found = []
    walk(app, found)
    for _, _, node in found:
        try:
            if "focused" in node_states(node):
                return node
        except Exception:  # a node that went away while read
            pass
    return None


def tab_to(app, role, name):
    for _ in range(len(TAB_ORDER) + 2):
        press("Tab")
        pump(0.3)
        node = focused_node(app)
        if node is not None and matches(role_name(node), node.name, role, name):
            return node
    return None


def check_bass(app):
    """Bass is one slider stepped by its keys, whose value follows."""
    node = tab_to(app, "slider", "Bass")
    if node is None:
        return ["Tab never reached the bass control"]
    problems = []
    for key, level in [("Page_Up", 1), ("Page_Up", 2), ("End", 10), ("Page_Down", 9),
                       ("Home", 0)]:
        press(key)
        deadline = time.time() + 5
        while value_of(node)[2] != level and time.time() < deadline:
            pump(0.1)
        if value_of(node) != (0, 10, level):
            problems.append(f"bass after {key}: {value_of(node)}, expected level {level}")
    return problems


def check_row_like(app):
    """L on a focused song row likes its song; the row's name, which a
    screen reader reads again as it changes, says so with the song's name."""
    row = tab_to(app, "list item", None)  # the sidebar's library
    row = tab_to(app, "list item", None)  # the track list
    if row is None:
        return ["Tab never reached the track list"]
    before = row.name
    heard = []

    def on_name(event):
        heard.append((role_name(event.source), event.source.name))

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    try:
        press("L")
        deadline = time.time() + 5
        while not heard and time.time() < deadline:
            pump(0.1)
    finally:
        pyatspi.Registry.deregisterEventListener(on_name, "object:property-change:accessible-name")
    want = ("list item", before + ", liked")
    if want not in heard:
        return [f"L on the row {before!r} was announced as {heard}, expected {want}"]
    return []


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

        problems = check_actions_and_glyphs(found) + check_states(app) + check_bass(app)
        problems += check_row_like(app)
        if problems:
            print("\n".join(problems))
            return 1
        print(f"{len(found)} accessible nodes; all {len(EXPECTED)} named controls found; "
              f"{len(heard)} focus stops announced in reading order; "
              f"{sum(len(rows) for _, _, rows in STATES)} states read out")
        return 0
    finally:
        player.terminate()
        player.wait(10)


sys.exit(main())
