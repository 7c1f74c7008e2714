#!/usr/bin/env python3
"""Plays the AI providers (OpenAI, Anthropic, Gemini, Mistral) on a loopback port for the tests.

    fake_ai.py DIR

Listens on 127.0.0.1 on a port of the system's choice and writes that port to DIR/port. Before
each request the test writes DIR/script.json, what the next answer is and what the request must
look like:

    {"status": 200, "reason": "OK", "body": "...", "repeat": 1, "delay": 0.0,
     "headers": {"Location": "..."}, "mode": "answer" | "drop" | "broken",
     "expect": {"method": "POST", "path": "/v1/messages", "headers": ["x-api-key", ...],
                "body": "...", "key": "..."}}

"headers" are names that must come in this order (others may sit between them), "key" is the API
key the provider's key header must carry. Every request is appended to DIR/requests.jsonl as one
JSON line: method, path, header names in order, the body, and "problems", the ways the request
differs from "expect" (empty when it is right). Key values are never written there.

"headers" are sent with the answer (a redirect's "Location", for instance).
Modes: "answer" sends the status and body (repeated `repeat` times) after `delay` seconds;
"drop" closes the connection without answering; "broken" promises more body than it sends.
Standard library only.
"""
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

DIR = sys.argv[1]
KEY_HEADERS = ('authorization', 'x-api-key', 'x-goog-api-key')
log_lock = threading.Lock()


def read_script():
    try:
        with open(os.path.join(DIR, 'script.json'), encoding='utf-8') as f:
            return json.load(f)
    except (OSError, ValueError):
        return {'status': 500, 'body': '{"error": "no script"}'}


def problems_of(method, path, names, headers, body, expect):
    problems = []
    if 'method' in expect and method != expect['method']:
        problems.append('method %s, expected %s' % (method, expect['method']))
    if 'path' in expect and path != expect['path']:
        problems.append('path %s, expected %s' % (path, expect['path']))
    lower = [n.lower() for n in names]
    wanted = [n.lower() for n in expect.get('headers', [])]
    positions = [lower.index(n) if n in lower else -1 for n in wanted]
    if -1 in positions or positions != sorted(positions):
        problems.append('headers in order %s, expected %s' % (names, expect.get('headers')))
    content_types = headers.get_all('Content-Type') or []
    if content_types != ['application/json']:
        problems.append('Content-Type headers: %s' % content_types)
    if 'body' in expect and body != expect['body'].encode('utf-8'):
        problems.append('body differs: %r' % body[:2000])
    if 'key' in expect:
        values = [headers.get(h) for h in KEY_HEADERS if headers.get(h) is not None]
        if values not in ([expect['key']], ['Bearer ' + expect['key']]):
            problems.append('the key header is not the key (%d key headers)' % len(values))
    return problems


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass  # headers carry keys: nothing is printed

    def handle_any(self):
        length = int(self.headers.get('Content-Length') or 0)
        body = self.rfile.read(length) if length else b''
        script = read_script()
        names = list(self.headers.keys())
        record = {
            'method': self.command,
            'path': self.path,
            'headers': names,
            'body': body.decode('utf-8', 'replace'),
            'problems': problems_of(self.command, self.path, names, self.headers, body,
                                    script.get('expect', {})),
        }
        with log_lock, open(os.path.join(DIR, 'requests.jsonl'), 'a', encoding='utf-8') as f:
            f.write(json.dumps(record) + '\n')

        time.sleep(float(script.get('delay', 0)))
        mode = script.get('mode', 'answer')
        if mode == 'drop':
            self.close_connection = True
            return
        payload = script.get('body', '').encode('utf-8') * int(script.get('repeat', 1))
        try:
            self.send_response(int(script.get('status', 200)), script.get('reason'))
            self.send_header('Content-Type', 'application/json; charset=utf-8')
            for name, value in script.get('headers', {}).items():
                self.send_header(name, value)
            promised = len(payload) + (1000 if mode == 'broken' else 0)
            self.send_header('Content-Length', str(promised))
            self.end_headers()
            self.wfile.write(payload)
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up waiting: that is what some tests want
        self.close_connection = True

    do_POST = handle_any
    do_GET = handle_any


def exit_with_parent():
    """Ends the server when the test program that started it ends, however it ends."""
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def main():
    threading.Thread(target=exit_with_parent, daemon=True).start()
    server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    tmp = os.path.join(DIR, 'port.tmp')
    with open(tmp, 'w') as f:
        f.write(str(server.server_address[1]))
    os.rename(tmp, os.path.join(DIR, 'port'))
    server.serve_forever()


if __name__ == '__main__':
    main()
