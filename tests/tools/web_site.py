#!/usr/bin/env python3
"""A web site on the loopback interface for the tests: the update site and a few plain answers.

Listens on 127.0.0.1 at an ephemeral port, prints "PORT <n>" on the first line of its output,
and stops when its standard input closes (so it never outlives the test that started it).

  /update/<case>/plexaraproupdatewin.xml   an update document (see UPDATES); every request
                                           must carry the three no-cache headers, else 400
  /echo                                    the request's method, headers and body, as JSON
  /status/<code>                           that status, body "status <code>"
  /big/<n>[/chunked]                       n bytes, with a length or chunked
  /slow/<seconds>                          answers after that long
  /redirect?to=<address>                   302 to the address
"""

import json
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def document(version, url):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<PlexaraUpdate>\n'
            f'  <latest_version>{version}</latest_version>\n'
            f'  <download_url>{url}</download_url>\n</PlexaraUpdate>\n').encode()


HUGE = (b'<?xml version="1.0"?><update><latest_version>9.0.0</latest_version>'
        b'<download_url>https://downloads.example.invalid/plexarapro.deb</download_url><!--'
        + b'x' * (70 * 1024) + b'--></update>')

# case: (status, body or None, extra headers)
UPDATES = {
    'newer': (200, document('1.2.0', 'https://downloads.example.invalid/plexarapro.deb'), {}),
    'same': (200, document('1.1.0', 'https://downloads.example.invalid/plexarapro.deb'), {}),
    'blanks': (200, document('\n   1.2.0  \t', '  https://downloads.example.invalid/p.deb \n'), {}),
    'fileurl': (200, document('9.0.0', 'file:///etc/passwd'), {}),
    'localpath': (200, document('9.0.0', '/usr/bin/xterm'), {}),
    'httpurl': (200, document('9.0.0', 'http://downloads.example.invalid/plexarapro.deb'), {}),
    'overflow': (200, document('1.99999999999999999999',
                               'https://downloads.example.invalid/plexarapro.deb'), {}),
    'nolatest': (200, b'<update><download_url>https://x.example.invalid/</download_url></update>', {}),
    'malformed': (200, b'<update><latest_version>1.2.0</latest_version>', {}),
    'nocontent': (204, None, {}),
    'missing': (404, b'no such document', {}),
    'unauthorised': (401, b'', {'WWW-Authenticate': 'Basic realm="updates"'}),
    'huge': (200, HUGE, {}),
    'hugechunked': (200, HUGE, {'chunked': True}),
    'tofile': (302, b'', {'Location': 'file:///etc/passwd'}),
    # Plain http to another host: the check must not follow it.
    'tohttp': (302, b'', {'Location': 'http://updates.example.invalid/plexaraproupdatewin.xml'}),
    # A version that is not one: a sentence of the server's, or far too long.
    'sentence': (200, document('9.9.9) is available. SECURITY NOTICE: call 555-0100 (',
                               'https://downloads.example.invalid/plexarapro.deb'), {}),
    'longversion': (200, document('9.' * 30000 + '9', 'https://downloads.example.invalid/p.deb'),
                    {}),
    # A status line whose reason is 20 KB long.
    'longreason': (500, b'', {'reason': 'Overloaded ' + 'x' * 20000}),
}

NO_CACHE = {'Cache-Control': 'no-cache, no-store, must-revalidate', 'Pragma': 'no-cache',
            'Expires': '0'}


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def answer(self, status, body=b'', headers=None):
        headers = dict(headers or {})
        chunked = headers.pop('chunked', False)
        self.send_response(status, headers.pop('reason', None))
        for name, value in headers.items():
            self.send_header(name, value)
        if status in (204, 304):
            self.end_headers()
            return
        if chunked:
            self.send_header('Transfer-Encoding', 'chunked')
            self.end_headers()
            for start in range(0, len(body), 4096):
                piece = body[start:start + 4096]
                self.wfile.write(b'%x\r\n%s\r\n' % (len(piece), piece))
            self.wfile.write(b'0\r\n\r\n')
        else:
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        parts = [p for p in url.path.split('/') if p]
        length = int(self.headers.get('Content-Length', 0) or 0)
        body = self.rfile.read(length) if length else b''
        if len(parts) == 3 and parts[0] == 'update' and parts[2] == 'plexaraproupdatewin.xml':
            if any(self.headers.get(k) != v for k, v in NO_CACHE.items()):
                return self.answer(400, b'missing no-cache headers')
            if parts[1] not in UPDATES:
                return self.answer(404)
            status, content, headers = UPDATES[parts[1]]
            return self.answer(status, content or b'', headers)
        if parts == ['echo']:
            echo = {'method': self.command, 'path': self.path,
                    'headers': {k: v for k, v in self.headers.items()},
                    'body': body.decode('utf-8', 'replace')}
            return self.answer(200, json.dumps(echo).encode(),
                               {'Content-Type': 'application/json'})
        if len(parts) == 2 and parts[0] == 'status':
            code = int(parts[1])
            return self.answer(code, b'' if code == 204 else b'status %d' % code)
        if len(parts) >= 2 and parts[0] == 'big':
            return self.answer(200, b'b' * int(parts[1]), {'chunked': parts[2:] == ['chunked']})
        if len(parts) == 2 and parts[0] == 'slow':
            time.sleep(float(parts[1]))
            return self.answer(200, b'late')
        if parts == ['redirect']:
            to = urllib.parse.parse_qs(url.query).get('to', ['/'])[0]
            return self.answer(302, b'', {'Location': to})
        return self.answer(404, b'unknown')

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that hangs up early (a cancelled or capped transfer) is part of the tests.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main():
    server = Server(('127.0.0.1', 0), Handler)
    print('PORT', server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()  # returns when the test closes its end
    server.shutdown()


if __name__ == '__main__':
    main()
