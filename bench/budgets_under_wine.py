"""The launcher's budgets, each figure printed beside its target. Run it inside
scripts/test-session after building the windows preset:

    scripts/test-session python3 bench/budgets_under_wine.py [--runs N] [PART...]

PARTs (all by default):
  size      the executable's size; target <= 300 KiB
  prompt    launcher start to the update prompt on screen with 0, 1,000, 10,000 and
            100,000 line_N entries, as ratios to 0 lines (median of --runs, default 5);
            targets <= 1.2x at 10,000 and <= 2x at 100,000
  memory    peak memory reading a 100 MB INI file (bench/ini_memory.exe under Wine: peak
            working set; build/bench/bench/ini_memory natively when built: peak resident
            set), for a normal start and for --explain, with four shapes of file: component
            lines, and junk lines of "[]", "a=" and no "="; target <= 3x the file size
            (--megabytes sets the size)
  game-end  the game's exit to the launcher's exit, from the processes' own exit times
            (bench/game_end_gap.exe), median of 20; target <= 50 ms
"""
import argparse
import json
import os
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
from qs_e2e import WINE, GameFolder, find_window, us_date_time, windows_path, wine_env  # noqa: E402

BENCH_DIR = BUILD / "bench-runs"


def report(what, figure, target, met):
    print(f"  {what:44} {figure:>16}   target {target:>10}   {'met' if met else 'MISSED'}", flush=True)
    return met


def size(_args, _env):
    kib = (BUILD / "quillstone_updater.exe").stat().st_size / 1024
    return [report("executable size", f"{kib:.1f} KiB", "<= 300 KiB", kib <= 300)]


def prompt_ini(lines):
    """An update waits and `lines` components are listed, each a file an updater might name."""
    body = [f"[main]\r\ninstallation_valid=1\r\nupdates_present=1\r\nlast_update_check={us_date_time()}\r\n",
            f"[update_components]\r\nlines_count={lines}\r\n"]
    body += [f"line_{i}=gamedata\\textures\\act\\act_stalker_{i:06}.dds (updated)\r\n" for i in range(lines)]
    return "".join(body)


def time_to_prompt(folder, env):
    """Seconds from starting the launcher to its prompt being visible."""
    started = time.monotonic()
    process = subprocess.Popen([WINE, "quillstone_updater.exe"], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = started + 120
        while find_window("Information") is None:
            if time.monotonic() > deadline or process.poll() is not None:
                raise RuntimeError("the prompt did not show")
            time.sleep(0.01)
        return time.monotonic() - started
    finally:
        process.kill()
        process.wait()


def prompt(args, env):
    counts = (0, 1_000, 10_000, 100_000)
    folders = {n: GameFolder(f"prompt_{n}", prompt_ini(n), base=BENCH_DIR).path for n in counts}
    times = {n: [] for n in counts}
    time_to_prompt(folders[0], env)  # warm-up: the first dialog of a session loads Wine's libraries
    for _ in range(args.runs):
        for n in counts:  # alternate, so drift of the machine hits every count alike
            times[n].append(time_to_prompt(folders[n], env))
    base = statistics.median(times[0])
    targets = {10_000: 1.2, 100_000: 2.0}
    results = []
    for n in counts:
        t = statistics.median(times[n])
        figure = f"{t * 1000:.0f} ms {t / base:.2f}x"
        if n in targets:
            results.append(report(f"prompt on screen, {n:,} lines", figure, f"<= {targets[n]}x", t / base <= targets[n]))
        else:
            print(f"  {f'prompt on screen, {n:,} lines':44} {figure:>16}", flush=True)
    return results


def big_ini(path, megabytes, line_of):
    """A file of about `megabytes` MB: section main, then lines `line_of(k)` for k = 0, 1, ..."""
    if path.exists() and path.stat().st_size >= megabytes * 1_000_000:
        return path
    path.parent.mkdir(parents=True, exist_ok=True)
    with path.open("w", newline="") as out:
        out.write(f"[main]\r\ninstallation_valid=1\r\nupdates_present=1\r\nlast_update_check={us_date_time()}\r\n")
        i = 0
        while out.tell() < megabytes * 1_000_000:
            out.write("".join(line_of(k) for k in range(i, i + 10000)))
            i += 10000
    return path


# The shapes of file measured: the component lines a real updater writes, and junk lines of
# which the reader keeps nothing (a repeated section, a repeated key, no "=").
SHAPES = {
    "component lines": ("components",
                        lambda k: ("[update_components]\r\nlines_count=2147483647\r\n" if k == 0 else "") +
                        f"line_{k}=gamedata\\textures\\act\\act_stalker_{k:07}.dds\r\n"),
    '"[]" lines': ("brackets", lambda _k: "[]\r\n"),
    '"a=" lines': ("empty_keys", lambda _k: "a=\r\n"),
    'lines with no "="': ("no_equals", lambda _k: "x\r\n"),
}


def memory(args, env):
    native = ROOT / "build/bench/bench/ini_memory"
    results = []
    for shape, (name, line_of) in SHAPES.items():
        ini = big_ini(BENCH_DIR / f"big_{name}_{args.megabytes}.ini", args.megabytes, line_of)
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
    return [report("game's end to launcher's end, median", figure, "<= 50 ms", gap <= 50)]


PARTS = {"size": size, "prompt": prompt, "memory": memory, "game-end": game_end}


def main():
    parser = argparse.ArgumentParser(description="The launcher's budgets under Wine")
    parser.add_argument("parts", nargs="*", metavar="PART", help=f"any of {', '.join(PARTS)}; all by default")
    parser.add_argument("--runs", type=int, default=5, help="prompt timings per line count")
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
