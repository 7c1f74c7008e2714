#!/usr/bin/env python3
"""Checks that the source folders keep their layers.

Every folder under sources/ is one layer; a file may include headers of its own layer and of the
layers below it, never of a higher layer or of a folder that is not a layer. The folders must not
include each other in a circle either. Prints every offending include and exits 1 when there is one.

Usage: check_layers.py <sources folder> [--count]
       check_layers.py --self-test   (the checks find what they must, on a small made-up tree)
"""
import os
import re
import sys

# Low to high: a layer includes only the layers before it in this list.
LAYERS = ["model", "services", "ideas", "commands", "dialogs", "canvas", "frame", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def scan(root):
    """Yields (file relative to root, line number, included path) for every quoted include."""
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        yield rel, number, m.group(1)


def folder_of(rel):
    parts = rel.split("/")
    return parts[0] if len(parts) > 1 else None


def check(root):
    problems = []
    edges = {}
    for rel, number, included in scan(root):
        source = folder_of(rel)
        if source is None:
            continue  # main.cpp sits above every layer
        target = folder_of(included)
        if target is None:
            continue  # a header of the toolkit or a generated one
        if not os.path.exists(os.path.join(root, included)):
            continue  # not one of ours (e.g. <wx/...> written with quotes)
        if source not in LAYERS:
            problems.append(f"{rel}:{number}: the folder '{source}' is not a layer")
            continue
        if target not in LAYERS:
            problems.append(f"{rel}:{number}: includes {included} from '{target}', which is not a layer")
            continue
        if LAYERS.index(target) > LAYERS.index(source):
            problems.append(f"{rel}:{number}: {source} includes {included} of the higher layer {target}")
        if source != target:
            edges.setdefault(source, set()).add(target)
    problems += [f"circle of includes between folders: {' -> '.join(c)}" for c in circles(edges)]
    return problems


def circles(edges):
    """Returns one circle per strongly connected group of folders that include each other."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group) + [sorted(group)[0]])

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def self_test():
    """Builds small source trees and checks that each fault is reported and a sound tree is not."""
    import tempfile

    def tree(files):
        root = tempfile.mkdtemp()
        for rel, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w") as f:
                f.write(text)
        return root

    sound = {"model/Shape.h": "", "canvas/View.h": '#include "model/Shape.h"\n',
             "canvas/View.cpp": '#include "canvas/View.h"\n#include <wx/dc.h>\n',
             "main.cpp": '#include "canvas/View.h"\n'}
    cases = [
        ("sound tree", sound, None),
        ("upward include", dict(sound, **{"model/Shape.cpp": '#include "canvas/View.h"\n'}),
         "model/Shape.cpp:1: model includes canvas/View.h of the higher layer canvas"),
        ("unknown folder", dict(sound, **{"shapes/Hex.h": "",
                                          "canvas/Hex.cpp": '#include "shapes/Hex.h"\n'}),
         "canvas/Hex.cpp:1: includes shapes/Hex.h from 'shapes', which is not a layer"),
        ("circle", dict(sound, **{"model/Shape.cpp": '\n#include "services/A.h"\n',
                                  "services/A.h": '#include "model/Shape.h"\n'}),
         "circle of includes between folders: model -> services -> model"),
    ]
    failures = 0
    for name, files, expected in cases:
        problems = check(tree(files))
        if expected is None and problems:
            print(f"{name}: unexpected {problems}")
            failures += 1
        elif expected is not None and expected not in problems:
            print(f"{name}: expected '{expected}', got {problems}")
            failures += 1
    return 1 if failures else 0


def main():
    if "--self-test" in sys.argv:
        return self_test()
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(args[0])
    for p in problems:
        print(p)
    if "--count" in sys.argv:
        print(f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
