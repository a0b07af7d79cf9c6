"""WebKitGTK's browser in a window of its own X display, driven through WebKitWebDriver (WebDriver classic:
HTTP and JSON). The same page calls as browser.Browser."""
import base64
import json
import os
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

from browser import EVALUATE_AS_JSON, Fingers, Page, mouse_change, pointer_actions

PROGRAM = 'WebKitWebDriver'
PATIENCE_MS = 120000

# Its driver turns touch pointers into mouse events, so a finger is real TouchEvents sent to the page:
# the touches still down, and the changed ones, each aimed at what was under it when it came down.
SEND_TOUCH = '''function(kind, touches, changed) {
  var targets = window.testTouchTargets || (window.testTouchTargets = {});
  function touch(p) {
    var target = targets[p[2]] || (targets[p[2]] = document.elementFromPoint(p[0], p[1]) || document.body);
    return document.createTouch(window, target, p[2], p[0] + scrollX, p[1] + scrollY, p[0], p[1]);
  }
  function list(items) { return document.createTouchList.apply(document, items); }
  var down = touches.map(touch), moved = changed.map(touch), target = moved[0].target;
  if (kind === 'touchend') {
    changed.forEach(function(p) { delete targets[p[2]]; });
  }
  target.dispatchEvent(new TouchEvent(kind, {bubbles: true, cancelable: true, touches: list(down),
    targetTouches: list(down.filter(function(t) { return t.target === target; })), changedTouches: list(moved)}));
}'''


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class WebKit(Page):
    """A fresh WebKitGTK browser with one page of a given viewport on an X display; downloads land in a
    folder."""

    def __init__(self, display, width=768, height=1024):
        self.home = tempfile.mkdtemp(prefix='brisolane-webkit-')
        self.downloads = os.path.join(self.home, 'downloads')
        os.makedirs(os.path.join(self.home, '.config'))
        os.makedirs(self.downloads)
        # The browser downloads into the user's download folder, here a folder of this run's own.
        with open(os.path.join(self.home, '.config', 'user-dirs.dirs'), 'w') as f:
            f.write('XDG_DOWNLOAD_DIR="$HOME/downloads"\n')
        self.log = open(os.path.join(self.home, 'webkit.log'), 'w+')
        env = dict(os.environ, DISPLAY=display, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, '.config'),
                   XDG_CACHE_HOME=os.path.join(self.home, '.cache'),
                   XDG_DATA_HOME=os.path.join(self.home, '.local', 'share'))
        self._start_driver(env)
        try:
            try:
                session = self._new_session()
            except TimeoutError:
                # A browser that hangs while it starts (seen once on a machine under heavy load) is
                # started again once, on a fresh driver.
                self.process.kill()
                self.process.wait()
                self._start_driver(env)
                session = self._new_session()
            self.session = '/session/' + session['sessionId']
            # The viewport of that size: the window is larger by its frame.
            frame = self._call('return [outerWidth - innerWidth, outerHeight - innerHeight];')
            self._request('POST', self.session + '/window/rect',
                          {'width': width + frame[0], 'height': height + frame[1]})
        except Exception:
            self.close()
            raise
        self.fingers = Fingers()

    def _start_driver(self, env):
        """WebKitWebDriver on a free port, answering."""
        for _ in range(3):  # the free port may be taken meanwhile
            port = free_port()
            self.process = subprocess.Popen([PROGRAM, '--port=%d' % port], env=env, stdout=self.log,
                                            stderr=subprocess.STDOUT)
            self.base = 'http://127.0.0.1:%d' % port
            if self._driver_ready():
                break
            self.process.kill()
            self.process.wait()
        else:
            self.log.seek(0)
            raise RuntimeError('WebKitWebDriver did not start:\n' + self.log.read()[-3000:])

    def _new_session(self):
        return self._request('POST', '/session', {'capabilities': {'alwaysMatch': {
            'timeouts': {'script': PATIENCE_MS}}}})

    def _driver_ready(self):
        for _ in range(600):
            if self.process.poll() is not None:
                return False
            try:
                urllib.request.urlopen(self.base + '/status', timeout=5).close()
                return True
            except OSError:
                time.sleep(0.05)
        return False

    def _request(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={'Content-Type': 'application/json'})
        try:
            with urllib.request.urlopen(request, timeout=PATIENCE_MS / 1000 + 30) as answer:
                return json.load(answer)['value']
        except urllib.error.HTTPError as error:
            value = json.load(error).get('value', {})
            raise RuntimeError('%s %s: %s %s' % (method, path, value.get('error'), value.get('message')))

    def _call(self, script, *args):
        return self._request('POST', self.session + '/execute/sync', {'script': script, 'args': list(args)})

    def close(self):
        if getattr(self, 'session', None):
            try:
                self._request('DELETE', self.session)
            except (RuntimeError, OSError):
                pass  # the browser went already
        self.end(self.home)

    def evaluate(self, expression):
        answer = self._request('POST', self.session + '/execute/async', {
            'script': 'var done = arguments[1]; (%s)(arguments[0]).then(done, function(e) {'
                      ' done({error: String(e)}); });' % EVALUATE_AS_JSON, 'args': [expression]})
        if isinstance(answer, dict):
            raise RuntimeError('%s: %s' % (expression, answer['error']))
        return json.loads(answer)

    def navigate(self, url):
        self._request('POST', self.session + '/url', {'url': url})

    def reload(self):
        self._request('POST', self.session + '/refresh', {})

    def downloaded(self, name):
        """True once a picture of that name is whole: the browser writes a download in place and tells no
        one when it is done, but a JPEG ends with its end marker, which its coded data never holds."""
        try:
            with open(os.path.join(self.downloads, name), 'rb') as f:
                f.seek(-2, os.SEEK_END)
                return f.read() == b'\xff\xd9'
        except OSError:
            return False  # not there yet, or shorter than a marker

    def screenshot(self):
        return base64.b64decode(self._request('GET', self.session + '/screenshot'))

    def touch(self, kind, points):
        lifted, placed, moved = self.fingers.change(kind, points)
        changed = {'touchStart': placed, 'touchMove': moved, 'touchEnd': lifted}[kind]
        if not changed:
            return
        self._call('(%s).apply(null, arguments);' % SEND_TOUCH, kind.lower(),
                   [list(p) for p in points], [list(p) for p in changed])

    def mouse(self, kind, x, y):
        actions = pointer_actions('mouse', 'mouse', *mouse_change(kind, x, y))
        self._request('POST', self.session + '/actions', {'actions': actions})

    def console_entries(self):
        """Nothing: its driver shows the page's console to no one (failures show the game's own log)."""
        return []
