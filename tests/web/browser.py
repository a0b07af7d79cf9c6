"""The web build served on 127.0.0.1, headless Chromium driven through the DevTools protocol, and what
the drivers of the other engines (firefox.py, webkit.py) share.

Every browser class offers the same page calls: navigate, reload, evaluate, screenshot, touch, mouse,
downloaded, console_entries, close. Small on purpose: one page, commands with their answers, events kept
until asked for.
"""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVE = os.path.join(ROOT, 'host', 'web', 'serve.py')


# Runs an expression in the page's global scope (statements too) and answers its value, promises awaited,
# as JSON text: the drivers that answer remote objects of their own need no decoder for them.
EVALUATE_AS_JSON = ('function(expression) { return new Promise(function(resolve) { resolve((0, eval)(expression)); })'
                    '.then(function(value) { return JSON.stringify(value === undefined ? null : value); }); }')


class Fingers:
    """The fingers down, so that a touch given as every finger still down (as the DevTools protocol takes it)
    becomes the fingers that were lifted, the ones put down and the ones that moved."""

    def __init__(self):
        self.down = {}

    def change(self, kind, points):
        """Returns the points lifted (where they were), placed and moved, and keeps the new state; points are
        (x, y, id)."""
        now = {i: (x, y) for (x, y, i) in points}
        lifted = [self.down[i] + (i,) for i in self.down if i not in now]
        placed = [(x, y, i) for (x, y, i) in points if i not in self.down]
        moved = [(x, y, i) for (x, y, i) in points if i in self.down and kind == 'touchMove']
        self.down = now
        return lifted, placed, moved


def pointer_actions(source, pointer_type, lifted, placed, moved):
    """WebDriver input sources (the same in its classic and BiDi protocols) for one touch or mouse change."""
    sources = []
    for x, y, i in placed:
        sources.append((i, [{'type': 'pointerMove', 'x': round(x), 'y': round(y), 'duration': 0},
                            {'type': 'pointerDown', 'button': 0}]))
    for x, y, i in moved:
        sources.append((i, [{'type': 'pointerMove', 'x': round(x), 'y': round(y), 'duration': 0}]))
    for _, _, i in lifted:
        sources.append((i, [{'type': 'pointerUp', 'button': 0}]))
    return [{'type': 'pointer', 'id': '%s%d' % (source, i), 'parameters': {'pointerType': pointer_type},
             'actions': actions} for i, actions in sources]


def mouse_change(kind, x, y):
    """A mouse press or release as the (lifted, placed, moved) of pointer_actions."""
    return {'down': ([], [(x, y, 0)], []), 'up': ([(x, y, 0)], [], [])}[kind]


def chromium_flags(profile, downloads_off=False):
    flags = [
        '--headless=new',
        # WebGL on the CPU: SwiftShader through ANGLE, allowed without a GPU.
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--no-first-run', '--no-default-browser-check', '--disable-quic', '--disable-extensions',
        '--disable-features=Translate,MediaRouter,OptimizationHints',
        '--autoplay-policy=user-gesture-required',
        '--remote-debugging-port=0', '--user-data-dir=' + profile,
    ]
    if os.geteuid() == 0:
        flags.append('--no-sandbox')  # Chromium refuses to run as root inside its sandbox
    return flags


class Site:
    """The site folder served by host/web/serve.py on a free port; counted, it tells the bytes it sent."""

    def __init__(self, folder, counted=False):
        env = dict(os.environ, BRISOLANE_SERVE_LOG='1') if counted else None
        self.process = subprocess.Popen(['/usr/bin/python3', SERVE, folder, '--port', '0'], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE if counted else None,
                                        text=True)
        self.answers = []
        if counted:
            threading.Thread(target=self._count, daemon=True).start()
        line = self.process.stdout.readline()
        match = re.search(r'(http://127\.0\.0\.1:\d+/)', line)
        if not match:
            self.close()
            raise RuntimeError('the site server did not start: ' + line)
        self.url = match.group(1)

    def _count(self):
        for line in self.process.stderr:
            parts = line.split()
            if len(parts) == 4 and parts[0] == 'served':
                self.answers.append((parts[1], int(parts[2]), int(parts[3])))

    def bytes_sent(self):
        return sum(size for _, _, size in self.answers)

    def close(self):
        self.process.terminate()
        self.process.wait()
        for stream in (self.process.stdout, self.process.stderr):
            if stream:
                stream.close()


class Connection:
    """One DevTools or WebDriver BiDi websocket: commands and the events that came meanwhile."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def send(self, method, session=None, **params):
        """A command, to the target of an attached session when given; returns its answer."""
        self.next_id += 1
        wanted = self.next_id
        message = {'id': wanted, 'method': method, 'params': params}
        if session:
            message['sessionId'] = session
        self.socket.send(json.dumps(message))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == wanted:
                if 'error' in message:
                    raise RuntimeError('%s: %s %s' % (method, message['error'], message.get('message', '')))
                return message.get('result', {})
            if 'method' in message:
                self.events.append(message)

    def poll(self):
        """Reads the events that are waiting, without blocking long."""
        self.socket.settimeout(0.05)
        try:
            while True:
                message = json.loads(self.socket.recv())
                if 'method' in message:
                    self.events.append(message)
        except websocket.WebSocketTimeoutException:
            pass
        finally:
            self.socket.settimeout(120)

    def take(self, method):
        found = [e for e in self.events if e['method'] == method]
        self.events = [e for e in self.events if e['method'] != method]
        return found

    def close(self):
        self.socket.close()


class Page:
    """What every driver's page answers alike."""

    def console(self):
        """The page's console lines so far."""
        return [text for _, text in self.console_entries()]

    def end(self, folder):
        """Ends the browser's process (killed if it lingers), closes its log and removes its folder."""
        self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(folder, ignore_errors=True)


class Browser(Page):
    """A fresh headless Chromium with one page of a given viewport; downloads land in a folder."""

    def __init__(self, width=768, height=1024, scale=1, mobile=False):
        self.profile = tempfile.mkdtemp(prefix='brisolane-chromium-')
        self.downloads = os.path.join(self.profile, 'downloads')
        os.makedirs(self.downloads)
        self.log = open(os.path.join(self.profile, 'chromium.log'), 'w+')
        self.process = subprocess.Popen(['chromium'] + chromium_flags(self.profile) + ['about:blank'],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.port = self._devtools_port()
        version = json.load(urllib.request.urlopen('http://127.0.0.1:%d/json/version' % self.port))
        self.browser = Connection(version['webSocketDebuggerUrl'])
        self.browser.send('Browser.setDownloadBehavior', behavior='allow', downloadPath=self.downloads,
                          eventsEnabled=True)
        pages = json.load(urllib.request.urlopen('http://127.0.0.1:%d/json/list' % self.port))
        page = [p for p in pages if p['type'] == 'page'][0]
        self.page = Connection(page['webSocketDebuggerUrl'])
        self.page.send('Page.enable')
        self.page.send('Runtime.enable')
        self.page.send('Emulation.setDeviceMetricsOverride', width=width, height=height,
                       deviceScaleFactor=scale, mobile=mobile)
        self.page.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def emulate(self, width, height, scale, mobile=True):
        """A device's viewport: CSS size, pixel ratio, and a phone's or tablet's browser when mobile."""
        orientation = {'type': 'portraitPrimary', 'angle': 0} if height >= width else \
            {'type': 'landscapePrimary', 'angle': 90}
        self.page.send('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=scale,
                       mobile=mobile, screenWidth=width, screenHeight=height, screenOrientation=orientation)

    def _devtools_port(self):
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        for _ in range(600):
            if os.path.exists(port_file):
                with open(port_file) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        self.log.seek(0)
        raise RuntimeError('chromium did not start:\n' + self.log.read()[-3000:])

    def close(self):
        for connection in (getattr(self, 'page', None), getattr(self, 'browser', None)):
            if connection:
                connection.close()
        self.end(self.profile)

    def evaluate(self, expression):
        result = self.page.send('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def navigate(self, url):
        self.page.send('Page.navigate', url=url)

    def reload(self):
        self.page.send('Page.reload', ignoreCache=False)

    def downloaded(self, name):
        """True once the browser has finished a download of that name."""
        self.browser.poll()
        done = [e for e in self.browser.events if e['method'] == 'Browser.downloadProgress'
                and e['params'].get('state') == 'completed']
        return bool(done) and os.path.exists(os.path.join(self.downloads, name))

    def screenshot(self):
        """The page as PNG bytes."""
        return base64.b64decode(self.page.send('Page.captureScreenshot', format='png')['data'])

    def touch(self, kind, points):
        """One touch event: kind is touchStart, touchMove, touchEnd; points are (x, y, id) in CSS pixels."""
        self.page.send('Input.dispatchTouchEvent', type=kind,
                       touchPoints=[{'x': x, 'y': y, 'id': i} for (x, y, i) in points])

    def mouse(self, kind, x, y):
        """The left button pressed (down) or released (up) at a CSS pixel."""
        self.page.send('Input.dispatchMouseEvent', type={'down': 'mousePressed', 'up': 'mouseReleased'}[kind],
                       x=x, y=y, button='left', clickCount=1)

    def console_entries(self):
        """The page's console lines so far, each as (kind, text): kind is log, warning, error..."""
        self.page.poll()
        entries = []
        for event in self.page.take('Runtime.consoleAPICalled'):
            text = ' '.join(str(a.get('value', a.get('description', ''))) for a in event['params']['args'])
            entries.append((event['params']['type'], text))
        return entries

    def before_every_page(self, script):
        """Runs a script in every page the browser opens from now on, before the page's own."""
        self.page.send('Page.addScriptToEvaluateOnNewDocument', source=script)
