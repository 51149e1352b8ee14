#!/usr/bin/env python3
"""A small HTTP server for tests: it listens on an ephemeral port of 127.0.0.1, prints the port
on a line of its own, and records every request it answers in a property list (an array of
dictionaries: method, path, query, headers, body), rewritten whole before each answer is sent.

Usage: recording_http_server.py RECORD_FILE [NAME=STATUS[,STATUS...]]...

A request whose query value "file" is NAME is answered with the next status of its list (the last
one repeats); every other request is answered 200."""

import http.server
import os
import plistlib
import sys
import urllib.parse


def main():
    record_path = sys.argv[1]
    answers = {}
    for rule in sys.argv[2:]:
        name, _, statuses = rule.partition("=")
        answers[name] = [int(status) for status in statuses.split(",")]
    records = []

    class Recorder(http.server.BaseHTTPRequestHandler):
        def answer(self):
            parts = urllib.parse.urlsplit(self.path)
            query = dict(urllib.parse.parse_qsl(parts.query, keep_blank_values=True))
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length)
            try:
                text = body.decode("utf-8")
                is_utf8 = True
            except UnicodeDecodeError:
                text = body.decode("latin-1")
                is_utf8 = False
            headers = {name.lower(): value for name, value in self.headers.items()}
            records.append({"method": self.command, "path": parts.path, "rawQuery": parts.query,
                            "query": query, "headers": headers, "body": text, "isUtf8": is_utf8,
                            "length": len(body)})
            with open(record_path + ".new", "wb") as record:
                plistlib.dump(records, record, fmt=plistlib.FMT_BINARY)
            os.replace(record_path + ".new", record_path)
            statuses = answers.get(query.get("file", ""), [200])
            status = statuses.pop(0) if len(statuses) > 1 else statuses[0]
            self.send_response(status)
            self.send_header("Content-Length", "2")
            self.end_headers()
            self.wfile.write(b"ok")

        do_GET = answer
        do_POST = answer
        do_PUT = answer

        def log_message(self, *arguments):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Recorder)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
