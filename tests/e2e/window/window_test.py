#!/usr/bin/env python3
"""Window test: the desktop game in a real X window (Xvfb), driven by real pointer and keyboard
events (xdotool) at the widgets' rectangles, checked through the automation driver (--script -)
and on the screenshots it takes.

    window_test.py LIFTER_BINARY [--keep DIR]

Plays a first launch (pick a body, type a name, start), lifts by clicking the play area and by
Space, sells, and checks power and money in the store, the read-outs on screen and that the
figure stands where its name label is. Then earns and buys the second dumbbell, scrolls the bag
by the wheel and by a drag, and buys an upgrade, all by clicks. Then plays a duel by clicks:
the search screen with both flags, Fight, the click that starts the countdown, lifts, the result
and the way home."""
import argparse
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngread  # noqa: E402

SYNC = "pref LIFTER_WINDOW_TEST_SYNC"  # a query with a known answer, to know where answers end
TIMEOUT = 60.0
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


class Display:
    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        with os.fdopen(r, "rb") as f:
            while not number.endswith(b"\n"):
                c = f.read(1)
                if not c:
                    raise RuntimeError("Xvfb did not start")
                number += c
        self.name = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


class Game:
    def __init__(self, binary, display, data_dir, log_path, extra=()):
        env = dict(os.environ, DISPLAY=display)
        self.log = open(log_path, "w")
        self.proc = subprocess.Popen(
            [binary, "--data-dir", data_dir, "--size", "540x960", "--script", "-", *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, env=env, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def ask(self, command):
        """Runs one driver command in the window; returns its answer lines."""
        self.proc.stdin.write(command + "\n" + SYNC + "\n")
        self.proc.stdin.flush()
        answer = []
        deadline = time.time() + TIMEOUT
        while True:
            line = self.lines.get(timeout=max(0.1, deadline - time.time()))
            if line is None:
                raise RuntimeError(f"the game ended during '{command}'")
            if line == "<absent>":
                return answer
            answer.append(line)

    def one(self, command):
        answer = self.ask(command)
        if not answer:
            return ""  # a command without an answer prints nothing
        if len(answer) != 1 or answer[0].startswith("error:"):
            raise RuntimeError(f"'{command}' answered {answer!r}")
        return answer[0]

    def quit(self):
        self.proc.stdin.write("quit\n")
        self.proc.stdin.close()
        return self.proc.wait(TIMEOUT)


class Pointer:
    """Real X input through xdotool, in the game window's coordinates."""

    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display)
        out = self._run("search", "--sync", "--onlyvisible", "--name", "^Lifter$")
        self.window = out.split()[0]
        geo = self._run("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in geo.split())
        self.x0, self.y0 = int(values["X"]), int(values["Y"])

    def _run(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True, timeout=TIMEOUT).stdout

    def click(self, x, y):
        self._run("mousemove", str(self.x0 + int(x)), str(self.y0 + int(y)), "click", "1")

    def wheel(self, x, y, notches):
        """Wheel notches at a point: positive turns it towards the player (down the page)."""
        button = "5" if notches > 0 else "4"
        self._run("mousemove", str(self.x0 + int(x)), str(self.y0 + int(y)),
                  "click", "--repeat", str(abs(notches)), "--delay", "30", button)

    def drag(self, x, y, dx, dy, steps=8):
        self._run("mousemove", str(self.x0 + int(x)), str(self.y0 + int(y)), "mousedown", "1")
        for i in range(1, steps + 1):
            self._run("mousemove", str(self.x0 + int(x + dx * i / steps)), str(self.y0 + int(y + dy * i / steps)))
            time.sleep(0.03)
        self._run("mouseup", "1")

    def keys(self, *names):
        self._run("key", "--delay", "20", *names)

    def type(self, text):
        self._run("type", "--delay", "20", text)


def rect(game, name):
    x, y, w, h = (float(v) for v in game.one(f"rect {name}").split())
    return x, y, w, h


def first_launch_clear(game, size):
    """The first-launch cards (widget rects) never cover a preview figure (its projected
    bounds), and both figures stay in the window."""
    W, H = (int(v) for v in size.split("x"))
    for figure in ("createAccPrefabMale", "createAccPrefabFemale"):
        fx, fy, fw, fh = (float(v) for v in game.one(f"bounds {figure}").split())
        check(fx >= 0 and fy >= 0 and fx + fw <= W and fy + fh <= H, f"{size}: {figure} stays in the window")
        for card in ("TitleCard", "Gender1", "Gender2", "NameCard"):
            cx, cy, cw, ch = rect(game, card)
            apart = cx + cw <= fx or fx + fw <= cx or cy + ch <= fy or fy + fh <= cy
            check(apart, f"{size}: {card} leaves {figure} clear")


def click_widget(game, pointer, name):
    x, y, w, h = rect(game, name)
    pointer.click(x + w / 2, y + h / 2)
    game.ask("frames 6")  # the click is handled within a few frames


def settle(game, query, wanted, tries=30):
    """The answer to `query` once it equals `wanted` (or after `tries` waits of 10 frames): X
    events reach a busy machine's window a little later."""
    answer = game.one(query)
    for _ in range(tries):
        if (wanted(answer) if callable(wanted) else answer == wanted):
            break
        game.ask("frames 10")
        answer = game.one(query)
    return answer


def luminance(p):
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]


def distinct_colours(img, step=3):
    seen = set()
    for y in range(0, img.height, step):
        row = img.rows[y]
        for x in range(0, img.width, step):
            seen.add(row[x * 4:x * 4 + 3])
    return len(seen)


def warm_share(pixels):
    """Skin, shorts and singlets: the figure's warm colours against sky, grass and UI blues."""
    warm = sum(1 for r, g, b in pixels if r > 150 and r > b + 50)
    return warm / max(1, len(pixels))


def red_share(pixels):
    """An unaffordable price button: strongly red."""
    return sum(1 for r, g, b in pixels if r > 180 and g < 90 and b < 90) / max(1, len(pixels))


def text_contrast(pixels):
    lums = [luminance(p) for p in pixels]
    return max(lums) - min(lums) if lums else 0


def screenshot(game, directory, name):
    path = os.path.join(directory, name)
    answer = game.ask(f"screenshot {path}")
    check(answer == [] and os.path.exists(path), f"screenshot {name} written")
    return pngread.read(path)


def money_and_power(game):
    return int(game.one("pref KEY_MONEY")) + int(game.one("pref KEY_POWER"))


def shop(game, pointer, out, tap_x, tap_y):
    """The second dumbbell earned and bought, the bag scrolled, an upgrade bought: by clicks."""
    price = 20  # the second dumbbell of the shipped list
    for _ in range(80):
        if money_and_power(game) >= price:
            break
        pointer.click(tap_x, tap_y)
        game.ask("frames 30")
    click_widget(game, pointer, "BtnSell")
    money = int(settle(game, "pref KEY_MONEY", lambda v: int(v) >= price))
    check(money >= price, f"lifting and selling earned the price of the second dumbbell ({money})")
    check(settle(game, "visible NextItemBtnBuyEnough", "1") == "1", "the buy button is up once the money pays")
    screenshot(game, out, "buy-ready.png")
    click_widget(game, pointer, "NextItemBtnBuyEnough")
    check(settle(game, "pref KEY_MAX_ITEM", "2") == "2", "clicking BUY bought the second dumbbell")
    check(game.one("pref KEY_ITEM") == "2", "the second dumbbell is in hand")
    check(int(game.one("pref KEY_MONEY")) == money - price, "the price was paid")
    check(game.one("text NowItemName") == "Garage Dumbbell", "the current card shows it")

    # The bag: 30 dumbbells in a grid that scrolls by the wheel and by a drag.
    click_widget(game, pointer, "ShowBagPanel")
    check(settle(game, "visible BagPanel", "1") == "1", "the bag opens")
    check(game.one("bagitem 2").startswith("carried"), "the bag shows the second dumbbell in hand")
    check(game.one("bagitem 3").startswith("buyable"), "and the third one for sale")
    screenshot(game, out, "bag.png")
    gx, gy, gw, gh = rect(game, "BagGrid")
    check(game.one("visible BagItem30") == "0", "the last dumbbell is out of view at first")
    pointer.wheel(gx + gw / 2, gy + gh / 2, 8)
    check(settle(game, "visible BagItem30", "1") == "1", "the wheel scrolls to the last dumbbell")
    check(game.one("visible BagItem1") == "0", "and the first goes out of view")
    screenshot(game, out, "bag-scrolled.png")
    pointer.drag(gx + gw / 2, gy + gh * 0.2, 0, gh * 0.7)
    check(settle(game, "visible BagItem30", "0") == "0", "a drag down scrolls back up")
    check(game.one("text SelectedName") == "Garage Dumbbell", "the drag selected nothing")
    click_widget(game, pointer, "CloseBtn")
    check(settle(game, "visible BagPanel", "0") == "0", "the bag closes")

    # An upgrade: a relaunch with the money for one level of each.
    game.ask("setpref KEY_MONEY string 100")
    game.ask("restart")
    check(settle(game, "visible CanUpgrade", "1") == "1", "after a relaunch the badge counts the upgrades")
    check(game.one("text CanUpgradeNumber") == "3", "all three are affordable")
    click_widget(game, pointer, "ShowUpgradePanel")
    check(settle(game, "visible UpgradePanel", "1") == "1", "the upgrade panel opens")
    click_widget(game, pointer, "UpgradeLIFT/BuyUpgrade")
    check(settle(game, "pref KEY_LIFT_UPGRADE", "1") == "1", "clicking the price bought a lift-speed level")
    check(game.one("pref KEY_MONEY") == "0", "for its price")
    check(settle(game, "visible CanUpgrade", "0") == "0", "nothing is affordable now")
    game.ask("frames 2")
    bought = screenshot(game, out, "upgrades.png")
    ex, ey, ew, eh = rect(game, "UpgradeEARN/BuyUpgrade")
    check(red_share(bought.region(ex, ey, ew, eh)) > 0.5, "the unaffordable price button is red on screen")
    click_widget(game, pointer, "UpgradeClose")
    check(settle(game, "visible UpgradePanel", "0") == "0", "the upgrade panel closes")


def duel(game, pointer, out, tap_x, tap_y):
    """A duel by real clicks: the duel button, Fight, a click that starts the countdown, lifts
    by clicks, and the result panel's way home."""
    game.ask("setpref KEY_ITEM int 5")
    game.ask("setpref KEY_MAX_ITEM int 5")
    game.ask("restart")
    check(settle(game, "visible PVPBtn", "1") == "1", "with the fifth dumbbell the duel button is up")
    click_widget(game, pointer, "PVPBtn")
    check(settle(game, "visible findPanel", "1") == "1", "clicking DUEL opens the search screen")
    check(settle(game, "visible FightBtn", "1") == "1", "the rival comes in and FIGHT with it")
    search = screenshot(game, out, "duel-search.png")
    for card in ("PlayerIdentity/imgIconCountry", "EnemyIdentity/imgIconCountry"):
        fx, fy, fw, fh = rect(game, card)
        check(len(set(search.region(fx, fy, fw, fh))) > 20, f"a flag is painted on the card ({card})")
    ex, ey, ew, eh = rect(game, "EnemyIdentity/txtName")
    check(text_contrast(search.region(ex, ey, ew, eh)) > 80, "the rival's name is readable")

    stored = int(game.one("pref KEY_POWER"))  # no lift adds to it from the search on
    click_widget(game, pointer, "FightBtn")
    check(settle(game, "visible waitUI", "1") == "1", "FIGHT brings up the tap to start")
    game.ask("frames 10")
    check(game.one("state mode") == "WAIT", "the click on FIGHT itself does not start the duel")
    pointer.click(tap_x, tap_y)
    check(settle(game, "state mode", "PVP") == "PVP", "a click on the stage starts the countdown")
    clicks_power = int(game.one("state powPvp"))
    for _ in range(8):
        pointer.click(tap_x, tap_y)
        game.ask("frames 30")
    check(int(game.one("state powPvp")) > clicks_power, "clicks lift in the duel")
    fighting = screenshot(game, out, "duel-countdown.png")
    for read_out in ("PowPVP", "PowPVPEnemy", "PVPTime"):
        rx, ry, rw, rh = rect(game, read_out)
        check(text_contrast(fighting.region(rx, ry, rw, rh)) > 80, f"the duel's {read_out} is readable")
    check(int(game.one("pref KEY_POWER")) == stored, "duel lifts do not go to the stored power")

    result = settle(game, "state mode", "WAIT", tries=400)
    check(result == "WAIT", "the countdown ends the duel")
    won = settle(game, "visible PanelWin", "1", tries=5) == "1"
    screenshot(game, out, "duel-result.png")
    if won:
        duel_power = int(game.one("state powPvp"))
        click_widget(game, pointer, "EarnDoublePvpBtn")
        paid = int(settle(game, "pref KEY_POWER", lambda v: int(v) > stored)) - stored
        check(paid == 2 * duel_power, f"the doubled claim pays twice the duel power ({paid})")
        check(settle(game, "visible BackBtn", "1") == "1", "the way home is offered after the claim")
        click_widget(game, pointer, "BackBtn")
    else:
        check(game.one("visible PanelLose") == "1", "a lost duel shows the lose panel")
        click_widget(game, pointer, "BackBtn2")
    check(settle(game, "state mode", "NORMAL") == "NORMAL", "home goes back to normal play")
    check(game.one("visible normalUI") == "1", "with the normal controls")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--keep", help="keep the screenshots and logs in this directory")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} is not installed (Debian packages xvfb, xdotool)", file=sys.stderr)
            return 2

    work = tempfile.mkdtemp(prefix="lifter-window-")
    out = args.keep or work
    os.makedirs(out, exist_ok=True)
    display = Display()
    game = None
    try:
        # Tall phones' shapes (19.5:9, 20:9) in a window of their own, each on a fresh save.
        for size in ("432x936", "432x960"):
            tall = Game(args.binary, display.name, os.path.join(work, "tall-" + size), os.path.join(out, f"tall-{size}.log"),
                        extra=["--size", size])
            tall.ask("frames 10")
            first_launch_clear(tall, size)
            screenshot(tall, out, f"first-launch-{size}.png")
            tall.quit()
        game = Game(args.binary, display.name, os.path.join(work, "data"), os.path.join(out, "game.log"))
        pointer = Pointer(display.name)

        # First launch: the setup panel with a generated name.
        check(game.one("visible FirstPanel") == "1", "first launch shows the setup panel")
        name = game.one("text Playername")
        check(name.startswith("Player_1") and len(name) == 12, f"a generated name is offered ({name})")
        first = screenshot(game, out, "first-launch.png")
        check(distinct_colours(first) > 300, "the first-launch frame is not blank")
        first_launch_clear(game, "540x960")

        click_widget(game, pointer, "Gender2")
        check(settle(game, "pref KEY_SEX", "1") == "1", "clicking the girl picks the female body")
        click_widget(game, pointer, "Gender1")
        check(settle(game, "pref KEY_SEX", "0") == "0", "clicking the boy picks the male body")

        click_widget(game, pointer, "Playername")
        pointer.keys(*(["BackSpace"] * len(name)))
        check(settle(game, "text Playername", "") == "", "Backspace empties the name field")
        pointer.type("Tess O'Lift")
        check(settle(game, "text Playername", "Tess O'Lift") == "Tess O'Lift", "the name is typed with the keyboard")
        pointer.keys("Return")
        click_widget(game, pointer, "StartGameBtn")
        check(settle(game, "visible FirstPanel", "0") == "0", "START leaves the setup")
        check(game.one("state mode") == "NORMAL", "the game is in normal play")
        check(game.one("pref KEY_NAME") == "Tess O'Lift", "the typed name is stored")

        home = screenshot(game, out, "home.png")
        px, py, pw, ph = rect(game, "Power")

        # Lifting: clicks on the open play area (between the top bar and the cards) and Space.
        sx, sy, sw, sh = rect(game, "BtnSell")
        tap_x, tap_y = 540 * 0.5, sy * 0.45
        for _ in range(6):
            pointer.click(tap_x, tap_y)
            game.ask("frames 30")  # one lift at a time: the gauge must empty before the next
        pointer.keys("space")
        power = int(settle(game, "pref KEY_POWER", lambda v: int(v) >= 7))
        check(power >= 7, f"seven lifts raised the stored power (to {power})")
        check(game.one("text Power") not in ("", "0"), f"the power read-out shows it ({game.one('text Power')})")
        lifted = screenshot(game, out, "lifted.png")
        check(distinct_colours(lifted) > 300, "the home frame is not blank")
        before, after = home.region(px, py, pw, ph), lifted.region(px, py, pw, ph)
        check(text_contrast(after) > 80, "the power read-out has visible text where its rect is")
        check(before != after, "the power read-out changed on screen")

        # The figure stands under its name label.
        nx, ny, nw, nh = rect(game, "Name")
        body = lifted.region(nx + nw / 2 - 60, ny + nh, 120, min(260.0, sy - ny - nh))
        check(warm_share(body) > 0.08, "the figure is drawn under its name label")
        sky = lifted.region(5, ny + nh + 200, 40, 40)
        check(warm_share(sky) < warm_share(body), "the figure stands out from the background")

        # Selling turns the power into money.
        mx, my, mw, mh = rect(game, "Money")
        click_widget(game, pointer, "BtnSell")
        money = int(settle(game, "pref KEY_MONEY", lambda v: int(v) > 0))
        check(money > 0, f"selling earned money ({money})")
        check(int(game.one("pref KEY_POWER")) == 0, "selling used up the power")
        sold = screenshot(game, out, "sold.png")
        check(lifted.region(mx, my, mw, mh) != sold.region(mx, my, mw, mh), "the money read-out changed on screen")
        check(text_contrast(sold.region(mx, my, mw, mh)) > 80, "the money read-out has visible text")

        # The save code: EXPORT puts it on the clipboard, Ctrl+V pastes it into the field.
        click_widget(game, pointer, "ConfigBtn")
        check(settle(game, "visible configPanel", "1") == "1", "the settings open")
        click_widget(game, pointer, "ExportBtn")
        saved = settle(game, "text SaveCode", lambda v: v != "")
        check(saved.startswith("LIFTER1-"), f"EXPORT shows the code ({saved[:20]})")
        game.ask("type SaveCode x")
        click_widget(game, pointer, "SaveCode")
        pointer.keys("BackSpace", "ctrl+v")
        check(settle(game, "text SaveCode", saved) == saved, "Ctrl+V pastes the exported code")
        click_widget(game, pointer, "ImportBtn")
        check(settle(game, "visible importConfirm", "1") == "1", "IMPORT asks before replacing")
        screenshot(game, out, "import-question.png")
        click_widget(game, pointer, "ImportNo")
        check(settle(game, "visible importConfirm", "0") == "0", "KEEP MINE closes the question")
        click_widget(game, pointer, "configPanel/CloseBtn")
        check(settle(game, "visible configPanel", "0") == "0", "the settings close")

        shop(game, pointer, out, tap_x, tap_y)
        duel(game, pointer, out, tap_x, tap_y)

        code = game.quit()
        game = None
        check(code == 0, f"the game quits cleanly (exit code {code})")

        # The UI library's gallery: a dialog answered by real clicks, another closed by Escape.
        game = Game(args.binary, display.name, os.path.join(work, "gallery-data"),
                    os.path.join(out, "gallery.log"), extra=["--gallery"])
        pointer = Pointer(display.name)
        click_widget(game, pointer, "TabDialogs")
        click_widget(game, pointer, "YesNo")
        check(settle(game, "visible PanelConfirm(Clone)", "1") == "1", "the gallery's dialog opens")
        screenshot(game, out, "gallery-dialog.png")
        click_widget(game, pointer, "Yes")
        answer = settle(game, "text Answer", "Answered yes")
        check(answer == "Answered yes", f"the dialog's answer reached its callback ({answer})")
        click_widget(game, pointer, "TabPanels")
        click_widget(game, pointer, "PushA")
        def stack_reads(wanted):
            for _ in range(30):
                if wanted in " ".join(game.ask("text StackText")):
                    return True
                game.ask("frames 10")
            return False
        check(stack_reads("Open: 1"), "a panel is pushed")
        pointer.keys("Escape")
        check(stack_reads("Open: 0"), "Escape pops it")
        code = game.quit()
        game = None
        check(code == 0, f"the gallery quits cleanly (exit code {code})")
    except Exception as e:  # a hang or a crash is a failure with a reason, not a stack of noise
        failures.append(f"{type(e).__name__}: {e}")
        print(f"FAIL {type(e).__name__}: {e}")
    finally:
        if game is not None:
            game.proc.kill()
            game.proc.wait()
        display.close()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failure(s)" if failures else "window test passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
