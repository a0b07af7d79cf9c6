"""A virtual X display for the browsers that draw WebGL only in a window (Firefox, WebKitGTK)."""
import os
import subprocess


class Xvfb:
    """An X server on a display number of its own choosing, so that parallel tests never share one."""

    def __init__(self, width=1280, height=1280):
        read, write = os.pipe()
        self.process = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0',
                                         '%dx%dx24' % (width, height), '-nolisten', 'tcp'],
                                        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b''
        with os.fdopen(read, 'rb') as answer:
            while not number.endswith(b'\n'):
                chunk = answer.read(1)
                if not chunk:
                    self.close()
                    raise RuntimeError('Xvfb did not start')
                number += chunk
        self.display = ':' + number.decode().strip()

    def close(self):
        self.process.terminate()
        self.process.wait()
