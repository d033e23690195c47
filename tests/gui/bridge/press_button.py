#!/usr/bin/env python3
"""Presses the push button NAME in the window titled TITLE through the accessibility bus, as
a screen reader or the lab session does: press_button.py TITLE NAME."""
import sys

import pyatspi


def find(node, name):
    try:
        if node.getRoleName() == "push button" and node.name == name:
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), name)
            if found is not None:
                return found
    except Exception:  # a node that went away while it was read
        return None
    return None


def main():
    title, name = sys.argv[1], sys.argv[2]
    for app in pyatspi.Registry.getDesktop(0):
        for window in app if app is not None else []:
            if window is None or window.name != title:
                continue
            button = find(window, name)
            if button is not None:
                button.queryAction().doAction(0)
                return 0
    print(f"press_button.py: no push button {name!r} in {title!r}", file=sys.stderr)
    return 1


sys.exit(main())
