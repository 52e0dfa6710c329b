"""The launcher's budgets, each figure printed beside its target. Run it inside
scripts/test-session after building the windows preset:

    scripts/test-session python3 bench/budgets_under_wine.py [--runs N] [PART...]

Times on a shared machine drift by a factor of two from one day to the next, so the timed
parts run the launcher and its floor (the least program that does the same visible thing)
in pairs, in alternating order, and give the median of the pairs' ratios; medians of the
times themselves are printed for reference. --runs sets the pairs (default 12).

PARTs (all by default):
  size      the executable's size; target <= 256 KiB
  start     launcher start to the game's process creation, against bench/floor_launcher.exe,
            which starts the game and watches the keys, and against bench/floor_start_only.exe,
            which imports only KERNEL32 and the C runtime and only starts the game; target
            <= 1.05x each
  box       launcher start to the "Error!" box on screen, against bench/floor_error_box.exe,
            which shows the same task dialog at once; target <= 1.05x
  prompt    launcher start to the update prompt on screen with no line_N entries, against
            bench/floor_prompt.exe, a window with the same controls shown at once (target
            <= 1.05x); and with 1,000, 10,000 and 100,000 line_N entries against none
            (target <= 1.10x at 100,000)
  memory    peak memory reading a 100 MB INI file (bench/ini_memory.exe under Wine: peak
            working set; build/bench/bench/ini_memory natively when built: peak resident
            set), for a normal start and for --explain, with nine shapes of file: component
            lines; junk lines of "[]", "a=" and no "="; distinct keys, distinct sections,
            28-byte component lines, one line of 100 MB, UTF-16 Chinese text; target <= 3x
            the file size (--megabytes sets the size)
  game-end  the game's exit to the launcher's exit, from the processes' own exit times
            (bench/game_end_gap.exe), median of 20; target <= 25 ms
  claim     what taking the folder claim costs a start, one-time costs included: the first of
            bench/claim_cost.exe's runs, median over 5 processes; target <= 1 ms (naming the
            folder by its file ID, which asks Wine's mount manager, costs about 1.5 ms)
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = Path(os.environ.get("QS_BUILD_DIR", ROOT / "build/windows")).resolve()
os.environ["QS_BUILD_DIR"] = str(BUILD)
os.environ.setdefault("QS_SOURCE_DIR", str(ROOT))
sys.path.insert(0, str(ROOT / "tests/e2e"))
from qs_e2e import WINE, GameFolder, us_date_time, windows_path, wine_env  # noqa: E402

BENCH_DIR = BUILD / "bench-runs"
FILETIME_UNIX_EPOCH = 116444736000000000  # 100 ns ticks from 1601 to 1970


def report(what, figure, target, met):
    print(f"  {what:44} {figure:>16}   target {target:>10}   {'met' if met else 'MISSED'}", flush=True)
    return met


def size(_args, _env):
    kib = (BUILD / "quillstone_updater.exe").stat().st_size / 1024
    return [report("executable size", f"{kib:.1f} KiB", "<= 256 KiB", kib <= 256)]


def prompt_ini(lines):
    """An update waits and `lines` components are listed, each a file an updater might name."""
    body = [f"[main]\r\ninstallation_valid=1\r\nupdates_present=1\r\nlast_update_check={us_date_time()}\r\n",
            f"[update_components]\r\nlines_count={lines}\r\n"]
    body += [f"line_{i}=gamedata\\textures\\act\\act_stalker_{i:06}.dds (updated)\r\n" for i in range(lines)]
    return "".join(body)


def window_shown(title):
    """Whether a visible window has exactly this ASCII title: one xdotool call, a few ms."""
    pattern = "^" + "".join("\\" + c if not c.isalnum() and c != " " else c for c in title) + "$"
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern], capture_output=True, text=True)
    return bool(out.stdout.split())


def time_to_window(folder, exe, title, env):
    """Seconds from starting `exe` in `folder` to a window titled `title` being visible."""
    started = time.monotonic()
    process = subprocess.Popen([WINE, exe], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = started + 120
        while not window_shown(title):
            if time.monotonic() > deadline or process.poll() is not None:
                raise RuntimeError(f"{exe}: {title!r} did not show")
            time.sleep(0.002)
        return time.monotonic() - started
    finally:
        process.kill()
        process.wait()
        time.sleep(0.2)  # let Wine tidy up after the killed process before the next start


def paired(runs, first, second):
    """Times `first` and `second` in `runs` pairs, in alternating order so that a drift of
    the machine, or the cost of coming second, falls on both alike. Returns the median of
    each's times and the median of the pairs' ratios first/second."""
    a, b = [], []
    for run in range(runs):
        if run % 2 == 0:
            a.append(first())
            b.append(second())
        else:
            b.append(second())
            a.append(first())
    return statistics.median(a), statistics.median(b), statistics.median(x / y for x, y in zip(a, b))


def ratio_line(what, runs, first, second, target):
    t_a, t_b, ratio = paired(runs, first, second)
    figure = f"{t_a * 1000:.0f}/{t_b * 1000:.0f} ms {ratio:.2f}x"
    return report(what, figure, f"<= {target}x", ratio <= target)


def with_floor(name, ini, floor):
    folder = GameFolder(name, ini, base=BENCH_DIR).path
    shutil.copy(BUILD / "bench" / floor, folder)
    return folder


def start(args, env):
    folder = with_floor("start", f"[main]\r\nlast_update_check={us_date_time()}\r\n", "floor_launcher.exe")
    shutil.copy(BUILD / "bench/floor_start_only.exe", folder)
    log = folder / "standin.log"
    env = dict(env, QS_STANDIN_LOG=windows_path(log), QS_GAME_MODE="exit")

    def to_game(exe):
        log.unlink(missing_ok=True)
        started = time.time()
        process = subprocess.Popen([WINE, exe], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        process.wait(60)
        while not (log.exists() and log.read_text().strip()):
            time.sleep(0.005)
        created = json.loads(log.read_text().splitlines()[0])["created"]
        time.sleep(0.2)
        return (created - FILETIME_UNIX_EPOCH) / 1e7 - started

    to_game("floor_launcher.exe")  # warm-up
    launcher = lambda: to_game("quillstone_updater.exe")  # noqa: E731
    return [ratio_line("start to game, launcher/floor", args.runs, launcher, lambda: to_game("floor_launcher.exe"),
                       1.05),
            ratio_line("start to game, launcher/start only", args.runs, launcher,
                       lambda: to_game("floor_start_only.exe"), 1.05)]


def box(args, env):
    ini = f"[main]\r\ninstallation_valid=0\r\nlast_update_check={us_date_time()}\r\n"
    folder = with_floor("box", ini, "floor_error_box.exe")
    launcher = lambda: time_to_window(folder, "quillstone_updater.exe", "Error!", env)  # noqa: E731
    floor = lambda: time_to_window(folder, "floor_error_box.exe", "Error!", env)  # noqa: E731
    floor()  # warm-up: the first dialog of a session loads Wine's libraries
    return [ratio_line('"Error!" box on screen, launcher/floor', args.runs, launcher, floor, 1.05)]


def prompt(args, env):
    counts = (0, 1_000, 10_000, 100_000)
    folders = {n: GameFolder(f"prompt_{n}", prompt_ini(n), base=BENCH_DIR).path for n in counts}
    shutil.copy(BUILD / "bench/floor_prompt.exe", folders[0])
    prompt_of = {n: (lambda n=n: time_to_window(folders[n], "quillstone_updater.exe", "Information", env))
                 for n in counts}
    floor = lambda: time_to_window(folders[0], "floor_prompt.exe", "Information", env)  # noqa: E731
    prompt_of[0]()  # warm-up
    results = [ratio_line("prompt on screen, launcher/floor", args.runs, prompt_of[0], floor, 1.05)]
    targets = {100_000: 1.10}
    for n in counts[1:]:
        what = f"prompt on screen, {n:,} lines/none"
        if n in targets:
            results.append(ratio_line(what, args.runs, prompt_of[n], prompt_of[0], targets[n]))
        else:
            t_a, t_b, ratio = paired(max(2, args.runs // 3), prompt_of[n], prompt_of[0])
            print(f"  {what:44} {f'{t_a * 1000:.0f}/{t_b * 1000:.0f} ms {ratio:.2f}x':>16}", flush=True)
    return results


def big_ini(path, megabytes, line_of, encoding="utf-8"):
    """A file of about `megabytes` MB: section main, then lines `line_of(k)` for k = 0, 1, ...
    until it is that long; with encoding utf-16-le, after a byte-order mark."""
    if path.exists() and path.stat().st_size >= megabytes * 1_000_000:
        return path
    path.parent.mkdir(parents=True, exist_ok=True)
    size = megabytes * 1_000_000
    with path.open("wb") as out:
        if encoding != "utf-8":
            out.write(b"\xff\xfe")
        head = f"[main]\r\ninstallation_valid=1\r\nupdates_present=1\r\nlast_update_check={us_date_time()}\r\n"
        out.write(head.encode(encoding))
        i = 0
        while out.tell() < size:
            out.write("".join(line_of(k, size) for k in range(i, i + 10000)).encode(encoding))
            i += 10000
    return path


# The shapes of file measured: the component lines a real updater writes, and junk lines of
# which the reader keeps nothing (a repeated section, a repeated key, no "="); then those
# whose every line is kept or told: distinct keys, distinct sections, short component lines,
# a single line as long as the file, and text of a script whose UTF-8 is longer than its UTF-16.
SHAPES = {
    "component lines": ("components",
                        lambda k, _size: ("[update_components]\r\nlines_count=2147483647\r\n" if k == 0 else "") +
                        f"line_{k}=gamedata\\textures\\act\\act_stalker_{k:07}.dds\r\n"),
    '"[]" lines': ("brackets", lambda _k, _size: "[]\r\n"),
    '"a=" lines': ("empty_keys", lambda _k, _size: "a=\r\n"),
    'lines with no "="': ("no_equals", lambda _k, _size: "x\r\n"),
    "distinct keys in [main]": ("distinct_keys", lambda k, _size: f"k{k:07}=1\r\n"),
    "distinct sections": ("distinct_sections", lambda k, _size: f"[s{k:07}]\r\n"),
    "28-byte component lines": ("short_components",
                                lambda k, _size: ("[update_components]\r\nlines_count=2147483647\r\n" if k == 0
                                                  else "") + f"line_{k:07}=t\\{k:07}.dds\r\n"),
    "one line as long as the file": ("one_line", lambda k, size: "x" * size if k == 0 else ""),
    "UTF-16 Chinese text": ("utf16_chinese", lambda k, _size: f"键{k:07}=" + "游戏数据纹理贴图文件模型声音地图" * 2 + "\r\n",
                            "utf-16-le"),
}


def memory(args, env):
    native = ROOT / "build/bench/bench/ini_memory"
    results = []
    for shape, (name, line_of, *encoding) in SHAPES.items():
        ini = big_ini(BENCH_DIR / f"big_{name}_{args.megabytes}.ini", args.megabytes, line_of, *encoding)
        for mode in ([], ["--explain"]):
            runs = [("under Wine", [WINE, str(BUILD / "bench/ini_memory.exe"), *mode, windows_path(ini)], env)]
            if native.exists():
                runs.append(("natively", [str(native), *mode, str(ini)], None))
            for where, command, run_env in runs:
                out = subprocess.run(command, env=run_env, capture_output=True, text=True, check=True).stdout
                figures = json.loads(out.strip().splitlines()[-1])
                ratio = figures["peak_bytes"] / figures["file_bytes"]
                figure = f"{figures['peak_bytes'] / 2**20:.0f} MiB {ratio:.2f}x"
                what = f"{shape}, {'--explain' if mode else 'start'}, {where}"
                results.append(report(what, figure, "<= 3x", ratio <= 3))
    return results


def game_end(args, env):
    folder = GameFolder("game_end", f"[main]\r\nlast_update_check={us_date_time()}\r\n", base=BENCH_DIR)
    log = folder.log
    env = dict(env, QS_STANDIN_LOG=windows_path(log), QS_GAME_MODE="run:1500")
    gaps = []
    for _ in range(args.game_runs):
        log.unlink(missing_ok=True)
        out = subprocess.run([WINE, str(BUILD / "bench/game_end_gap.exe"), "quillstone_updater.exe", windows_path(log)],
                             cwd=folder.path, env=env, capture_output=True, text=True, check=True, timeout=120)
        gaps.append(float(out.stdout.strip().splitlines()[-1]))
    gap = statistics.median(gaps)
    figure = f"{gap:.0f} ms"
    print(f"    ({len(gaps)} runs: min {min(gaps):.0f} ms, max {max(gaps):.0f} ms)")
    return [report("game's end to launcher's end, median", figure, "<= 25 ms", gap <= 25)]


def claim(_args, env):
    firsts = []
    for _ in range(5):
        out = subprocess.run([WINE, str(BUILD / "bench/claim_cost.exe"), "50"], cwd=BENCH_DIR, env=env,
                             capture_output=True, text=True, check=True, timeout=120).stdout
        firsts.append(float(out.split("first ")[1].split(" us")[0]))
    first = statistics.median(firsts)
    return [report("folder claim, a start's first", f"{first / 1000:.2f} ms", "<= 1 ms", first <= 1000)]


PARTS = {"size": size, "start": start, "box": box, "prompt": prompt, "memory": memory, "game-end": game_end, "claim": claim}


def main():
    parser = argparse.ArgumentParser(description="The launcher's budgets under Wine")
    parser.add_argument("parts", nargs="*", metavar="PART", help=f"any of {', '.join(PARTS)}; all by default")
    parser.add_argument("--runs", type=int, default=12, help="pairs of timings for start, box and prompt")
    parser.add_argument("--game-runs", type=int, default=20, help="runs of the game-end timing")
    parser.add_argument("--megabytes", type=int, default=100, help="size of the memory part's files")
    args = parser.parse_args()
    unknown = [p for p in args.parts if p not in PARTS]
    if unknown:
        parser.error(f"unknown part {unknown[0]!r}; choose from {', '.join(PARTS)}")
    env = wine_env("en_US.UTF-8")
    subprocess.run([WINE, "cmd", "/c", "exit"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print(f"budgets under Wine ({BUILD})")
    met = []
    for part in args.parts or PARTS:
        met += PARTS[part](args, env)
    print(f"{sum(met)} of {len(met)} budgets met")


if __name__ == "__main__":
    main()
