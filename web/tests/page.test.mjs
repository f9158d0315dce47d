// The page in a real browser (Debian's chromium, headless), held to the
// native runner: the same game to the pixel and to the hash.
//   node --test web/tests/        (scripts/web-tests.sh builds what they need)
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { Height, Width, firstDifference, nativeFrame, openPage, readPng, root, runNative, sleep, start } from './harness.mjs';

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
        const { page, errors } = await openPage(env, `?replay=/tests/recordings/${name}`);
        await page.waitForFunction(() => korvane.replaying());
        await page.keyboard.press('End');
        await page.waitForFunction(() => korvane.messages.some((m) => m.includes('the replay is over')), { timeout: 120000 });
        const messages = await page.evaluate(() => korvane.messages.slice());
        assert.deepEqual(messages.filter((m) => !m.includes('the replay is over')), [], 'no hash parted');
        // The canvas, put part by part as the game painted them, and the game
        // live after the replay: the runner's picture of that tick.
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
    await page.waitForFunction(() => korvane.messages.some((m) => m.includes('the replay is over')), { timeout: 60000 });
    assert.deepEqual(await page.evaluate(() => korvane.messages.filter((m) => !m.includes('the replay is over'))), []);

    const text = readFileSync(file, 'utf8').replace(/^hash [0-9a-f]{16}$/m, 'hash 0000000000000000');
    await page.evaluate((script) => {
        const data = new DataTransfer();
        data.items.add(new File([script], 'altered.txt', { type: 'text/plain' }));
        dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, text);
    await page.waitForFunction(() => korvane.replaying());
    await page.keyboard.press('End');
    await page.waitForFunction(() => korvane.messages.some((m) => m.includes('the replay is over')), { timeout: 60000 });
    const parted = await page.evaluate(() => korvane.messages.filter((m) => !m.includes('the replay is over')));
    assert.equal(parted.length, 1, 'the altered hash is told');
    assert.match(parted[0], /^line \d+: the game's hash is [0-9a-f]{16}, the script expects 0000000000000000$/);

    // A file with a bad line is refused whole, with the runner's message,
    // and the game on the canvas goes on.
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
// once the game is taken over, the box goes from the canvas although the
// painter painted nothing there.
test('a replay taken over leaves no trace of its box on the canvas', async () => {
    const { page, errors } = await openPage(env, '?replay=/tests/recordings/no-input.txt');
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
