#!/usr/bin/env python3
"""Renderer smoke test: runs lifter_render_smoke under Xvfb and checks its frame against the
widget rectangles it reports: every sprite drawn, the world's primitives lit, pressed and
disabled buttons, fills, switches, hidden objects, and over-long text kept inside its box.

    render_smoke_check.py LIFTER_RENDER_SMOKE [--keep DIR]"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngread  # noqa: E402

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def mean(pixels):
    n = max(1, len(pixels))
    return tuple(sum(p[i] for p in pixels) / n for i in range(3))


def saturation(c):
    return max(c) - min(c)


def brightness(c):
    return sum(c) / 3


def render(binary, work, tag, env=None):
    """Runs the smoke scene; returns (exit code, stderr, image, rectangles)."""
    png, rects_file = os.path.join(work, f"smoke{tag}.png"), os.path.join(work, f"rects{tag}.txt")
    run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", binary, png, rects_file],
                         capture_output=True, text=True, timeout=120, env={**os.environ, **(env or {})})
    if run.returncode != 0:
        return run.returncode, run.stderr, None, None
    rects = {}
    for line in open(rects_file):
        name, *values = line.split()
        rects[name] = tuple(float(v) for v in values)
    return 0, run.stderr, pngread.read(png), rects


def blended_edge_pixels(img, rects):
    """Pixels around the primitives that sit between two clearly different neighbours (left and
    right, or above and below): the blends an anti-aliased edge has and a jagged one lacks."""
    count = 0
    for name in ("Primitive0", "Primitive1", "Primitive2", "Primitive3", "Primitive4"):
        cx, cy, _, _ = rects[name]
        for y in range(max(1, int(cy) - 50), min(img.height - 1, int(cy) + 50)):
            for x in range(max(1, int(cx) - 50), min(img.width - 1, int(cx) + 50)):
                p = img.pixel(x, y)
                for a, b in ((img.pixel(x - 1, y), img.pixel(x + 1, y)), (img.pixel(x, y - 1), img.pixel(x, y + 1))):
                    apart = sum(abs(a[i] - b[i]) for i in range(3))
                    between = all(min(a[i], b[i]) + 4 <= p[i] <= max(a[i], b[i]) - 4 or abs(a[i] - b[i]) < 8
                                  for i in range(3))
                    if apart > 90 and between and sum(abs(p[i] - a[i]) for i in range(3)) > 20 and \
                            sum(abs(p[i] - b[i]) for i in range(3)) > 20:
                        count += 1
                        break
    return count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--keep")
    args = parser.parse_args()
    work = args.keep or tempfile.mkdtemp(prefix="lifter-smoke-")
    os.makedirs(work, exist_ok=True)
    png, rects_file = os.path.join(work, "smoke.png"), os.path.join(work, "rects.txt")
    run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", args.binary, png, rects_file],
                         capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, f"lifter_render_smoke ran (exit code {run.returncode}) {run.stderr.strip()[-300:]}")
    if run.returncode != 0:
        return 1
    # The renderer asks the driver for errors on its first frames: set-up and drawing are clean.
    gl_errors = [l for l in run.stderr.splitlines() if "GL error" in l]
    check(not gl_errors, "no GL error while setting up or drawing " + "; ".join(gl_errors[:3]))
    img = pngread.read(png)
    rects = {}
    for line in open(rects_file):
        name, *values = line.split()
        rects[name] = tuple(float(v) for v in values)

    def inner(name, margin=0.2):
        x, y, w, h = rects[name]
        return img.region(x + w * margin, y + h * margin, w * (1 - 2 * margin), h * (1 - 2 * margin))

    # Sprites: every cell has ink, and differs from the plain rectangle of an unknown name.
    plain = mean(inner("Sprite_no_such_sprite"))
    check(min(plain) > 240, "an unknown sprite draws as a plain (white) rectangle")
    sprites = [n for n in rects if n.startswith("Sprite_") and n != "Sprite_no_such_sprite"]
    empty = []
    for name in sprites:
        x, y, w, h = rects[name]
        cell = img.region(x, y, w, h)
        if len(set(cell)) < 40:
            empty.append(name)
    check(len(sprites) >= 59 and not empty, f"all {len(sprites)} sprites are drawn {empty if empty else ''}")

    # The world: lit primitives of distinct colours, the mirrored cube included.
    # (the mirrored cube is teal: its red channel is the weak one)
    for name, channel, weakest in (("Primitive0", 0, None), ("Primitive1", 1, None), ("Primitive2", 2, None),
                                   ("MirroredCube", None, 0)):
        x, y, _, _ = rects[name]
        c = mean(img.region(x - 3, y - 3, 6, 6))
        ok = saturation(c) > 60 and (c[channel] == max(c) if channel is not None else c[weakest] == min(c))
        check(ok, f"{name} is drawn in its colour {tuple(int(v) for v in c)}")
    x, y, _, _ = rects["Primitive1"]
    shade = [brightness(mean(img.region(x + dx, y - 2, 4, 4))) for dx in (-12, 12)]
    check(abs(shade[0] - shade[1]) > 4, "the sphere is shaded (lit from one side)")

    # Buttons: pressed is darker, disabled is grey.
    def body(name):  # beside the label
        x, y, w, h = rects[name]
        return mean(img.region(x + w * 0.08, y + h * 0.4, w * 0.06, h * 0.2))
    normal, pressed, disabled = (body(n) for n in ("BtnNormal", "BtnPressed", "BtnDisabled"))
    check(saturation(normal) > 120, f"the button is orange {tuple(int(v) for v in normal)}")
    check(brightness(pressed) < brightness(normal) - 15, "a pressed button is drawn darker")
    check(saturation(disabled) < saturation(normal) * 0.5, "a disabled button is greyed")
    x, y, w, h = rects["BtnPressed"]
    edge = mean(img.region(x + 2, y + h / 2 - 2, 3, 4))
    check(saturation(edge) < saturation(normal) * 0.7, "a pressed button is drawn slightly smaller")

    # Text that does not fit stays inside its rectangle.
    panel = mean(img.region(rects["TextPanel"][0] + 4, rects["TextPanel"][1] + 4, 6, 6))
    for name in ("LongText", "WeirdText", "WrappedText"):
        x, y, w, h = rects[name]
        inside = img.region(x, y, w, h)
        check(len(set(inside)) > 10, f"{name} is drawn")
        band = []
        for bx, by, bw, bh in ((x - 10, y, 8, h), (x + w + 2, y, 8, h), (x, y - 10, w, 8), (x, y + h + 2, w, 8)):
            band += img.region(bx, by, bw, bh)
        spill = sum(1 for p in band if max(abs(p[i] - panel[i]) for i in range(3)) > 40)
        check(spill == 0, f"{name} stays inside its rectangle ({spill} pixels outside)")

    # Input field and switches.
    field = mean(inner("Field", 0.05))
    check(brightness(field) > 200, "the input field is a white field")
    on, off = mean(inner("ToggleOn", 0.3)), mean(inner("ToggleOff", 0.3))
    check(on[1] > on[0] + 40 and on[1] > on[2] + 40, "a switch that is on shows green")
    check(saturation(off) < 40, "a switch that is off shows grey")

    # Fills at one half: the filled part green, the rest the grey panel behind.
    green = lambda c: c[1] > c[0] + 60 and c[1] > c[2] + 60  # noqa: E731
    x, y, w, h = rects["FillHorizontal"]
    check(green(mean(img.region(x + w * 0.1, y + h * 0.4, w * 0.2, h * 0.2))) and
          not green(mean(img.region(x + w * 0.7, y + h * 0.4, w * 0.2, h * 0.2))), "a horizontal fill fills from the left")
    x, y, w, h = rects["FillVertical"]
    check(green(mean(img.region(x + w * 0.4, y + h * 0.7, w * 0.2, h * 0.2))) and
          not green(mean(img.region(x + w * 0.4, y + h * 0.1, w * 0.2, h * 0.2))), "a vertical fill fills from the bottom")
    x, y, w, h = rects["FillRadial"]
    check(green(mean(img.region(x + w * 0.7, y + h * 0.2, w * 0.1, h * 0.1))) and
          not green(mean(img.region(x + w * 0.2, y + h * 0.2, w * 0.1, h * 0.1))), "a radial fill runs clockwise from the top")

    # Anti-aliasing: multisampling (the window's samples do nothing on software GL, so the
    # renderer multisamples the world itself) and edge smoothing blend the primitives' edges.
    plain_edges = blended_edge_pixels(img, rects)
    for setting in ("1", "smooth"):
        code, err, aa_img, aa_rects = render(args.binary, work, setting, {"LIFTER_MSAA": setting})
        check(code == 0, f"lifter_render_smoke ran with LIFTER_MSAA={setting} (exit code {code}) {err.strip()[-300:]}")
        if code == 0:
            edges = blended_edge_pixels(aa_img, aa_rects)
            check(edges >= 2 * plain_edges + 20,
                  f"LIFTER_MSAA={setting} blends the world's edges ({edges} blended pixels, {plain_edges} without)")

    # Opaque panels keep the world from drawing behind them; around them the world or the sky
    # shows, never the cleared black of a hole (a panel's occluder drawn in the wrong place).
    holes = 0
    for name in ("TextPanel", "Field", "BtnNormal", "ToggleOn"):
        x, y, w, h = rects[name]
        for bx, by, bw, bh in ((x - 40, y + h * 0.3, 16, h * 0.4), (x + w + 24, y + h * 0.3, 16, h * 0.4),
                               (x + w * 0.3, y - 40, w * 0.4, 16), (x + w * 0.3, y + h + 24, w * 0.4, 16)):
            if bx < 0 or by < 0 or bx + bw > img.width or by + bh > img.height:
                continue
            holes += sum(1 for p in img.region(bx, by, bw, bh) if max(p) < 12)
    check(holes == 0, f"the world shows around the opaque panels ({holes} black pixels)")

    hidden = img.region(*rects["Hidden"])
    magenta = sum(1 for r, g, b in hidden if r > 200 and b > 200 and g < 80)
    check(magenta == 0, "an inactive object is not drawn")
    x, y, w, h = rects["Shadowed"]
    below = mean(img.region(x + w * 0.3, y + h + 2, w * 0.4, 4))
    beside = mean(img.region(x + w * 0.3, y + h + 20, w * 0.4, 4))
    check(brightness(below) < brightness(beside) - 5, "a panel with a shadow casts it below")

    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failure(s)" if failures else "renderer smoke test passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
