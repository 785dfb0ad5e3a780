#!/usr/bin/python3
"""Finds the installer's widgets from outside, through the X window tree.

Every FOX widget is an X window of its own. FOX creates them in the order of
its widget tree and Xlib hands out window ids in increasing order, so the
children of a window sorted by id are the widgets in the order the installer
builds them. This script walks that tree from the installer's top window.

Usage:
    xwidgets.py WINDOW page          index of the wizard page shown (0-4), -1 if none
    xwidgets.py WINDOW id NAME       X window id of a widget
    xwidgets.py WINDOW point NAME    "X Y": the widget's centre, relative to WINDOW
    xwidgets.py WINDOW rect NAME     "WxH+X+Y": the widget's place in WINDOW

NAME: shop (shop name field), next ("Suivant"/"Fermer"), accept (licence
accepted), minor, major (update choice), warning (label under the choice),
bar (progress bar), page0 ... page4.
"""

import re
import subprocess
import sys

LINE = re.compile(r"^(\s*)(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+-?\d+\+-?\d+\s*$")


class Node:
    def __init__(self, wid, depth, w, h, x, y):
        self.wid, self.depth = wid, depth
        self.w, self.h, self.x, self.y = w, h, x, y
        self.parent = None
        self.children = []

    def child(self, index):
        ordered = sorted(self.children, key=lambda n: int(n.wid, 16))
        if index >= len(ordered):
            raise LookupError("window %s has %d children, not %d" % (self.wid, len(ordered), index + 1))
        return ordered[index]


def tree(window):
    text = subprocess.run(["xwininfo", "-tree", "-id", window], check=True,
                          capture_output=True, text=True).stdout
    top = Node(window, -1, 0, 0, 0, 0)
    stack = [top]
    for line in text.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        node = Node(m.group(2), len(m.group(1)), *map(int, m.group(3, 4, 5, 6)))
        while stack[-1].depth >= node.depth:
            stack.pop()
        node.parent = stack[-1]
        node.parent.children.append(node)
        stack.append(node)
    return top


def pages(top):
    outer = top.child(0)
    upper = outer.child(0)
    switcher = upper.child(1)
    return [switcher.child(i) for i in range(5)]


def widget(top, name):
    outer = top.child(0)
    page = pages(top)
    if name.startswith("page") and name[4:].isdigit():
        return page[int(name[4:])]
    path = {
        "next": lambda: outer.child(1).child(0),
        "shop": lambda: page[0].child(0).child(1).child(1),
        "minor": lambda: page[1].child(0).child(1).child(0),
        "major": lambda: page[1].child(0).child(1).child(1),
        "warning": lambda: page[1].child(0).child(2),
        "accept": lambda: page[2].child(1).child(0),
        "bar": lambda: page[3].child(0).child(1),
    }.get(name)
    if path is None:
        raise LookupError("no widget named " + name)
    return path()


def mapped(wid):
    text = subprocess.run(["xwininfo", "-id", wid], check=True, capture_output=True, text=True).stdout
    return "IsViewable" in text


def main(argv):
    if len(argv) < 3 or argv[2] not in ("page", "id", "point", "rect") or (argv[2] != "page" and len(argv) < 4):
        sys.stderr.write(__doc__)
        return 2
    top = tree(argv[1])
    if argv[2] == "page":
        shown = [i for i, p in enumerate(pages(top)) if mapped(p.wid)]
        print(shown[0] if shown else -1)
        return 0
    node = widget(top, argv[3])
    if argv[2] == "id":
        print(node.wid)
        return 0
    w, h = node.w, node.h
    x, y = 0, 0
    while node.parent is not None:
        x, y = x + node.x, y + node.y
        node = node.parent
    if argv[2] == "rect":
        print("%dx%d+%d+%d" % (w, h, x, y))
    else:
        print(x + w // 2, y + h // 2)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (LookupError, subprocess.CalledProcessError) as error:
        sys.stderr.write("xwidgets.py: %s\n" % error)
        sys.exit(1)
