#!/usr/bin/env python3
"""Lays out the web build's folder: the page, the game's code and its assets.

  package_assets.py ASSETS_DIR CODE_DIR SHELL_DIR OUT_DIR
  package_assets.py --stamp OUT_DIR      (only the last step, on a laid-out folder)

Copies the asset build's output (ASSETS_DIR, build/assets) into OUT_DIR/assets,
leaving out the asset build's own bookkeeping, the program's icons into
OUT_DIR/icons, the page (SHELL_DIR, its page.css written into index.html)
and brightpath.js/.wasm (CODE_DIR).
Only files that changed are copied again. Then it stamps the folder:

- OUT_DIR/assets/manifest.json: the build's version (a hash of every file's
  content); "preload", the start set the page loads into the game's file
  system before the first frame, with "bytes" their sum and "wasmBytes"; the
  screens' "bundles" in the order the page fetches them, when the asset build
  says which screen loads which file (atlas/screens.tsv); "packs", the files
  only one content pack uses, by pack (the page fetches the played pack's
  alone); "files", every file
  of the site the game may ask for, with its size and SHA-256; "precache",
  those the service worker keeps before the page counts as installed.
- OUT_DIR/index.html's meta "brightpath-start": the start set again, names
  and sizes, so that the page fetches it without waiting for the manifest.
- OUT_DIR/sw.js: the service worker, with the version written into it, so
  that a browser sees a new build as a new worker.
- A gzip (.gz) and, where Python's brotli module is installed, a brotli (.br)
  copy beside every file that compresses, for servers that send them as they
  are (platform/web/serve.py does).
"""
import base64
import gzip
import hashlib
import html
import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED_DIRS = {"CMakeFiles", ".stamps", "icons"}
SKIPPED_FILES = {"Makefile", "cmake_install.cmake", "manifest.json"}
# Sounds are fetched when first played, practice sheets when a page opens them.
FETCHED_WHEN_PLAYED = (".mp3", ".pdf")
# The service worker's source; the folder gets it as sw.js, stamped.
WORKER_SOURCE = "service_worker.js"
WORKER = "sw.js"
# Written by the stamp itself, so never part of the version.
STAMPED = {WORKER, "assets/manifest.json"}
COMPRESSED_SUFFIXES = (".gz", ".br")
# QOI pages (the first frame's pictures) are stored without compression of
# their own: brotli makes them smaller than the same picture as PNG.
COMPRESSIBLE = (".html", ".js", ".css", ".json", ".webmanifest", ".wasm", ".ttf", ".plist",
                ".tsv", ".txt", ".svg", ".qoi")
SPLASH = "SplashScreen"
HOME = "Main_screen"
# The page's style sheet goes into the page itself, so the first paint waits
# for no second file; the policy allows that one inline sheet by its hash.
PAGE = "index.html"
STYLE_SHEET = "page.css"
STYLE_LINK = f'<link rel="stylesheet" href="{STYLE_SHEET}">'
# The page's list of the start set (shell/bundles.js reads it).
START_LIST = re.compile(r'<meta name="brightpath-start" content="[^"]*">')


def copy_if_changed(source, target):
    try:
        s, t = os.stat(source), os.stat(target)
        if s.st_size == t.st_size and int(s.st_mtime) == int(t.st_mtime):
            return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copy2(source, target)


def walk(folder, skipped_dirs=()):
    """(name relative to folder with '/', path) of every file, sorted."""
    for root, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if d not in skipped_dirs and not d.startswith("."))
        for name in sorted(files):
            if name.startswith("."):
                continue
            path = os.path.join(root, name)
            yield os.path.relpath(path, folder).replace(os.sep, "/"), path


def asset_files(assets_dir):
    for name, path in walk(assets_dir, SKIPPED_DIRS):
        if os.path.basename(name) not in SKIPPED_FILES and not name.endswith(COMPRESSED_SUFFIXES):
            yield name, path


def read_tsv(path, header):
    """The rows of a tab-separated file whose first line is `header`; none if absent."""
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8") as lines:
        rows = [line.rstrip("\n").split("\t") for line in lines]
    if not rows or rows[0] != header:
        sys.exit(f"package_assets: {path} does not start with the line {chr(9).join(header)!r}")
    return [row for row in rows[1:] if len(row) == len(header)]


def atlas_packed_names(assets_dir):
    rows = read_tsv(os.path.join(assets_dir, "atlas", "index.tsv"),
                    ["name", "page", "x", "y", "w", "h"])
    return {row[0] for row in rows}


def screen_bundles(assets_dir, game_files):
    """([(screen, [asset names])] in fetch order: the splash, the home screen,
    then the rest as atlas/screens.tsv lists them, each file in the first
    bundle that needs it; {screen: every asset it may load}). Empty when the
    asset build wrote no screens.tsv. Sounds are fetched when played."""
    listing = os.path.join(assets_dir, "atlas", "screens.tsv")
    if not os.path.isfile(listing):
        print(f"package_assets: no {listing}: every picture loads before the first frame",
              file=sys.stderr)
    rows = read_tsv(listing, ["screen", "file"])
    rows = [(screen, name) for screen, name in rows if not name.endswith(FETCHED_WHEN_PLAYED)]
    if not rows:
        return [], {}
    order, wanted = [], {}
    for screen, name in rows:
        if screen not in wanted:
            order.append(screen)
            wanted[screen] = []
        if name in game_files and name not in wanted[screen]:
            wanted[screen].append(name)
    first = [s for s in (SPLASH, HOME) if s in wanted]
    order = first + [s for s in order if s not in first]
    seen, bundles = set(), []
    for screen in order:
        files = [name for name in wanted[screen] if name not in seen]
        seen.update(files)
        bundles.append((screen, files))
    return bundles, wanted


def pack_files(assets_dir, game_files):
    """{tag: [asset names only that content pack uses]}, from the packs'
    run-time tables (packs/<tag>.tsv): each letter's and word's clip, each
    word's picture (the atlas page it is packed on) and the pack's practice
    sheets. A file several packs use is in none of the lists."""
    index = os.path.join(assets_dir, "packs", "index.tsv")
    if not os.path.isfile(index):
        return {}
    with open(index, encoding="utf-8") as f:
        tags = [line.split("\t")[0] for line in f if line.strip()]
    page_of = {row[0]: row[1] for row in read_tsv(os.path.join(assets_dir, "atlas", "index.tsv"),
                                                  ["name", "page", "x", "y", "w", "h"])}
    used = {}
    for tag in tags:
        names = set()
        with open(os.path.join(assets_dir, "packs", f"{tag}.tsv"), encoding="utf-8") as f:
            for row in (line.rstrip("\n").split("\t") for line in f):
                if row[0] == "letter" and len(row) == 5:
                    names.add(row[4])
                elif row[0] == "word" and len(row) == 6:
                    names.update((page_of.get(row[4], row[4]), row[5]))
                elif row[:2] == ["pack", "sheets"] and len(row) == 3:
                    names.update(n for n in game_files if n.startswith(row[2] + "/"))
        used[tag] = names & set(game_files)
    return {tag: sorted(names - set().union(*(used[t] for t in tags if t != tag)))
            for tag, names in used.items()}


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def layout(assets_dir, code_dir, shell_dir, out_dir):
    out_assets = os.path.join(out_dir, "assets")
    kept = set()
    for name, path in asset_files(assets_dir):
        copy_if_changed(path, os.path.join(out_assets, name))
        kept.add(name)
    # Files the asset build no longer makes go from the web folder too.
    for name, path in list(asset_files(out_assets)):
        if name not in kept:
            os.remove(path)
    icons = os.path.join(assets_dir, "icons")
    if os.path.isdir(icons):
        for name, path in walk(icons):
            copy_if_changed(path, os.path.join(out_dir, "icons", name))
    for name in sorted(os.listdir(shell_dir)):
        if name not in (WORKER_SOURCE, PAGE, STYLE_SHEET):
            copy_if_changed(os.path.join(shell_dir, name), os.path.join(out_dir, name))
    write_if_changed(os.path.join(out_dir, PAGE), page_with_style(shell_dir))
    if os.path.isfile(os.path.join(out_dir, STYLE_SHEET)):
        os.remove(os.path.join(out_dir, STYLE_SHEET))
    for name in ("brightpath.js", "brightpath.wasm"):
        copy_if_changed(os.path.join(code_dir, name), os.path.join(out_dir, name))


def page_with_style(shell_dir):
    """The page with its style sheet inline and the sheet's hash in the
    policy's style-src."""
    with open(os.path.join(shell_dir, PAGE), encoding="utf-8") as f:
        page = f.read()
    with open(os.path.join(shell_dir, STYLE_SHEET), encoding="utf-8") as f:
        style = f.read()
    if page.count(STYLE_LINK) != 1 or page.count("style-src 'self'") != 1 or "</style" in style:
        sys.exit(f"package_assets: {PAGE} must link {STYLE_SHEET} once, under one style-src")
    digest = base64.b64encode(hashlib.sha256(style.encode("utf-8")).digest()).decode()
    page = page.replace("style-src 'self'", f"style-src 'self' 'sha256-{digest}'")
    return page.replace(STYLE_LINK, f"<style>{style}</style>")


def write_start_list(out_dir, start):
    """The start set into the laid-out page, in place of the list before."""
    path = os.path.join(out_dir, PAGE)
    with open(path, encoding="utf-8") as f:
        page = f.read()
    if len(START_LIST.findall(page)) != 1:
        sys.exit(f"package_assets: {PAGE} must hold one <meta name=\"brightpath-start\">")
    if any("\n" in name for name, _ in start):
        sys.exit("package_assets: an asset's name holds a line break")
    lines = html.escape("\n".join(f"{name} {size}" for name, size in start))
    listed = f'<meta name="brightpath-start" content="{lines}">'
    write_if_changed(path, START_LIST.sub(lambda _: listed, page))


def write_if_changed(target, text):
    data = text.encode("utf-8")
    try:
        with open(target, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target + ".part", "wb") as out:
        out.write(data)
    os.replace(target + ".part", target)


def game_assets(out_assets):
    """Every asset the game itself may load: not the single copies of pictures
    packed into an atlas page (the game draws them from the page)."""
    packed = atlas_packed_names(out_assets)
    return [name for name, _ in asset_files(out_assets) if name not in packed]


def stamp(out_dir):
    out_assets = os.path.join(out_dir, "assets")
    if not os.path.isfile(os.path.join(out_assets, "atlas", "index.tsv")):
        sys.exit(f"package_assets: {out_dir} holds no built assets (run the asset build first)")
    assets = game_assets(out_assets)
    sizes = {name: os.path.getsize(os.path.join(out_assets, name)) for name in assets}
    bundles, screens = screen_bundles(out_assets, set(assets))
    bundled = {name for _, files in bundles for name in files}
    splash = next((files for screen, files in bundles if screen == SPLASH), [])
    start = [name for name in assets if not name.endswith(FETCHED_WHEN_PLAYED)
             and (name in splash or name not in bundled)]
    later = [(screen, files) for screen, files in bundles if screen != SPLASH]

    write_start_list(out_dir, [(name, sizes[name]) for name in start])
    # The site's files: the game's assets, and the page, its code and icons,
    # all of which the service worker keeps before the page counts as installed.
    page = [name for name, _ in walk(out_dir, {"assets"})
            if name not in STAMPED and not name.endswith(COMPRESSED_SUFFIXES)]
    files = []
    for path in page + [f"assets/{name}" for name in assets]:
        full = os.path.join(out_dir, path)
        files.append({"path": path, "size": os.path.getsize(full), "sha256": sha256(full)})
    version = hashlib.sha256("".join(f"{f['path']}\t{f['sha256']}\n"
                                     for f in files).encode()).hexdigest()[:16]
    precache = page + [f"assets/{name}" for name in start]
    manifest = {
        "version": version,
        "preload": [{"name": name, "size": sizes[name]} for name in start],
        "bytes": sum(sizes[name] for name in start),
        "wasmBytes": os.path.getsize(os.path.join(out_dir, "brightpath.wasm")),
        "bundles": [{"screen": screen, "files": [{"name": n, "size": sizes[n]} for n in names]}
                    for screen, names in later],
        "screens": screens,
        "packs": pack_files(out_assets, set(assets)),
        "files": files,
        "precache": precache,
    }
    with open(os.path.join(out_assets, "manifest.json.part"), "w", encoding="utf-8") as out:
        json.dump(manifest, out, indent=0)
    os.replace(os.path.join(out_assets, "manifest.json.part"),
               os.path.join(out_assets, "manifest.json"))
    with open(os.path.join(HERE, "shell", WORKER_SOURCE), encoding="utf-8") as source:
        worker = f"'use strict';\nconst BUILD = '{version}';\n" + source.read()
    with open(os.path.join(out_dir, WORKER), "w", encoding="utf-8") as out:
        out.write(worker)
    compressed = compress_site(out_dir)
    total = sum(f["size"] for f in files)
    print(f"web: build {version}: {len(start)} files ({manifest['bytes'] / 1e6:.1f} MB) "
          f"loaded at start, {len(files)} files ({total / 1e6:.1f} MB) in all, "
          f"{compressed} compressed copies, in {out_dir}")


def brotli_module():
    try:
        import brotli
        return brotli
    except ImportError:
        return None


def compress_site(out_dir):
    """Writes NAME.gz (and NAME.br) beside each compressible file whose copy is
    missing or older; removes copies whose file went or does not gain."""
    brotli = brotli_module()
    made = 0
    for name, path in list(walk(out_dir)):
        if name.endswith(COMPRESSED_SUFFIXES):
            original = path[:-3]
            if not os.path.isfile(original) or not original.endswith(COMPRESSIBLE):
                os.remove(path)
            continue
        if not name.endswith(COMPRESSIBLE):
            continue
        with open(path, "rb") as f:
            data = None
            for suffix, squeeze in ((".gz", lambda d: gzip.compress(d, 9, mtime=0)),
                                    (".br", brotli and (lambda d: brotli.compress(d, quality=11)))):
                target = path + suffix
                if not squeeze:
                    # A copy made by an earlier run with brotli would be stale.
                    if os.path.isfile(target) and os.path.getmtime(target) < os.path.getmtime(path):
                        os.remove(target)
                    continue
                if os.path.isfile(target) and os.path.getmtime(target) >= os.path.getmtime(path):
                    made += 1
                    continue
                data = data if data is not None else f.read()
                small = squeeze(data)
                if len(small) >= len(data) * 0.95:
                    if os.path.isfile(target):
                        os.remove(target)
                    continue
                with open(target + ".part", "wb") as out:
                    out.write(small)
                os.replace(target + ".part", target)
                made += 1
    return made


def main(argv):
    if len(argv) == 3 and argv[1] == "--stamp":
        stamp(argv[2])
        return
    if len(argv) != 5:
        sys.exit(__doc__)
    assets_dir, code_dir, shell_dir, out_dir = argv[1:]
    if not os.path.isfile(os.path.join(assets_dir, "atlas", "index.tsv")):
        sys.exit(f"package_assets: {assets_dir} holds no built assets (run the asset build first)")
    layout(assets_dir, code_dir, shell_dir, out_dir)
    stamp(out_dir)


if __name__ == "__main__":
    main(sys.argv)
