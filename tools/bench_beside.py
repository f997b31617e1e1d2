#!/usr/bin/python3
# -*- coding: utf-8 -*-
"""bench_beside.py - the crossed model board's void, check and Gerber output
timed in one run beside another editor's zone fill, check and Gerber plot of
the same board, round after round, with the load average of each run.

Run with Debian's /usr/bin/python3 after building the benches
(cmake -DTOLVA_BENCH=ON); the other editor's side needs the package kicad
(its Python module pcbnew) and is left out when it is missing:

  /usr/bin/python3 tools/bench_beside.py --build build-bench --preset large --rounds 3

Both sides build their board from the same deterministic generator
(tools/crossed_planes.py: ours through the JSON model the tests read, the
other editor's as its own board file). Ours:
  void     edit_model_board_void_bench, every plane voided, fills in parallel
           (TOLVA_VOID_THREADS), as the other editor fills every zone at once;
  check    drc_model_board_bench BM_DrcModelBoard, the first repetition
           (the planes' copies made in the run) and the later ones;
  gerber   edit_gerber_model_board_bench, the first output after the voided
           board is read from its file, and the later ones.
Printed: each run's seconds and load average, then the medians.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def load():
    return os.getloadavg()[0]


def bench(build, name, env, args=()):
    exe = os.path.join(build, "bench", name)
    out = subprocess.run([exe, "--benchmark_format=json", *args], env={**os.environ, **env},
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True, text=True)
    # Some benches print a line of their own before the report.
    return json.loads(out.stdout[out.stdout.index("{"):])["benchmarks"]


def ours(build, preset, work, threads):
    env = {"TOLVA_MODEL_PRESET": "crossed-" + preset, "TOLVA_VOIDED_DIR": work.rstrip("/") + "/",
           "TOLVA_VOID_THREADS": str(threads)}
    r = {}
    l0 = load()
    v = bench(build, "edit_model_board_void_bench", env)
    r["void"] = (v[0]["void_s"], l0)
    l0 = load()
    g = bench(build, "edit_gerber_model_board_bench", env)  # voids and saves the board the first time
    if not g[0].get("first_run_ms") or not os.path.exists(os.path.join(work, "tolva-model-crossed-%s-voided.tpw" % preset)):
        raise SystemExit("the voided board was not saved to " + work)
    l0 = load()
    g = bench(build, "edit_gerber_model_board_bench", env)
    r["gerber first"] = (g[0]["first_run_ms"] / 1000, l0)
    r["gerber later"] = (g[0]["later_runs_ms"] / 1000, l0)
    l0 = load()
    c = [b for b in bench(build, "drc_model_board_bench", env, ["--benchmark_filter=BM_DrcModelBoard/"])
         if b.get("run_type") == "iteration"]
    r["check first"] = (c[0]["real_time"] / 1000, l0)
    r["check later"] = (statistics.median(b["real_time"] for b in c[1:]) / 1000, l0)
    return r


OTHER = r"""
import sys, time, pcbnew
b = pcbnew.LoadBoard(sys.argv[1])
t = time.time(); pcbnew.ZONE_FILLER(b).Fill(b.Zones()); fill = time.time() - t
pc = pcbnew.PLOT_CONTROLLER(b); pc.GetPlotOptions().SetOutputDirectory(sys.argv[2])
t = time.time()
for name, layer in [("F", pcbnew.F_Cu), ("In1", pcbnew.In1_Cu), ("In2", pcbnew.In2_Cu), ("B", pcbnew.B_Cu)]:
    if b.IsLayerEnabled(layer):
        pc.SetLayer(layer); pc.OpenPlotfile(name, pcbnew.PLOT_FORMAT_GERBER, name); pc.PlotLayer()
pc.ClosePlot(); gerber = time.time() - t
t = time.time(); pcbnew.WriteDRCReport(b, sys.argv[2] + "/drc.rpt", pcbnew.EDA_UNITS_MILLIMETRES, True); check = time.time() - t
print(fill, gerber, check)
"""


def other(preset, work):
    board = os.path.join(work, "other-%s.kicad_pcb" % preset)
    if not os.path.exists(board):
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "crossed_planes.py"), "--preset", preset, "--out", board],
                       check=True, stdout=subprocess.DEVNULL)
    l0 = load()
    out = subprocess.run(["/usr/bin/python3", "-c", OTHER, board, work], check=True, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    fill, gerber, check = (float(x) for x in out.stdout.split()[-3:])
    return {"void": (fill, l0), "gerber first": (gerber, l0), "check first": (check, l0)}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build-bench", help="build folder configured with -DTOLVA_BENCH=ON")
    ap.add_argument("--preset", default="large", choices=["small", "medium", "large"])
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--threads", type=int, default=os.cpu_count(), help="fills voided at once")
    ap.add_argument("--work", help="folder for the boards and outputs (a fresh one when unset)")
    a = ap.parse_args()
    work = a.work or tempfile.mkdtemp(prefix="tolva-beside-")
    os.makedirs(work, exist_ok=True)
    try:
        import importlib.util
        have_other = importlib.util.find_spec("pcbnew") is not None
    except Exception:
        have_other = False
    runs = {"ours": [], "other": []}
    for k in range(a.rounds):
        runs["ours"].append(ours(a.build, a.preset, work, a.threads))
        if have_other:
            runs["other"].append(other(a.preset, work))
        for side in runs:
            if runs[side]:
                print("round %d %-5s " % (k + 1, side) +
                      "  ".join("%s %.2f s (load %.1f)" % (m, s, l) for m, (s, l) in runs[side][-1].items()),
                      flush=True)
    print("medians over %d rounds, crossed-%s, %s:" % (a.rounds, a.preset, time.strftime("%Y-%m-%d %H:%M")))
    for side, rs in runs.items():
        if not rs:
            print("  %-5s  (not installed)" % side)
            continue
        print("  %-5s  " % side + "  ".join("%s %.2f s" % (m, statistics.median(r[m][0] for r in rs)) for m in rs[0]) +
              "  (load %.1f-%.1f)" % (min(l for r in rs for _, l in r.values()), max(l for r in rs for _, l in r.values())))


if __name__ == "__main__":
    sys.exit(main())
