"""The demo behind scripts/demo: one launcher run in build/demo, driven or interactive."""
import argparse
import datetime
import os
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
os.environ.setdefault("QS_BUILD_DIR", str(ROOT / "build/windows"))
os.environ.setdefault("QS_SOURCE_DIR", str(ROOT))
sys.path.insert(0, str(ROOT / "tests/e2e"))
import qs_e2e  # noqa: E402  (the same helpers the end-to-end tests drive the launcher with)

qs_e2e.SHOTS = ROOT / "build/demo-screenshots"


INI = {
    "update": ("; Written by the mod's updater.\r\n[main]\r\ninstallation_valid=1\r\nupdates_present=1\r\n"
               f"last_update_check={qs_e2e.us_date_time(datetime.timedelta(hours=-2))}\r\n\r\n"
               "[update_components]\r\nlines_count=3\r\nline_0=Core scripts 2.4.1\r\n"
               "line_1=Weapons pack: new rifles and scopes\r\nline_2=Maps: Zaton, Jupiter\r\n"),
    "inconsistent": "[main]\r\ninstallation_valid=0\r\nupdates_present=1\r\n",
    "up-to-date": f"[main]\r\ninstallation_valid=1\r\nupdates_present=0\r\n"
                  f"last_update_check={qs_e2e.us_date_time(datetime.timedelta(hours=-2))}\r\n",
    "stale": f"[main]\r\ninstallation_valid=1\r\nupdates_present=0\r\n"
             f"last_update_check={qs_e2e.us_date_time(datetime.timedelta(days=-3))}\r\n",
}


class Demo(qs_e2e.LauncherTestCase):
    def runTest(self):
        pass


def drive(demo, state):
    """Answers the launcher as a player would, saving what is on screen."""
    shots = []
    if state == "update":
        prompt = demo.wait_window("Information")
        shots.append(qs_e2e.screenshot("demo_prompt"))
        qs_e2e.key("Tab", "Tab", "space", window=prompt)  # Info: the list of components
        shots.append(qs_e2e.screenshot("demo_prompt_details"))
        qs_e2e.key("shift+Tab", "space", window=prompt)  # No: play without updating
    elif state == "inconsistent":
        box = demo.wait_window("Error!")
        shots.append(qs_e2e.screenshot("demo_error_box"))
        qs_e2e.key("Return", window=box)  # Yes: update now
    return shots


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--state", choices=sorted(INI), default="update")
    parser.add_argument("--interactive", action="store_true", help="leave the answers to the player")
    args = parser.parse_args()

    folder = qs_e2e.GameFolder("demo", INI[args.state], base=ROOT / "build")
    demo = Demo()
    launcher = demo.start(folder, game_mode="window" if args.interactive else "run:2000")
    print(f"demo game folder: {folder.path}")
    shots = [] if args.interactive else drive(demo, args.state)
    launcher.wait()
    for shot in shots:
        print(f"screenshot: {shot}")
    records = folder.settled()
    print("started:" if records else "started: nothing")
    for record in records:
        print(f"  {record['program']}: {record['command_line']}  (in {record['cwd']})")
    demo.doCleanups()


if __name__ == "__main__":
    main()
