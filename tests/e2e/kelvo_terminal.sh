#!/usr/bin/env bash
# The weather node in a terminal, as a user runs it: kelvo on a pseudo-terminal beside a
# simulated channel and weather station. ALT-B shows its dialog and waits for the answers
# without spinning the processor, the answers are taken, and afterwards a connected user's
# //WX gets the weather. The connection's frames are in the channel log.
set -u
. "$(dirname "$0")/lib/node.sh"
fail() {
    echo "FAIL: $*"
    echo "--- channel:"; cat "$work/channel.log" 2>/dev/null
    echo "--- terminal:"; tr -d '\033' <"$work/term.out" 2>/dev/null | tail -c 3000
    exit 1
}
start_channel
mkdir "$work/node"
printf '"COM1","9600","4903.50N","07201.75W",56,0,"WX.LOG"\r\n' >"$work/node/WX.CFG"

timeout 60 python3 - "$BIN/kelvo" "$work" "${tncPorts[0]}" "${tncPorts[1]}" "$wxPort" <<'PY' ||
import fcntl, os, pty, select, signal, socket, struct, sys, termios, time
kelvo, work, nodePort, userPort, wxPort = sys.argv[1:]
out = open(work + "/term.out", "wb")
pid, fd = pty.fork()
if pid == 0:
    os.chdir(work + "/node")
    os.environ["TERM"] = "xterm"
    os.execv(kelvo, [kelvo, "--com1", "tcp:127.0.0.1:" + nodePort, "--com2", "tcp:127.0.0.1:" + wxPort])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
seen = b""
def pump(seconds):
    global seen
    end = time.time() + seconds
    while time.time() < end:
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            try:
                data = os.read(fd, 65536)
            except OSError:
                return
            seen += data
            out.write(data)
            out.flush()
def until(text, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if text in seen:
            return True
        pump(0.1)
    return False
def cpu():
    f = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(f[11]) + int(f[12])) / os.sysconf("SC_CLK_TCK")
def die(why):
    print(why)
    os.kill(pid, signal.SIGTERM)
    sys.exit(1)

if not until(b"Press ALT+q to quit", 25):
    die("the node did not start")
pump(1)
os.write(fd, b"\x1bb")  # ALT-B as a terminal sends it
if not until(b"Enter BEACON (5 min intervals)", 5):
    die("ALT-B shows no prompt")
before = cpu()
pump(3)
used = cpu() - before
if used > 1.0:
    die("waiting in the dialog used %.2f s of processor time in 3 s" % used)
for ch in b"10\r":
    os.write(fd, bytes([ch]))
    pump(0.1)
if not until(b"BText Message", 5):
    die("the minutes were not taken")
for ch in b"Test Hill\r":
    os.write(fd, bytes([ch]))
    pump(0.05)
if not until(b"10 min.", 5):
    die("the beacon period is not on the status line")

user = socket.create_connection(("127.0.0.1", int(userPort)))
user.settimeout(0.2)
got = b""
def userRead(text, seconds):
    global got
    end = time.time() + seconds
    while time.time() < end and text not in got:
        try:
            got += user.recv(65536)
        except socket.timeout:
            pass
        pump(0.05)
    return text in got
user.sendall(b"\x03Echo off\rC N0WX\r")
if not userRead(b"CONNECTED to N0WX", 5):
    die("the user could not connect: %r" % got)
pump(0.5)
user.sendall(b"//WX\r")
if not userRead(b"Ver 4.5e", 10):
    die("no answer to //WX: %r" % got)
user.sendall(b"//BYE\r")
userRead(b"DISCONNECTED", 5)
os.write(fd, b"\x1bq")  # ALT-Q
if not until(b"Save data", 5):
    die("ALT-Q does not ask to save")
os.write(fd, b"n\r")
end = time.time() + 10
while time.time() < end:
    pump(0.1)
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        sys.exit(0 if os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0 else 1)
die("the node did not end")
PY
    fail "the node in its terminal"
grep -q "W1USR>N0WX://WX" "$work/channel.log" || fail "the connected request is not in the channel log"
grep -q "N0WX>W1USR:CURRENT:  Wind" "$work/channel.log" || fail "the answer is not in the channel log"
echo "PASS"
