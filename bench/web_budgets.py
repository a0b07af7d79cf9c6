#!/usr/bin/python3
"""Measures the web build's budgets beside the desktop build, on this machine, side by side.

  transfer     bytes the server sends for a first visit (page, game, art, and the service worker's
               copy for offline play), as compressed on the wire; then for a second visit
  start-up     navigation to the main menu's first frame in headless Chromium, beside the desktop
               program in a window (xvfb) from its start to the same frame; both on the real-time clock
  studio frame one dress-up studio frame at rest, drawn to its end (glFinish), at 768x1024: in the
               browser on SwiftShader, beside bench_game's BM_Frame/DressupView on Mesa's llvmpipe

Usage: bench/web_budgets.py [--site build/web/site] [--desktop build/release] [--runs 3]
It builds the desktop release programs it needs.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))
from browser import Browser, Site  # noqa: E402
from loading_test import MENU_WATCH  # noqa: E402
from web_test import Game  # noqa: E402


def wait_for(browser, expression, limit=300):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        value = browser.evaluate(expression)
        if value:
            return value
        time.sleep(0.02)
    raise RuntimeError('gave up waiting for ' + expression)


def offline_copy_done(browser):
    return browser.evaluate('navigator.serviceWorker.ready.then(function() { return caches.keys(); })'
                            '.then(function(names) { return names.length > 0; })')


def web_visits(site_dir):
    """Bytes of a first and a second visit, and the first visit's time to the main menu's frame."""
    site = Site(site_dir, counted=True)
    browser = Browser()
    try:
        browser.page.send('Page.addScriptToEvaluateOnNewDocument', source=MENU_WATCH)
        browser.navigate(site.url)
        startup = wait_for(browser, 'window.menuFrameAt')
        wait_for(browser, 'navigator.serviceWorker.ready.then(function() { return true; })')
        offline_copy_done(browser)
        time.sleep(1)  # the last answers' log lines
        first = site.bytes_sent()
        browser.page.send('Page.reload', ignoreCache=False)
        time.sleep(0.5)
        wait_for(browser, 'window.menuFrameAt')
        time.sleep(1)
        second = site.bytes_sent() - first
        return first, second, startup / 1000
    finally:
        browser.close()
        site.close()


def web_studio_frame(site_dir):
    site = Site(site_dir)
    browser = Browser()
    try:
        game = Game(browser, site.url)
        game.open()
        game.settle(0.5)
        game.tap(550, 470)
        game.wait_scene('LevelScreen')
        game.settle(1.5)
        game.tap(168, 924)
        game.wait_scene('DressupView')
        game.settle(3)
        browser.evaluate('brisolane.frameMs(30)')  # warm up
        return statistics.median(browser.evaluate('brisolane.frameMs(120)') for _ in range(3))
    finally:
        browser.close()
        site.close()


def desktop_startup(desktop):
    folder = tempfile.mkdtemp(prefix='brisolane-startup-')
    try:
        script = os.path.join(folder, 'menu.script')
        with open(script, 'w') as f:
            f.write('0 wait scene MainScreen 600\n+0 quit\n')
        start = time.monotonic()
        subprocess.run(['xvfb-run', '-a', '-s', '-screen 0 1280x1100x24', os.path.join(desktop, 'bin', 'brisolane'),
                        '--data-dir', os.path.join(folder, 'data'), '--script', script],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.monotonic() - start
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def desktop_studio_frame(desktop):
    with tempfile.NamedTemporaryFile(suffix='.json') as out:
        subprocess.run([os.path.join(desktop, 'bin', 'bench_game'), '--benchmark_filter=^BM_Frame/DressupView/',
                        '--benchmark_out=' + out.name, '--benchmark_out_format=json'], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=desktop)
        result = json.load(open(out.name))['benchmarks'][0]
    scale = {'ns': 1e-6, 'us': 1e-3, 'ms': 1, 's': 1e3}[result['time_unit']]
    return result['real_time'] * scale


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--site', default=os.path.join(ROOT, 'build', 'web', 'site'))
    parser.add_argument('--desktop', default=os.path.join(ROOT, 'build', 'release'))
    parser.add_argument('--runs', type=int, default=3)
    args = parser.parse_args()
    subprocess.run(['cmake', '--preset', 'release'], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(['cmake', '--build', '--preset', 'release', '--target', 'brisolane', 'bench_game', 'art_pack'],
                   cwd=ROOT, check=True, stdout=subprocess.DEVNULL)

    visits = []
    for _ in range(args.runs):
        visits.append(web_visits(args.site))
        print('web visit: first %d bytes, second %d bytes, main menu after %.2f s' % visits[-1], flush=True)
    desktop_starts = []
    for _ in range(args.runs):
        desktop_starts.append(desktop_startup(args.desktop))
        print('desktop: main menu after %.2f s' % desktop_starts[-1], flush=True)
    web_frame = web_studio_frame(args.site)
    print('web studio frame %.2f ms' % web_frame, flush=True)
    desktop_frame = desktop_studio_frame(args.desktop)
    print('desktop studio frame %.2f ms' % desktop_frame, flush=True)

    first = statistics.median(v[0] for v in visits) / 1e6
    second = statistics.median(v[1] for v in visits) / 1e6
    web_start = statistics.median(v[2] for v in visits)
    desktop_start = statistics.median(desktop_starts)
    rows = [
        ('first visit transfer', '%.2f MB' % first, '<= 10 MB', first <= 10),
        ('second visit transfer', '%.3f MB' % second, 'from the cache', second < 0.1),
        ('start-up to the main menu', 'web %.2f s, desktop %.2f s (x%.2f)' % (web_start, desktop_start,
                                                                             web_start / desktop_start),
         '<= x1.5', web_start <= 1.5 * desktop_start),
        ('studio frame at rest', 'web %.2f ms, desktop %.2f ms (x%.2f)' % (web_frame, desktop_frame,
                                                                          web_frame / desktop_frame),
         '<= x1.5', web_frame <= 1.5 * desktop_frame),
    ]
    for name, value, budget, ok in rows:
        print('%-26s %-48s %-15s %s' % (name, value, budget, 'ok' if ok else 'OVER'))


if __name__ == '__main__':
    main()
