"""The collector prints each new event once, drops duplicates by id and can refuse batches."""
import io
import json
import threading
import unittest
import urllib.error
import urllib.request
from contextlib import redirect_stdout
from http.server import ThreadingHTTPServer

import collector


def post(url, lines):
    body = "".join(json.dumps(line) + "\n" for line in lines).encode()
    req = urllib.request.Request(url, data=body, method="POST", headers={"X-Analytics-Stream": "tda"})
    try:
        with urllib.request.urlopen(req, timeout=5) as answer:
            return answer.status
    except urllib.error.HTTPError as error:
        return error.code


class CollectorTest(unittest.TestCase):
    def serve(self, fail):
        server = ThreadingHTTPServer(("127.0.0.1", 0), collector.make_handler(collector.Collector(None, fail)))
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return f"http://127.0.0.1:{server.server_address[1]}/"

    def test_duplicates_and_refused_batches(self):
        out = io.StringIO()
        with redirect_stdout(out):
            url = self.serve(fail=1)
            a = {"id": "a1", "seq": 1, "stream": "tda", "call": "track", "event": "load_success",
                 "properties": {"is_first": True}}
            b = {"id": "b2", "seq": 2, "stream": "tda", "call": "user_set", "userProperties": {"coin_num": 5}}
            cases = [([a, b], 500), ([a, b], 200), ([a], 200)]
            for lines, status in cases:
                self.assertEqual(post(url, lines), status)
        text = out.getvalue()
        self.assertEqual(text.count("load_success"), 1)
        self.assertIn('{"is_first": true}', text)
        self.assertIn("[user_set]", text)
        self.assertIn("answered 500 on purpose", text)
        self.assertIn("2 new, 0 duplicate", text)
        self.assertIn("0 new, 1 duplicate", text)


if __name__ == "__main__":
    unittest.main()
