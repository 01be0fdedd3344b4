#!/usr/bin/env python3
"""Fails when a non-test source includes a module its layer may not use.

The table below is the layering of shared design decisions in one place: each module, found by
the longest folder prefix of a file, lists the modules it may include besides itself. Headers
that belong to no module (the standard library, POSIX, nettle, GoogleTest) are always allowed;
Qt's headers count as the module "Qt". Tests, fuzzing harnesses, benchmarks and tools may use
anything, so they are not read.

Usage: check_layers.py [source root]   (exit status 1 and one line per wrong-way include)
"""

import os
import re
import sys

PLATFORM = ["platform/base", "platform/ui", "Qt"]
# The model and the drawing and menus of its values just above it.
CORE = ["plotmere/core", "plotmere/core_ui"]

MAY_USE = {
    "platform/base": [],
    "platform/ui": ["platform/base", "Qt"],
    "kqoapi": ["platform/base"],
    "zeb": ["platform/base", "kqoapi"],
    "enable": ["platform/base"],
    # The sector and group tables both sides of the own server's protocol agree on.
    "industries": [],
    "services": ["platform/base", "industries"],
    # The model: series math, files and the cache link into a program without Qt, windows or
    # the data feed.
    "plotmere/core": ["platform/base"],
    "plotmere/core_ui": PLATFORM + ["plotmere/core"],
    # The one face of the data feed: the only part of the program that sees the adapter.
    "plotmere/feed": PLATFORM + ["plotmere/core", "zeb"],
    "plotmere/dialogs": PLATFORM + CORE + ["enable"],
    "plotmere/charts": PLATFORM + CORE + ["plotmere/dialogs"],
    "plotmere/studies": PLATFORM + CORE + ["plotmere/dialogs", "plotmere/charts"],
    "plotmere/chart_window": PLATFORM + CORE + ["plotmere/dialogs", "plotmere/charts",
                                                "plotmere/studies"],
    "plotmere/windows": PLATFORM + CORE + ["plotmere/dialogs", "plotmere/charts",
                                           "plotmere/studies", "plotmere/chart_window",
                                           "plotmere/feed"],
    "plotmere/scripting": PLATFORM + CORE + ["plotmere/dialogs", "plotmere/charts",
                                             "plotmere/studies", "plotmere/chart_window",
                                             "plotmere/windows", "plotmere/feed", "enable"],
    # The own server's connection implements interfaces that core and the windows declare.
    "plotmere/server": PLATFORM + CORE + ["plotmere/dialogs", "plotmere/windows", "plotmere/feed",
                                          "industries"],
    "plotmere/shell": PLATFORM + CORE + ["plotmere/dialogs", "plotmere/charts",
                                         "plotmere/studies", "plotmere/chart_window",
                                         "plotmere/windows", "plotmere/scripting",
                                         "plotmere/server", "plotmere/feed", "enable"],
}

# Folders whose sources check, measure or build the layers rather than belong to one.
UNREAD_ANYWHERE = {"tests", "fuzz", ".git"}
UNREAD_AT_TOP = {"bench", "tools", "cmake"}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*)(/|$)")
MODULES = sorted(MAY_USE, key=len, reverse=True)


def module_of(path):
    if QT_HEADER.match(path):
        return "Qt"
    for module in MODULES:
        if path == module or path.startswith(module + "/"):
            return module
    return None


def sources(root):
    for folder, subfolders, files in os.walk(root):
        at_top = folder == root
        subfolders[:] = [d for d in subfolders if d not in UNREAD_ANYWHERE and
                         not (at_top and (d in UNREAD_AT_TOP or d.startswith("build")))]
        for name in files:
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, name), root)


def wrong_way_includes(root):
    for source in sources(root):
        owner = module_of(source)
        if owner is None:
            continue
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = module_of(match.group(1))
                if target is not None and target != owner and target not in MAY_USE[owner]:
                    yield f"{source}:{number}: {owner} may not include {match.group(1)} ({target})"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = list(wrong_way_includes(root))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
