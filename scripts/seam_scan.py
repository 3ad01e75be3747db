#!/usr/bin/env python3
"""List the seams in src/ that still let a forgotten method compile.

Two reports:
  1. Virtual methods with a do-nothing body (`{}` or a `return` of a constant)
     in a class that src/ derives from. A body is flagged when every class in
     src/ that derives from its class overrides it: the body then serves only
     test fakes and lets a forgotten override compile. A body that some
     implementer leaves alone is listed as optional (--all); its declaration
     carries a comment saying why nothing is right there. Bodies that do real
     work (a shared default behaviour) are not seams and are not listed.
  2. Interfaces (classes with pure methods) that no class in src/ derives
     from: a seam only tests join, so the game never reaches what is behind it.
  3. std::function members in src/ headers that nothing in src/ assigns,
     less those the tables below name: set by a positional aggregate or
     optional by design, each with its reason.

Exit status 1 when report 1 flags a body, report 2 finds an interface, or
report 3 finds a hook in neither table, else 0.

Usage: scripts/seam_scan.py [--all] [src_dir]
"""
import os
import re
import sys


def strip_comments_and_strings(text):
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            out.append(" ")
            i = n if j < 0 else j + 2
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            j = text.find(end, i + m.end())
            out.append('""')
            i = n if j < 0 else j + len(end)
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def match_brace(text, open_at):
    depth = 0
    for k in range(open_at, len(text)):
        if text[k] == "{":
            depth += 1
        elif text[k] == "}":
            depth -= 1
            if depth == 0:
                return k
    return len(text) - 1


CLASS_RE = re.compile(r"\b(class|struct)\s+(\w+)\s*(?:final\s*)?(:[^;{()]*)?\{")


def base_names(base_text):
    if not base_text:
        return []
    text = base_text[1:]
    # Drop template arguments so `Foo<Bar>` reads as Foo.
    while re.search(r"<[^<>]*>", text):
        text = re.sub(r"<[^<>]*>", "", text)
    names = []
    for part in text.split(","):
        words = [w for w in re.findall(r"[\w:]+", part) if w not in ("public", "protected", "private", "virtual")]
        if words:
            names.append(words[-1].split("::")[-1])
    return names


def top_level_statements(body):
    """Split a class body into its member statements (depth-0 text)."""
    stmts, cur, k, n = [], [], 0, len(body)
    while k < n:
        c = body[k]
        if c == "{":
            end = match_brace(body, k)
            cur.append(body[k:end + 1])
            k = end + 1
            rest = body[k:].lstrip()
            if not rest.startswith((";", ",")):
                stmts.append("".join(cur))
                cur = []
            continue
        if c == ";":
            stmts.append("".join(cur))
            cur = []
        else:
            cur.append(c)
        k += 1
    if "".join(cur).strip():
        stmts.append("".join(cur))
    return stmts


VIRT_RE = re.compile(r"\bvirtual\b[^(]*?\b(~?\w+)\s*\(")
NAME_RE = re.compile(r"(~?\w+)\s*\(")


def header_of(stmt):
    """The declaration part of a member statement: text before its body."""
    depth, k = 0, 0
    for k, c in enumerate(stmt):
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c == "{" and depth == 0:
            return stmt[:k], stmt[k:]
    return stmt, ""


def declared_name(head):
    head = re.sub(r"\b(public|protected|private)\s*:", " ", head)
    if "(" not in head or re.match(r"\s*(using|typedef|friend|enum|static_assert)\b", head):
        return None
    m = None
    for m in NAME_RE.finditer(head.split("(")[0] + "("):
        pass
    if not m:
        return None
    name = m.group(1)
    if name in ("operator", "decltype", "alignas", "noexcept"):
        return None
    return name


# `{}`, `{ return; }` or `{ return <constant>; }`: a literal, a named
# constant, nullptr, std::nullopt, `{}` or a constructor of literals.
NOTHING_RE = re.compile(
    r"\{\s*(return\s*(\{\s*\}|[\w:.\-]+\s*(\(\s*[\d.\-]*\s*\))?|\S*\{\s*\})?\s*;)?\s*\}\s*;?\s*$")


def does_nothing(body):
    return bool(NOTHING_RE.match(body.strip()))


def scan(src):
    classes = {}  # name -> list of records (a name may repeat in anonymous namespaces)
    for root, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, f)
            with open(path, encoding="utf-8", errors="replace") as fh:
                raw = fh.read()
            text = strip_comments_and_strings(raw)
            for m in CLASS_RE.finditer(text):
                open_at = m.end() - 1
                close = match_brace(text, open_at)
                body = text[open_at + 1:close]
                # Only the class's own members: nested classes are found on their own.
                rec = {"name": m.group(2), "file": path, "bases": base_names(m.group(3)),
                       "declared": set(), "defaults": {}, "pure": set()}
                for st in top_level_statements(body):
                    head, rest = header_of(st)
                    if re.match(r"\s*(class|struct|union|enum)\b", re.sub(r"\b(public|protected|private)\s*:", " ", head)):
                        continue
                    name = declared_name(head)
                    if not name:
                        continue
                    rec["declared"].add(name)
                    if not re.search(r"\bvirtual\b", head) or name.startswith("~"):
                        continue
                    if re.search(r"=\s*0\s*$", head.strip()):
                        rec["pure"].add(name)
                    elif rest and does_nothing(rest):
                        rec["defaults"][name] = rest.strip().replace("\n", " ")[:60]
                classes.setdefault(rec["name"], []).append(rec)
    return classes


def line_of(path, name):
    with open(path, encoding="utf-8", errors="replace") as fh:
        for i, line in enumerate(fh, 1):
            if re.search(r"\bvirtual\b.*\b%s\s*\(" % re.escape(name), line):
                return i
    return 0


def derived_chains(classes, base):
    """Every class deriving (transitively) from base, with the classes between."""
    out = []

    def walk(name, chain, seen):
        for recs in classes.values():
            for r in recs:
                if name in r["bases"] and id(r) not in seen:
                    seen.add(id(r))
                    out.append((r, chain))
                    walk(r["name"], chain + [r], seen)

    walk(base, [], set())
    return out


# Hooks that are set, but by a positional aggregate or a constructor the
# search below cannot read: (header, member) -> where the game sets it.
HOOK_SET_ELSEWHERE = {
    ("src/world/chunk_records.h", "generate"): "src/world/world.cpp, ChunkJobs{...} in World::World",
    ("src/net/join_stream.h", "where"): "src/net/net_join.cpp, each kinds.push_back({name, ids, where, send})",
    ("src/player/prop_placer.h", "bed_cell_free"): "src/player/hero_hands.cpp, the PropPlacer links in HeroHands::HeroHands",
    ("src/world/world_far_objects.h", "decor_factories"): "src/items/items_part.cpp and src/app/world_parts.cpp, by kind",
}
# Hooks the game leaves unset on purpose: (header, member) -> why nothing is
# right there. Each reader checks the hook and has its own fallback.
HOOK_OPTIONAL = {
    ("src/sky/ships_part.h", "ground_radius"): "tests' flat sphere; unset reads the World's block columns",
    ("src/sky/sky_part.h", "show_precipitation"): "tests' recorder; the game draws the precipitation itself",
    ("src/world/chunk_records.h", "collision"): "unset builds the soup with ChunkPipeline::build_collision_soup",
    ("src/items/corpse.h", "clock_unix"): "tests' clock; unset reads the system clock",
    ("src/net/net.h", "make_blocks"): "tests' made-up ground; unset, the server judges on its own view of the seed's terrain",
    ("src/frontend/skin_picker.h", "send_skin"):
        "the menus open the picker before any connection; SkinNet announces the setting on connecting",
}


def scan_hooks(src):
    hooks = []
    bodies = []
    for root, _, files in os.walk(src):
        for f in sorted(files):
            if f.endswith((".h", ".cpp")):
                path = os.path.join(root, f)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    text = strip_comments_and_strings(fh.read())
                bodies.append((path, text))
    decl_re = re.compile(r"std::function<[^;{}]*?>\s+(\w+)\s*(?:=\s*[^;]*|\{\s*\})?\s*;")
    for path, text in bodies:
        if not path.endswith(".h"):
            continue
        for m in decl_re.finditer(text):
            # Skip parameters and locals: a member sits at statement start in a class body.
            start = text.rfind("\n", 0, m.start())
            if "(" in text[start:m.start()]:
                continue
            hooks.append((path, m.group(1)))
    unset = []
    for path, name in hooks:
        n = re.escape(name)
        assign = re.compile(r"(?:\.|->|\b)%s\s*(\[[^\]]*\]\s*)?=[^=]|[:,]\s*%s\s*\(\s*(std::move|\[)|\{\s*\.%s\s*=" % (n, n, n))
        found = False
        for p, text in bodies:
            for m in assign.finditer(text):
                # the declaration's own initialiser does not count as the game setting it
                seg = text[max(0, m.start() - 200):m.start()]
                if p == path and re.search(r"std::function<[^;]*>\s*$", seg):
                    continue
                found = True
                break
            if found:
                break
        if not found:
            unset.append((path, name))
    return hooks, unset


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    show_all = "--all" in sys.argv
    src = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src = os.path.normpath(src)
    classes = scan(src)
    flagged, optional = [], []
    for name, recs in sorted(classes.items()):
        for rec in recs:
            if not rec["defaults"]:
                continue
            chains = derived_chains(classes, name)
            if not chains:
                continue
            for meth, body in sorted(rec["defaults"].items()):
                overriders = [r["name"] for r, chain in chains
                              if meth in r["declared"] or any(meth in c["declared"] for c in chain)]
                # A class whose own base between it and the interface already overrides counts as covered.
                implementers = [r["name"] for r, _ in chains]
                row = (rec["file"], line_of(rec["file"], meth), name, meth, body, len(implementers), len(overriders))
                (flagged if len(overriders) == len(implementers) else optional).append(row)
    print("== virtual bodies every implementer in src/ overrides (should be pure) ==")
    for f, ln, cls, meth, body, n_impl, n_over in flagged:
        print(f"FLAG {os.path.relpath(f, os.path.dirname(src))}:{ln}  {cls}::{meth}  {body}  ({n_over}/{n_impl} override)")
    print(f"{len(flagged)} flagged")
    if show_all:
        print("== optional bodies (some implementer keeps the body) ==")
        for f, ln, cls, meth, body, n_impl, n_over in optional:
            print(f"  ok {os.path.relpath(f, os.path.dirname(src))}:{ln}  {cls}::{meth}  ({n_over}/{n_impl} override)")
    print(f"{len(optional)} optional bodies kept by some implementer")
    print("== interfaces nothing in src/ implements ==")
    unjoined = 0
    for name, recs in sorted(classes.items()):
        for rec in recs:
            if rec["pure"] and not derived_chains(classes, name):
                unjoined += 1
                print(f"UNJOINED {os.path.relpath(rec['file'], os.path.dirname(src))}  {name}")
    print(f"{unjoined} unjoined")
    hooks, unset = scan_hooks(src)
    print("== std::function members nothing in src/ assigns ==")
    bad_hooks = 0
    for path, name in unset:
        key = (os.path.relpath(path, os.path.dirname(src)), name)
        if key in HOOK_SET_ELSEWHERE:
            print(f"  set   {key[0]}  {name}: {HOOK_SET_ELSEWHERE[key]}")
        elif key in HOOK_OPTIONAL:
            print(f"  opt   {key[0]}  {name}: {HOOK_OPTIONAL[key]}")
        else:
            bad_hooks += 1
            print(f"UNSET  {key[0]}  {name}")
    print(f"{len(hooks)} hooks, {bad_hooks} unset without a reason")
    return 1 if flagged or unjoined or bad_hooks else 0


if __name__ == "__main__":
    sys.exit(main())
