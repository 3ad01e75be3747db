#!/usr/bin/env python3
"""Structure figures of the source tree.

Prints, for src/:
  - classes with more than 60 public methods, and classes with public
    members whose names start with '_' (the private naming), each with a
    few of those names;
  - friend declarations (each one is a door into a private side);
  - the include graph between folders, as "folder: folders it includes",
    and any cycle in it.
Exit code 1 when a class breaks the width or naming rule or the graph has a
cycle, so it can run in a check. A heuristic reader, not a C++ parser: it
strips comments and strings and follows braces and access labels.
"""
import os
import re
import sys
from collections import defaultdict

MAX_PUBLIC_METHODS = 60
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")


def strip(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", "''", text)
    return text


class Member:
    def __init__(self, name, method):
        self.name, self.method = name, method


def scan_class(text, start, default_access):
    """Public members of the class body opening at text[start] == '{'."""
    depth, access, stmt, out, i = 1, default_access, "", [], start + 1
    paren = 0
    while i < len(text) and depth > 0:
        c = text[i]
        if c == "(":
            paren += 1
        elif c == ")":
            paren -= 1
        if c == "{" and paren == 0:
            if depth == 1:
                record(stmt, access, out, True)
                stmt = ""
            depth += 1
        elif c == "}" and paren == 0:
            depth -= 1
            if depth == 1:
                stmt = ""
        elif depth == 1:
            if c == ";" and paren == 0:
                record(stmt, access, out, False)
                stmt = ""
            else:
                stmt += c
                m = re.search(r"\b(public|private|protected)\s*:$", stmt) if c == ":" else None
                if m and not stmt.endswith("::"):
                    access, stmt = m.group(1), ""
        i += 1
    return out, i


def record(stmt, access, out, has_body):
    st = " ".join(stmt.split())
    if access != "public" or not st:
        return
    if re.match(r"^(using|friend|typedef|static_assert|enum|class|struct|union|template\s*<[^>]*>\s*(class|struct))\b", st):
        return
    head = st.split("=")[0] if "(" not in st.split("=")[0] else st
    m = re.search(r"(~?\w+|operator\s*\S+)\s*\(", head)
    if m and not re.match(r"^[^(]*\b(std::function|function)\s*<", st):
        name = m.group(1)
        out.append(Member(name, True))
        return
    if has_body:
        return
    names = re.findall(r"\b([A-Za-z_]\w*)\s*(?:=|\{|\[|,|$)", head.strip() + " ")
    if names:
        out.append(Member(names[-1] if len(names) == 1 else names[0], False))


def classes(path):
    text = strip(open(path, encoding="utf-8", errors="ignore").read())
    for m in re.finditer(r"\b(class|struct)\s+(\w+)\s*(final\s*)?(:[^;{()]*)?\{", text):
        members, _ = scan_class(text, m.end() - 1, "public" if m.group(1) == "struct" else "private")
        yield m.group(2), members


def folder_of(path):
    rel = os.path.relpath(path, ROOT)
    return rel.split(os.sep)[0]


def main():
    bad = 0
    wide, open_private, friends = [], [], []
    graph = defaultdict(set)
    for d, _, files in os.walk(ROOT):
        for f in sorted(files):
            p = os.path.join(d, f)
            if not f.endswith((".h", ".cpp")):
                continue
            src = open(p, encoding="utf-8", errors="ignore").read()
            me = folder_of(p)
            for inc in re.findall(r'#include\s+"(\w+)/', src):
                if inc != me and os.path.isdir(os.path.join(ROOT, inc)):
                    graph[me].add(inc)
            for fr in re.findall(r"\bfriend\s+(?:class|struct)?\s*([\w:]+)\s*;", strip(src)):
                friends.append((os.path.relpath(p, ROOT), fr))
            if not f.endswith(".h"):
                continue
            for name, members in classes(p):
                methods = [m for m in members if m.method]
                under = sorted({m.name for m in members if m.name.startswith("_")})
                rel = os.path.relpath(p, ROOT)
                if len(methods) > MAX_PUBLIC_METHODS:
                    wide.append((len(methods), name, rel))
                if under:
                    open_private.append((len(under), name, rel, under[:4]))
    wide.sort(reverse=True)
    open_private.sort(reverse=True)
    print(f"classes with more than {MAX_PUBLIC_METHODS} public methods: {len(wide)}")
    for n, name, rel in wide:
        print(f"  {n:4d}  {name}  ({rel})")
    print(f"classes with public members named _x: {len(open_private)}")
    for n, name, rel, some in open_private:
        print(f"  {n:4d}  {name}  ({rel}): {' '.join(some)}{' ...' if n > len(some) else ''}")
    print(f"friend declarations: {len(friends)}")
    for rel, fr in friends:
        print(f"  {rel}: {fr}")
    print("include graph between folders:")
    for k in sorted(graph):
        print(f"  {k}: {' '.join(sorted(graph[k]))}")
    cycles = find_cycles(graph)
    print(f"cycles between folders: {len(cycles)}")
    for c in cycles:
        print("  " + " -> ".join(c))
    bad = len(wide) + len(open_private) + len(cycles)
    return 1 if bad else 0


def find_cycles(graph):
    """One cycle per strongly connected group of more than one folder."""
    index, low, stack, on, groups, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


if __name__ == "__main__":
    sys.exit(main())
