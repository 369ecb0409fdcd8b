#!/usr/bin/env python3
"""Proposes unity groups (cmake/UnityGroups.cmake lines) for the targets of a
build folder configured with -DKELTA_UNITY=OFF and built (its objects are
read).

    scripts/unity-groups.py <build folder> <target regex> [group size]

A file joins a group only when both hold:
- none of the file-local functions and anonymous-namespace names defined in
  the file (read from its object with nm, where the debug lines name the
  .cpp itself) is defined by a file already in the group: two such
  definitions with different arguments compile together without a word and
  one file's call could then pick the other file's function;
- the group with the file compiles (-fsyntax-only): a name both files
  define the same way, or a clash of two library headers, is refused.
Files with a #define stay alone, and the files of a group have the same
file-level `using namespace` lines: what one file brings in would reach the
files after it in the group.
"""
import collections
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

build = os.path.abspath(sys.argv[1])
pattern = re.compile(sys.argv[2])
size = int(sys.argv[3]) if len(sys.argv) > 3 else 8
source_root = ""
for line in open(os.path.join(build, "CMakeCache.txt")):
    if line.startswith("CMAKE_HOME_DIRECTORY:"):
        source_root = line.split("=", 1)[1].strip()

by_target = collections.defaultdict(list)
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    found = re.search(r"CMakeFiles/([A-Za-z0-9_]+)\.dir/(\S+?\.cpp)\.o", entry["command"])
    if not found or not pattern.fullmatch(found.group(1)):
        continue
    if not entry["file"].startswith(source_root + "/") or entry["file"].startswith(build):
        continue
    by_target[found.group(1)].append((entry, os.path.join(entry["directory"], found.group(0))))


def stays_alone(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    return re.search(r"^\s*#\s*define", text, re.M)


def using_lines(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    return frozenset(re.findall(r"^using namespace [A-Za-z_:]+;", text, re.M))


NAME = re.compile(r"((?:[A-Za-z_][A-Za-z_0-9]*|\(anonymous namespace\))"
                  r"(?:::(?:[A-Za-z_~][A-Za-z_0-9]*|\(anonymous namespace\)))*)")


def local_names(obj):
    out = subprocess.run(["nm", "-C", "-l", "--defined-only", obj], capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) < 3 or parts[1] not in "tdbr":
            continue
        name = parts[2]
        where = ""
        located = re.search(r"\t(\S+):\d+$", name)
        if located:
            where, name = located.group(1), name[:located.start()]
        if "lambda" in name or name.startswith((".", "_")):
            continue
        anonymous = "(anonymous namespace)::" in name
        if parts[1] != "t" and not anonymous:
            continue
        if where.endswith(".h") or where.startswith("/usr/"):
            continue
        head = name.split("(")[0]
        if " " in head:  # a function template's return type comes first
            name = re.sub(r"^[A-Za-z_:<>, *&]+ (?=[A-Za-z_(])", "", name)
        match = NAME.match(name)
        if match and not match.group(1).startswith(("std::", "Q", "Eigen", "__")):
            names.add(match.group(1).replace("(anonymous namespace)::", ""))
    return names


def compiles_together(entry, files):
    args = shlex.split(entry["command"])
    if "ccache" in os.path.basename(args[0]):
        args = args[1:]
    at = args.index("-o")
    args = [a for a in args[:at] + args[at + 2:] if a != "-c" and not a.endswith(".cpp")]
    with tempfile.NamedTemporaryFile("w", suffix=".cpp") as unit:
        unit.write("".join(f'#include "{f}"\n' for f in files))
        unit.flush()
        done = subprocess.run(args + ["-fsyntax-only", "-Wno-subobject-linkage", unit.name],
                              cwd=entry["directory"], capture_output=True)
    return done.returncode == 0


def group(target):
    files = {}
    for entry, obj in sorted(by_target[target], key=lambda e: e[0]["file"]):
        if not stays_alone(entry["file"]):
            files[entry["file"]] = (entry, local_names(obj), using_lines(entry["file"]))
    pool = sorted(files)
    groups = []
    while pool:
        members = [pool.pop(0)]
        names = set(files[members[0]][1])
        while len(members) < size:
            # The candidates are tried side by side; the first in order that
            # compiles with the group joins it.
            candidates = [f for f in pool
                          if os.path.dirname(f) == os.path.dirname(members[0]) and not names & files[f][1]
                          and files[f][2] == files[members[0]][2]][:checks]
            fits = list(checker.map(lambda f: compiles_together(files[f][0], members + [f]), candidates))
            joined = next((f for f, ok in zip(candidates, fits) if ok), None)
            if joined is None:
                break
            members.append(joined)
            names |= files[joined][1]
            pool.remove(joined)
        groups.append(members)
    return target, groups


checks = os.cpu_count() or 2
with ThreadPoolExecutor(checks) as checker:
    for target, groups in map(group, sorted(by_target)):
        for members in groups:
            if len(members) > 1:
                folder = os.path.relpath(os.path.dirname(members[0]), source_root)
                print(f"kelta_unity_group({target} {folder}\n  " +
                      " ".join(os.path.basename(f) for f in members) + ")", flush=True)
