"""A terminal of 80 by 25 for the console tests: runs a program on a
pseudo-terminal, types lines and keys into it, and keeps the screen it draws.

It understands what Wine's console and a Linux terminal session of the game
draw with (text, CR, LF, backspace, the bell, cursor moves, the clear, the
erase to the end of the line, colours and the cursor's visibility) and fails
on any other escape code, so that nothing it cannot draw goes unseen.
"""

import fcntl
import os
import pty
import re
import select
import struct
import termios
import time

ROWS = 25
COLUMNS = 80
ESCAPE_CODE = re.compile(r"\x1b\[(\??)([0-9;]*)([A-Za-z])")


class ScreenError(Exception):
    pass


class Screen:
    """The cells of the screen, and for each row the number of the last
    byte that wrote it, so that a wait can tell new text from old."""

    def __init__(self):
        self.cells = [[" "] * COLUMNS for _ in range(ROWS)]
        self.written = [0] * ROWS
        self.row = 0
        self.column = 0
        self.fed = 0  # bytes fed so far
        self.pending = ""  # an escape code cut off at the end of a read

    def feed(self, data):
        self.fed += len(data)
        text = self.pending + data.decode("utf-8", "replace")
        self.pending = ""
        i = 0
        while i < len(text):
            c = text[i]
            if c == "\x1b":
                match = ESCAPE_CODE.match(text, i)
                if match is None:
                    if len(text) - i < 16:
                        self.pending = text[i:]
                        return
                    raise ScreenError("unknown escape code %r" % text[i : i + 16])
                self.escape(*match.groups())
                i = match.end()
                continue
            i += 1
            if c == "\r":
                self.column = 0
            elif c == "\n":
                self.lineFeed()
            elif c == "\b":
                self.column = max(0, self.column - 1)
            elif c == "\a":
                pass
            else:
                if self.column >= COLUMNS:
                    self.column = 0
                    self.lineFeed()
                self.cells[self.row][self.column] = c
                self.written[self.row] = self.fed
                self.column += 1

    def lineFeed(self):
        if self.row < ROWS - 1:
            self.row += 1
            return
        del self.cells[0]
        del self.written[0]
        self.cells.append([" "] * COLUMNS)
        self.written.append(self.fed)

    def escape(self, private, parameters, final):
        numbers = [int(p) if p else 0 for p in parameters.split(";")] if parameters else []
        count = numbers[0] if numbers and numbers[0] else 1
        if private:
            if final in "hl":
                return  # the cursor shown or hidden
        elif final == "H":
            self.row = min(ROWS, numbers[0] if numbers and numbers[0] else 1) - 1
            self.column = min(COLUMNS, numbers[1] if len(numbers) > 1 and numbers[1] else 1) - 1
            return
        elif final == "J" and numbers in ([2], [3]):
            self.cells = [[" "] * COLUMNS for _ in range(ROWS)]
            self.written = [self.fed] * ROWS
            return
        elif final == "J" and numbers in ([], [0]):
            for column in range(self.column, COLUMNS):
                self.cells[self.row][column] = " "
            for row in range(self.row + 1, ROWS):
                self.cells[row] = [" "] * COLUMNS
                self.written[row] = self.fed
            return
        elif final == "K" and numbers in ([], [0]):
            for column in range(min(self.column, COLUMNS), COLUMNS):
                self.cells[self.row][column] = " "
            self.written[self.row] = self.fed
            return
        elif final in "ABCD":
            if final == "A":
                self.row = max(0, self.row - count)
            elif final == "B":
                self.row = min(ROWS - 1, self.row + count)
            elif final == "C":
                self.column = min(COLUMNS - 1, self.column + count)
            else:
                self.column = max(0, self.column - count)
            return
        elif final == "m":
            return
        raise ScreenError("unknown escape code ESC[%s%s%s" % (private, parameters, final))

    def lines(self):
        return ["".join(row).rstrip() for row in self.cells]

    def text(self):
        return "\n".join(self.lines()).rstrip("\n")


class Session:
    """One program on a pseudo-terminal of its own."""

    running = []  # every session whose program has not been waited for

    def __init__(self, argv, rawInput=False):
        """rawInput: the program reads the terminal raw, as Wine's console
        does. It switches the terminal a moment after it first draws, and
        keys typed before that would be echoed and cooked by the terminal
        itself, so each typing waits for the switch."""
        self.screen = Screen()
        self.status = None
        self.rawInput = rawInput
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.execvp(argv[0], argv)
            finally:
                os._exit(127)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        Session.running.append(self)

    @staticmethod
    def endAll():
        """Ends the programs of a case that failed half way."""
        for session in Session.running:
            os.kill(session.pid, 9)
            os.waitpid(session.pid, 0)
            os.close(session.fd)
        Session.running.clear()

    def read(self, seconds):
        """What the program draws within the time; False once it has gone."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return True
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                return True
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return False
            if not data:
                return False
            self.screen.feed(data)

    def type(self, keys):
        end = time.monotonic() + 30
        while self.rawInput and time.monotonic() < end:
            if termios.tcgetattr(self.fd)[3] & (termios.ICANON | termios.ECHO) == 0:
                break
            self.read(0.05)
        self.mark = self.screen.fed
        os.write(self.fd, keys.encode("latin-1"))

    def line(self, text):
        self.type(text + "\r")

    def waitFor(self, text, seconds=60):
        """Waits until the last line drawn since the last keys is text, and
        gives the screen's lines. A row drawn before the keys is old, and a
        question with its answer echoed is no longer the question."""
        mark = getattr(self, "mark", 0)
        end = time.monotonic() + seconds
        running = True
        while True:
            lines = self.screen.lines()
            fresh = [i for i in range(ROWS) if lines[i] and self.screen.written[i] > mark]
            if fresh and lines[fresh[-1]] == text:
                # Let the rest of the burst arrive before the screen is read.
                self.read(0.2)
                return self.screen.lines()
            if not running or time.monotonic() > end:
                raise ScreenError("waited for %r; the screen shows:\n%s" % (text, self.screen.text()))
            running = self.read(0.1)

    def runsOn(self, seconds):
        """Whether the program still runs once the time is up. Only a program
        that should not end is asked, so the time bounds how long a fault
        takes to show, never whether a sound run passes."""
        self.read(seconds)
        pid, status = os.waitpid(self.pid, os.WNOHANG)
        if pid == 0:
            return True
        os.close(self.fd)
        Session.running.remove(self)
        self.status = os.waitstatus_to_exitcode(status)
        return False

    def wait(self, seconds=60):
        """Waits for the program to end and gives its exit status."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.read(0.1)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.read(0.2)
                os.close(self.fd)
                Session.running.remove(self)
                self.status = os.waitstatus_to_exitcode(status)
                return self.status
        raise ScreenError("the program did not end; the screen shows:\n%s" % self.screen.text())
