#!/usr/bin/python3
"""The web build in a browser engine, played by touch events as a player's finger would: the tour of the
game in Chromium (headless), Firefox and WebKitGTK (each in a window on a virtual display), and the rest of
the page's behaviour in Chromium.

Usage: web_test.py SITE_DIR chromium|firefox|webkit [unittest options]
An engine whose browser is not installed is skipped (exit status 77).
"""
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image

import firefox
import webkit
from browser import ROOT, Browser, Site
from xvfb import Xvfb

SITE = None
DESIGN_WIDTH, DESIGN_HEIGHT = 768, 1024
# Waits end as soon as their condition holds; the limits only stop a broken run.
PATIENCE = 120


class Game:
    """The page of one browser: the game seen through window.brisolane and touched by CSS pixel."""

    def __init__(self, browser, url):
        self.browser = browser
        self.url = url
        self.finger = 1

    def open(self):
        self.browser.navigate(self.url)
        self.wait_scene('MainScreen')

    def reload(self):
        """Reloads the page; returns the first dump of the new page's game."""
        origin = self.browser.evaluate('performance.timeOrigin')
        self.browser.reload()
        deadline = time.monotonic() + PATIENCE
        while True:
            try:
                if self.browser.evaluate('performance.timeOrigin') != origin:
                    break
            except RuntimeError:
                pass  # the old page went while asked
            if time.monotonic() > deadline:
                raise AssertionError('the page did not reload')
            time.sleep(0.05)
        return self.wait('the new page\'s game', lambda d: 'scene' in d)

    def dump(self):
        return json.loads(self.browser.evaluate('window.brisolane ? brisolane.dump() : "{}"') or '{}')

    def wait(self, what, condition):
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            dump = self.dump()
            if dump and condition(dump):
                return dump
            time.sleep(0.05)
        lines = self.dump().get('log') or self.browser.console()
        raise AssertionError('gave up waiting for %s; last lines:\n%s' % (what, '\n'.join(lines[-15:])))

    def wait_scene(self, name):
        return self.wait('the scene ' + name, lambda d: d.get('scene') == name)

    def frames(self, count):
        """Lets count frames pass."""
        start = self.dump()['frame']
        self.wait('%d frames' % count, lambda d: d['frame'] >= start + count)

    def settle(self, seconds):
        """Lets the game's own clock run on (flights, fades and timers are game time)."""
        start = self.dump()['time']
        self.wait('%g s of game time' % seconds, lambda d: d['time'] >= start + seconds)

    def to_page(self, x, y):
        box = self.browser.evaluate('(function() { var r = document.getElementById("canvas")'
                                    '.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()')
        return (box[0] + x / DESIGN_WIDTH * box[2], box[1] + (1 - y / DESIGN_HEIGHT) * box[3])

    def touch(self, kind, *points):
        """Touch points as (design x, design y, finger id)."""
        self.browser.touch(kind, [self.to_page(x, y) + (i,) for (x, y, i) in points])

    def tap(self, x, y):
        self.touch('touchStart', (x, y, self.finger))
        self.frames(1)
        self.touch('touchEnd')
        self.frames(1)

    def drag(self, x1, y1, x2, y2, steps=12):
        self.touch('touchStart', (x1, y1, self.finger))
        for step in range(1, steps + 1):
            self.frames(1)
            t = step / steps
            self.touch('touchMove', (x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, self.finger))
        self.frames(1)
        self.touch('touchEnd')
        self.frames(1)

    def screenshot(self):
        return Image.open(io.BytesIO(self.browser.screenshot())).convert('RGB')

    def screen(self):
        """The page as the player sees it: colour(x, y) is the colour around a design point."""
        shot = Image.open(io.BytesIO(self.browser.screenshot())).convert('RGB')
        return lambda x, y: colour_around(shot, *self.to_page(x, y))


def colour_around(image, x, y, radius=3):
    """The median colour of a small patch, so a passing sparkle does not count."""
    pixels = [image.getpixel((int(x) + dx, int(y) + dy))
              for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1)]
    return tuple(sorted(p[c] for p in pixels)[len(pixels) // 2] for c in range(3))


def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


def changed_share(a, b):
    """The share of pixels that differ visibly between two pictures of the same size."""
    pixels = list(zip(a.getdata(), b.getdata()))
    return sum(1 for p, q in pixels if distance(p, q) > 48) / len(pixels)


class Tour:
    """The game played alike in every engine: each engine's test case runs these on a site of its own."""

    def open_browser(self):
        """A fresh browser of the engine, with one page of 768 x 1024 CSS pixels."""
        raise NotImplementedError

    def setUp(self):
        self.site = Site(SITE)
        self.addCleanup(self.site.close)
        self.browser = self.open_browser()
        self.addCleanup(self.browser.close)
        self.game = Game(self.browser, self.site.url)
        self.game.open()

    def go_to_studio(self, button, scene):
        self.game.settle(0.5)
        self.game.tap(550, 470)  # play
        self.game.wait_scene('LevelScreen')
        self.game.settle(1.5)
        self.game.tap(*button)
        dump = self.game.wait_scene(scene)
        self.game.settle(2)
        return dump

    def test_the_splash_leads_to_the_main_menu_and_play_to_the_mode_selection(self):
        dump = self.game.dump()
        self.assertIn({'method': 'unzipResources', 'args': ['<hidden>']}, dump['host_calls'])
        self.assertIn('resources: in place in /data/cache/Resources', '\n'.join(dump['log']))
        self.assertEqual(dump['audio']['music'], 'quillaby.mp3')
        self.game.settle(0.5)
        self.game.tap(550, 470)
        self.game.wait_scene('LevelScreen')
        self.assertIn('"event":"screen","name":"LevelScreen"', self.browser.evaluate('brisolane.analytics()'))

    def test_in_the_make_up_studio_a_hair_style_lands_on_the_doll(self):
        self.go_to_studio((317, 352), 'MakeUpView')
        before = self.game.screen()
        self.game.tap(707, 553)  # the second hair style
        self.game.settle(1.5)
        dump = self.game.dump()
        self.assertEqual(dump['look']['HairNo'], 2)
        self.assertIn('makeup_hairstyle_2.png', json.dumps(dump['nodes']))
        after = self.game.screen()
        changed = [p for p in [(300, 900), (260, 820), (480, 820), (250, 600), (500, 600)]
                   if distance(before(*p), after(*p)) > 60]
        self.assertTrue(changed, 'no pixel of the hair changed')

    def test_in_the_dress_up_studio_a_dress_lands_and_the_hue_slider_recolours_it(self):
        self.go_to_studio((168, 924), 'DressupView')
        self.game.tap(707, 604)  # the second dress
        self.game.settle(1.5)
        dump = self.game.dump()
        self.assertEqual(dump['look']['DressNo'], 2)
        self.assertIn('dress_2.png', json.dumps(dump['nodes']))
        dressed = self.game.screen()
        self.game.drag(55, 582, 55, 530)
        self.game.settle(0.5)
        percent = self.game.dump()['look']['DressPercent']
        self.assertTrue(20 < percent < 80, percent)
        recoloured = self.game.screen()
        points = [(384, 420), (384, 500), (340, 450), (430, 450)]
        self.assertTrue(all(distance(dressed(*p), recoloured(*p)) > 60 for p in points),
                        'the dress kept its colour at %s%%' % percent)

    def node(self, dump, name):
        """The first node of that name in a dump."""
        found = []

        def walk(node):
            if node.get('name') == name:
                found.append(node)
            for child in node.get('children', []):
                walk(child)
        walk(dump['nodes'])
        self.assertTrue(found, 'no node ' + name)
        return found[0]

    def tap_node(self, name):
        """Taps the middle of a named node, wherever the window's shape puts it."""
        dump = self.game.dump()
        box, window = self.node(dump, name)['bounds'], dump['window']
        self.game.tap((box['x'] + box['w'] / 2) / window['w'] * DESIGN_WIDTH,
                      (box['y'] + box['h'] / 2) / window['h'] * DESIGN_HEIGHT)

    def test_on_a_phone_undo_takes_back_a_dress_and_calm_motion_holds_the_badge_still(self):
        self.browser.close()
        self.browser = Browser(width=360, height=800, scale=2)
        self.browser.page.send('Emulation.setEmulatedMedia',
                               features=[{'name': 'prefers-reduced-motion', 'value': 'reduce'}])
        self.game = Game(self.browser, self.site.url)
        self.game.open()
        self.game.settle(0.5)
        self.tap_node('playButton')
        self.game.wait_scene('LevelScreen')
        self.game.settle(1.5)
        self.tap_node('dressupButton')
        self.game.wait_scene('DressupView')
        self.game.settle(2)
        self.tap_node('dressThumbs[1]')
        self.game.settle(1.5)
        self.assertEqual(self.game.dump()['look']['DressNo'], 2)
        self.tap_node('undoItem')
        self.game.settle(0.5)
        dump = self.game.dump()
        self.assertEqual(dump['look']['DressNo'], 0)
        self.assertNotIn('dress_2.png', json.dumps(dump['nodes']))
        self.assertEqual(self.node(dump, 'categoryButtons[0]')['rotation'], 0, 'the open badge rocks')

    def test_save_downloads_a_numbered_jpeg_of_the_doll(self):
        self.go_to_studio((168, 924), 'DressupView')
        self.save_and_compare('Brisolane-0001.jpg')
        self.assertEqual(self.browser.evaluate('brisolane.downloads()'), 1)

    def save_and_compare(self, name):
        """Saves from the open studio; the picture downloaded under that name shows what the screen does."""
        screen = self.game.screen()
        self.game.tap(709, 966)  # settings: the toolbar fans out
        self.game.settle(0.8)
        self.game.tap(402, 966)  # save
        picture = os.path.join(self.browser.downloads, name)
        deadline = time.monotonic() + PATIENCE
        while not self.browser.downloaded(name):
            self.assertLess(time.monotonic(), deadline, 'no picture %s was downloaded: %s' %
                            (name, os.listdir(self.browser.downloads)))
            time.sleep(0.05)
        message = self.wait_dialog('Image Downloaded...')  # the game's message, as a page dialog
        self.assertEqual(message['buttons'], ['OK'])
        self.press('OK')
        with open(picture, 'rb') as f:
            data = f.read()
        self.assertEqual(data[:2], b'\xff\xd8')
        image = Image.open(io.BytesIO(data)).convert('RGB')
        self.assertEqual(image.size, (DESIGN_WIDTH, DESIGN_HEIGHT))
        # The doll's dress, the wall, the window and the floor as on the screen.
        for x, y in [(384, 500), (100, 500), (560, 700), (384, 120)]:
            seen = colour_around(image, x, DESIGN_HEIGHT - 1 - y)
            self.assertLess(distance(seen, screen(x, y)), 90, 'the picture differs from the screen at %d,%d' % (x, y))

    def test_a_second_finger_does_nothing(self):
        self.game.settle(0.5)
        self.game.tap(550, 470)
        self.game.wait_scene('LevelScreen')
        self.game.settle(1.5)
        self.game.touch('touchStart', (600, 100, 1))  # the first finger rests on the backdrop
        self.game.frames(1)
        self.game.touch('touchStart', (600, 100, 1), (317, 352, 2))  # a second one taps the make-up studio
        self.game.frames(1)
        self.game.touch('touchEnd', (600, 100, 1))
        self.game.frames(1)
        self.game.touch('touchEnd')
        self.game.settle(2)
        self.assertEqual(self.game.dump()['scene'], 'LevelScreen')
        self.game.tap(317, 352)  # the same tap with one finger opens it
        self.game.wait_scene('MakeUpView')

    def test_the_mouse_is_the_finger(self):
        self.game.settle(0.5)
        x, y = self.game.to_page(550, 470)  # play
        self.browser.mouse('down', x, y)
        self.game.frames(1)
        self.browser.mouse('up', x, y)
        self.game.wait_scene('LevelScreen')

    def test_after_the_first_visit_the_game_plays_offline(self):
        self.assertTrue(self.browser.evaluate('brisolane.offlineReady()'))
        self.site.close()  # no server any more
        self.game.reload()
        self.game.wait_scene('MainScreen')

    def dialog(self):
        """The title, text and buttons of the page's dialog on top, or None."""
        return self.browser.evaluate(
            '(function() { var c = document.querySelector("#dialogs:not([hidden]) .card:last-child");'
            ' return c && {title: (c.querySelector("h2") || {}).textContent || "",'
            ' text: Array.from(c.querySelectorAll("p")).map(function(p) { return p.textContent; }).join("\\n"),'
            ' buttons: Array.from(c.querySelectorAll("button")).map(function(b) { return b.textContent; })}; })()')

    def press(self, label):
        self.browser.evaluate('Array.from(document.querySelectorAll("#dialogs .card:last-child button"))'
                              '.filter(function(b) { return b.textContent === %s; })[0].click()' % json.dumps(label))

    def wait_dialog(self, title):
        return self.game.wait('the dialog "%s"' % title, lambda d: (self.dialog() or {}).get('title') == title) and \
            self.dialog()


class WebGameTest(Tour, unittest.TestCase):
    """The tour in headless Chromium, and what the DevTools protocol lets only it show."""

    def open_browser(self):
        return Browser()

    def test_saved_pictures_keep_counting_across_visits(self):
        self.go_to_studio((168, 924), 'DressupView')
        self.save_and_compare('Brisolane-0001.jpg')
        self.game.reload()
        self.game.wait_scene('MainScreen')
        self.go_to_studio((168, 924), 'DressupView')
        self.save_and_compare('Brisolane-0002.jpg')
        self.assertFalse(os.path.exists(os.path.join(self.browser.downloads, 'Brisolane-0001 (1).jpg')))

    def test_a_lost_gl_context_comes_back_with_every_picture_program_and_target(self):
        self.go_to_studio((168, 924), 'DressupView')
        self.game.tap(707, 604)  # the second dress
        self.game.settle(1.5)
        self.game.drag(55, 582, 55, 530)  # tinted: drawn by the hue program
        self.game.settle(1)
        before = self.game.screenshot()
        self.browser.evaluate('window.loseContext = document.getElementById("canvas").getContext("webgl")'
                              '.getExtension("WEBGL_lose_context"); loseContext.loseContext(); true')
        self.game.wait('the lost context', lambda d: any('context is lost' in l for l in d['log']))
        lost = self.game.dump()
        time.sleep(0.3)
        self.assertEqual(self.game.dump()['frame'], lost['frame'], 'frames ran on a lost context')
        self.browser.evaluate('loseContext.restoreContext(); true')
        self.game.wait('the context made again', lambda d: any('made again' in l for l in d['log']))
        self.game.frames(3)
        after = self.game.screenshot()
        changed = changed_share(before, after)
        self.assertLess(changed, 0.02, '%.1f %% of the screen differs after the context came back' % (changed * 100))
        # The studio's render target works again: a save shows the screen.
        self.save_and_compare('Brisolane-0001.jpg')
        errors = [text for kind, text in self.browser.console_entries() if kind == 'error']
        self.assertEqual(errors, [])

    def test_a_hidden_page_stops_the_game_and_its_sound_until_shown_again(self):
        self.game.settle(0.5)
        self.game.tap(100, 900)  # the first touch starts the sound
        self.game.wait('the sound', lambda d: self.audio_state() == 'running')
        self.set_hidden(True)
        self.assertEqual(self.audio_state(), 'suspended')
        hidden = self.game.dump()['time']
        time.sleep(0.5)
        self.assertEqual(self.game.dump()['time'], hidden, 'the game\'s clock ran on while hidden')
        self.game.touch('touchStart', (100, 900, 1))  # a touch meanwhile starts nothing
        self.game.touch('touchEnd')
        self.assertEqual(self.audio_state(), 'suspended')
        self.set_hidden(False)
        self.game.wait('the clock again', lambda d: d['time'] > hidden)
        self.game.wait('the sound again', lambda d: self.audio_state() == 'running')

    def audio_state(self):
        return self.browser.evaluate('Module.blAudio.ctx.state')

    def set_hidden(self, hidden):
        """The page hidden or shown as the browser does it (headless Chromium never hides a page)."""
        self.browser.evaluate('(function(hidden) {'
                              ' Object.defineProperty(document, "hidden", {value: hidden, configurable: true});'
                              ' Object.defineProperty(document, "visibilityState",'
                              '  {value: hidden ? "hidden" : "visible", configurable: true});'
                              ' document.dispatchEvent(new Event("visibilitychange")); return true; })(%s)'
                              % json.dumps(hidden))

    def test_sound_is_really_produced_after_the_first_touch(self):
        # An analyser of the test's own on what the game's graph puts out.
        self.browser.evaluate('(function() { var a = Module.blAudio; window.ear = a.ctx.createAnalyser();'
                              ' a.meter.connect(ear); var mute = a.ctx.createGain(); mute.gain.value = 0;'
                              ' ear.connect(mute); mute.connect(a.ctx.destination); return true; })()')
        loudness = ('(function() { var s = new Float32Array(ear.fftSize); ear.getFloatTimeDomainData(s);'
                    ' return s.reduce(function(m, v) { return Math.max(m, Math.abs(v)); }, 0); })()')
        self.game.settle(0.5)
        self.game.tap(100, 900)  # browsers start the sound with the first touch
        self.game.wait('sound out of the game', lambda d: self.browser.evaluate(loudness) > 0.01)

    def test_the_rating_prompt_asks_a_grown_up_then_takes_the_stars(self):
        self.game.settle(0.5)
        self.game.tap(590, 61)  # the star
        gate = self.wait_dialog('For grown-ups')
        a, b = [int(n) for n in gate['text'].split('How much is ')[1].rstrip('?').split(' + ')]
        self.assertEqual(len(gate['buttons']), 4)
        self.press(str(a + b))
        rating = self.wait_dialog('Rate Brisolane')
        self.press('4 stars')
        self.wait_dialog('Rate Brisolane')
        self.assertEqual(self.dialog()['text'], 'Thank you!')
        self.press('OK')
        self.assertIsNone(self.dialog())
        self.assertIn('"event":"rating","stars":"4"', self.browser.evaluate('brisolane.analytics()'))
        self.assertIn('5 stars', rating['buttons'])
        # A wrong answer leads nowhere.
        self.game.settle(0.5)
        self.game.tap(590, 61)
        gate = self.wait_dialog('For grown-ups')
        a, b = [int(n) for n in gate['text'].split('How much is ')[1].rstrip('?').split(' + ')]
        self.press([x for x in gate['buttons'] if x != 'Cancel' and int(x) != a + b][0])
        self.game.settle(0.5)
        self.assertIsNone(self.dialog())

    def test_the_back_gesture_stays_in_the_game(self):
        self.game.settle(0.5)
        self.game.tap(550, 470)
        self.game.wait_scene('LevelScreen')
        url = self.browser.evaluate('location.href')
        self.browser.evaluate('history.back()')
        self.game.settle(0.5)
        self.assertEqual(self.browser.evaluate('location.href'), url)
        self.assertEqual(self.game.dump()['scene'], 'LevelScreen')

    def test_a_reload_starts_clean(self):
        self.go_to_studio((317, 352), 'MakeUpView')
        self.game.tap(707, 553)
        self.game.settle(1.5)
        self.assertEqual(self.game.dump()['look']['HairNo'], 2)
        dump = self.game.reload()
        self.assertEqual(dump['look']['HairNo'], 1)
        self.assertEqual([c for c in dump['host_calls'] if c['method'] == 'saveImageToLibrary'], [])


class WebSiteTest(unittest.TestCase):
    """The site as a whole: what travels on a first visit, a new version replacing the cached one, a
    browser without WebGL. Each test serves a site of its own."""

    def setUp(self):
        self.browser = Browser()
        self.site = None

    def tearDown(self):
        self.browser.close()
        if self.site:
            self.site.close()

    def serve(self, folder, counted=False):
        self.site = Site(folder, counted=counted)
        return Game(self.browser, self.site.url)

    def test_a_first_visit_sends_each_file_once(self):
        game = self.serve(SITE, counted=True)
        game.open()
        self.assertTrue(self.browser.evaluate('brisolane.offlineReady()'))
        sent = {}
        for path, code, size in self.site.answers:
            if code != 304:  # "not changed" sends no file
                sent.setdefault(path.split('?')[0], []).append((code, size))
        twice = {path: answers for path, answers in sent.items() if len(answers) > 1 and path != '/sw.js'}
        self.assertEqual(twice, {}, 'files sent more than once')
        site_bytes = sum(os.path.getsize(os.path.join(folder, name)) for folder, _, names in os.walk(SITE)
                         for name in names)
        self.assertLessEqual(self.site.bytes_sent(), site_bytes)
        self.assertIn('/shell.pack', sent)

    def test_a_new_version_replaces_the_cached_one_whole_at_the_next_start(self):
        folder = tempfile.mkdtemp(prefix='brisolane-site-')
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(SITE, folder, dirs_exist_ok=True)
        game = self.serve(folder, counted=True)
        game.open()
        self.assertTrue(self.browser.evaluate('brisolane.offlineReady()'))
        deploy_new_version(folder)

        game.reload()  # the visit after the deploy: the old version, whole
        game.wait_scene('MainScreen')
        self.assertEqual(self.versions_running(), [None, None, None])
        self.assertTrue(self.browser.evaluate(
            'new Promise(function(resolve) { (function check() { navigator.serviceWorker.getRegistration()'
            '.then(function(r) { if (r && r.waiting) { resolve(true); } else { setTimeout(check, 50); } }); })(); })'))

        game.reload()  # the next start: the new version, whole
        game.wait('the new version', lambda d: self.versions_running() == ['new', 'new', 'new'])
        game.wait_scene('MainScreen')
        self.assertTrue(self.browser.evaluate('brisolane.offlineReady()'))
        # This screen shows the 1x set: neither visit nor the new version brought the 2x set.
        self.assertEqual([path for path, _, _ in self.site.answers if path.startswith('/2x/')], [])

    def versions_running(self):
        """The marks of a new version in the page, its script and the game's script (None: the old one)."""
        return self.browser.evaluate('[document.documentElement.getAttribute("data-version"),'
                                     ' window.pageVersion || null, window.gameVersion || null]')

    def test_without_webgl_the_page_says_so_and_the_error_is_an_error(self):
        self.browser.before_every_page(
            'HTMLCanvasElement.prototype.getContext = function() { return null; };')
        game = self.serve(SITE)
        self.browser.navigate(self.site.url)
        title = lambda: self.browser.evaluate('(document.querySelector("#dialogs:not([hidden]) h2") || {})'
                                              '.textContent || ""')
        deadline = time.monotonic() + PATIENCE
        while title() != 'Brisolane cannot start':
            self.assertLess(time.monotonic(), deadline, 'no message that the game cannot start')
            time.sleep(0.05)
        self.assertIn('WebGL', self.browser.evaluate('document.querySelector("#dialogs .card p").textContent'))
        entries = self.browser.console_entries()
        self.assertTrue([t for kind, t in entries if kind == 'error' and 'cannot create a WebGL context' in t],
                        entries)
        self.assertFalse([t for kind, t in entries if kind == 'warning' and t.startswith('[error]')], entries)
        self.assertFalse(game.browser.evaluate('brisolane.started()'))


class OnDisplay:
    """A virtual X display for the engine's windows, one for the test case."""

    @classmethod
    def setUpClass(cls):
        cls.xvfb = Xvfb()

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.close()


class FirefoxGameTest(OnDisplay, Tour, unittest.TestCase):
    def open_browser(self):
        return firefox.Firefox(self.xvfb.display)


class WebKitGameTest(OnDisplay, Tour, unittest.TestCase):
    def open_browser(self):
        return webkit.WebKit(self.xvfb.display)


# Each engine: the programs it needs and its test cases.
ENGINES = {
    'chromium': (['chromium'], [WebGameTest, WebSiteTest]),
    'firefox': ([firefox.PROGRAM, 'Xvfb'], [FirefoxGameTest]),
    'webkit': ([webkit.PROGRAM, 'Xvfb'], [WebKitGameTest]),
}


def deploy_new_version(folder):
    """Changes the page, its script and the game's script in a site folder, and writes the service worker
    of the new version, as a build and a copy onto the server would."""
    def rewrite(name, change):
        path = os.path.join(folder, name)
        with open(path) as f:
            text = f.read()
        with open(path, 'w') as f:
            f.write(change(text))
    rewrite('index.html', lambda t: t.replace('<html lang="en">', '<html lang="en" data-version="new">'))
    rewrite('page.js', lambda t: t + '\nwindow.pageVersion = "new";\n')
    rewrite('brisolane.js', lambda t: t + '\nwindow.gameVersion = "new";\n')
    shutil.copy(os.path.join(ROOT, 'host', 'web', 'page', 'sw.js.in'), folder)
    subprocess.run(['cmake', '-DSITE_DIR=' + folder, '-P', os.path.join(ROOT, 'host', 'web', 'OfflineCache.cmake')],
                   check=True)
    # Newer than anything the browser holds, even within the second of the first visit.
    later = time.time() + 5
    for name in ('index.html', 'page.js', 'brisolane.js', 'sw.js'):
        os.utime(os.path.join(folder, name), (later, later))


# Phones and tablets: CSS size and pixel ratio.
PHONES = [(360, 800, 3), (375, 667, 2), (390, 844, 3), (412, 915, 2.625)]
TABLETS = [(768, 1024, 2), (800, 1280, 2), (820, 1180, 2)]
ART_WIDTH, ART_HEIGHT = 768, 1024
SMALLEST_TOUCH = 44  # CSS pixels a side, where the neighbours leave room


def nodes_of(dump):
    """Every node of the running scene that is drawn (its parents drawn too), parents first."""
    found = []

    def walk(node):
        if node.get('visible', True) and node.get('scale_x', 1) != 0 and node.get('scale_y', 1) != 0:
            found.append(node)
            for child in node.get('children', []):
                walk(child)
    walk(dump['nodes'])
    return found


def node_named(dump, name):
    return next((n for n in nodes_of(dump) if n.get('name') == name), None)


def controls(dump):
    return [n for n in nodes_of(dump) if 'touch' in n]


def overlap(a, b):
    w = min(a['x'] + a['w'], b['x'] + b['w']) - max(a['x'], b['x'])
    h = min(a['y'] + a['h'], b['y'] + b['h']) - max(a['y'], b['y'])
    return max(0, w) * max(0, h)


def art_capped(width, height, scale):
    """Device pixels no more than the art set of that scale fills: the smaller of its factors at most the scale."""
    magnified = min(width / ART_WIDTH, height / ART_HEIGHT) / scale
    return (width / magnified, height / magnified) if magnified > 1 else (width, height)


class Shape:
    """The page of one browser at a device's shape: the game found by name in the dump, touched there."""

    def __init__(self, game):
        self.game = game
        self.browser = game.browser

    def picture(self):
        """The canvas's box (CSS), its buffer, the CSS size of a surface pixel, the viewport, the safe area."""
        return self.browser.evaluate(
            '(function() { var r = canvas.getBoundingClientRect(), s = document.getElementById("safe")'
            '.getBoundingClientRect(); return {left: r.left, top: r.top, width: r.width, height: r.height,'
            ' buffer: [canvas.width, canvas.height], css: brisolane.cssPerPixel(), ratio: devicePixelRatio,'
            ' viewport: [innerWidth, innerHeight], safe: [s.left, s.top, s.width, s.height],'
            ' turnCard: !document.getElementById("turn").hidden}; })()')

    def to_page(self, x, y, picture=None):
        """A window pixel (origin bottom left) as a CSS point of the page."""
        p = picture or self.picture()
        return p['left'] + x * p['css'], p['top'] + p['height'] - y * p['css']

    def tap_box(self, box):
        x, y = self.to_page(box['x'] + box['w'] / 2, box['y'] + box['h'] / 2)
        self.browser.touch('touchStart', [(x, y, 1)])
        self.game.frames(1)
        self.browser.touch('touchEnd', [])
        self.game.frames(1)

    def tap(self, name):
        """Taps the middle of a control's touch area."""
        node = node_named(self.game.dump(), name)
        if node is None or 'touch' not in node:
            raise AssertionError('%s cannot be tapped now' % name)
        self.tap_box(node['touch'])

    def drag(self, name, dy):
        """Drags from the middle of a control's touch area by dy window pixels."""
        box = node_named(self.game.dump(), name)['touch']
        picture = self.picture()
        x, y = box['x'] + box['w'] / 2, box['y'] + box['h'] / 2
        self.browser.touch('touchStart', [self.to_page(x, y, picture) + (1,)])
        for step in range(1, 11):
            self.game.frames(1)
            self.browser.touch('touchMove', [self.to_page(x, y + dy * step / 10, picture) + (1,)])
        self.game.frames(1)
        self.browser.touch('touchEnd', [])
        self.game.frames(1)

    def browser_frames(self, count):
        """Lets count of the browser's frames pass, whether the game draws or waits."""
        self.browser.evaluate('new Promise(function(done) { var left = %d; (function next() {'
                              ' if (left-- <= 0) { done(true); } else { requestAnimationFrame(next); } })(); })'
                              % count)

    def screenshot(self):
        """colour(x, y, radius) around a CSS point of the page as the player sees it."""
        shot = Image.open(io.BytesIO(self.browser.screenshot())).convert('RGB')
        ratio = self.browser.evaluate('devicePixelRatio')
        return lambda x, y, radius=3: colour_around(shot, x * ratio, y * ratio, radius)


class PhonesAndTabletsTest(unittest.TestCase):
    """The game at phone and tablet shapes in one browser: each shape a fresh page."""

    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)
        cls.browser = Browser()
        cls.game = Game(cls.browser, cls.site.url)
        cls.shape = Shape(cls.game)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def open_at(self, width, height, ratio):
        self.browser.emulate(width, height, ratio)
        self.game.open()
        self.game.settle(0.5)

    def open_dress_up(self, width, height, ratio):
        self.open_at(width, height, ratio)
        self.shape.tap('playButton')
        self.game.wait_scene('LevelScreen')
        self.game.settle(1.5)
        self.shape.tap('dressupButton')
        self.game.wait_scene('DressupView')
        self.game.settle(2)

    def leave_studio(self):
        """The gear, then the house: back to the mode selection."""
        self.shape.tap('settingsItem')
        self.game.settle(0.8)
        self.shape.tap('homeItem')
        self.game.wait_scene('LevelScreen')
        self.game.settle(1.5)

    def check_layout(self, where):
        """The screen covers the safe viewport, sharp; its controls lie inside, apart, large enough."""
        p, dump = self.shape.picture(), self.game.dump()
        safe = p['safe']
        for got, wanted in zip([p['left'], p['top'], p['width'], p['height']], safe):
            self.assertAlmostEqual(got, wanted, delta=1, msg='%s: the picture %s, the safe viewport %s' % (where, p, safe))
        window = dump['window']
        need = art_capped(p['width'] * p['ratio'], p['height'] * p['ratio'], window['content_scale'])
        for got, wanted in zip(p['buffer'], need):
            self.assertLessEqual(abs(got - wanted), 0.05 * wanted, '%s: buffer %s for %s' % (where, p['buffer'], need))
        self.assertEqual([window['w'], window['h']], p['buffer'], where)
        found = controls(dump)
        self.assertTrue(found, '%s: no controls in the dump' % where)
        names = [n.get('name') or n.get('texture') or n['type'] for n in found]
        for name, node in zip(names, found):
            b = node['bounds']
            self.assertTrue(b['x'] >= -1 and b['y'] >= -1 and b['x'] + b['w'] <= window['w'] + 1
                            and b['y'] + b['h'] <= window['h'] + 1, '%s: %s lies outside: %s' % (where, name, b))
        for i in range(len(found)):
            for j in range(i + 1, len(found)):
                a, b = found[i], found[j]
                # Areas are laid out at rest: a wobbling button's turns with it. Pictures that already
                # overlap are the layout's (the dress-up hair button and next arrow at 3:4).
                if a['rotation'] % 90 or b['rotation'] % 90 or overlap(a['bounds'], b['bounds']) > 0:
                    continue
                self.assertLess(overlap(a['touch'], b['touch']), 1,
                                '%s: %s and %s overlap' % (where, names[i], names[j]))
        small = [(name, node['touch']) for name, node in zip(names, found)
                 if not self.roomy(node, [n['touch'] for n in found if n is not node], window, p['css'])]
        self.assertEqual(small, [], '%s: touch areas under %d CSS px with room to grow' % (where, SMALLEST_TOUCH))

    @staticmethod
    def roomy(node, others, window, css):
        """At least 44 CSS px a side, or held there by a neighbour or the window's edge, or cut short with
        its picture (a thumbnail half scrolled out of its panel)."""
        box, picture = node['touch'], node['bounds']

        def fits(x, w, limit):
            if box[w] * css >= SMALLEST_TOUCH - 0.5 or box[w] < picture[w] - 1:
                return True
            if box[x] < 2 or limit - (box[x] + box[w]) < 2:
                return True
            return any(overlap({**o, x: o[x] - 2, w: o[w] + 4}, box) > 0 for o in others)
        return fits('x', 'w', window['w']) and fits('y', 'h', window['h'])

    def test_the_screen_chooses_the_art_set_and_only_its_packs_travel(self):
        # shape, content scale, surface
        cases = [((768, 1024, 1), 1, [768, 1024]), ((768, 1024, 2), 2, [1536, 2048]),
                 ((820, 1180, 2), 2, [1536, 2210]), ((390, 844, 3), 1, [768, 1662])]
        sizes = {}
        for (width, height, ratio), scale, surface in cases:
            shape = '%dx%d@%g' % (width, height, ratio)
            with self.subTest(shape=shape):
                self.open_at(width, height, ratio)
                dump = self.game.dump()
                self.assertEqual(dump['window']['content_scale'], scale)
                self.assertEqual([dump['window']['w'], dump['window']['h']], surface)
                fetched = [name for name in self.browser.evaluate('Object.keys(brisolane.arrivals())')
                           if name.endswith('.pack')]
                self.assertIn('2x/shell.pack' if scale == 2 else 'shell.pack', fetched)
                self.assertEqual([name for name in fetched if name.startswith('2x/') != (scale == 2)], [])
                sizes[shape] = node_named(dump, 'musicButton')['bounds']
        # The 2x set's pictures come out at the 1x set's size in design points: twice the pixels.
        one, two = sizes['768x1024@1'], sizes['768x1024@2']
        for key in 'xywh':
            self.assertAlmostEqual(two[key], 2 * one[key], delta=2, msg=key)

    def test_every_shape_plays_by_touch_full_screen(self):
        for width, height, ratio in PHONES + TABLETS:
            with self.subTest(shape='%dx%d@%g' % (width, height, ratio)):
                self.open_at(width, height, ratio)
                self.tour('%dx%d@%g' % (width, height, ratio))

    def tour(self, shape):
        self.check_layout(shape + ' main menu')
        self.shape.tap('playButton')
        self.game.wait_scene('LevelScreen')
        self.game.settle(1.5)
        self.check_layout(shape + ' mode selection')
        self.shape.tap('makeupButton')
        self.game.wait_scene('MakeUpView')
        self.game.settle(2)
        self.check_layout(shape + ' make-up studio')
        self.turn_tool_pages_to('lipstickButton')
        self.shape.tap('lipstickButton')
        self.game.settle(0.8)
        self.shape.tap('lipstickThumbs[1]')
        self.game.wait('a lipstick on the doll', lambda d: d['look']['LipsNo'] == 2)
        self.turn_tool_pages_to('nextSceneArrow')
        self.shape.tap('nextSceneArrow')
        self.game.wait_scene('DressupView')
        self.game.settle(2)
        self.check_layout(shape + ' dress-up studio')
        self.shape.tap('dressThumbs[1]')
        self.game.wait('a dress on the doll', lambda d: d['look']['DressNo'] == 2)
        self.game.settle(1)
        slider = node_named(self.game.dump(), 'hueSlider')['touch']
        self.shape.drag('hueSlider', -slider['h'] / 4)
        self.game.wait('the dress re-coloured', lambda d: d['look']['DressPercent'] > 0)

    def turn_tool_pages_to(self, name):
        """Turns the make-up studio's tool pages on until the page with the control is shown."""
        for _ in range(6):
            node = node_named(self.game.dump(), name)
            if node and 'touch' in node:
                return
            self.shape.tap('pageNextArrow')
            self.game.settle(0.8)

    def test_a_phone_turned_sideways_waits_behind_a_card_and_goes_on_when_turned_back(self):
        self.open_dress_up(390, 844, 3)
        self.shape.tap('dressThumbs[1]')
        self.game.wait('a dress on the doll', lambda d: d['look']['DressNo'] == 2)
        before, upright = self.game.dump(), self.shape.picture()
        self.assertFalse(upright['turnCard'])

        self.browser.emulate(844, 390, 3)
        self.shape.browser_frames(10)
        turned = self.shape.picture()
        self.assertTrue(turned['turnCard'])
        waiting = self.game.dump()
        self.shape.browser_frames(20)
        self.assertEqual(self.game.dump()['time'], waiting['time'], 'the game went on behind the card')
        # The waiting picture is shown whole behind the card.
        self.assertLessEqual(turned['height'], 390 + 0.5)
        self.assertLessEqual(turned['left'] + turned['width'], 844 + 0.5)

        self.browser.emulate(390, 844, 3)
        self.game.settle(0.5)
        back = self.shape.picture()
        self.assertFalse(back['turnCard'])
        self.assertEqual(back['buffer'], upright['buffer'])
        after = self.game.dump()
        self.assertEqual(after['scene'], 'DressupView')
        self.assertEqual(after['look'], before['look'])
        self.shape.tap('dressThumbs[2]')
        self.game.wait('another dress', lambda d: d['look']['DressNo'] == 3)

    def test_a_tablet_turned_shows_the_game_whole_with_its_colours_beside_it(self):
        self.open_dress_up(820, 1180, 2)
        layout = self.game.dump()['window']

        self.browser.emulate(1180, 820, 2)
        self.game.settle(1)
        p = self.shape.picture()
        self.assertFalse(p['turnCard'])
        self.check_shown_whole(p, layout, 'the tablet turned')
        seen = self.shape.screenshot()
        band = p['height'] / 32  # the page is handed the edges in bands
        for y in (p['top'] + p['height'] * 0.3, p['top'] + p['height'] * 0.7):
            # Beside the picture, the colour of its outermost pixels thereabouts.
            for side, edge in ((p['left'] / 2, p['left'] + 0.5), ((p['left'] + p['width'] + 1180) / 2,
                                                                    p['left'] + p['width'] - 0.5)):
                beside = seen(side, y)
                nearest = min(distance(beside, seen(edge, y + dy * band / 4, 0)) for dy in range(-4, 5))
                self.assertNotEqual(beside, (0, 0, 0), 'black beside the game at %d,%d' % (side, y))
                self.assertLess(nearest, 60, 'beside the game at %d,%d: %s' % (side, y, beside))
        # Taps land on the running screen, and the next screen takes the new shape.
        self.shape.tap('dressThumbs[1]')
        self.game.wait('a dress on the doll', lambda d: d['look']['DressNo'] == 2)
        self.leave_studio()
        sideways = self.game.dump()['window']
        # The largest 3:4 box at the tablet's height, sharp with the 2x set.
        self.assertEqual(sideways['content_scale'], 2)
        self.assertEqual([sideways['w'], sideways['h']], [1230, 1640])

        self.browser.emulate(820, 1180, 2)
        self.game.settle(0.5)
        self.check_shown_whole(self.shape.picture(), sideways, 'the tablet upright again')
        self.shape.tap('homeButton')
        self.game.wait_scene('MainScreen')
        self.game.settle(0.5)
        self.check_layout('the tablet upright again, the next screen')

    def check_shown_whole(self, p, layout, where):
        """The picture keeps its layout's shape, lies whole in the viewport, centred, sharp."""
        vw, vh = p['viewport']
        self.assertAlmostEqual(p['width'] / p['height'], layout['w'] / layout['h'], delta=0.01, msg=where)
        self.assertTrue(p['left'] >= -0.5 and p['top'] >= -0.5 and p['left'] + p['width'] <= vw + 0.5
                        and p['top'] + p['height'] <= vh + 0.5, '%s: %s' % (where, p))
        self.assertTrue(abs(p['width'] - vw) < 1 or abs(p['height'] - vh) < 1, '%s: not as large as fits' % where)
        self.assertAlmostEqual(p['left'] * 2 + p['width'], vw, delta=1, msg=where)
        need = art_capped(p['width'] * p['ratio'], p['height'] * p['ratio'], layout['content_scale'])
        for got, wanted in zip(p['buffer'], need):
            self.assertLessEqual(abs(got - wanted), 0.05 * wanted, '%s: buffer %s for %s' % (where, p['buffer'], need))
        self.assertAlmostEqual(p['css'] * layout['w'], p['width'], delta=0.5, msg=where)

    def test_a_viewport_changed_mid_screen_keeps_the_screen_whole_sharp_and_touchable(self):
        self.open_dress_up(375, 1024, 2)
        layout = self.game.dump()['window']
        self.browser.emulate(768, 1024, 2)
        self.game.settle(0.5)
        self.check_shown_whole(self.shape.picture(), layout, 'widened')
        self.shape.tap('dressThumbs[1]')
        self.game.wait('a dress on the doll', lambda d: d['look']['DressNo'] == 2)
        # A phone with a notch and a home indicator: the screen moves clear of them, the insets take its
        # colours.
        self.browser.emulate(390, 844, 3)
        self.browser.evaluate('document.documentElement.style.setProperty("--safe-top", "44px"),'
                              'document.documentElement.style.setProperty("--safe-bottom", "34px"),'
                              'window.dispatchEvent(new Event("resize"))')
        self.game.settle(0.5)
        p = self.shape.picture()
        self.assertGreaterEqual(p['top'], 44 - 0.5)
        self.assertLessEqual(p['top'] + p['height'], 844 - 34 + 0.5)
        seen = self.shape.screenshot()
        x = p['left'] + p['width'] / 2
        self.assertLess(distance(seen(x, 20), seen(x, p['top'] + 0.5, 0)), 90, 'the notch is not in the top colour')
        self.assertLess(distance(seen(x, 844 - 15), seen(x, p['top'] + p['height'] - 0.5, 0)), 90)
        self.leave_studio()
        self.check_layout('the next screen after the change')


if __name__ == '__main__':
    SITE = os.path.abspath(sys.argv.pop(1))
    engine = sys.argv.pop(1)
    programs, cases = ENGINES[engine]
    missing = [p for p in programs if not shutil.which(p)]
    if missing:
        print('web test skipped: %s: %s not installed (scripts/setup installs it)' % (engine, ', '.join(missing)))
        sys.exit(77)
    unittest.main(defaultTest=[case.__name__ for case in cases], verbosity=2)
