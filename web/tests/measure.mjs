// The page's figures, measured side by side in one run (scripts/measure-web.sh):
//   node web/tests/measure.mjs [SCREENSHOT.png]
// - the tick in the window's rhythm, a tick every 50 ms: natively (the
//   benchmark's Rhythm cases: simulated and painted; and the window's own,
//   korvane_bench_window: simulated, painted and shown in an X window) and
//   in the page in chromium (simulated, painted and put on the canvas, as
//   page.js times each tick) playing the same ticks of the game without
//   input; the three one after the other, three times over, each figure
//   the median of its three runs;
// - ticks one after the other: the native whole-game runner and the same
//   program compiled to WebAssembly under node;
// - the time from navigation to the first picture, loaded warm;
// - the site's files and their size compressed with gzip -9.
import { execFileSync, spawn } from 'node:child_process';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { openPage, root, site, start } from './harness.mjs';

const screenshot = process.argv[2];
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const wall = (argv) => { const t = process.hrtime.bigint(); execFileSync(argv[0], argv.slice(1)); return Number(process.hrtime.bigint() - t) / 1e6; };

// The window's rhythm natively: ticks of the opening (1 - 100) and of the
// first fight (265 - 420), each after a sleep of 50 ms, simulated and
// painted (the benchmark's Rhythm cases), in microseconds.
const nativeRhythm = () => JSON.parse(execFileSync(join(root, 'build/bench/korvane_bench'),
    ['--benchmark_filter=Rhythm/.*/Sleep50ms', '--benchmark_format=json'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }))
    .benchmarks.map((b) => b.real_time);

// The window's own tick in the same rhythm, simulated, painted and shown
// in a real window (in an Xvfb of its own) up to the X server's having
// taken the picture: what the page's tick is to the browser.
const windowRhythm = () => new Promise((done, failed) => {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '800x600x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let display = '';
    server.stdio[3].on('data', (d) => {
        display += d;
        if (!display.includes('\n')) return;
        try {
            const out = execFileSync(join(root, 'build/bench/korvane_bench_window'), ['--benchmark_format=json'],
                { encoding: 'utf8', env: { ...process.env, DISPLAY: ':' + display.trim() }, stdio: ['ignore', 'pipe', 'ignore'] });
            done(JSON.parse(out).benchmarks);
        } catch (e) {
            failed(e);
        } finally {
            server.kill();
        }
    });
});

// Per tick, less the start of the program: 3 runs each, medians.
const ticks = 20000;
const nativeGame = join(root, 'build/bench/korvane-bench-game'), wasmGame = join(root, 'build/web/korvane-bench-game.js');
const per = (argv) => {
    const whole = [], empty = [];
    for (let i = 0; i < 3; i++) whole.push(wall([...argv, 'painted', String(ticks)])), empty.push(wall([...argv, 'painted', '0']));
    return (median(whole) - median(empty)) / ticks;
};
const native = per([nativeGame]), wasm = per(['node', wasmGame]);

// Cross-origin isolated, so that the page's clock tells microseconds.
const env = await start(true);
// The page playing the game without input (nothing touched), in real time:
// the same ticks.
const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
async function pageRhythm() {
    const { page } = await openPage(env, '');
    await page.waitForFunction(() => korvane.ticks() >= 422, { timeout: 60000, polling: 500 });
    if (!(await page.evaluate(() => crossOriginIsolated))) throw new Error('the page is not cross-origin isolated: its clock is coarse');
    const all = (await page.evaluate(() => korvane.tickTimes.slice())).map((t) => t * 1000);
    await page.close();
    return [all.slice(0, 100), all.slice(264, 420)].map((ticks) => ({ mean: mean(ticks), median: median(ticks) }));
}
// The three, one after the other, three times over: each figure is the
// median of its three runs, so that a moment of a busy machine does not
// decide it.
const runs = [];
for (let i = 0; i < 3; i++) runs.push({ native: nativeRhythm(), window: await windowRhythm(), page: await pageRhythm() });
const middle = (f) => [0, 1].map((i) => median(runs.map((r) => f(r, i))));
const rhythm = middle((r, i) => r.native[i]);
const [opening, fight] = middle((r, i) => r.page[i].mean), [openingMedian, fightMedian] = middle((r, i) => r.page[i].median);
const windowTick = ['real_time', 'sim_us', 'paint_us', 'show_us', 'median_us'].map((k) => middle((r, i) => r.window[i][k]));
const windowOf = (i) => Object.fromEntries(['real_time', 'sim_us', 'paint_us', 'show_us', 'median_us'].map((k, j) => [k, windowTick[j][i]]));

// Navigation to the first picture, the page loaded once before (warm).
const first = [], ready = [];
const warm = await env.browser.newPage();
for (let i = 0; i < 6; i++) {
    await warm.goto(env.pageUrl(''));
    await warm.waitForFunction(() => performance.getEntriesByName('korvane-first-picture').length > 0);
    const marks = await warm.evaluate(() => ['korvane-ready', 'korvane-first-picture'].map((n) => performance.getEntriesByName(n)[0].startTime));
    if (i > 0) ready.push(marks[0]), first.push(marks[1]);
}
await warm.close();

if (screenshot) {
    const { page: shot } = await openPage(env, '?scale=2', { width: 1200, height: 860 });
    await shot.waitForFunction(() => korvane.ticks() >= 40);
    writeFileSync(screenshot, await shot.screenshot());
    await shot.close();
}
await env.close();

const sizes = readdirSync(site).map((f) => { const b = readFileSync(join(site, f)); return [f, b.length, gzipSync(b, { level: 9 }).length]; });
console.log('A tick every 50 ms (mean of a tick, us, the median of 3 runs): native simulated and painted; the page simulated, painted and put on the canvas');
console.log(`  opening 1-100:   native ${rhythm[0].toFixed(0)}  page ${opening.toFixed(0)}  (${(opening / rhythm[0]).toFixed(2)}x)`);
console.log(`  fight 265-420:   native ${rhythm[1].toFixed(0)}  page ${fight.toFixed(0)}  (${(fight / rhythm[1]).toFixed(2)}x)`);
console.log('The same ticks against the window\'s own (simulated, painted and shown in an X window), mean and median, us:');
for (const [i, name, mean, med] of [[0, 'opening 1-100:  ', opening, openingMedian], [1, 'fight 265-420:  ', fight, fightMedian]]) {
    const w = windowOf(i);
    console.log(`  ${name} window ${w.real_time.toFixed(0)} (simulation ${w.sim_us.toFixed(0)}, painting ${w.paint_us.toFixed(0)}, showing ${w.show_us.toFixed(0)}), median ${w.median_us.toFixed(0)};` +
        `  page ${mean.toFixed(0)}, median ${med.toFixed(0)}  (${(mean / w.real_time).toFixed(2)}x, medians ${(med / w.median_us).toFixed(2)}x)`);
}
console.log(`Ticks one after the other, simulated and painted: native ${(native * 1000).toFixed(0)} us, WebAssembly under node ${(wasm * 1000).toFixed(0)} us (${(wasm / native).toFixed(2)}x)`);
console.log(`navigation to the game ready (black picture): median ${median(ready).toFixed(0)} ms; to the first tick's picture: ${median(first).toFixed(0)} ms (warm, 5 loads)`);
for (const [f, n, gz] of sizes) console.log(`  ${f.padEnd(18)} ${String(n).padStart(8)} bytes  ${String(gz).padStart(7)} gzipped`);
console.log(`  ${'the site'.padEnd(18)} ${String(sizes.reduce((a, s) => a + s[1], 0)).padStart(8)} bytes  ${String(sizes.reduce((a, s) => a + s[2], 0)).padStart(7)} gzipped`);
