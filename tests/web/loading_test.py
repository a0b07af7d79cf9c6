#!/usr/bin/python3
"""A first visit on a phone (390 x 844 at 3 pixels a point) through a throttled link: what travels before
the main menu and in the whole visit with both studios entered, and in which order. The times (first
painted frame, main menu) are measured and printed beside their budgets and floors; only bytes and order
are asserted, so a loaded machine cannot fail it. A tablet at 2 pixels a point, which takes the 2x art
set, makes the same whole visit: its bytes are asserted against a budget of its own.

Usage: loading_test.py SITE_DIR [unittest options]
"""
import os
import sys
import time
import unittest

from browser import Browser, Site
from web_test import PATIENCE, Game

SITE = None
MB = 1e6
# Link: bits a second, seconds of latency, and the budgets of the first painted frame and the main menu.
LINKS = {
    '9 Mbit/s, 40 ms': (9e6, 0.040, 1.0, 4.5),
    '1.6 Mbit/s, 150 ms': (1.6e6, 0.150, 2.0, 15.0),
}
MENU_BUDGET = 2 * MB
VISIT_BUDGET = 8 * MB
TABLET_VISIT_BUDGET = 12 * MB
# What the main menu cannot do without: the page, the game's code, the splash picture and the menus' art.
MENU_NEEDS = ('/', '/page.js', '/loader.js', '/brisolane.js', '/brisolane.wasm', '/splash.webp', '/shell.pack')
# The page's own files come before its service worker exists; with the browser's cache off the worker
# cannot take them from it and fetches them again (a few kilobytes).
PAGE_FILES = ('/', '/loader.js', '/page.js', '/page.css', '/manifest.webmanifest', '/icon.png', '/sw.js')
MENU_WATCH = '''(function watch() {
  if (window.brisolane && brisolane.screen() === 'MainScreen') {
    window.menuFrameAt = performance.now();
    return;
  }
  requestAnimationFrame(watch);
})();'''


class Throttle:
    """The link for the page and for every worker it starts (the service worker fetches for the page),
    each with the browser's cache off."""

    def __init__(self, browser, bits, latency):
        self.browser = browser
        self.conditions = dict(offline=False, latency=latency * 1000, downloadThroughput=bits / 8,
                               uploadThroughput=bits / 8)
        browser.browser.send('Target.setAutoAttach', autoAttach=True, waitForDebuggerOnStart=True, flatten=True)
        self.apply(browser.page, None)
        self.workers = 0

    def apply(self, connection, session):
        connection.send('Network.enable', session=session)
        connection.send('Network.setCacheDisabled', cacheDisabled=True, session=session)
        connection.send('Network.emulateNetworkConditions', session=session, **self.conditions)

    def pump(self):
        """Throttles the workers started since, and lets them run."""
        self.browser.browser.poll()
        for event in self.browser.browser.take('Target.attachedToTarget'):
            session = event['params']['sessionId']
            if event['params']['targetInfo']['type'] in ('service_worker', 'worker', 'shared_worker'):
                self.apply(self.browser.browser, session)
                self.workers += 1
            self.browser.browser.send('Runtime.runIfWaitingForDebugger', session=session)


def wait_for(browser, expression, pump):
    deadline = time.monotonic() + PATIENCE * 3
    while time.monotonic() < deadline:
        pump()
        value = browser.evaluate(expression)
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError('gave up waiting for ' + expression)


def sent(answers):
    return sum(size for _, code, size in answers if code != 304)


def sent_twice(answers):
    """The files but the page's own that were sent more than once, with how often."""
    counts = {}
    for path, code, _ in answers:
        if code != 304 and path not in PAGE_FILES:
            counts[path.split('?')[0]] = counts.get(path.split('?')[0], 0) + 1
    return {p: n for p, n in counts.items() if n > 1}


class FirstVisitTest(unittest.TestCase):
    def visit(self, link, screen=(390, 844, 3)):
        bits, latency, paint_budget, menu_budget = LINKS[link]
        site = Site(SITE, counted=True)
        self.addCleanup(site.close)
        browser = Browser(*screen, mobile=True)
        self.addCleanup(browser.close)
        throttle = Throttle(browser, bits, latency)
        browser.before_every_page(MENU_WATCH)
        browser.navigate(site.url)
        menu_at = wait_for(browser, 'window.menuFrameAt || 0', throttle.pump) / 1000
        paint_at = browser.evaluate('(performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime'
                                    ' || 0') / 1000

        game = Game(browser, site.url)
        game.settle(0.5)
        game.tap(550, 470)  # play
        game.wait_scene('LevelScreen')
        game.settle(1.5)
        game.tap(317, 352)  # the make-up studio, entered once its pack is in
        game.wait_scene('MakeUpView')
        game.settle(1)
        game.tap(709, 966)  # settings
        game.settle(0.8)
        game.tap(200, 966)  # home
        game.wait_scene('LevelScreen')
        game.settle(1.5)
        game.tap(168, 924)  # the dress-up studio
        game.wait_scene('DressupView')
        self.assertTrue(wait_for(browser, 'brisolane.offlineReady()', throttle.pump))
        time.sleep(1)  # the server's last lines
        arrivals = browser.evaluate('brisolane.arrivals()')
        # The server sends as fast as it can and the browser slows the link down, so what came before the
        # menu is told by the page: every file but those its loader asked for after the menu was built.
        after_menu = ['/' + name for name, times in arrivals.items()
                      if name != 'menu' and times['requested'] > arrivals['menu']['arrived']]
        before_menu = [answer for answer in site.answers if answer[0].split('?')[0] not in after_menu]
        return dict(menu_at=menu_at, paint_at=paint_at, before_menu=before_menu, visit=list(site.answers),
                    arrivals=arrivals, budgets=(paint_budget, menu_budget), bits=bits, latency=latency,
                    workers=throttle.workers, packs=browser.evaluate('brisolane.packs()'),
                    dump=game.dump())

    def check(self, link):
        seen = self.visit(link)
        menu_bytes, visit_bytes = sent(seen['before_menu']), sent(seen['visit'])
        needs = sum(size for path, code, size in seen['visit'] if path.split('?')[0] in MENU_NEEDS and code == 200)
        floor = needs * 8 / seen['bits'] + 2 * seen['latency']
        paint_budget, menu_budget = seen['budgets']
        print('\n%s on a 390x844 @3 phone:' % link)
        print('  first painted frame  %5.2f s   budget %.1f s' % (seen['paint_at'], paint_budget))
        print('  main menu tappable   %5.2f s   budget %.1f s, floor %.2f s (%.2f MB it needs) + the splash\'s wait'
              % (seen['menu_at'], menu_budget, floor, needs / MB))
        print('  bytes before menu    %5.2f MB  budget %.1f MB' % (menu_bytes / MB, MENU_BUDGET / MB))
        print('  whole first visit    %5.2f MB  budget %.1f MB' % (visit_bytes / MB, VISIT_BUDGET / MB))
        print('  arrivals (s): ' + ', '.join('%s %.2f' % (name, times['arrived'] / 1000)
                                             for name, times in sorted(seen['arrivals'].items(),
                                                                       key=lambda item: item[1]['arrived'])))

        self.assertGreaterEqual(seen['workers'], 1, 'the service worker was not throttled')
        self.assertLessEqual(menu_bytes, MENU_BUDGET)
        self.assertLessEqual(visit_bytes, VISIT_BUDGET)
        self.assertEqual(sent_twice(seen['visit']), {}, 'files sent more than once')
        # The order: the splash picture, the code, the menus' art; the studios' art only behind the menu.
        arrivals = seen['arrivals']
        arrived = lambda name: arrivals[name]['arrived']
        self.assertLess(arrived('splash.webp'), arrivals['brisolane.wasm']['requested'])
        self.assertLessEqual(arrived('brisolane.wasm'), arrivals['shell.pack']['requested'])
        for pack in ('studio.pack', 'makeup.pack', 'dressup.pack'):
            self.assertGreaterEqual(arrivals[pack]['requested'], arrived('menu'), pack + ' came before the menu')
        self.assertEqual(seen['packs'], ['shell', 'studio', 'makeup', 'dressup'])
        errors = [line for line in seen['dump']['log'] if line.startswith('[error]')]
        self.assertEqual(errors, [])

    def test_at_9_mbit(self):
        self.check('9 Mbit/s, 40 ms')

    def test_at_1_6_mbit(self):
        self.check('1.6 Mbit/s, 150 ms')

    def test_a_tablet_takes_the_2x_set_alone(self):
        seen = self.visit('9 Mbit/s, 40 ms', screen=(768, 1024, 2))
        visit_bytes = sent(seen['visit'])
        print('\n9 Mbit/s, 40 ms on a 768x1024 @2 tablet (the 2x set):')
        print('  whole first visit    %5.2f MB  budget %.1f MB' % (visit_bytes / MB, TABLET_VISIT_BUDGET / MB))
        self.assertEqual(seen['dump']['window']['content_scale'], 2)
        self.assertLessEqual(visit_bytes, TABLET_VISIT_BUDGET)
        self.assertEqual(sent_twice(seen['visit']), {}, 'files sent more than once')
        paths = [path.split('?')[0] for path, code, _ in seen['visit'] if code != 304]
        self.assertEqual([p for p in paths if p.endswith('.pack') and not p.startswith('/2x/')], [],
                         'the 1x set travelled too')
        self.assertEqual(seen['packs'], ['shell', 'studio', 'makeup', 'dressup'])


if __name__ == '__main__':
    SITE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
