"""One lab session through the windows of the installed program, as an experimenter works:
set up the experiment, run a subject (the X server moves the pointer), read the results,
page and save the plots, export, save, a run ended with Escape, and Quit.

Every step is separate and reports on its own line, so a step whose behaviour is missing
shows as such while the others still run. Run by run-session, which provides the display,
the accessibility bus and the fixture."""

import argparse
import math
import pathlib
import re
import subprocess
import sys
import threading
import time

import desktop
from desktop import SessionError, find, find_all, press, wait_for

# "Tarvik - E2E", with "*" while there are unsaved changes.
MAIN = re.compile(r"Tarvik - E2E\*?")
TRACKING = "Tarvik Realtime Interface"
PLOTTER = "Tarvik Plotter"
TF_EDITOR = "Tarvik: Transfer Function Editor"
FOFU_EDITOR = "Tarvik: Forcing Function Editor"
SUCCESS = "Experiment completed successfully. Do you want to view the graphical results now?"
PREMATURE = "Experiment Terminated prematurely, "
EARLY_RUN = "The run ended after "
DISCARD = "The stored runs were made with the current settings."
# On a busy machine some samples come late; the program says so before the results.
LATE_SAMPLES = "WARNING: the samples were not evenly timed"
# The horizontal plot pages in the order Next (PageDown) shows them.
PLOT_NAMES = ["Hor_TimeHist1", "Hor_TimeHist2", "Hor_FoFu", "Hor_FoFuPSD", "Hor_OutputPSD",
              "Hor_InputPSD", "Hor_ErrorPSD", "Hor_PilotTF", "Hor_System"]
NUMBER = re.compile(r"^-?\d+(\.\d+)?(e[-+]\d+)?%?$")

# Steps whose behaviour has not landed yet: name -> reason. Such a step must still fail;
# one that passes is reported, so the mark cannot outlive its reason.
EXPECTED_TO_FAIL = {}


class Session:
    def __init__(self, args):
        self.args = args
        self.work = pathlib.Path(args.work)
        self.shots = pathlib.Path(args.screenshots)
        self.program = desktop.Program("tarvik")
        self.process = None
        self.saved = None
        self.element_applied = False
        self.gain_typed = False
        self.comma_locale = args.comma_locale
        self.log = open(pathlib.Path(args.log), "w")

    # Helpers shared by the steps.

    def cli(self, *arguments):
        result = subprocess.run([self.args.cli, *arguments], cwd=self.work, capture_output=True,
                                text=True)
        if result.returncode != 0:
            raise SessionError(f"tarvik-cli {' '.join(arguments)} failed: {result.stderr.strip()}")
        return result.stdout

    def main_window(self):
        return self.program.window(MAIN)

    def main_x_window(self):
        return desktop.x_window(MAIN)

    def shot(self, window_id, name):
        path = self.shots / f"{name}.png"
        colours, background = desktop.screenshot(window_id, path)
        print(f"    screenshot {path.name}: {colours} colours, {100 * background:.1f}% background")

    def answer(self, text_start, button, timeout=10.0, first=()):
        """Answers the message box that begins with text_start. Boxes that begin with one of
        first may come before it: the user reads them (they are printed) and presses OK."""
        deadline = time.monotonic() + timeout
        while True:
            shown = self.program.alert_texts()
            if any(t.startswith(text_start) for t in shown):
                break
            notice = next((t for t in shown if t.startswith(tuple(first))), None)
            if notice is not None:
                print(f"    message before it: {notice}")
                self.answer(notice, "OK")
                continue
            if time.monotonic() > deadline:
                raise SessionError(f"no message box saying {text_start!r} after {timeout:.0f} s; "
                                   f"message boxes showing: {shown}")
            time.sleep(0.2)
        box = self.program.alert(text_start, 1.0)
        press(find(box, "push button", button))
        wait_for(f"the message box {text_start!r} to close",
                 lambda: not any(t.startswith(text_start) for t in self.program.alert_texts()))

    def no_message_box(self, text_start, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if any(t.startswith(text_start) for t in self.program.alert_texts()):
                raise SessionError(f"unexpected message box {text_start!r}")
            time.sleep(0.2)

    def results_value(self, caption):
        window = self.main_window()
        value = desktop.labelled_value(window, caption)
        if not NUMBER.match(value):
            raise SessionError(f"results view shows {value!r} for {caption!r}, not a number")
        return float(value.rstrip("%"))

    def tracking_run(self, during):
        """Presses F5 in the main window, waits for the tracking window, calls during(id)
        while it is open, and returns once it has closed."""
        desktop.focus_and_key(self.main_x_window(), "F5")
        window_id = desktop.x_window(TRACKING, timeout=15.0)
        during(window_id)
        wait_for("the tracking window to close", lambda: not desktop.x_windows(TRACKING),
                 timeout=40.0, interval=0.25)

    # The steps, in session order.

    def step_start(self):
        """tarvik Experiments/E2E.trv in a fresh working folder; the General page shows the
        fixture's name."""
        self.process = subprocess.Popen([self.args.tarvik, "Experiments/E2E.trv"], cwd=self.work,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.program.wait_for_application()
        window = self.main_window()
        desktop.select_tab(window, "General")
        name = find(window, "text", "Experiment Name")
        wait_for("the experiment name E2E on the General page",
                 lambda: desktop.text_of(name) == "E2E", 5.0)
        # The main window at the top left and the editors beside it (there is no window
        # manager to place them), so that each screenshot shows one window alone.
        desktop.move_window(self.main_x_window(), 0, 0)

    def step_task_and_element(self):
        """Compensatory task; the controlled element 1/s^2 typed in the editor and applied."""
        window = self.main_window()
        desktop.select_tab(window, "General")
        desktop.choose(find(window, "combo box", "Tracking Task"), "Following, Compensatory")

        page = desktop.select_tab(window, "System")
        if find_all(page, "label", "s^2"):
            raise SessionError("the System page shows s^2 before the editor applied it")
        editor, editor_id = self.edit_horizontal_system(page)
        self.type_into(editor_id, find(editor, "text", "Transfer Function Numerator"), "1")
        self.type_into(editor_id, find(editor, "text", "Transfer Function Denominator"),
                       "0 0 1")
        shown = [desktop.text_of(n) for n in find_all(editor, "label")]
        if "Only numericals are allowed" in shown:
            raise SessionError(f"the editor refused the typed function: {shown}")
        self.shot(editor_id, "transfer-function-editor")
        press(find(editor, "push button", "Apply"))
        self.program.window_gone(TF_EDITOR)
        wait_for("the System page to show the denominator s^2",
                 lambda: find_all(page, "label", "s^2"), 5.0)
        self.element_applied = True

    def edit_horizontal_system(self, page):
        """Opens the transfer-function editor on the horizontal system from the System page,
        beside the main window; returns it and its X window."""
        edits = find_all(page, "push button", "Edit")
        # The horizontal system's Edit sits above the vertical one's.
        edits.sort(key=lambda b: b.queryComponent().getPosition(0)[1])
        press(edits[0])
        editor = self.program.window(TF_EDITOR)
        editor_id = desktop.x_window(TF_EDITOR)
        desktop.move_window(editor_id, 820, 0)
        return editor, editor_id

    def step_comma_value(self):
        """The mouse gain typed with a decimal comma: taken where the locale writes one,
        refused visibly (field kept, status bar says why) where it does not, then typed with
        a point, which every locale takes."""
        window = self.main_window()
        desktop.select_tab(window, "Input")
        gain = find(window, "text", "Mouse Gain")
        self.type_into(self.main_x_window(), gain, "0,5")
        status = self.status_text(window)
        if self.comma_locale:
            if "not a number" in status:
                raise SessionError(f"the comma locale refused 0,5: {status!r}")
            if desktop.text_of(gain) != "0,5":
                raise SessionError(f"the field shows {desktop.text_of(gain)!r}")
        else:
            if "Mouse Gain: \"0,5\" is not a number" not in status:
                raise SessionError(f"0,5 was not refused visibly; the status bar says {status!r}")
            self.type_into(self.main_x_window(), gain, "0.5")
        print(f"    status bar after 0,5: {status!r}")
        self.gain_typed = True
        desktop.select_tab(window, "General")

    def status_text(self, window):
        bars = [n for n in desktop.walk(window) if n.getRoleName() == "status bar"]
        texts = [desktop.text_of(n) for bar in bars for n in find_all(bar, "label")]
        return " ".join(t for t in texts if t)

    def type_into(self, window_id, entry, text):
        entry.queryComponent().grabFocus()
        desktop.focus_and_key(window_id, "ctrl+a", "BackSpace")
        wait_for("the entry to be focused and empty", lambda: desktop.text_of(entry) == "", 5.0)
        desktop.type_text(text)
        wait_for(f"{entry.name!r} to read {text!r}", lambda: desktop.text_of(entry) == text, 5.0)

    def step_run(self):
        """F5 runs; the X server moves the pointer through the run, which ends by itself; the
        success question is answered and the results views hold numbers."""
        stop = threading.Event()

        def move_pointer():
            # A hand sweeping to and fro every two seconds, without drifting to one side.
            step = 0
            while not stop.is_set():
                dx = round(10 * math.sin(2 * math.pi * step / 50))
                step += 1
                desktop.run("xdotool", "mousemove_relative", "--", str(dx), "0", check=False)
                time.sleep(0.04)

        def during(window_id):
            mover = threading.Thread(target=move_pointer, daemon=True)
            mover.start()
            try:
                time.sleep(9.0)  # count-down of five seconds, then into the run
                self.shot(window_id, "tracking-window")
            finally:
                wait_for("the run to end by itself", lambda: not desktop.x_windows(TRACKING),
                         timeout=30.0, interval=0.25)
                stop.set()
                mover.join()

        started = time.monotonic()
        self.tracking_run(during)
        seconds = time.monotonic() - started
        print(f"    tracking window open for {seconds:.1f} s")
        # Five seconds of count-down and the ten of the experiment.
        if seconds < 14.5:
            raise SessionError(f"the run ended after {seconds:.1f} s, before its time was up")
        self.answer(SUCCESS, "OK", timeout=30.0, first=[LATE_SAMPLES])
        score = self.results_value("Score")
        deviation = self.results_value("Std Input")
        window = self.main_window()
        sines = self.table_rows(window, "Numerical Results")
        samples = self.table_rows(window, "Raw Data")
        print(f"    results: score {score}, std input {deviation}, {sines} sines, "
              f"{samples} samples")
        if deviation <= 0:
            raise SessionError("the input did not move: the pointer never reached the run")
        if sines != 10 or samples < 256:
            raise SessionError(f"the results tables hold {sines} sines and {samples} samples")

    def table_rows(self, window, name):
        tables = [n for n in desktop.walk(window)
                  if n.getRoleName() in desktop.NOT_ENTERED and n.name == name]
        if not tables:
            raise SessionError(f"no table {name!r} in the main window")
        return tables[0].queryTable().nRows

    def step_plots(self):
        """The plot window from the success question: PageDown through the pages, Save each,
        Escape closes it."""
        plotter = self.program.window(PLOTTER)
        plotter_id = desktop.x_window(PLOTTER)
        desktop.move_window(plotter_id, 0, 0)
        self.shot(plotter_id, "plot-window")
        plots = self.work / "Plots"
        save = find(plotter, "push button", "Save")
        for page, name in enumerate(PLOT_NAMES):
            if page > 0:
                desktop.focus_and_key(plotter_id, "Page_Down")
            path = plots / f"E2E_{name}.png"
            press(save)
            wait_for(f"the plot window to tell it saved {path.relative_to(self.work)}",
                     lambda: any(str(path) in desktop.text_of(n)
                                 for n in find_all(plotter, "label")), 10.0)
            desktop.check_picture(path)
        written = sorted(p.name for p in plots.iterdir())
        expected = sorted(f"E2E_{name}.png" for name in PLOT_NAMES)
        if written != expected:
            raise SessionError(f"Plots holds {written}, expected {expected}")
        desktop.focus_and_key(plotter_id, "Escape")
        self.program.window_gone(PLOTTER)

    def step_export(self):
        """Raw data appended to a Matlab file from the Output page."""
        window = self.main_window()
        desktop.select_tab(window, "Output")
        raw_page = desktop.select_tab(window, "Raw Data")
        press(find(raw_page, "push button", "Append as Matlab (.m) File"))
        self.answer("Raw data was appended successfully in Matlab file", "OK")
        path = self.work / "Data" / "E2E_rawapp.m"
        wait_for(str(path.relative_to(self.work)), path.is_file, 5.0)

    def step_save(self):
        """File > Save writes the experiment, which tarvik-cli reads with its logged data."""
        candidates = [self.work / "Experiments" / "E2E.trv", self.work / "E2E.trv"]

        def stamp(path):
            return (path.stat().st_ino, path.stat().st_mtime_ns) if path.exists() else None

        before = {path: stamp(path) for path in candidates}
        press(find(self.main_window(), "menu item", "Save"))
        self.saved = wait_for("the saved experiment file",
                              lambda: next((p for p in candidates if stamp(p) != before[p]), None),
                              10.0)
        info = self.cli("info", str(self.saved))
        expected = ["task:                 2 (compensatory following)",
                    "experiment time:      10 s"]
        if self.element_applied:
            expected.append("horizontal system:    1 0 0; 0 0 1")
        else:
            print("    (the controlled element was not applied: its line is not looked for)")
        if self.gain_typed:
            expected.append("input device:".ljust(22) + "mouse, gain 0.5,")
        for line in expected:
            if line not in info:
                raise SessionError(f"tarvik-cli info lacks {line!r}:\n{info}")
        rows = re.search(r"logged data:\s+(\d+) rows", info)
        if rows is None or int(rows.group(1)) == 0:
            raise SessionError(f"the saved file holds no logged data:\n{info}")
        table = self.cli("analyse", str(self.saved), "--csv").splitlines()
        values = [line.split(",") for line in table[1:]]
        if table[0].split(",")[:2] != ["axis", "omega"] or len(values) != 10:
            raise SessionError(f"analyse --csv gave {table[:3]}")
        bad = [value for row in values for value in row if not NUMBER.match(value.lower())]
        if bad:
            raise SessionError(f"analyse --csv gave values that are not numbers: {bad[:3]}")
        print(f"    {self.saved.relative_to(self.work)} saved with {rows.group(1)} rows; "
              f"analyse --csv gives {len(values)} sines")

    def step_save_location(self):
        """Save writes back to the file the experiment was opened from, in the working folder's
        Experiments folder."""
        if self.saved is None:
            raise SessionError("nothing was saved")
        if self.saved != self.work / "Experiments" / "E2E.trv":
            raise SessionError(f"Save wrote {self.saved.relative_to(self.work)}, "
                               "not Experiments/E2E.trv")

    def step_pages(self):
        """Screenshots of every page of the main window, results included, and the
        forcing-function editor."""
        window = self.main_window()
        window_id = self.main_x_window()
        for page in ("General", "System", "FoFu", "Input", "Output"):
            desktop.select_tab(window, page)
            if page == "Output":
                desktop.select_tab(window, "Statistics and Scores")
            time.sleep(0.3)  # the page's first expose
            self.shot(window_id, f"main-{page.lower()}")
        page = desktop.select_tab(window, "FoFu")
        # The horizontal list's Edit; the vertical one lies beyond the window's right edge.
        edits = [b for b in find_all(page, "push button", "Edit") if desktop.is_showing(b)]
        edits.sort(key=lambda b: b.queryComponent().getPosition(0)[0])
        press(edits[0])
        editor = self.program.window(FOFU_EDITOR)
        editor_id = desktop.x_window(FOFU_EDITOR)
        desktop.move_window(editor_id, 820, 0)
        time.sleep(0.3)
        self.shot(editor_id, "forcing-function-editor")
        press(find(editor, "push button", "Cancel"))
        self.program.window_gone(FOFU_EDITOR)
        desktop.select_tab(window, "General")

    def step_escape_run(self):
        """A second run ended with Escape tells it ended early, and does not offer results."""
        def during(window_id):
            # Escape during the count-down is ignored; a loaded machine may start the run
            # late, so Escape is pressed again until the window closes (the run itself would
            # end only after ten more seconds).
            time.sleep(5.5)
            deadline = time.monotonic() + 8.0
            while desktop.x_windows(TRACKING) and time.monotonic() < deadline:
                desktop.key("Escape")
                time.sleep(0.5)

        started = time.monotonic()
        self.tracking_run(during)
        print(f"    tracking window open for {time.monotonic() - started:.1f} s")
        # The stored run stays; asked, the early one is kept beside it.
        self.answer(PREMATURE, "OK", timeout=15.0, first=[LATE_SAMPLES, EARLY_RUN])
        self.no_message_box(SUCCESS, 2.0)

    def step_element_after_run(self):
        """The controlled element changed with runs stored: Apply asks first; Cancel keeps the
        runs and the element, OK discards the runs and applies it; the saved file agrees."""
        window = self.main_window()
        page = desktop.select_tab(window, "System")
        editor, editor_id = self.edit_horizontal_system(page)
        self.type_into(editor_id, find(editor, "text", "Transfer Function Numerator"), "2")
        press(find(editor, "push button", "Apply"))
        self.answer(DISCARD, "Cancel")
        self.program.window(TF_EDITOR)  # still open
        press(find(self.main_window(), "menu item", "Save"))
        time.sleep(1.0)
        info = self.cli("info", str(self.saved))
        no_data = "logged data:".ljust(22) + "none"
        if no_data in info or "1 0 0; 0 0 1" not in info:
            raise SessionError(f"Cancel did not keep the runs and the element:\n{info}")
        press(find(editor, "push button", "Apply"))
        self.answer(DISCARD, "OK")
        self.program.window_gone(TF_EDITOR)
        press(find(self.main_window(), "menu item", "Save"))
        wait_for("the saved file to hold the new element without the runs",
                 lambda: "2 0 0; 0 0 1" in self.cli("info", str(self.saved)), 10.0)
        info = self.cli("info", str(self.saved))
        if no_data not in info:
            raise SessionError(f"the runs of the old element were saved with the new one:\n{info}")
        print("    Cancel kept runs and element; OK saved 2/s^2 without the old runs")

    def step_quit(self):
        """A subject name typed and not saved: Quit asks, Discard ends the program with status 0
        and the file keeps the name it had."""
        window = self.main_window()
        desktop.select_tab(window, "General")
        self.type_into(self.main_x_window(), find(window, "text", "Subject Name"), "Unsaved")
        wait_for("the title to mark the unsaved change",
                 lambda: self.main_window().name.endswith("*"), 5.0)
        press(find(window, "menu item", "Quit"))
        box = wait_for("the question on unsaved changes",
                       lambda: next((w for w in self.program.windows()
                                     if w.getRoleName() in ("alert", "dialog")
                                     and find_all(w, "push button", "Discard")), None), 10.0)
        question = [desktop.text_of(n) for n in find_all(box, "label") if n.name]
        print(f"    asked: {question[0] if question else '(no text)'}")
        press(find(box, "push button", "Discard"))
        status = self.process.wait(timeout=15)
        if status != 0:
            raise SessionError(f"tarvik exited with status {status}")
        if self.saved is not None and b"Unsaved" in self.saved.read_bytes():
            raise SessionError(f"the discarded subject name reached {self.saved.name}")

    def step_numbers_in_files(self):
        """Every text file the session wrote holds its numbers in the C form."""
        written = sorted(p for p in self.work.rglob("*") if p.suffix in (".trv", ".m"))
        if not any(p.parent.name in ("Experiments", "Data") for p in written):
            raise SessionError("the session wrote no experiment or Matlab file")
        for path in written:
            content = path.read_bytes()
            comma = re.search(rb"\d,\d+", content)
            if comma is not None:
                raise SessionError(f"{path.relative_to(self.work)} holds the decimal comma of "
                                   f"{comma.group().decode()!r}")
            if b"0.02" not in content:
                raise SessionError(f"{path.relative_to(self.work)} lacks the sample time 0.02")
        print(f"    C numbers in {', '.join(str(p.relative_to(self.work)) for p in written)}")

    def describe_windows(self):
        if self.process is None or self.process.poll() is not None:
            return
        for window in self.program.windows():
            if window is None or desktop.titled(window.name, MAIN):
                continue
            buttons = [b.name for b in find_all(window, "push button")]
            texts = [desktop.text_of(n) for n in find_all(window, "label") if n.name]
            print(f"    open: {window.getRoleName()} {window.name!r}, buttons {buttons}, "
                  f"texts {texts[:4]}")

    def recover(self):
        """After a failed step: answers the message boxes and closes the windows it left, so
        that the next step starts from the main window alone."""
        if self.process is None or self.process.poll() is not None:
            return
        for _ in range(5):
            leftovers = [w for w in self.program.windows()
                         if w is not None and not desktop.titled(w.name, MAIN)]
            if not leftovers:
                return
            for window in leftovers:
                buttons = {b.name: b for b in find_all(window, "push button")}
                for name in ("Cancel", "Close", "OK", "ok"):
                    if name in buttons:
                        print(f"    recovering: {name} in {window.getRoleName()} "
                              f"{window.name!r} {self.program.alert_texts()}")
                        press(buttons[name])
                        break
            time.sleep(1.0)

    def stop_program(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()


STEPS = ["start", "task_and_element", "comma_value", "run", "plots", "export", "save",
         "save_location", "pages", "escape_run", "element_after_run", "quit", "numbers_in_files"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tarvik", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--only", nargs="*", default=None)
    parser.add_argument("--comma-locale", action="store_true",
                        help="the numeric locale writes a decimal comma")
    args = parser.parse_args()

    session = Session(args)
    failed = []
    surprises = []
    try:
        for name in STEPS:
            if args.only is not None and name not in args.only and name != "start":
                continue
            step = getattr(session, f"step_{name}")
            started = time.monotonic()
            try:
                step()
                outcome = None
            except Exception as error:  # the session goes on to show every step's state
                outcome = f"{type(error).__name__}: {error}"
            seconds = time.monotonic() - started
            reason = EXPECTED_TO_FAIL.get(name)
            if outcome is None and reason is None:
                print(f"step {name}: ok ({seconds:.1f} s)", flush=True)
            elif outcome is None:
                print(f"step {name}: PASSED although marked to fail ({reason})", flush=True)
                surprises.append(name)
            elif reason is not None:
                print(f"step {name}: expected failure, {reason}: {outcome}", flush=True)
            else:
                print(f"step {name}: FAILED ({seconds:.1f} s): {outcome}", flush=True)
                failed.append(name)
            if outcome is not None:
                session.describe_windows()
                session.recover()
            if session.process is not None and session.process.poll() not in (None, 0):
                print(f"    tarvik ended with status {session.process.returncode}", flush=True)
    finally:
        session.stop_program()
        session.log.close()
    if failed or surprises:
        print(f"lab session failed in: {' '.join(failed + surprises)}")
        return 1
    print("lab session complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
