"""The checks of a link test run: check_run.py NAME CPU-FILE CLOCK-TICKS (see links.sh)."""
import sys

name, cpu_file, hz = sys.argv[1], sys.argv[2], float(sys.argv[3])
events = [(float(t), w.strip()) for t, w in (l.split(" ", 1) for l in open(name + ".log"))]
samples = [(w, c / hz) for w, c in (map(float, l.split()) for l in open(cpu_file) if l.strip())]


def load(a, b):
    pts = [s for s in samples if a <= s[0] <= b]
    if len(pts) < 2 or pts[-1][0] - pts[0][0] < 0.5:
        return None
    return (pts[-1][1] - pts[0][1]) / (pts[-1][0] - pts[0][0])


quiet = []  # (the fault before it, start, end)
for i, (t, w) in enumerate(events):
    if w == "start quiet":
        end = next(e for e, x in events[i:] if x == "end quiet")
        before = next((x[4:] for e, x in reversed(events[:i]) if x.startswith("end ")), "")
        quiet.append((before, t, end))
if not quiet:
    sys.exit("no quiet phase")
idle = load(quiet[0][1] + 0.5, quiet[0][2])
if idle is None:
    sys.exit("no load measured in the first quiet phase")
print("load while quiet: %.3f" % idle)
for i, (t, w) in enumerate(events):
    if w.startswith("start ") and w[6:] not in ("quiet", "settle"):
        end = next(e for e, x in events[i:] if x == "end " + w[6:])
        l = load(t, end + 1)
        print("load during %s: %s" % (w[6:], "-" if l is None else "%.3f" % l))
bad = []
for before, t, end in quiet[1:]:
    l = load(t + 1.5, end)
    print("load after %s: %s" % (before, "-" if l is None else "%.3f" % l))
    if l is None:
        bad.append("no load measured after " + before)
    elif l > idle + 0.1:
        bad.append("%.0f%% of a processor still in use after %s" % (100 * l, before))
rx = open(name + ".rx", "rb").read()
odd = sorted(set(b for b in rx if not (32 <= b < 127 or b in (3, 10, 13))))
if odd:
    bad.append("the program sent bytes no device should get: %s" % odd[:20])
for garbage in (b"XXXXXXXX", b"flood 0", b"stalled mid", bytes(range(40, 60))):
    if garbage in rx:
        bad.append("the program sent back what it heard: %r" % garbage)
if bad:
    sys.exit("\n".join(bad))
