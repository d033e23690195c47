"""Killed sessions: tarvik is driven through its windows and killed (SIGKILL) at random moments
of a session, during a run, during the success question or right after Save, many times over.
Each next start must offer the runs that were completed (the program writes "Runs kept in"
once a run is in its recovery file), recover them, and go on counting from there; the
experiment file and the recovery file must load whole after every kill.

Run by run-session (TARVIK_SESSION_SCRIPT), which provides the display, the accessibility bus
and the installed program."""

import argparse
import os
import pathlib
import random
import re
import signal
import subprocess
import sys
import time

import pyatspi

import desktop
from desktop import SessionError, find, press, wait_for

MAIN = re.compile(r"Tarvik - Kill\*?")
TRACKING = "Tarvik Realtime Interface"
SUCCESS = "Experiment completed successfully."
RECOVER = "Recover the unsaved runs of Kill?"
ANALYSED = "Data Analysis Complete"
PREMATURE = "Experiment Terminated prematurely"
FILE = "Experiments/Kill.trv"
RUN_COUNT = "Current Run Number:"
KEPT = "Runs kept in "


class Killed(Exception):
    pass


class Sessions:
    def __init__(self, args):
        self.args = args
        self.work = pathlib.Path(args.work)
        self.log = pathlib.Path(args.log)
        self.random = random.Random(args.seed)
        self.process = None
        self.kept = 0  # "Runs kept in" lines of every session so far

    def cli(self, *arguments, check=True):
        result = subprocess.run([self.args.cli, *arguments], cwd=self.work, capture_output=True,
                                text=True)
        if check and result.returncode != 0:
            raise SessionError(f"tarvik-cli {' '.join(arguments)} failed: {result.stderr.strip()}")
        return result

    def application(self):
        """This process's accessible application (a killed one may linger on the bus)."""
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def boxes(self):
        """The message boxes showing: (box, its text) pairs."""
        found = []
        for window in (self.application() or []):
            if window is None or window.getRoleName() not in ("alert", "dialog"):
                continue
            text = "\n".join(desktop.text_of(n) for n in desktop.walk(window)
                             if n.getRoleName() == "label" and desktop.text_of(n))
            found.append((window, text))
        return found

    def settle(self, wanted, timeout=30.0):
        """Waits for a box beginning with one of wanted and returns its text start; every other
        box on the way (plots offered, timing warnings, a run too short) is closed, as a user
        who reads it does."""
        deadline = time.monotonic() + timeout
        while True:
            self.alive()
            for box, text in self.boxes():
                hit = next((w for w in wanted if text.startswith(w)), None)
                if hit is not None:
                    return hit
                names = [b.name for b in desktop.find_all(box, "push button")]
                press(desktop.find(box, "push button", "OK" if "OK" in names else "Cancel"))
                print(f"    closed a box: {text.splitlines()[0] if text else '?'}")
                time.sleep(0.2)
                break
            else:
                if time.monotonic() > deadline:
                    raise SessionError(f"no box saying {wanted}")
                time.sleep(0.1)

    def answer(self, text_start, button, timeout=30.0):
        """Answers the box beginning with text_start; other boxes on the way are closed."""
        self.settle([text_start], timeout)
        self.press_in_box(text_start, button)

    def press_in_box(self, text_start, button):
        for box, text in self.boxes():
            if text.startswith(text_start):
                press(find(box, "push button", button))
                wait_for(f"the box {text_start!r} to close",
                         lambda: not any(t.startswith(text_start) for _, t in self.boxes()))
                return
        raise SessionError(f"the box {text_start!r} went away")

    def alive(self):
        if self.process.poll() is not None:
            raise Killed()

    def start(self, index):
        log = open(self.log.with_name(f"{self.log.stem}-{index}.log"), "w")
        self.process = subprocess.Popen([self.args.tarvik, FILE], cwd=self.work, stdout=log,
                                        stderr=subprocess.STDOUT)
        self.current_log = log.name
        wait_for("tarvik on the accessibility bus", self.application, 30.0)

    def kept_in_log(self):
        return pathlib.Path(self.current_log).read_text(errors="replace").count(KEPT)

    def stored_runs(self):
        """Runs on disk that a start would offer: the recovery file's when it is newer than
        the experiment, else the experiment file's. Both must load whole."""
        info = self.cli("info", FILE).stdout
        if "damaged" in info:
            raise SessionError(f"{FILE} is damaged:\n{info}")
        source = FILE
        if "\nrecovery:" in info:
            source = FILE + ".recovery"
            info = self.cli("info", source).stdout
        match = re.search(r"^averaging:\s+\w+, runs in data (\d+)", info, re.M)
        logged = re.search(r"^logged data:\s+(\d+) rows", info, re.M)
        return (int(match.group(1)) if match and logged else 0), source

    def main_window_id(self):
        return desktop.x_window(MAIN, timeout=20.0)

    def run_once(self):
        desktop.focus_and_key(self.main_window_id(), "F5")
        wait_for("the tracking window", lambda: desktop.x_windows(TRACKING), 20.0)

    def drive_until_killed(self, phase):
        """Runs, answers and saves, and kills in the given phase after a random wait."""
        try:
            for _ in range(self.random.randint(0, 1)):
                self.run_and_answer()
                if self.random.random() < 0.5:
                    desktop.focus_and_key(self.main_window_id(), "ctrl+s")
            if phase == "run":
                self.run_once()
                time.sleep(self.random.uniform(0.0, 6.5))
            elif phase == "question":
                # A run the loaded machine cut short ends without the question: run again.
                while True:
                    self.run_once()
                    if self.settle([SUCCESS, PREMATURE]) == SUCCESS:
                        break
                    self.press_in_box(PREMATURE, "OK")
                time.sleep(self.random.uniform(0.0, 0.5))
            else:
                self.run_and_answer()
                desktop.focus_and_key(self.main_window_id(), "ctrl+s")
                time.sleep(self.random.uniform(0.0, 0.03))
        except Killed:
            raise SessionError("tarvik ended by itself before it was killed")
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def run_and_answer(self):
        self.run_once()
        hit = self.settle([SUCCESS, PREMATURE])
        self.press_in_box(hit, "Cancel" if hit == SUCCESS else "OK")

    def recover_on_start(self, index):
        """Starts tarvik on the file and recovers what the last session kept."""
        stored, source = self.stored_runs()
        # Every run the killed session reported kept is on disk; one more only when the kill
        # fell between writing the recovery file and reporting it.
        if not self.kept <= stored <= self.kept + 1:
            raise SessionError(f"{stored} runs on disk ({source}), but {self.kept} were kept")
        self.kept = stored
        file_has_data = "\nlogged data:          none" not in self.cli("info", FILE).stdout
        self.start(index)
        if source != FILE:
            # A file with data is analysed and offers its plots first.
            self.answer(RECOVER, "Recover")
            self.answer(ANALYSED, "Cancel")
        elif file_has_data:
            self.answer(ANALYSED, "Cancel")
        # The run count the window shows is that of every kept run (a file without runs
        # shows the count it was made with).
        if stored > 0:
            wait_for(f"the window to show {stored} runs",
                     lambda: self.shown_run_count() == str(stored), 10.0)
        return stored, source

    def shown_run_count(self):
        try:
            return desktop.labelled_value(self.main_window(), RUN_COUNT)
        except SessionError:
            return None

    def main_window(self):
        app = self.application()
        for window in (app or []):
            if window is not None and desktop.titled(window.name, MAIN):
                return window
        raise SessionError("no main window")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tarvik", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--screenshots", required=False)
    parser.add_argument("--kills", type=int, default=int(os.environ.get("TARVIK_KILLS", "21")))
    parser.add_argument("--seed", type=int, default=int(os.environ.get("TARVIK_KILL_SEED",
                                                                       str(int(time.time())))))
    args = parser.parse_args()
    sessions = Sessions(args)
    print(f"kill session: {args.kills} kills, seed {args.seed}")
    sessions.cli("new", FILE, "--name", "Kill", "--device", "keyboard", "--time", "2",
                 "--rate", "100", "--window", "end", "--average")
    phases = ["run", "question", "save"]
    try:
        for index in range(args.kills):
            stored, source = sessions.recover_on_start(index)
            phase = phases[index % len(phases)]
            sessions.drive_until_killed(phase)
            sessions.kept += sessions.kept_in_log()
            print(f"  start {index + 1}: {stored} runs recovered from {source}; "
                  f"killed during the {phase}; {sessions.kept} runs kept so far")
        stored, source = sessions.recover_on_start(args.kills)
        print(f"  last start: {stored} runs recovered from {source}")
        sessions.process.send_signal(signal.SIGKILL)
        sessions.process.wait()
    except SessionError as error:
        print(f"kill session: FAILED: {error}")
        if sessions.process is not None and sessions.process.poll() is None:
            sessions.process.kill()
        return 1
    print(f"kill session: {args.kills} kills, every kept run recovered, files whole")
    return 0


if __name__ == "__main__":
    sys.exit(main())
