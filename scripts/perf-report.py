#!/usr/bin/env python3
"""Writes docs/performance.md from the JSON files scripts/perf collected (see there)."""
import json
import sys
from pathlib import Path

work, cpu, rounds, cores = Path(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]

FRAME_BUDGET_MS = 2.0
DRAW_CALL_BUDGET = 24
GAME_REST_BUDGET, GAME_SHOW_BUDGET, WIN_SHOW_BUDGET_MS = 12, 16, 1.0
RSS_BUDGET_MB = 300
COLD_START_BUDGET_S = 1.5
RECORD_BUDGET_MS = 5.0

# What a screen is called in this document.
TITLES = {
    "MenuScene": "lobby", "GameScene": "game scene", "PaytableLayer": "paytable",
    "BonusLayer": "bonus game", "LoginScene": "login", "SettingLayer": "settings",
    "TournamentLayer": "tournament list", "RankLayer": "rank board", "ShopLayer": "shop",
    "VIPLayer": "VIP cards", "BankLayer": "bank", "LotteryLayer": "lottery wheel",
    "InviteLayer": "invitations", "StatusLayer": "status page",
    "AccountLevelLayer": "level popup",
}


def load(name):
    path = work / name
    try:
        return json.loads(path.read_text())
    except (OSError, ValueError):
        return None


def runs(document):
    return document.get("benchmarks", []) if document else []


def verdict(ok):
    return "ok" if ok else "**MISS**"


def median_of(document, name):
    """The median aggregate of the benchmark named `name` (before its "/..." options) when it
    was repeated, else its run."""
    chosen = None
    for run in runs(document):
        if run.get("run_name", run["name"]).split("/")[0] != name:
            continue
        if run.get("aggregate_name") == "median":
            return run
        if run.get("run_type", "iteration") == "iteration" and chosen is None:
            chosen = run
    return chosen


def screens(document, prefix):
    result = {}
    for run in runs(document):
        if run["name"].startswith(prefix) and "median_ms" in run:
            screen = run["name"][len(prefix):].split("/")[0]
            result[screen] = run
    return result


def in_ms(run):
    factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return run["real_time"] * factor


lines = []
out = lines.append
out("# Client performance")
out("")
out("Written by `scripts/perf` (re-run it to refresh every figure; nothing here is typed by")
out("hand except the explanations of the misses). The machine is shared (" + cores + " cores, other")
out("builds and tests running), so every run is pinned to one core with `taskset -c " + cpu + "`;")
out("figures move by a few percent between runs. Off-screen GL is Mesa's llvmpipe (software")
out("rasterisation on the same pinned core), so its frame times say how heavy a screen is to")
out("draw, not what a phone's GPU takes. Benchmarks measure; no test asserts a time.")
out("")

null = screens(load("screens-null.json"), "BM_NullFrame/")
gl = screens(load("screens-gl.json"), "BM_GLFrame/")
misses = []

def batch_breaks(run):
    reasons = ("breaks_texture", "breaks_program", "breaks_blend", "breaks_callback")
    if not all(reason in run for reason in reasons):
        return "-"
    return " / ".join(str(int(run[reason])) for reason in reasons)


out("## Every screen (bench_screens)")
out("")
out("Each screen is entered from the lobby of a guest against the embedded server, as the game")
out("plays it (`ScreenVisits`), then 600 frames (null backend) or 60 frames (off-screen GL) are")
out("timed. The null-backend frame is the Director's whole frame: update, actions, command build")
out("and batching. Draw calls at rest: the settled screen; animating: the most of any frame from")
out("the screen's opening on. Labels: the labels shown (all draw from the shared glyph atlas).")
out("Breaks: why the settled screen's batches ended (texture / program / blend / clipping step).")
out("")
out("| Screen | null median ms | null p99 ms | budget | GL median ms | GL p99 ms | draw calls rest / animating | budget | breaks | labels |")
out("|---|---|---|---|---|---|---|---|---|---|")
for screen, run in null.items():
    title = TITLES.get(screen, screen)
    is_game = screen == "GameScene"
    frame_ok = is_game or run["median_ms"] <= FRAME_BUDGET_MS
    rest, animating = int(run["draw_calls_rest"]), int(run["draw_calls_animating"])
    if is_game:
        calls_ok = rest <= GAME_REST_BUDGET and animating <= GAME_SHOW_BUDGET
        calls_budget = f"{GAME_REST_BUDGET} / {GAME_SHOW_BUDGET}"
        frame_budget = f"{WIN_SHOW_BUDGET_MS} (win show, below)"
    else:
        calls_ok = max(rest, animating) <= DRAW_CALL_BUDGET
        calls_budget = str(DRAW_CALL_BUDGET)
        frame_budget = f"{FRAME_BUDGET_MS}"
    if not frame_ok:
        misses.append(f"{title}: {run['median_ms']:.3f} ms median frame on the null backend")
    if not calls_ok:
        misses.append(f"{title}: {rest} / {animating} draw calls")
    g = gl.get(screen)
    gl_median = f"{g['median_ms']:.1f}" if g else "-"
    gl_p99 = f"{g['p99_ms']:.1f}" if g else "-"
    out(f"| {title} | {run['median_ms']:.3f} | {run['p99_ms']:.3f} | {frame_budget} {verdict(frame_ok)} "
        f"| {gl_median} | {gl_p99} | {rest} / {animating} | {calls_budget} {verdict(calls_ok)} "
        f"| {batch_breaks(run)} | {int(run.get('labels', 0))} |")
if not null:
    out("| (bench_screens did not run) | | | | | | | | |")
out("")

game_doc = load("game.json")
out("## The game scene's win show (bench_game_scene)")
out("")
out("Theme 6 with all 243 lines won, on generated content; the null-backend frame while the")
out("single lines are shown and while the reels turn (median of 5 repetitions), and the draw")
out("calls of one frame on off-screen GL.")
out("")
out("| Figure | Value | Budget | |")
out("|---|---|---|---|")
show = median_of(game_doc, "BM_NullFrameDuring243LineWinShow")
reels = median_of(game_doc, "BM_NullFrameWhileReelsTurn")
rest_gl = median_of(game_doc, "BM_GLDrawCallsAtRest")
show_gl = median_of(game_doc, "BM_GLDrawCallsDuring243LineWinShow")
if show:
    value = in_ms(show)
    ok = value <= WIN_SHOW_BUDGET_MS
    out(f"| null frame, 243-line win show | {value:.3f} ms | {WIN_SHOW_BUDGET_MS} ms median | {verdict(ok)} |")
    if not ok:
        misses.append(f"game scene: {value:.3f} ms win-show frame")
if reels:
    out(f"| null frame, reels turning | {in_ms(reels):.3f} ms | - | |")
if rest_gl:
    value = int(rest_gl.get("draw_calls", 0))
    ok = value <= GAME_REST_BUDGET
    out(f"| GL draw calls at rest | {value} | {GAME_REST_BUDGET} | {verdict(ok)} |")
    if not ok:
        misses.append(f"game scene: {value} draw calls at rest (bench_game_scene)")
if show_gl:
    value = int(show_gl.get("draw_calls", 0))
    ok = value <= GAME_SHOW_BUDGET
    out(f"| GL draw calls, 243-line win show | {value} | {GAME_SHOW_BUDGET} | {verdict(ok)} |")
    if not ok:
        misses.append(f"game scene: {value} draw calls during the win show (bench_game_scene)")
out("")

memory = load("memory.json")
client = load("memory-client.json")
server_kb = load("memory-server.json")


def rss_of(visit):
    return max(visit["on"]["rssKb"], visit["after"]["rssKb"])


def after_rounds(document):
    """The resident set and its anonymous part (MB) of each screen's last visit, on the screen."""
    return {screen["name"]: (screen["visits"][-1]["on"]["rssKb"] / 1024,
                             screen["visits"][-1]["on"].get("anonKb", 0) / 1024 or None)
            for screen in document["screens"] if screen["visits"]}


out(f"## Memory: {rounds} rounds of every screen (`slots --headless --memory-rounds {rounds}`)")
out("")
out("Off-screen GL at 1366 x 768 (the \"hd\" content), SDL_mixer on its silent driver, the")
out("embedded server in the process. Each round enters every screen from the lobby and leaves it")
out("back; after each visit the texture cache, the sprite-frame cache, the loaded sounds and the")
out("resident set are sampled, on the screen and after it left. A later visit may hold at most")
out("5 % more than the first (round 2 is shown too: what the first round loads once, such as")
out("glyph pages and the driver's compiled shaders, is in every later round).")
out("")
if memory:
    out("| Screen | textures first / most later | sprite frames | sounds | RSS MB first / round 2 / most later | RSS over first | |")
    out("|---|---|---|---|---|---|---|")
    for screen in memory["screens"]:
        visits = screen["visits"]
        title = TITLES.get(screen["name"], screen["name"])
        if screen["failed"] or not visits:
            out(f"| {title} | (the visit failed) | | | | | **MISS** |")
            misses.append(f"{title}: a memory round's visit did not come and go")
            continue
        first, later = visits[0], visits[1:] or visits

        def most(key):
            return max(max(v["on"][key], v["after"][key]) for v in later)

        def first_of(key):
            return max(first["on"][key], first["after"][key])

        grown = [k for k in ("textures", "spriteFrames", "effects", "rssKb")
                 if most(k) > first_of(k) * 1.05]
        if grown:
            misses.append(f"{title}: later visits hold more than 5 % over the first "
                          f"({', '.join(grown)})")
        over_first = 100.0 * (most("rssKb") - first_of("rssKb")) / first_of("rssKb")
        out(f"| {title} | {first_of('textures')} / {most('textures')} | {first_of('spriteFrames')} / {most('spriteFrames')} "
            f"| {first_of('effects')} / {most('effects')} | {first_of('rssKb') / 1024:.0f} / {rss_of(later[0]) / 1024:.0f} / {most('rssKb') / 1024:.0f} "
            f"| {over_first:+.0f} % | {verdict(not grown)} |")
    rss = after_rounds(memory)
    alone = after_rounds(client) if client else {}
    out("")
    out("| Resident set after the rounds | MB | of it anonymous MB | Budget | |")
    out("|---|---|---|---|---|")

    def row(label, figures, budget=None):
        resident, anonymous = figures
        ok = budget is None or resident <= budget
        anonymous = f"{anonymous:.0f}" if anonymous else "-"
        out(f"| {label} | {resident:.0f} | {anonymous} | {budget if budget else '-'} "
            f"| {verdict(ok) if budget else ''} |")
        return ok

    if "MenuScene" in rss:
        row("in the lobby", rss["MenuScene"])
    if "GameScene" in rss and not row("in the game scene (hd)", rss["GameScene"], RSS_BUDGET_MB):
        misses.append(f"game scene: {rss['GameScene'][0]:.0f} MB resident")
    # The same rounds against slots-server in a process of its own: what the client alone holds.
    if "MenuScene" in alone:
        row("in the lobby, the server in its own process", alone["MenuScene"])
    if "GameScene" in alone:
        row("in the game scene (hd), the server in its own process", alone["GameScene"])
    if server_kb:
        out(f"| that server process after the rounds | {server_kb['rssKb'] / 1024:.0f} | | - | |")
    out("")
    out("Anonymous: the pages no file backs (heaps, mapped blocks, stacks); the rest of the")
    out("resident set is the code of the libraries the process runs, the software GL driver's")
    out("LLVM most of it.")
else:
    out("(the memory rounds did not run)")
out("")

out("## Start and record")
out("")
out("| Figure | Value | Budget | |")
out("|---|---|---|---|")
cold = median_of(load("cold.json"), "BM_ColdStartToFirstFrame")
if cold:
    value = in_ms(cold) / 1000
    ok = value <= COLD_START_BUDGET_S
    out(f"| cold start to the first drawn frame (bench_cold_start, median of 3 x 15) | {value:.2f} s | {COLD_START_BUDGET_S} s | {verdict(ok)} |")
    if not ok:
        misses.append(f"cold start: {value:.2f} s")
record = median_of(load("record.json"), "BM_RecordLoadAppliedToTheStore")
if record:
    value = in_ms(record)
    ok = value <= RECORD_BUDGET_MS
    out(f"| record load applied to the store, durably saved (bench_record, median of 10) | {value:.3f} ms | {RECORD_BUDGET_MS} ms | {verdict(ok)} |")
    if not ok:
        misses.append(f"record load: {value:.3f} ms")
out("")

out("## What misses and why")
out("")
if not misses:
    out("Nothing misses.")
for miss in misses:
    out(f"- {miss}")
out("")
why = Path(__file__).with_name("perf-why.md")
if why.exists():
    out(why.read_text().rstrip())
    out("")
print("\n".join(lines))
