// The page's figures, measured side by side in one run (scripts/measure-web.sh):
//   node web/tests/measure.mjs [SECONDS] [SCREENSHOT.png]
// - the tick: the native whole-game runner (every tick simulated and painted)
//   and the same program compiled to WebAssembly under node, and the page's
//   own tick in chromium (the game's tick, its painting and putting the
//   picture on the canvas, as page.js times each one) while it plays the
//   game without input in real time;
// - the time from navigation to the first picture, loaded warm;
// - the site's files and their size compressed with gzip -9.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { openPage, root, site, sleep, start } from './harness.mjs';

const seconds = Number(process.argv[2] || 20);
const screenshot = process.argv[3];
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const wall = (argv) => { const t = process.hrtime.bigint(); execFileSync(argv[0], argv.slice(1)); return Number(process.hrtime.bigint() - t) / 1e6; };

// Per tick, less the start of the program: 3 runs each, medians.
const ticks = 20000;
const nativeGame = join(root, 'build/bench/korvane-bench-game'), wasmGame = join(root, 'build/web/korvane-bench-game.js');
const per = (argv) => {
    const whole = [], empty = [];
    for (let i = 0; i < 3; i++) whole.push(wall([...argv, 'painted', String(ticks)])), empty.push(wall([...argv, 'painted', '0']));
    return (median(whole) - median(empty)) / ticks;
};
const native = per([nativeGame]), wasm = per(['node', wasmGame]);

const env = await start();
// The page playing the game without input, in real time.
const { page } = await openPage(env, '?replay=/tests/recordings/no-input.txt');
await sleep(seconds * 1000);
const times = await page.evaluate(() => korvane.tickTimes.slice(5));
await page.close();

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
const pageTick = median(times), mean = times.reduce((a, b) => a + b, 0) / times.length;
console.log(`native tick (simulated and painted):   ${(native * 1000).toFixed(0)} us`);
console.log(`wasm under node, the same program:     ${(wasm * 1000).toFixed(0)} us  (${(wasm / native).toFixed(2)}x native)`);
console.log(`page tick in chromium, ${times.length} ticks in real time: median ${(pageTick * 1000).toFixed(0)} us, mean ${(mean * 1000).toFixed(0)} us  (${(pageTick / native).toFixed(2)}x native)`);
console.log(`navigation to the game ready (black picture): median ${median(ready).toFixed(0)} ms; to the first tick's picture: ${median(first).toFixed(0)} ms (warm, 5 loads)`);
for (const [f, n, gz] of sizes) console.log(`  ${f.padEnd(18)} ${String(n).padStart(8)} bytes  ${String(gz).padStart(7)} gzipped`);
console.log(`  ${'the site'.padEnd(18)} ${String(sizes.reduce((a, s) => a + s[1], 0)).padStart(8)} bytes  ${String(sizes.reduce((a, s) => a + s[2], 0)).padStart(7)} gzipped`);
