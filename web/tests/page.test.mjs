// The page in a real browser (Debian's chromium, headless), held to the
// native runner: the same game to the pixel and to the hash.
//   node --test web/tests/        (scripts/web-tests.sh builds what they need)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';

import { Height, Width, answerRecordings, firstDifference, native, nativeFrame, openPage, readPng, root, runNative, sleep, start } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env?.close(); });

// A screenshot takes longer than a tick: it shows one of the ticks that ran
// while it was taken.
async function shotAndTicks(page, shoot) {
    const first = await page.evaluate(() => korvane.ticks());
    const shot = await shoot();
    const last = await page.evaluate(() => korvane.ticks());
    return { first, last, shot };
}

test('the page loads without a console error, titled with the caption, and at ?scale=2 shows the frame doubled', async () => {
    const { page, errors } = await openPage(env, '?scale=2');
    assert.equal(await page.title(), 'Trelmo Korvane (nedokončeno)');
    await page.waitForFunction(() => performance.getEntriesByName('korvane-first-picture').length > 0);
    const canvas = await page.$('#game');
    const box = await canvas.boundingBox();
    assert.deepEqual([box.width, box.height], [2 * Width, 2 * Height]);
    const { first, last, shot } = await shotAndTicks(page, () => canvas.screenshot());
    const picture = readPng(Buffer.from(shot));
    assert.deepEqual([picture.width, picture.height], [2 * Width, 2 * Height]);
    const rgba = Buffer.alloc(picture.width * picture.height * 4);
    for (let i = 0; i < picture.width * picture.height; i++) picture.rgb.copy(rgba, 4 * i, 3 * i, 3 * i + 3);
    const differences = [];
    for (let ticks = first; ticks <= last; ticks++)
        differences.push(`tick ${ticks}: ` + firstDifference(rgba, picture.width, nativeFrame(`tick ${ticks}`).rgb, 2));
    assert.ok(differences.some((d) => d.endsWith(': null')), differences.join('; '));
    assert.deepEqual(errors, []);
    // A plain game is live from its start: no replay to be over.
    assert.deepEqual(await page.evaluate(() => korvane.messages), []);
    assert.doesNotMatch(await page.$eval('#status', (e) => e.textContent), /replay/);
    await page.close();
});

// Each recording watched in the page and sought to its end with the End
// key, which passes through every tick: every hash line holds, as it does
// in the runner.
const recordings = readdirSync(join(root, 'tests/recordings')).filter((f) => f.endsWith('.txt')).sort();
for (const name of recordings) {
    test(`the recording ${name} watched in the page holds to every hash`, async () => {
        const script = readFileSync(join(root, 'tests/recordings', name), 'utf8');
        runNative(script);  // the runner's own verdict: status 0
        const checks = script.split('\n').filter((l) => l.startsWith('hash ')).length;
        assert.ok(checks > 0, 'a recording with hash lines');
        const { page, errors } = await openPage(env, `?replay=/recordings/${name}`);
        await page.waitForFunction(() => korvane.replaying());
        await page.keyboard.press('End');
        await page.waitForFunction(() => korvane.messages.some((m) => m.includes('the replay is at its end')), { timeout: 120000 });
        const messages = await page.evaluate(() => korvane.messages.slice());
        assert.deepEqual(messages.filter((m) => !m.includes('the replay is at its end')), [], 'no hash parted');
        // The canvas, put part by part as the game painted them, and the game
        // played on live from the replay's end: the runner's picture of that tick.
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !korvane.replaying());
        const seen = await page.evaluate(() => ({ ticks: korvane.ticks(), picture: Array.from(korvane.picture()) }));
        const recorded = script.split('\n').filter((l) => l.startsWith('tick')).reduce((n, l) => n + Number(l.split(' ')[1] || 1), 0);
        assert.ok(seen.ticks >= recorded);
        const difference = firstDifference(Uint8Array.from(seen.picture), Width, nativeFrame(`${script}\ntick ${seen.ticks - recorded}`).rgb);
        assert.equal(difference, null, `at tick ${seen.ticks}`);
        assert.deepEqual(errors, []);
        await page.close();
    });
}

// The player's own mouse and keys, as the browser delivers them: a drag
// that leaves the canvas and ends outside it, `m` and a click on the map.
// What the page recorded, played by the runner, is the same game: the same
// hash and the same picture as the canvas shows at that tick.
test('a game played with the mouse and the keys records a script the runner plays to the same hash and picture', async () => {
    const { page, errors } = await openPage(env, '?scale=2');
    await page.waitForFunction(() => korvane.ticks() >= 3);
    const box = await (await page.$('#game')).boundingBox();
    const at = (x, y) => [box.x + 2 * x + 1, box.y + 2 * y + 1];
    await page.mouse.move(...at(5, 5));
    await page.mouse.down();
    await page.mouse.move(...at(200, 10), { steps: 4 });
    await page.mouse.move(box.x + box.width + 30, box.y + 25, { steps: 4 });  // off the canvas, to its right
    await page.mouse.up();  // released there: the drag ends, the top row selected
    await sleep(120);
    await page.keyboard.type('m');
    await page.mouse.click(...at(170, 130));  // the move order
    await sleep(150);
    await page.mouse.click(...at(600, 30));  // off the picture: counts for nothing
    await page.keyboard.type('Q');  // not a key of the game
    await sleep(600);
    const seen = await page.evaluate(() => ({
        ticks: korvane.ticks(), hash: korvane.hash(), script: korvane.recording(), picture: Array.from(korvane.picture()),
    }));
    assert.match(seen.script, /^down 5 5$/m);
    assert.match(seen.script, /^up 5\d\d 1\d$/m, 'the drag ended off the picture');
    assert.match(seen.script, /^key m$/m);
    assert.doesNotMatch(seen.script, /^down 600 /m);
    const out = runNative(seen.script + '\nhash\n');
    assert.equal(out.trim().split('\n').pop(), `hash ${seen.hash}`);
    const difference = firstDifference(Uint8Array.from(seen.picture), Width, nativeFrame(seen.script).rgb);
    assert.equal(difference, null, `at tick ${seen.ticks}`);
    assert.deepEqual(errors, []);
    await page.close();
});

// A recording opened with the file picker, and one dropped on the page.
test('a recording opened from a file or dropped on the page is watched', async () => {
    const file = join(root, 'tests/recordings/orders.txt');
    const { page, errors } = await openPage(env, '');
    await (await page.$('#file')).uploadFile(file);
    await page.waitForFunction(() => korvane.replaying());
    await page.keyboard.press('End');
    await page.waitForFunction(() => korvane.messages.some((m) => m.includes('the replay is at its end')), { timeout: 60000 });
    assert.deepEqual(await page.evaluate(() => korvane.messages.filter((m) => !m.includes('the replay is at its end'))), []);

    const text = readFileSync(file, 'utf8').replace(/^hash [0-9a-f]{16}$/m, 'hash 0000000000000000');
    await page.evaluate((script) => {
        const data = new DataTransfer();
        data.items.add(new File([script], 'altered.txt', { type: 'text/plain' }));
        dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, text);
    // The first waits at its end until the second replaces it, its words gone.
    await page.waitForFunction(() => korvane.replaying() && korvane.messages.length === 0);
    await page.keyboard.press('End');
    await page.waitForFunction(() => korvane.messages.some((m) => m.includes('the replay is at its end')), { timeout: 60000 });
    const parted = await page.evaluate(() => korvane.messages.filter((m) => !m.includes('the replay is at its end')));
    assert.equal(parted.length, 1, 'the altered hash is told');
    assert.match(parted[0], /^line \d+: the game's hash is [0-9a-f]{16}, the script expects 0000000000000000$/);

    // A file with a bad line is refused whole, with the runner's message,
    // and the game on the canvas (played on from the replay's end) goes on.
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !korvane.replaying());
    const before = await page.evaluate(() => korvane.ticks());
    await page.evaluate(() => {
        const data = new DataTransfer();
        data.items.add(new File(['tick 5\nbogus 1\n'], 'bad.txt', { type: 'text/plain' }));
        dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction((n) => korvane.ticks() > n + 2, {}, before);
    assert.match(await page.$eval('#status', (e) => e.textContent), /^bad\.txt: line 2: /);
    assert.equal(await page.evaluate(() => korvane.replaying()), false);
    assert.deepEqual(errors, []);
    await page.close();
});

// A short file that claims a huge length: 20 x 2^31-1 ticks in 440 bytes.
// Whatever the game makes of it, the player is told in the status line, and
// a recording the game does not take leaves the game on the canvas going on.
test('a recording the game cannot load is told in the status line and the game goes on', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'korvane-web-'));
    const file = join(dir, 'huge.txt');
    writeFileSync(file, 'tick 2147483647\nkey s\n'.repeat(20));
    assert.equal(statSync(file).size, 440);
    const { page, errors } = await openPage(env, '');
    await page.waitForFunction(() => korvane.ticks() >= 20);
    const before = await page.evaluate(() => korvane.ticks());
    await (await page.$('#file')).uploadFile(file);
    await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 10000 });
    const { status, ticks } = await page.evaluate(() => ({ status: document.getElementById('status').textContent, ticks: korvane.ticks() }));
    if (!status.startsWith('Watching huge.txt')) {
        assert.match(status, /^huge\.txt: \S/);
        assert.ok(ticks >= before, `the game went on from tick ${before}, not anew (tick ${ticks})`);
        await page.waitForFunction((n) => korvane.ticks() > n + 3, {}, ticks);
        assert.equal(await page.evaluate(() => korvane.replaying()), false);
    }
    assert.deepEqual(errors, []);
    await page.close();
    rmSync(dir, { recursive: true, force: true });
});

// With ?replay=URL the game comes when the recording has arrived, and the
// status line says what is awaited meanwhile: the mouse, the keys and the
// page shown again before that find no game to act on, and the replay then
// plays from its start.
test('while the recording of ?replay is on its way the status line says so and input waits for the game', async () => {
    const page = await env.browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.setViewport({ width: 1400, height: 1000 });
    let arrived;
    const held = new Promise((done) => { arrived = done; });
    await answerRecordings(page, (r) => new URL(r.url()).pathname === '/recordings/orders.txt' && (arrived(r), true));
    await page.goto(env.pageUrl('?replay=/recordings/orders.txt'), { waitUntil: 'domcontentloaded' });
    const request = await held;
    assert.equal(await page.$eval('#status', (e) => e.textContent), 'fetching /recordings/orders.txt ...');
    const box = await (await page.$('#game')).boundingBox();
    await page.mouse.move(box.x + 10, box.y + 10);
    await page.mouse.down();
    await page.mouse.move(box.x + 200, box.y + 30);
    await page.mouse.up();
    await page.keyboard.press('m');
    await page.keyboard.press('End');
    const other = await env.browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden);
    await page.bringToFront();
    await page.waitForFunction(() => !document.hidden);
    await other.close();
    await request.respond({ status: 200, contentType: 'text/plain', body: readFileSync(join(root, 'tests/recordings/orders.txt')) });
    await page.waitForFunction(() => window.korvane !== undefined && korvane.replaying() && korvane.ticks() >= 5, { timeout: 10000 });
    assert.equal(await page.$eval('#status', (e) => e.textContent.startsWith('Watching')), true);
    assert.deepEqual(errors, []);
    await page.close();
});

// A hidden page waits, with a note over the picture, and goes on from the
// same tick once it shows again.
test('the game pauses while its page is hidden and goes on when it shows', async () => {
    const { page, errors } = await openPage(env, '');
    await page.waitForFunction(() => korvane.ticks() >= 3);
    const other = await env.browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden);
    const paused = await page.evaluate(() => ({ ticks: korvane.ticks(), note: document.getElementById('note').hidden ? null : document.getElementById('note').textContent }));
    assert.equal(paused.note, 'Paused while the page is hidden');
    await sleep(600);
    assert.equal(await page.evaluate(() => korvane.ticks()), paused.ticks, 'no tick while hidden');
    await page.bringToFront();
    await page.waitForFunction((n) => korvane.ticks() > n, {}, paused.ticks);
    assert.equal(await page.evaluate(() => document.getElementById('note').hidden), true);
    await other.close();
    assert.deepEqual(errors, []);
    await page.close();
});

// The replay's box is drawn over the picture by the page, past the painter:
// once the game plays on, the box goes from the canvas although the
// painter painted nothing there.
test('a replay played on leaves no trace of its box on the canvas', async () => {
    const { page, errors } = await openPage(env, '?replay=/recordings/no-input.txt');
    await page.waitForFunction(() => korvane.replaying() && korvane.ticks() >= 2);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !korvane.replaying());
    await sleep(300);
    const seen = await page.evaluate(() => ({ ticks: korvane.ticks(), script: korvane.recording(), picture: Array.from(korvane.picture()) }));
    const difference = firstDifference(Uint8Array.from(seen.picture), Width, nativeFrame(seen.script).rgb);
    assert.equal(difference, null, `at tick ${seen.ticks}`);
    assert.deepEqual(errors, []);
    await page.close();
});

// ?assist: the window's --assist in the page. The canvas is the runner's
// frame except where an enemy soldier's blue became red: every pixel that
// differs is one whose blue stands above its red and green in the runner's
// frame, with red and blue exchanged on the canvas. `skip` leaves out the
// boxes drawn over the picture.
function redForBlue(canvas, frame, skip) {
    let swapped = 0, wrong = null;
    for (let y = 0; y < Height; y++) {
        for (let x = 0; x < Width; x++) {
            if (skip(x, y)) continue;
            const c = 4 * (y * Width + x), f = 3 * (y * Width + x);
            const [r, g, b] = [frame[f], frame[f + 1], frame[f + 2]];
            if (canvas[c] === r && canvas[c + 1] === g && canvas[c + 2] === b) continue;
            if (b > r + 8 && b > g + 8 && canvas[c] === b && canvas[c + 1] === g && canvas[c + 2] === r) swapped++;
            else wrong ??= `(${x}, ${y}): canvas ${canvas.slice(c, c + 3).join(',')}, runner ${r},${g},${b}`;
        }
    }
    return { swapped, wrong };
}
const inReplayBox = (x, y) => x >= 341 && y >= 224;
const inEndBox = (x, y) => x >= 10 && x < 330 && y >= 136 && y < 220;
// The assisted box at the foot of the panel: the number selected, the notes.
const inAssistBox = (x, y) => x >= 341 && y >= 288;
// The life bars over hit units on the canvas: their two colours and the
// pixel round them (the bar's edge).
function lifeBars(canvas) {
    const bar = new Uint8Array(Width * Height);
    for (let y = 0; y < Height; y++) {
        for (let x = 0; x < Width; x++) {
            const c = 4 * (y * Width + x);
            const [r, g, b] = [canvas[c], canvas[c + 1], canvas[c + 2]];
            if (!((r === 0 && g === 224 && b === 0) || (r === 192 && g === 0 && b === 0))) continue;
            for (let dy = -1; dy <= 1; dy++) {
                for (let dx = -1; dx <= 1; dx++) {
                    if (x + dx >= 0 && x + dx < Width && y + dy >= 0 && y + dy < Height) bar[(y + dy) * Width + x + dx] = 1;
                }
            }
        }
    }
    return { any: bar.includes(1), at: (x, y) => bar[y * Width + x] === 1 };
}

test('with ?assist the enemy soldiers are red in the fight, and the end is told and boxed', async () => {
    // The opening fight: the replay paused and sought to past tick 300.
    const { page, errors } = await openPage(env, '?assist&replay=/recordings/no-input.txt');
    await page.waitForFunction(() => korvane.replaying());
    await page.keyboard.press('Space');
    for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowRight');
    await sleep(200);
    let seen = await page.evaluate(() => ({ ticks: korvane.ticks(), picture: Array.from(korvane.picture()) }));
    assert.ok(seen.ticks >= 300, `at tick ${seen.ticks}`);
    let bars = lifeBars(seen.picture);
    assert.ok(bars.any, 'life bars over the fight');
    let match = redForBlue(seen.picture, nativeFrame(`tick ${seen.ticks}`).rgb, (x, y) => inReplayBox(x, y) || bars.at(x, y));
    assert.equal(match.wrong, null, `at tick ${seen.ticks}`);
    assert.ok(match.swapped > 500, `${match.swapped} red pixels`);
    await page.close();

    // A game the enemy wins, played to its end: the end line in the
    // messages and the status line, its box over the map.
    const script = readFileSync(join(root, 'tests/recordings/enemy-wins.txt'), 'utf8');
    const recorded = script.split('\n').filter((l) => l.startsWith('tick')).reduce((n, l) => n + Number(l.split(' ')[1] || 1), 0);
    const ended = await openPage(env, '?assist&replay=/recordings/enemy-wins.txt');
    await ended.page.waitForFunction(() => korvane.replaying());
    // End, and the picture it lands on put before any tick can follow: the
    // end that picture shows is told with it, at the tick it came.
    const landed = await ended.page.evaluate(() => {
        dispatchEvent(new KeyboardEvent('keydown', { key: 'End', bubbles: true, cancelable: true }));
        korvane.picture();
        return { ticks: korvane.ticks(), messages: korvane.messages.slice() };
    });
    assert.equal(landed.ticks, recorded);
    assert.deepEqual(landed.messages, [`korvane: the replay is at its end after tick ${recorded}; Return plays on`,
        'korvane: the enemy has won after 0:48 (978 ticks): 19 of yours fell, 0 of theirs']);
    await sleep(200);
    seen = await ended.page.evaluate(() => ({
        ticks: korvane.ticks(), picture: Array.from(korvane.picture()), messages: korvane.messages.slice(),
        status: document.getElementById('status').textContent,
    }));
    const line = seen.messages.find((m) => m.includes('has won'));
    // Sought to its end, the seek passed every tick and found it where it came.
    assert.equal(line, 'korvane: the enemy has won after 0:48 (978 ticks): 19 of yours fell, 0 of theirs');
    assert.equal(seen.status, line.replace(/^korvane: /, ''));
    assert.ok(seen.messages.every((m) => m === line || m.includes('the replay is at its end')), seen.messages.join('; '));
    bars = lifeBars(seen.picture);
    assert.equal(seen.ticks, recorded, 'it waits at its end');
    match = redForBlue(seen.picture, nativeFrame(`${script}\ntick ${seen.ticks - recorded}`).rgb,
        (x, y) => inEndBox(x, y) || inReplayBox(x, y) || bars.at(x, y));
    assert.equal(match.wrong, null, `at tick ${seen.ticks}`);
    const frame = nativeFrame(`${script}\ntick ${seen.ticks - recorded}`).rgb;
    const boxed = redForBlue(seen.picture, frame, (x, y) => !inEndBox(x, y));
    assert.notEqual(boxed.wrong, null, 'the end box is on the canvas');
    assert.deepEqual(errors.concat(ended.errors), []);
    await ended.page.close();
});

// The time controls of a live ?assist game, the window's through the same
// code: paused 2 s nothing moves (ticks, hash, canvas) while the Footmen are
// selected and sent, which shows after the resume; at 4 times, then `,` to
// tick 300 and Left, the canvas is the runner's frame of tick 200 (the
// enemy in red, the boxes and the bars aside); the recording, holding the
// game as now played, plays in the runner to the same hash.
test('with ?assist a live game pauses, plays at 4x and goes back 5 s to the runner\'s frame of that tick', async () => {
    const { page, errors } = await openPage(env, '?assist');
    await page.waitForFunction(() => korvane.ticks() >= 20);
    const box = await (await page.$('#game')).boundingBox();
    const at = (x, y) => [box.x + x + 0.5, box.y + y + 0.5];
    await page.keyboard.press('Space');
    await sleep(100);
    const look = () => page.evaluate(() => ({ ticks: korvane.ticks(), hash: korvane.hash(), picture: Array.from(korvane.picture()) }));
    const paused = await look();
    await page.mouse.move(...at(2, 3));
    await page.mouse.down();
    await page.mouse.move(...at(335, 15), { steps: 4 });
    await page.mouse.up();
    await page.keyboard.type('m');
    await page.mouse.click(...at(170, 130));
    await page.mouse.move(...at(450, 100));
    await sleep(2000);
    const still = await look();
    assert.equal(still.ticks, paused.ticks, 'no tick while paused');
    assert.deepEqual(still.picture.slice(0, 4 * Width * 340 / 2), paused.picture.slice(0, 4 * Width * 340 / 2), 'the map as it was');
    const outlines = (picture) => { let n = 0; for (let x = 0; x < 340; x++) { const c = 4 * (20 * Width + x); if (picture[c] === 0 && picture[c + 1] === 0 && picture[c + 2] === 255) n++; } return n; };
    assert.equal(outlines(still.picture), 0, 'no outline before a tick');
    await page.keyboard.press('Space');
    await page.waitForFunction((n) => korvane.ticks() >= n + 5, {}, paused.ticks);
    assert.ok(outlines((await look()).picture) > 0, 'the selection shows after the resume');

    await page.keyboard.type(']]');
    const fast = await page.evaluate(() => ({ ticks: korvane.ticks(), at: performance.now() }));
    await page.waitForFunction(() => korvane.ticks() >= 300, { timeout: 10000 });
    const rate = await page.evaluate((f) => (korvane.ticks() - f.ticks) * 1000 / (performance.now() - f.at), fast);
    assert.ok(rate > 60 && rate < 90, `${rate} ticks a second at 4x`);
    await page.keyboard.press('Space');
    await sleep(100);
    for (let t = await page.evaluate(() => korvane.ticks()); t > 300; t--) await page.keyboard.type(',');
    assert.equal(await page.evaluate(() => korvane.ticks()), 300);
    await page.keyboard.press('ArrowLeft');
    await sleep(100);
    const back = await page.evaluate(() => ({ ticks: korvane.ticks(), hash: korvane.hash(), script: korvane.recording(), picture: Array.from(korvane.picture()) }));
    assert.equal(back.ticks, 200);
    const bars = lifeBars(back.picture);
    const match = redForBlue(back.picture, nativeFrame('tick 200').rgb, (x, y) => inReplayBox(x, y) || bars.at(x, y));
    assert.notEqual(match.wrong, null, 'the orders given at tick 20 changed the game');
    const straight = redForBlue(back.picture, nativeFrame(back.script).rgb, (x, y) => inReplayBox(x, y) || bars.at(x, y));
    assert.equal(straight.wrong, null, 'the runner\'s frame of tick 200 of the game played');
    assert.equal(back.script.split('\n').filter((l) => l.startsWith('tick')).reduce((n, l) => n + Number(l.split(' ')[1] || 1), 0), 200);
    assert.equal(runNative(back.script + '\nhash\n').trim().split('\n').pop(), `hash ${back.hash}`);
    assert.deepEqual(errors, []);
    await page.close();
});

// The pointer over the map says which order waits for its click.
test('with ?assist the pointer is a crosshair while a move waits, a hand for an attack, and the usual one after', async () => {
    const { page, errors } = await openPage(env, '?assist&scale=2');
    await page.waitForFunction(() => korvane.ticks() >= 3);
    const box = await (await page.$('#game')).boundingBox();
    const at = (x, y) => [box.x + 2 * x + 1, box.y + 2 * y + 1];
    const cursor = (shape) => page.waitForFunction((s) => getComputedStyle(document.getElementById('game')).cursor === s, { timeout: 2000 }, shape);
    await page.mouse.move(...at(5, 5));
    await page.mouse.down();
    await page.mouse.move(...at(200, 10), { steps: 4 });
    await page.mouse.up();  // the top row of Footmen selected
    await page.mouse.move(...at(170, 130));
    await cursor('default');
    await page.keyboard.type('m');
    await cursor('crosshair');
    await page.mouse.move(...at(450, 100));  // over the panel: the usual pointer
    await cursor('default');
    await page.mouse.move(...at(170, 130));
    await cursor('crosshair');
    await page.keyboard.type('a');
    await cursor('pointer');
    await page.keyboard.type('m');
    await cursor('crosshair');
    const clicked = await page.evaluate(() => korvane.ticks());
    await page.mouse.click(...at(170, 130));
    await cursor('default');
    // The move's mark from the tick after the click, over the cell clicked
    // (caught in the page, the moment that tick is on the canvas), and gone
    // from the canvas once its ten ticks are over.
    const grab = () => page.evaluate((after) => new Promise((done) => {
        const look = () => korvane.ticks() > after
            ? done({ ticks: korvane.ticks(), script: korvane.recording(), picture: Array.from(korvane.picture()) })
            : setTimeout(look, 1);
        look();
    }), clicked);
    const marked = await grab();
    assert.ok(marked.ticks <= clicked + 8, `the mark caught at tick ${marked.ticks}, clicked at ${clicked}`);
    const mark = redForBlue(marked.picture, nativeFrame(marked.script).rgb, (x, y) => x < 140 || x >= 200 || y < 100 || y >= 160);
    assert.notEqual(mark.wrong, null, 'a mark round the cell clicked');
    await sleep(800);
    const later = await page.evaluate(() => ({ ticks: korvane.ticks(), script: korvane.recording(), picture: Array.from(korvane.picture()) }));
    // (the assisted box says how many are selected)
    const gone = redForBlue(later.picture, nativeFrame(later.script).rgb, inAssistBox);
    assert.equal(gone.wrong, null, `at tick ${later.ticks}`);
    assert.deepEqual(errors, []);
    await page.close();
});

// A canvas larger than the window: at ?scale=3 in a 1366 x 768 window it
// starts on screen, so the first column of the map shows, the runner's
// picture tripled; the page scrolls to its right edge.
test('at ?scale=3 in a 1366 x 768 window the map starts on screen and the page scrolls to the rest', async () => {
    const { page, errors } = await openPage(env, '?scale=3', { width: 1366, height: 768 });
    await page.waitForFunction(() => performance.getEntriesByName('korvane-first-picture').length > 0);
    const box = await (await page.$('#game')).boundingBox();
    assert.deepEqual([box.width, box.height], [3 * Width, 3 * Height]);
    assert.ok(box.x >= 0, `the canvas starts at x = ${box.x}`);
    const { first, last, shot } = await shotAndTicks(page, () => page.screenshot());
    const seen = readPng(Buffer.from(shot));
    // The first column of squares (20 pixels of the picture) as far down as
    // the window shows it.
    const rows = Math.floor((seen.height - box.y) / 3), differences = [];
    for (let ticks = first; ticks <= last; ticks++) {
        const frame = nativeFrame(`tick ${ticks}`).rgb;
        let difference = null;
        for (let y = 0; y < 3 * rows && !difference; y++)
            for (let x = 0; x < 60 && !difference; x++) {
                const i = 3 * ((box.y + y) * seen.width + box.x + x), j = 3 * (Math.floor(y / 3) * Width + Math.floor(x / 3));
                if (seen.rgb.compare(frame, j, j + 3, i, i + 3) !== 0) difference = `(${x}, ${y})`;
            }
        differences.push(`tick ${ticks}: ${difference}`);
    }
    assert.ok(differences.some((d) => d.endsWith(': null')), differences.join('; '));
    const right = await page.evaluate(() => {
        scrollTo(document.documentElement.scrollWidth, 0);
        const r = document.getElementById('game').getBoundingClientRect();
        return { right: r.right, width: innerWidth };
    });
    assert.ok(right.right <= right.width, `scrolled to the end, the canvas ends at ${right.right} of ${right.width}`);
    assert.deepEqual(errors, []);
    await page.close();
});

// The game's keys and the replay's, in a live game on a page larger than the
// window, with the canvas clicked (it takes the focus from the scale's
// field): the page stays where it was, and the game goes on.
test('the game\'s and the replay\'s keys never scroll the page while the canvas has the focus', async () => {
    const { page, errors } = await openPage(env, '?scale=3', { width: 1366, height: 768 });
    await page.waitForFunction(() => korvane.ticks() >= 3);
    await page.focus('#scale');  // which scrolls the field into view
    await page.evaluate(() => scrollTo(0, 0));
    const box = await (await page.$('#game')).boundingBox();
    await page.mouse.click(box.x + 3 * 170, box.y + 3 * 130);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'game');
    await page.evaluate(() => scrollTo(40, 100));
    const at = await page.evaluate(() => [scrollX, scrollY]);
    assert.deepEqual(at, [40, 100], 'the page is larger than the window both ways');
    for (const key of ['Space', 'End', 'Home', 'ArrowRight', 'ArrowLeft', 'Enter', 'Period', 'BracketRight']) {
        await page.keyboard.press(key);
        await sleep(80);
        assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), at, `after ${key}`);
    }
    assert.equal(await page.evaluate(() => korvane.replaying()), false);
    // A button clicked gives the keys back to the game (the download it
    // starts is refused, so nothing is left behind).
    await (await page.createCDPSession()).send('Browser.setDownloadBehavior', { behavior: 'deny' });
    await page.click('#download');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'game');
    const ticks = await page.evaluate(() => korvane.ticks());
    await page.waitForFunction((n) => korvane.ticks() > n, {}, ticks);
    assert.deepEqual(errors, []);
    await page.close();
});

// ?scale as the window's --scale takes it: what the window refuses the page
// refuses with the window's words, in its status line, and fits the window
// instead; 1 to 8 and auto are taken.
test('?scale takes what the window\'s --scale takes and refuses the rest with its message', async () => {
    const window = join(dirname(native), 'korvane');
    const fitted = async (page) => (await (await page.$('#game')).boundingBox()).width;
    const { page: plain } = await openPage(env, '', { width: 1366, height: 768 });
    const fits = await fitted(plain);
    await plain.close();
    for (const value of ['0', 'abc', '50', '1e9', '3px', '03', '']) {
        let said = '';
        try {
            execFileSync(window, ['--scale', value], { env: {}, stdio: ['ignore', 'ignore', 'pipe'] });
        } catch (e) {
            assert.equal(e.status, 2, `korvane --scale ${value}`);
            said = e.stderr.toString().trim();
        }
        assert.match(said, /^korvane: --scale /, `the window refuses ${value}`);
        const { page, errors } = await openPage(env, '?scale=' + encodeURIComponent(value), { width: 1366, height: 768 });
        assert.equal(await page.$eval('#status', (e) => e.textContent),
            said.replace(/^korvane: --/, '') + '; the page fits the window instead', `?scale=${value}`);
        assert.equal(await fitted(page), fits, `?scale=${value}`);
        assert.equal(await page.$eval('#scale', (e) => e.value), 'auto');
        assert.deepEqual(errors, []);
        await page.close();
    }
    for (const [value, width] of [['1', Width], ['8', 8 * Width], ['auto', fits]]) {
        const { page, errors } = await openPage(env, '?scale=' + value, { width: 1366, height: 768 });
        assert.equal(await fitted(page), width, `?scale=${value}`);
        assert.equal(await page.$eval('#status', (e) => e.textContent), '');
        assert.deepEqual(errors, []);
        await page.close();
    }
});

// The page's controls: the scale changes the canvas at once and the address
// with it; the assisted mode opens its game at the address that shares it.
// While watching, the status line lies under the picture, no wider than it.
test('the scale and the assisted mode are chosen on the page and kept in the address', async () => {
    const { page, errors } = await openPage(env, '?replay=/recordings/orders.txt&scale=1');
    await page.waitForFunction(() => korvane.replaying());
    const [canvas, status] = await page.evaluate(() => ['game', 'status'].map((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
    }));
    assert.ok(status.top >= canvas.bottom && status.left >= canvas.left && status.right <= canvas.right,
        `the status line ${JSON.stringify(status)} under the picture ${JSON.stringify(canvas)}`);
    await page.select('#scale', '2');
    assert.equal((await (await page.$('#game')).boundingBox()).width, 2 * Width);
    assert.equal(new URL(page.url()).search, '?replay=%2Frecordings%2Forders.txt&scale=2');
    assert.equal(await page.evaluate(() => korvane.replaying()), true, 'the same replay goes on');
    await Promise.all([page.waitForNavigation(), page.click('#assist')]);
    assert.equal(new URL(page.url()).search, '?replay=%2Frecordings%2Forders.txt&scale=2&assist');
    await page.waitForFunction(() => window.korvane !== undefined);
    assert.equal(await page.$eval('#assist', (e) => e.checked), true);
    assert.equal(await page.$eval('#scale', (e) => e.value), '2');
    assert.deepEqual(errors, []);
    await page.close();
});

// The recording up to its tick t with what follows that tick, its hash
// lines left out: the runner's frame of it is the picture at position t.
function upTo(script, t) {
    const out = [];
    let done = 0;
    for (const l of script.split('\n')) {
        if (l.startsWith('tick')) {
            const n = Number(l.split(' ')[1] || 1);
            if (done === t) break;
            const run = Math.min(n, t - done);
            out.push(`tick ${run}`);
            done += run;
            if (run < n) break;
        } else if (!l.startsWith('hash')) out.push(l);
    }
    return out.join('\n');
}
// The first pixel outside the replay's box where the canvas and the
// runner's frame differ, or null.
function differsBesideTheBox(rgba, rgb) {
    for (let y = 0; y < Height; y++)
        for (let x = 0; x < Width; x++)
            if (!inReplayBox(x, y) && [0, 1, 2].some((k) => rgba[4 * (y * Width + x) + k] !== rgb[3 * (y * Width + x) + k]))
                return `(${x}, ${y})`;
    return null;
}
// How many pixels of the replay's box are in its warning ink.
function warningInk(rgba) {
    let n = 0;
    for (let y = 224; y < 340; y++)
        for (let x = 341; x < 530; x++) {
            const i = 4 * (y * Width + x);
            if (rgba[i] === 255 && rgba[i + 1] === 112 && rgba[i + 2] === 64) n++;
        }
    return n;
}

// The replay kept at its end: End, then Home shows tick 0; played to the
// end, then Left shows the tick 100 before it; a hash that does not hold is
// in the box; Return at the end and the game is live.
test('a replay waits at its end, goes back from there, shows a bad hash in its box, and plays on with Return', async () => {
    const name = 'window.txt';
    const script = readFileSync(join(root, 'tests/recordings', name), 'utf8');
    const recorded = script.split('\n').filter((l) => l.startsWith('tick')).reduce((n, l) => n + Number(l.split(' ')[1] || 1), 0);
    const { page, errors } = await openPage(env, `?replay=/recordings/${name}`);
    await page.waitForFunction(() => korvane.replaying());
    const atTheEnd = (n) => page.waitForFunction((n) => korvane.messages.filter((m) => m.includes('the replay is at its end')).length === n, { timeout: 60000 }, n);
    const picture = async () => Uint8Array.from(await page.evaluate(() => Array.from(korvane.picture())));
    const shows = async (t, what) => {
        await page.waitForFunction((t) => korvane.ticks() === t, {}, t);
        await sleep(100);
        assert.equal(await page.evaluate(() => korvane.ticks()), t, `${what}: it stays there`);
        assert.equal(differsBesideTheBox(await picture(), nativeFrame(upTo(script, t)).rgb), null, `${what}: at tick ${t}`);
    };

    await page.keyboard.press('End');
    await atTheEnd(1);
    assert.equal(await page.evaluate(() => korvane.replaying()), true, 'the replay is kept at its end');
    await page.keyboard.press('Home');
    await shows(0, 'End, then Home');
    assert.equal(warningInk(await picture()), 0, 'every hash held: no warning in the box');

    for (let i = 0; i < 4; i++) await page.keyboard.press(']');
    await page.keyboard.press(' ');
    await atTheEnd(2);
    await shows(recorded, 'played to the end');
    await page.keyboard.press('ArrowLeft');
    await shows(recorded - 100, 'played to the end, then Left');

    await page.keyboard.press('End');
    await atTheEnd(3);
    await page.keyboard.press('Enter');
    await page.waitForFunction((t) => !korvane.replaying() && korvane.ticks() > t + 2, {}, recorded);
    assert.ok((await page.evaluate(() => korvane.messages.slice())).includes(`korvane: play on after tick ${recorded} of the replay; the game is live`));

    const altered = script.replace(/^hash [0-9a-f]{16}$/m, 'hash 0000000000000000');
    await page.evaluate((text) => {
        const data = new DataTransfer();
        data.items.add(new File([text], 'altered.txt', { type: 'text/plain' }));
        dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, altered);
    await page.waitForFunction(() => korvane.replaying() && korvane.messages.length === 0);
    await page.keyboard.press('End');
    await atTheEnd(1);
    await sleep(100);
    const parted = await page.evaluate(() => korvane.messages.filter((m) => m.startsWith('line ')));
    assert.equal(parted.length, 1, 'the hash told in the messages');
    assert.ok(warningInk(await picture()) > 20, 'and in the box');
    assert.deepEqual(errors, []);
    await page.close();
});
