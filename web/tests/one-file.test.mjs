// The page as one file (korvane.html), opened from the disk with nothing
// served: a game played with the mouse and the keys, its recording saved
// with the page's button and played by the native runner to the same hash
// and picture; a recording watched through the file picker.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import { Width, firstDifference, launch, nativeFrame, oneFile, recordings, root, runNative, sleep } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// A page of the file with its console errors, uncaught exceptions and every
// request it made kept.
async function openFile(query = '') {
    const page = await browser.newPage();
    const errors = [], requests = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('request', (r) => requests.push(r.url()));
    await page.setViewport({ width: 1400, height: 1000 });
    await page.goto(pathToFileURL(oneFile).href + query);
    await page.waitForFunction(() => window.korvane !== undefined);
    return { page, errors, requests };
}
const onlyTheFile = (requests) => requests.filter((url) => !url.startsWith(pathToFileURL(oneFile).href) && !/^(data|blob):/.test(url));

test('the page as one file plays from the disk, and the recording it saves plays in the runner to the same hash and picture', async () => {
    const downloads = mkdtempSync(join(tmpdir(), 'korvane-one-file-'));
    const { page, errors, requests } = await openFile('?scale=2');
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.waitForFunction(() => korvane.ticks() >= 3);
    assert.equal(await page.title(), 'Trelmo Korvane (nedokončeno)');
    // The font's licence, where the page's link leads.
    const licence = await page.evaluate(() => document.querySelector(document.querySelector('a[href^="#"]').getAttribute('href')).textContent);
    assert.ok(licence.includes(readFileSync(join(root, 'data/font-licence.txt'), 'utf8')), 'the font\'s licence inside');
    const box = await (await page.$('#game')).boundingBox();
    const at = (x, y) => [box.x + 2 * x + 1, box.y + 2 * y + 1];
    await page.mouse.move(...at(5, 5));
    await page.mouse.down();
    await page.mouse.move(...at(200, 10), { steps: 4 });
    await page.mouse.up();  // the top row of Footmen selected
    await sleep(120);
    await page.keyboard.type('m');
    await page.mouse.click(...at(170, 130));  // their move
    await sleep(400);
    // The button pressed in the same moment as the canvas is read: the
    // recording ends at the tick the picture shows.
    const seen = await page.evaluate(() => {
        const shown = { ticks: korvane.ticks(), hash: korvane.hash(), picture: Array.from(korvane.picture()) };
        document.getElementById('download').click();
        return shown;
    });
    let saved = [];
    for (let i = 0; i < 100 && saved.length === 0; i++) {
        await sleep(50);
        saved = readdirSync(downloads).filter((f) => /^korvane-.*\.txt$/.test(f));
    }
    assert.equal(saved.length, 1, 'the recording saved');
    const script = readFileSync(join(downloads, saved[0]), 'utf8');
    assert.match(script, /^key m$/m);
    assert.match(script, new RegExp(`^hash ${seen.hash}$`, 'm'));
    const out = runNative(script + '\nhash\n');
    assert.equal(out.trim().split('\n').pop(), `hash ${seen.hash}`);
    const difference = firstDifference(Uint8Array.from(seen.picture), Width, nativeFrame(script).rgb);
    assert.equal(difference, null, `at tick ${seen.ticks}`);
    assert.deepEqual(onlyTheFile(requests), [], 'nothing but the file itself');
    assert.deepEqual(errors, []);
    await page.close();
    rmSync(downloads, { recursive: true, force: true });
});

// From the disk a browser fetches nothing: ?replay= is told so and the game
// goes live; the file picker is the way to watch a recording.
test('from the disk a recording is watched through the file picker, and ?replay= says it cannot be fetched', async () => {
    const { page, errors, requests } = await openFile('?replay=orders.txt');
    await page.waitForFunction(() => korvane.ticks() >= 2);
    assert.equal(await page.$eval('#status', (e) => e.textContent),
        'orders.txt: a page opened from a file cannot fetch; open the recording with Watch a recording… instead');
    assert.equal(await page.evaluate(() => korvane.replaying()), false);
    await (await page.$('#file')).uploadFile(join(recordings, 'orders.txt'));
    await page.waitForFunction(() => korvane.replaying());
    await page.keyboard.press('End');
    await page.waitForFunction(() => korvane.messages.some((m) => m.includes('the replay is at its end')), { timeout: 60000 });
    assert.deepEqual(await page.evaluate(() => korvane.messages.filter((m) => !m.includes('the replay is at its end'))), []);
    // The browser refuses the fetch of a file: address (a console error of
    // its own), and nothing else is asked for.
    assert.deepEqual(errors.filter((e) => !/orders\.txt|file:|Failed to load|CORS/i.test(e)), []);
    assert.deepEqual(onlyTheFile(requests).filter((url) => !url.endsWith('/orders.txt')), []);
    await page.close();
});
