#!/usr/bin/python3
"""Packs the art for the web page: the splash picture alone, then one pack for the menus (what the game
needs to reach its main menu) and one for each studio, fetched behind the menu.

Usage: packs.py ART_DIR SPLASH MANIFEST SITE_DIR CACHE_DIR

Pictures travel as lossless WebP under their own names where that is smaller (the engine tells them by
their bytes); each is decoded again here and must give the PNG's very pixels. A pack is a little-endian
32-bit length, a JSON index [[name, bytes], ...] of that length, then the files one after the other.
"""
import hashlib
import io
import json
import multiprocessing
import os
import re
import struct
import sys

from PIL import Image

# The packs in the order the page fetches them, by the manifest's areas.
PACKS = [('shell', ['Shell']), ('studio', ['Studio']), ('makeup', ['Makeup']), ('dressup', ['Dressup'])]
ENTRY = re.compile(r'^\s*(?:detail::(file|files|layerFiles|atlas|particle|sound)\(|\{)(.*)\),?\s*$')
CONSTANT = re.compile(r'inline constexpr std::string_view (\w+) = "([^"]+)";')


def areas_by_pattern(manifest):
    """[(regex of file names, area)] for every file the manifest names (atlas frames live in pages)."""
    text = open(manifest).read()
    constants = dict(CONSTANT.findall(text))
    found = []
    for line in text.splitlines():
        match = ENTRY.match(line)
        if not match:
            continue
        kind, args = match.groups()
        names = re.findall(r'"([^"]*)"', args)
        areas = re.findall(r'Area::(\w+)', args)
        if kind == 'atlas':
            plist = constants[args.split(',')[0].strip()]
            stem = re.escape(plist[:-len('.plist')])
            found.append((re.escape(plist), areas[-1]))
            found.append((stem + r'_\d+\.png', areas[-1]))
        elif kind == 'sound':
            found.append((re.escape(names[0]), 'Shell'))
        elif names and areas:
            found.append((re.escape(names[0]).replace('%d', r'\d+'), areas[-1]))
    return [(re.compile(pattern + '$'), area) for pattern, area in found]


def smaller_bytes(job):
    """The file's bytes as they travel: a PNG as lossless WebP when smaller and pixel for pixel the same."""
    path, cache = job
    data = open(path, 'rb').read()
    if not path.endswith('.png'):
        return data
    cached = os.path.join(cache, hashlib.sha1(data).hexdigest() + '.webp')
    if not os.path.exists(cached):
        picture = Image.open(io.BytesIO(data)).convert('RGBA')
        out = io.BytesIO()
        picture.save(out, 'WEBP', lossless=True, quality=100, method=6, exact=True)
        again = Image.open(io.BytesIO(out.getvalue())).convert('RGBA')
        if again.tobytes() != picture.tobytes():
            sys.exit('packs: the WebP of %s does not keep its pixels' % path)
        with open(cached + '.part', 'wb') as f:
            f.write(out.getvalue())
        os.replace(cached + '.part', cached)
    webp = open(cached, 'rb').read()
    return webp if len(webp) < len(data) else data


def write_pack(path, files):
    index = json.dumps([[name, len(data)] for name, data in files]).encode()
    with open(path + '.part', 'wb') as f:
        f.write(struct.pack('<I', len(index)))
        f.write(index)
        for _, data in files:
            f.write(data)
    os.replace(path + '.part', path)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__.strip().splitlines()[2])
    art, splash, manifest, site, cache = sys.argv[1:]
    os.makedirs(cache, exist_ok=True)
    patterns = areas_by_pattern(manifest)
    names = sorted(n for n in os.listdir(art) if n != os.path.basename(splash))
    area_of = {}
    for name in names:
        area = next((a for regex, a in patterns if regex.match(name)), None)
        if not area:
            sys.exit('packs: %s is in no area of %s' % (name, manifest))
        area_of[name] = area
    jobs = [(splash, cache)] + [(os.path.join(art, n), cache) for n in names]
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        travelling = pool.map(smaller_bytes, jobs)
    with open(os.path.join(site, 'splash.webp.part'), 'wb') as f:
        f.write(travelling[0])
    os.replace(os.path.join(site, 'splash.webp.part'), os.path.join(site, 'splash.webp'))
    by_name = dict(zip(names, travelling[1:]))
    for pack, areas in PACKS:
        files = [(n, by_name[n]) for n in names if area_of[n] in areas]
        write_pack(os.path.join(site, pack + '.pack'), files)
        print('packs: %s.pack %d files, %d bytes (%d as in the art)' %
              (pack, len(files), sum(len(d) for _, d in files),
               sum(os.path.getsize(os.path.join(art, n)) for n, _ in files)))


if __name__ == '__main__':
    main()
