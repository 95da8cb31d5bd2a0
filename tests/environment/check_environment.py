#!/usr/bin/env python3
"""Checks that every discovered GoogleTest test of a build runs with ZANDOR_ASSET_DIR set to the
asset folder and ZANDOR_DATA_DIR set to a folder inside the build tree.

usage: check_environment.py <ctest> <build dir> <asset dir>
"""
import json
import os
import subprocess
import sys


def main():
    ctest, build, assets = sys.argv[1:4]
    build = os.path.realpath(build)
    out = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True,
                         check=True)
    problems = []
    checked = 0
    for test in json.loads(out.stdout)["tests"]:
        command = test.get("command") or []
        # The GoogleTest programs: their tests run one gtest filter each.
        if not any(arg.startswith("--gtest_filter=") for arg in command[1:]):
            continue
        if not os.path.basename(command[0]).startswith("test_"):
            continue
        checked += 1
        env = {}
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                env.update(entry.split("=", 1) for entry in prop["value"])
        data = env.get("ZANDOR_DATA_DIR")
        if env.get("ZANDOR_ASSET_DIR") != assets:
            problems.append(f"{test['name']}: ZANDOR_ASSET_DIR is {env.get('ZANDOR_ASSET_DIR')!r}")
        if not data or os.path.commonpath([build, os.path.realpath(data)]) != build:
            problems.append(f"{test['name']}: ZANDOR_DATA_DIR is {data!r}, not inside {build}")
    for problem in problems[:20]:
        print(problem)
    if len(problems) > 20:
        print(f"... and {len(problems) - 20} more")
    if checked == 0:
        print("no GoogleTest tests found")
        return 1
    print(f"{checked} tests checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
