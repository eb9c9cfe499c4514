#!/usr/bin/env python3
"""A TNC or sensor that misbehaves, for the link tests: a TCP server on the loopback address
that plays phases of good lines, garbage, floods, stalls and dropped connections to whatever
connects, and keeps every byte the program sends it.

    fault_device.py --port-file F --received F --log F [--prompt] PHASE...

PHASE is NAME or NAME:ARG; each phase is followed by a quiet second. The port it listens on is
written to --port-file; each phase's start and end go to --log (the time of day in seconds,
then "start NAME" or "end NAME"), so the test can tell when the program was fed what.
With --prompt it answers every line the program sends during the first phase with "cmd:", as a
TNC in command mode does.

Phases:
  good:FILE     the bytes of FILE as they stand, a piece up to each CR every 0.1 s
  bytes         every byte value 0-255, in pieces of 1 to 40, three times over
  megabyte      1 MB of 'X' without a line end
  stall:S       half a line, then nothing for S seconds, then the rest of the line
  flood:S       monitored lines as fast as the program takes them, for S seconds
  noise:S       random bytes (CR among them) for S seconds
  drop          closes the connection; the next phase waits for the program to come back
  quiet:S       nothing for S seconds
  settle:S      the same, while the program sets its device up (not a quiet phase for the load)
"""
import argparse
import os
import random
import socket
import sys
import threading
import time

STALL_LINE = b"KD9SSS>ZOLT,RELAY*:!3858.50N/07630.50W-stalled mid-line\r"
FLOOD_LINE = b"KD9FFF>ZOLT,RELAY*,WIDE:@201200/3859.10N/07630.20W>088/036/flood %06d\r"


class Device:
    def __init__(self, args):
        self.args = args
        self.log = open(args.log, "a", buffering=1)
        self.received = open(args.received, "ab", buffering=0)
        self.server = socket.socket()
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(1)
        with open(args.port_file + ".tmp", "w") as f:
            f.write(str(self.server.getsockname()[1]))
        os.rename(args.port_file + ".tmp", args.port_file)
        self.conn = None
        self.prompting = args.prompt
        self.lock = threading.Lock()

    def note(self, text):
        self.log.write("%.3f %s\n" % (time.time(), text))

    def accept(self):
        self.conn, _ = self.server.accept()
        self.conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=self.reader, args=(self.conn,), daemon=True).start()
        self.note("connected")

    def reader(self, conn):
        while True:
            try:
                data = conn.recv(65536)
            except OSError:
                return
            if not data:
                return
            self.received.write(data)
            if self.prompting:
                for _ in range(data.count(b"\r")):
                    self.send(b"\r\ncmd:")

    def send(self, data):
        with self.lock:
            try:
                self.conn.sendall(data)
                return True
            except OSError:
                return False

    def run(self, phases):
        self.accept()
        for phase in phases:
            name, _, arg = phase.partition(":")
            self.note("start " + name)
            getattr(self, "phase_" + name)(arg)
            self.note("end " + name)
            self.prompting = False
            time.sleep(1)
        self.note("done")

    def phase_good(self, path):
        with open(path, "rb") as f:
            data = f.read()
        # As the device would send it: a piece up to each CR, one every 0.1 s.
        for piece in data.replace(b"\r", b"\r\0").split(b"\0"):
            if piece:
                self.send(piece)
                time.sleep(0.1)

    def phase_bytes(self, _):
        rng = random.Random(1)
        data = bytes(range(256)) * 3
        at = 0
        while at < len(data):
            n = rng.randint(1, 40)
            self.send(data[at : at + n])
            at += n
            time.sleep(0.01)

    def phase_megabyte(self, _):
        block = b"X" * 65536
        for _ in range(16):
            self.send(block)

    def phase_stall(self, seconds):
        self.send(STALL_LINE[:20])
        time.sleep(float(seconds or 5))
        self.send(STALL_LINE[20:])

    def phase_flood(self, seconds):
        end = time.monotonic() + float(seconds or 3)
        n = 0
        while time.monotonic() < end:
            chunk = b"".join(FLOOD_LINE % (n + i) for i in range(50))
            if not self.send(chunk):
                break
            n += 50

    def phase_noise(self, seconds):
        rng = random.Random(2)
        end = time.monotonic() + float(seconds or 3)
        while time.monotonic() < end:
            self.send(bytes(rng.randrange(256) for _ in range(512)))
            time.sleep(0.005)

    def phase_drop(self, _):
        with self.lock:
            # A reader thread blocked in recv() keeps a merely closed socket open: no FIN.
            try:
                self.conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            self.conn.close()
        self.accept()

    def phase_quiet(self, seconds):
        time.sleep(float(seconds or 3))

    phase_settle = phase_quiet


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port-file", required=True)
    p.add_argument("--received", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--prompt", action="store_true")
    p.add_argument("phases", nargs="+")
    args = p.parse_args()
    Device(args).run(args.phases)
    # Stays connected until the program goes.
    time.sleep(3600)


if __name__ == "__main__":
    sys.exit(main())
