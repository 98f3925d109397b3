#!/usr/bin/env python3
"""Builds the sample asset bundle into content/StreamingAssets/AssetBundles/.

    python3 tools/make_bundle.py [--out DIR] [--version N] [--platform NAME ...] [SCENE.json ...]

The bundle format is the engine's (src/platform/bundle/BundleArchive.h): a zip archive holding the
scene files under "Assets/Scenes/" and "manifest.json", {"format": 1, "scenes": [paths...]}. For each
platform folder (default: Linux and Android) the tool writes

    <DIR>/<platform>/package           the bundle
    <DIR>/<platform>/package.manifest  a readable summary (CRC, size, scenes)
    <DIR>/<platform>/info.json         {"size": bytes, "version": N, "checksum": CRC-32 of package}

With no scene given it packs tools/sample_bundle/*.json. The archive has fixed time stamps and member
order, so the same scenes give the same bytes (and checksum) on every run.
"""

import argparse
import glob
import io
import json
import os
import sys
import zipfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUT = os.path.join(ROOT, "content", "StreamingAssets", "AssetBundles")
DEFAULT_SCENES = sorted(glob.glob(os.path.join(ROOT, "tools", "sample_bundle", "*.json")))
FORMAT = 1


def member(name):
    info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = 0o644 << 16
    return info


def build(scenes):
    """The bundle's bytes and its scene paths."""
    paths = []
    texts = []
    for file in scenes:
        with open(file, "rb") as f:
            text = f.read()
        json.loads(text)  # a scene that is no JSON would only fail when the game loads it
        paths.append("Assets/Scenes/" + os.path.basename(file))
        texts.append(text)
    if len(set(paths)) != len(paths):
        sys.exit("make_bundle: two scenes have the same file name")
    manifest = json.dumps({"format": FORMAT, "scenes": paths}, indent=2) + "\n"
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        z.writestr(member("manifest.json"), manifest.encode("utf-8"))
        for path, text in zip(paths, texts):
            z.writestr(member(path), text)
    return buffer.getvalue(), paths


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=DEFAULT_OUT)
    parser.add_argument("--version", type=int, default=1)
    parser.add_argument("--platform", action="append", dest="platforms")
    parser.add_argument("scenes", nargs="*")
    args = parser.parse_args()
    scenes = args.scenes or DEFAULT_SCENES
    if not scenes:
        sys.exit("make_bundle: no scenes to pack")
    data, paths = build(scenes)
    crc = zlib.crc32(data) & 0xFFFFFFFF
    info = {"size": len(data), "version": args.version, "checksum": crc}
    summary = "CRC: %d\nSize: %d\nVersion: %d\nScenes:\n%s" % (
        crc, len(data), args.version, "".join("- %s\n" % p for p in paths))
    for platform in args.platforms or ["Linux", "Android"]:
        folder = os.path.join(args.out, platform)
        os.makedirs(folder, exist_ok=True)
        write(os.path.join(folder, "package"), data)
        write(os.path.join(folder, "package.manifest"), summary.encode("utf-8"))
        write(os.path.join(folder, "info.json"), (json.dumps(info) + "\n").encode("utf-8"))
        print("%s: %d bytes, CRC %d, %d scene(s)" % (folder, len(data), crc, len(paths)))


if __name__ == "__main__":
    main()
