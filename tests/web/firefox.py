"""Firefox in a window of its own X display, driven through its WebDriver BiDi server (headless Firefox
draws no WebGL here). The same page calls as browser.Browser."""
import base64
import json
import os
import subprocess
import tempfile
import time

from browser import EVALUATE_AS_JSON, Connection, Fingers, Page, mouse_change, pointer_actions

PROGRAM = 'firefox-esr'


class Firefox(Page):
    """A fresh Firefox with one page of a given viewport on an X display; downloads land in a folder."""

    def __init__(self, display, width=768, height=1024):
        self.profile = tempfile.mkdtemp(prefix='brisolane-firefox-')
        self.downloads = os.path.join(self.profile, 'downloads')
        os.makedirs(self.downloads)
        self.log = open(os.path.join(self.profile, 'firefox.log'), 'w+')
        self.process = subprocess.Popen([PROGRAM, '--remote-debugging-port=0', '--profile', self.profile,
                                         '--no-remote', '--new-instance', 'about:blank'],
                                        env=dict(os.environ, DISPLAY=display), stdout=self.log,
                                        stderr=subprocess.STDOUT)
        try:
            self.bidi = Connection('ws://127.0.0.1:%d/session' % self._bidi_port())
            self.bidi.send('session.new', capabilities={})
            self.context = self.bidi.send('browsingContext.getTree')['contexts'][0]['context']
            self.bidi.send('browsingContext.setViewport', context=self.context,
                           viewport={'width': width, 'height': height}, devicePixelRatio=1)
            self.bidi.send('browser.setDownloadBehavior',
                           downloadBehavior={'type': 'allowed', 'destinationFolder': self.downloads})
            self.bidi.send('session.subscribe', events=['log.entryAdded', 'browsingContext.downloadEnd'])
        except Exception:
            self.close()
            raise
        self.fingers = Fingers()
        self.done = []

    def _bidi_port(self):
        server_file = os.path.join(self.profile, 'WebDriverBiDiServer.json')
        for _ in range(1200):
            try:
                with open(server_file) as f:
                    return json.load(f)['ws_port']
            except (OSError, ValueError, KeyError):
                pass  # not written yet, or half written
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        self.log.seek(0)
        raise RuntimeError('firefox did not start:\n' + self.log.read()[-3000:])

    def close(self):
        if getattr(self, 'bidi', None):
            try:
                self.bidi.send('browser.close')
            except Exception:
                pass  # it went while answering
            self.bidi.close()
        self.end(self.profile)

    def evaluate(self, expression):
        result = self.bidi.send('script.callFunction', functionDeclaration=EVALUATE_AS_JSON,
                                arguments=[{'type': 'string', 'value': expression}], awaitPromise=True,
                                target={'context': self.context})
        if result['type'] != 'success':
            raise RuntimeError('%s: %s' % (expression, result.get('exceptionDetails')))
        return json.loads(result['result']['value'])

    def navigate(self, url):
        self.bidi.send('browsingContext.navigate', context=self.context, url=url, wait='none')

    def reload(self):
        self.bidi.send('browsingContext.reload', context=self.context, wait='none')

    def downloaded(self, name):
        self.bidi.poll()
        self.done += [e['params'].get('filepath') for e in self.bidi.take('browsingContext.downloadEnd')
                      if e['params'].get('status') == 'complete']
        path = os.path.join(self.downloads, name)
        return path in self.done and os.path.exists(path)

    def screenshot(self):
        return base64.b64decode(self.bidi.send('browsingContext.captureScreenshot', context=self.context)['data'])

    def touch(self, kind, points):
        """Its driver's touch pointers, which Firefox delivers to the page as touch events."""
        self._perform(pointer_actions('finger', 'touch', *self.fingers.change(kind, points)))

    def mouse(self, kind, x, y):
        self._perform(pointer_actions('mouse', 'mouse', *mouse_change(kind, x, y)))

    def _perform(self, actions):
        if actions:
            self.bidi.send('input.performActions', context=self.context, actions=actions)

    def console_entries(self):
        self.bidi.poll()
        kinds = {'warn': 'warning'}
        return [(kinds.get(e['params'].get('method'), e['params'].get('method') or e['params']['level']),
                 e['params'].get('text') or '') for e in self.bidi.take('log.entryAdded')]
