// ?replay=URL from servers that do not deliver: the page says what it
// awaits, gives up after its time-out with a message and goes live, and
// plays a recording that comes late but within it. The page's own 15 s:
// the cases wait side by side, and this file runs beside the others.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { openPage, recordings, sleep, start } from './harness.mjs';

let env, other, otherBase;
before(async () => {
    env = await start();
    // Another origin that lets the page read its answers, and answers badly.
    const script = readFileSync(join(recordings, 'orders.txt'));
    other = createServer((request, response) => {
        const allow = { 'Access-Control-Allow-Origin': '*' };
        const drip = (bytes, every, then) => {
            response.writeHead(200, { ...allow, 'Content-Type': 'text/plain' });
            let at = 0;
            const next = () => {
                if (response.destroyed) return;
                if (at >= bytes.length) return then();
                response.write(bytes.subarray(at, at + 1));
                at++;
                setTimeout(next, every);
            };
            next();
        };
        switch (request.url) {
        case '/hang': return;  // the connection held open, never a word
        case '/drip': return drip(Buffer.from('tick 1\n'.repeat(1000)), 250, () => response.end());
        case '/redirect': return response.writeHead(302, { ...allow, Location: '/hang' }).end();
        // The whole recording in some 3 s: late, but within the time-out.
        case '/late': return drip(script.subarray(0, 30), 100, () => response.end(script.subarray(30)));
        default: return response.writeHead(404, allow).end();
        }
    });
    await new Promise((done) => other.listen(0, '127.0.0.1', done));
    otherBase = `http://127.0.0.1:${other.address().port}`;
});
after(async () => {
    other?.closeAllConnections();
    other?.close();
    await env?.close();
});

test('?replay of a server that never answers, drips or redirects to one that hangs times out with a message and the game goes live', async () => {
    const cases = ['/hang', '/drip', '/redirect', '/late'].map((path) => ({ path, url: otherBase + path }));
    const opened = [];
    // Each page waits for its window.korvane only once its recording came
    // or failed: navigate them all first, then look.
    for (const c of cases) {
        const page = await env.browser.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(String(e)));
        await page.goto(env.pageUrl('?replay=' + encodeURIComponent(c.url)), { waitUntil: 'domcontentloaded' });
        opened.push({ ...c, page, errors, begun: Date.now() });
    }
    await sleep(1000);
    for (const c of opened) {
        assert.equal(await c.page.$eval('#status', (e) => e.textContent), `fetching ${c.url} ...`, c.path);
        assert.equal(await c.page.evaluate(() => window.korvane), undefined, `${c.path}: no game yet`);
    }
    // The late one arrives and is watched.
    const late = opened.find((c) => c.path === '/late');
    await late.page.bringToFront();
    await late.page.waitForFunction(() => window.korvane !== undefined && korvane.replaying() && korvane.ticks() >= 3, { timeout: 10000 });
    assert.match(await late.page.$eval('#status', (e) => e.textContent), /^Watching /);
    // The others give up at 15 s, say so, and play a live game.
    for (const c of opened.filter((o) => o !== late)) {
        await c.page.bringToFront();
        await c.page.waitForFunction(() => window.korvane !== undefined && korvane.ticks() >= 3, { timeout: 25000 });
        const waited = (Date.now() - c.begun) / 1000;
        assert.ok(waited >= 14, `${c.path}: gave up after ${waited} s`);
        assert.equal(await c.page.$eval('#status', (e) => e.textContent), `${c.url}: the recording did not arrive within 15 s`);
        assert.equal(await c.page.evaluate(() => korvane.replaying()), false);
    }
    for (const c of opened) {
        assert.deepEqual(c.errors, [], c.path);
        await c.page.close();
    }
});
