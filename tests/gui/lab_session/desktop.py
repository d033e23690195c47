"""What a user's hands and eyes do to the program's windows: find widgets in the
accessibility tree by role and name, press them, type and press keys through the X server,
move the pointer, and take screenshots that must show something."""

import re
import subprocess
import time

import pyatspi

# A call into a program whose loop is blocked (a tracking run) must not hang the session.
pyatspi.setTimeout(4000, 15000)


class SessionError(Exception):
    pass


def wait_for(what, probe, timeout=10.0, interval=0.1):
    """Polls probe() until it gives something true; returns that, or fails naming what."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except Exception as error:  # the tree changes under us while windows open and close
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise SessionError(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


# Their cells are many (a row per logged sample) and are never looked for by name.
NOT_ENTERED = ("table", "tree table")


def walk(node):
    if node is None:
        return
    yield node
    if node.getRoleName() in NOT_ENTERED:
        return
    for child in node:
        yield from walk(child)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, -1)
    except NotImplementedError:
        return node.name


def is_showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def titled(name, title):
    return title.fullmatch(name) is not None if isinstance(title, re.Pattern) else name == title


def pattern_text(title):
    return title.pattern if isinstance(title, re.Pattern) else title


def x_pattern(title):
    return title.pattern if isinstance(title, re.Pattern) else "^" + re.escape(title) + "$"


class Program:
    """The program's accessible application and its top-level windows."""

    def __init__(self, name):
        self.name = name

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == self.name:
                return app
        return None

    def wait_for_application(self, timeout=20.0):
        return wait_for(f"the application {self.name!r} on the accessibility bus",
                        self.application, timeout)

    def windows(self):
        app = self.application()
        return [w for w in app] if app is not None else []

    def window(self, title, timeout=10.0):
        """The top-level window whose title is title, or matches it when it is a pattern."""
        def probe():
            for window in self.windows():
                if window is not None and titled(window.name, title):
                    return window
            return None
        return wait_for(f"the window {pattern_text(title)!r}", probe, timeout)

    def window_gone(self, title, timeout=10.0):
        wait_for(f"the window {pattern_text(title)!r} to close",
                 lambda: all(w is None or not titled(w.name, title) for w in self.windows()),
                 timeout)

    def alert(self, text_start, timeout=10.0):
        """The message box whose text begins with text_start."""
        def probe():
            for window in self.windows():
                if window is None or window.getRoleName() not in ("alert", "dialog"):
                    continue
                for node in walk(window):
                    if node.getRoleName() == "label" and text_of(node).startswith(text_start):
                        return window
            return None
        return wait_for(f"a message box saying {text_start!r}", probe, timeout)

    def alert_texts(self):
        texts = []
        for window in self.windows():
            if window is not None and window.getRoleName() in ("alert", "dialog"):
                texts += [text_of(n) for n in walk(window)
                          if n.getRoleName() == "label" and text_of(n)]
        return texts


def find(root, role, name=None, where=None, timeout=5.0):
    """The first node under root with this role (and name, and where(node) true)."""
    def probe():
        for node in walk(root):
            if node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if where is not None and not where(node):
                continue
            return node
        return None
    label = f"{role} {name!r}" if name is not None else role
    return wait_for(f"the {label} in {root.name!r}", probe, timeout)


def find_all(root, role, name=None, timeout=5.0):
    """Every node under root with this role (and name). A node that goes away while the
    tree is walked (a view rebuilt after a save) makes the walk start again."""
    def probe():
        return [[n for n in walk(root)
                 if n.getRoleName() == role and (name is None or n.name == name)]]
    return wait_for(f"the {role}s in {root.name!r}", probe, timeout)[0]


def press(node):
    """Performs the node's click (buttons) or activate (menu items, tabs) action."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("click", "activate", "press"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise SessionError(f"{node.getRoleName()} {node.name!r} has no click action ({names})")


def select_tab(window, title):
    """Shows the page with this tab title, in whichever notebook of the window holds it."""
    titles = []

    def probe():
        titles.clear()
        for tabs in find_all(window, "page tab list"):
            for index, tab in enumerate(tabs):
                titles.append(tab.name)
                if tab.name == title:
                    tabs.querySelection().selectChild(index)
                    return tab
        return None

    try:
        tab = wait_for(f"the page tab {title!r}", probe, 5.0)
    except SessionError:
        raise SessionError(f"no page {title!r} among {titles}") from None
    wait_for(f"the page {title!r} to show",
             lambda: is_showing(tab[0]) if tab.childCount else True, 5.0)
    return tab


def choose(combo, entry):
    """Chooses entry in a combo box the way its pop-up menu does, and waits for it to show."""
    menu = find(combo, "menu")
    names = [item.name for item in menu]
    if entry not in names:
        raise SessionError(f"{combo.name!r} offers {names}, not {entry!r}")
    combo.querySelection().selectChild(names.index(entry))
    wait_for(f"{combo.name!r} to show {entry!r}", lambda: shown_choice(combo) == entry, 5.0)


def shown_choice(combo):
    """The entry a combo box shows: the item its selection holds (the lists take no text)."""
    try:
        selection = combo.querySelection()
        if selection.nSelectedChildren > 0:
            return selection.getSelectedChild(0).name
    except NotImplementedError:
        pass
    return combo.name


def labelled_value(root, caption, index=0):
    """Text of the label that the caption label describes (a value shown beside its caption)."""
    captions = [n for n in find_all(root, "label", caption)]
    if len(captions) <= index:
        raise SessionError(f"no caption {caption!r} in {root.name!r}")
    for relation in captions[index].getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR:
            return text_of(relation.getTarget(0))
    raise SessionError(f"the caption {caption!r} labels nothing")


def set_text(node, text):
    node.queryEditableText().setTextContents(text)


# The X server's side: windows by title, keys, the pointer, screenshots.

def run(*command, check=True):
    return subprocess.run(command, check=check, capture_output=True, text=True)


def x_windows(title):
    """Ids of the viewable X windows with this title (or whose title matches the pattern)."""
    result = run("xdotool", "search", "--onlyvisible", "--name", x_pattern(title), check=False)
    ids = [int(line) for line in result.stdout.split()]
    # xdotool matches without regard to case; the title must match as it is.
    return [i for i in ids if titled(run("xdotool", "getwindowname", str(i),
                                         check=False).stdout.rstrip("\n"), title)]


def x_window(title, timeout=10.0):
    return wait_for(f"the X window {pattern_text(title)!r}",
                    lambda: (x_windows(title) or [None])[0], timeout)


def focus_and_key(window_id, *keys):
    """Gives the window the keyboard, then presses keys as a user's keyboard does."""
    run("xdotool", "windowraise", str(window_id))
    run("xdotool", "windowfocus", "--sync", str(window_id))
    run("xdotool", "key", "--clearmodifiers", *keys)


def key(*keys):
    run("xdotool", "key", *keys)


def type_text(text):
    run("xdotool", "type", "--delay", "20", text)


def move_window(window_id, x, y):
    run("xdotool", "windowmove", "--sync", str(window_id), str(x), str(y), check=False)


def screenshot(window_id, path):
    """Saves what the window shows and checks that it is a picture (check_picture)."""
    run("import", "-window", str(window_id), str(path))
    return check_picture(path)


def check_picture(path):
    """Checks that the image file is a picture: three colours at least, and a thousandth of
    the pixels at least off the background (the tracking display is a few thin lines on
    black). Returns (colours, share of the background colour)."""
    histogram = run("convert", str(path), "-format", "%c", "histogram:info:-").stdout
    counts = sorted((int(line.split(":")[0]) for line in histogram.splitlines() if ":" in line),
                    reverse=True)
    total = sum(counts)
    if len(counts) < 3 or total - counts[0] < total / 1000:
        raise SessionError(f"{path.name} is nearly uniform: {len(counts)} colours, "
                           f"{total - counts[0]} of {total} pixels off the background")
    return len(counts), counts[0] / total
