#!/usr/bin/env python3
"""Lays out the web build's folder: the page, the game's code and its assets.

  package_assets.py ASSETS_DIR CODE_DIR SHELL_DIR OUT_DIR

Copies the asset build's output (ASSETS_DIR, build/assets) into OUT_DIR/assets,
leaving out the asset build's own bookkeeping, and writes
OUT_DIR/assets/manifest.json: the files the page loads into the game's file
system before it starts (everything but sounds, which Web Audio fetches when
first played, practice sheets, which open in a tab of their own, and images
already packed into an atlas page) with their sizes.
Copies the page (SHELL_DIR) and brightpath.js/.wasm (CODE_DIR) beside it.
Only files that changed are copied again.
"""
import json
import os
import shutil
import sys

# icons/: the program's icons, for the desktop and the page itself, never loaded by the game.
SKIPPED_DIRS = {"CMakeFiles", ".stamps", "icons"}
SKIPPED_FILES = {"Makefile", "cmake_install.cmake", "manifest.json"}
# Sounds are fetched when first played, practice sheets when a page opens them.
FETCHED_ON_DEMAND = (".mp3", ".pdf")


def copy_if_changed(source, target):
    try:
        s, t = os.stat(source), os.stat(target)
        if s.st_size == t.st_size and int(s.st_mtime) == int(t.st_mtime):
            return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copy2(source, target)


def asset_files(assets_dir):
    for root, dirs, files in os.walk(assets_dir):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("."))
        for name in sorted(files):
            if name in SKIPPED_FILES or name.startswith("."):
                continue
            path = os.path.join(root, name)
            yield os.path.relpath(path, assets_dir).replace(os.sep, "/"), path


def atlas_packed_names(assets_dir):
    index = os.path.join(assets_dir, "atlas", "index.tsv")
    names = set()
    if not os.path.isfile(index):
        return names
    with open(index, encoding="utf-8") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 2 and fields[0] != "name":
                names.add(fields[0])
    return names


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    assets_dir, code_dir, shell_dir, out_dir = argv[1:]
    if not os.path.isfile(os.path.join(assets_dir, "atlas", "index.tsv")):
        sys.exit(f"package_assets: {assets_dir} holds no built assets (run the asset build first)")
    packed = atlas_packed_names(assets_dir)
    out_assets = os.path.join(out_dir, "assets")
    preload, total, kept = [], 0, set()
    for name, path in asset_files(assets_dir):
        copy_if_changed(path, os.path.join(out_assets, name))
        kept.add(name)
        if name.endswith(FETCHED_ON_DEMAND) or name in packed:
            continue
        size = os.path.getsize(path)
        preload.append({"name": name, "size": size})
        total += size
    # Files the asset build no longer makes go from the web folder too.
    for name, path in list(asset_files(out_assets)):
        if name not in kept:
            os.remove(path)
    wasm_bytes = os.path.getsize(os.path.join(code_dir, "brightpath.wasm"))
    manifest = {"preload": preload, "bytes": total, "wasmBytes": wasm_bytes}
    with open(os.path.join(out_assets, "manifest.json"), "w", encoding="utf-8") as out:
        json.dump(manifest, out, indent=0)
    for name in sorted(os.listdir(shell_dir)):
        copy_if_changed(os.path.join(shell_dir, name), os.path.join(out_dir, name))
    for name in ("brightpath.js", "brightpath.wasm"):
        copy_if_changed(os.path.join(code_dir, name), os.path.join(out_dir, name))
    print(f"web: {len(preload)} files ({total / 1e6:.1f} MB) loaded at start, "
          f"{len(kept) - len(preload)} more on demand, in {out_dir}")


if __name__ == "__main__":
    main(sys.argv)
