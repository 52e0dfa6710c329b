"""Times the launcher's path that asks nobody under Wine against a floor program that only
starts the game and polls the keys. Run it inside scripts/test-session:

    scripts/test-session python3 bench/startup_under_wine.py [build/windows] [runs]

Reports, as medians over the runs, the time from starting each program to the game's
process creation, and each program's resident memory and processor time (user + system,
in 10 ms ticks) over 1.5 s of watching the game.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build/windows").resolve()
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 15
FILETIME_UNIX_EPOCH = 116444736000000000  # 100 ns ticks from 1601 to 1970

os.environ["QS_BUILD_DIR"] = str(BUILD)
os.environ.setdefault("QS_SOURCE_DIR", str(ROOT))
sys.path.insert(0, str(ROOT / "tests/e2e"))
from qs_e2e import WINE, GameFolder, us_date_time, windows_path, wine_env  # noqa: E402


def game_folder():
    """A game folder checked just now, so only the game starts; the floor program beside it."""
    folder = GameFolder("bench", f"[main]\r\nlast_update_check={us_date_time()}\r\n").path
    shutil.copy(BUILD / "bench/floor_launcher.exe", folder)
    return folder


def rss_kib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def cpu_ms(pid):
    """User and system time of the process so far, in ms (the kernel counts 10 ms ticks)."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 // os.sysconf("SC_CLK_TCK")


def one_run(folder, exe, env):
    log = folder / "standin.log"
    log.unlink(missing_ok=True)
    env = dict(env, QS_STANDIN_LOG=windows_path(log), QS_GAME_MODE="run:3000")
    started = time.time()
    process = subprocess.Popen([WINE, exe], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    while not (log.exists() and log.read_text().strip()):
        time.sleep(0.005)
    created = json.loads(log.read_text().splitlines()[0])["created"]
    to_game = (created - FILETIME_UNIX_EPOCH) / 1e7 - started
    time.sleep(0.5)  # the launcher is now only watching
    cpu_before = cpu_ms(process.pid)
    time.sleep(1.5)
    cpu = cpu_ms(process.pid) - cpu_before
    memory = rss_kib(process.pid)
    process.wait(30)
    return to_game, memory, cpu


def main():
    env = wine_env("en_US.UTF-8")
    folder = game_folder()
    results = {"quillstone_updater.exe": [], "floor_launcher.exe": []}
    for _ in range(RUNS):
        for exe in results:  # alternate, so drift of the machine hits both alike
            results[exe].append(one_run(folder, exe, env))
    print(f"{RUNS} runs each under Wine; medians")
    medians = {}
    for exe, runs in results.items():
        to_game = statistics.median(r[0] for r in runs)
        memory = statistics.median(r[1] for r in runs)
        cpu = statistics.median(r[2] for r in runs)
        medians[exe] = (to_game, memory)
        print(f"  {exe:24} start to game {to_game * 1000:7.1f} ms   resident while watching {memory:7d} KiB"
              f"   CPU over 1.5 s of watching {cpu:4.0f} ms (max {max(r[2] for r in runs)} ms)")
    a, b = medians["quillstone_updater.exe"], medians["floor_launcher.exe"]
    print(f"  ratio launcher/floor     start to game {a[0] / b[0]:7.2f}      resident while watching {a[1] / b[1]:7.2f}")


if __name__ == "__main__":
    main()
