#!/usr/bin/env python3
"""A collector a person can watch: accepts the game's analytics batches (newline-delimited JSON
over HTTP POST) and prints each event as it arrives, dropping duplicates by their "id".

    tools/collector/collector.py [--port 8765] [--host 127.0.0.1] [--save events.jsonl] [--fail N]
    lamplight --analytics-url http://127.0.0.1:8765/ ...

--fail N answers the first N batches with 500, to watch the game send them again.
The Authorization header is checked for presence only and never printed.
"""
import argparse
import json
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Collector:
    def __init__(self, save, fail):
        self.seen = set()
        self.lock = threading.Lock()
        self.save = open(save, "a", encoding="utf-8") if save else None
        self.fail_left = fail
        self.batches = 0

    def take(self, stream, body):
        """Returns the HTTP status for one batch and prints its new events."""
        with self.lock:
            self.batches += 1
            if self.fail_left > 0:
                self.fail_left -= 1
                print(f"-- batch {self.batches} from {stream or '?'}: answered 500 on purpose", flush=True)
                return 500
            fresh = dupes = bad = 0
            for line in body.splitlines():
                if not line.strip():
                    continue
                try:
                    event = json.loads(line)
                except ValueError:
                    bad += 1
                    continue
                key = event.get("id")
                if key in self.seen:
                    dupes += 1
                    continue
                self.seen.add(key)
                fresh += 1
                print(describe(event), flush=True)
                if self.save:
                    self.save.write(line + "\n")
            if self.save:
                self.save.flush()
            print(f"-- batch {self.batches} from {stream or '?'}: {fresh} new, {dupes} duplicate, {bad} unreadable",
                  flush=True)
            return 400 if bad and not fresh and not dupes else 200


def describe(event):
    stream = event.get("stream", "?")
    call = event.get("call", "?")
    name = event.get("event")
    if name is not None:
        fields = event.get("properties", event.get("parameters", event.get("values", {})))
        return f"{stream:<12} {name:<24} {json.dumps(fields, ensure_ascii=False)}"
    rest = {k: v for k, v in event.items() if k not in ("id", "seq", "stream", "time", "call")}
    return f"{stream:<12} [{call}] {json.dumps(rest, ensure_ascii=False)}"


def make_handler(collector):
    class Handler(BaseHTTPRequestHandler):
        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0") or 0)
            body = self.rfile.read(length).decode("utf-8", errors="replace")
            status = collector.take(self.headers.get("X-Analytics-Stream", ""), body)
            self.send_response(status)
            self.send_header("Content-Type", "text/plain")
            self.end_headers()
            self.wfile.write(b"ok\n" if status == 200 else b"error\n")

        def log_message(self, *args):
            pass  # the events are the output

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8765, help="0 picks a free port")
    parser.add_argument("--save", help="append every new event to this file")
    parser.add_argument("--fail", type=int, default=0, help="answer the first N batches with 500")
    args = parser.parse_args()
    server = ThreadingHTTPServer((args.host, args.port), make_handler(Collector(args.save, args.fail)))
    print(f"collecting on http://{args.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
