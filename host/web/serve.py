#!/usr/bin/python3
"""Serves the web build's site on 127.0.0.1 and prints its address.

Text, scripts, the WebAssembly and the packs of art go out gzip-compressed when the browser accepts it
(as any static host would send them; each file compressed once). Every answer asks the browser to check back,
so a new build shows at once; the service worker keeps the files for offline play.
"""
import argparse
import email.utils
import gzip
import http.server
import os
import sys
import threading

COMPRESSIBLE = ('.html', '.js', '.css', '.wasm', '.json', '.webmanifest', '.pack')
TYPES = {'.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream'}


_compressed = {}
_compressed_lock = threading.Lock()


def compressed(path, modified):
    """The file's gzip bytes, made once for each version of it."""
    key = (path, modified)
    with _compressed_lock:
        body = _compressed.get(key)
    if body is None:
        with open(path, 'rb') as f:
            body = gzip.compress(f.read(), 6)
        with _compressed_lock:
            _compressed[key] = body
    return body


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        accepts = 'gzip' in self.headers.get('Accept-Encoding', '')
        if not (accepts and path.endswith(COMPRESSIBLE) and os.path.isfile(path)):
            return super().do_GET()
        # Like the plain files: a browser that has the file already is told it has not changed.
        modified = int(os.stat(path).st_mtime)
        since = self.headers.get('If-Modified-Since')
        try:
            if since and email.utils.parsedate_to_datetime(since).timestamp() >= modified:
                self.send_response(304)
                self.end_headers()
                return
        except (TypeError, ValueError):
            pass
        body = compressed(path, os.stat(path).st_mtime_ns)
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Last-Modified', self.date_time_string(modified))
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_response(self, code, message=None):
        self.answer_code = code
        self.body_length = 0
        super().send_response(code, message)

    def send_header(self, keyword, value):
        if keyword == 'Content-Length':
            self.body_length = int(value)
        super().send_header(keyword, value)

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()
        # BRISOLANE_SERVE_LOG=1: one line an answer with the bytes of its body, for measuring transfers.
        if os.environ.get('BRISOLANE_SERVE_LOG'):
            sys.stderr.write('served %s %s %d\n' % (self.path, self.answer_code, self.body_length))
            sys.stderr.flush()

    def log_request(self, code='-', size='-'):
        pass

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('site', help='the site folder (build/web/site)')
    parser.add_argument('--port', type=int, default=8000, help='0 picks a free port')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, 'index.html')):
        sys.exit('serve: no site in %s' % args.site)
    handler = lambda *a, **k: SiteHandler(*a, directory=args.site, **k)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler)
    print('Brisolane is served at http://127.0.0.1:%d/' % server.server_port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
