// What the browser tests share: the site served over loopback, Debian's
// chromium driven by puppeteer-core, the native runner, and PNG pictures
// read without a library.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { serve } from '../serve.mjs';

export const Width = 530, Height = 340;
export const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
// The site as the web preset built it, and the native runner to hold it to.
export const site = process.env.KORVANE_SITE || join(root, 'build/web/site');
export const native = process.env.KORVANE_NATIVE || join(root, 'build/dev/korvane-headless');
export const browserPath = process.env.KORVANE_CHROMIUM || '/usr/bin/chromium';
// The page as one file (the korvane-html target), to open from the disk.
export const oneFile = process.env.KORVANE_ONE_FILE || join(site, '..', 'korvane.html');
export const recordings = join(root, 'tests/recordings');

export function launch() {
    return puppeteer.launch({
        executablePath: browserPath,
        headless: true,
        // Chromium refuses to start as root with its sandbox on; any other
        // user keeps the sandbox.
        args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu',
               '--force-device-scale-factor=1'],
    });
}

// The site alone over loopback (nothing else of the tree is served); the
// recordings of tests/recordings/ come to a page as /recordings/NAME from
// the test itself (answerRecordings). `isolated` as serve() has it.
export async function start(isolated = false) {
    const server = await serve(site, 0, '127.0.0.1', isolated);
    const base = `http://127.0.0.1:${server.address().port}`;
    const browser = await launch();
    return {
        base, browser,
        pageUrl: (query = '') => base + '/' + query,
        async close() {
            await browser.close();
            server.close();
        },
    };
}

// The page's requests for /recordings/NAME answered with the file NAME of
// tests/recordings/; `hold(request)`, when given, takes the requests it
// returns true for and answers them itself.
export async function answerRecordings(page, hold = () => false) {
    await page.setRequestInterception(true);
    page.on('request', (r) => {
        if (hold(r)) return;
        const path = new URL(r.url()).pathname;
        if (!path.startsWith('/recordings/')) return r.continue();
        const name = basename(path);
        if (!existsSync(join(recordings, name))) return r.respond({ status: 404, body: 'not found\n' });
        r.respond({ status: 200, contentType: 'text/plain; charset=utf-8', body: readFileSync(join(recordings, name)) });
    });
}

// A page with every console error and uncaught exception kept.
export async function openPage(env, query, viewport = { width: 1400, height: 1000 }) {
    const page = await env.browser.newPage();
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('requestfailed', (r) => errors.push('failed: ' + r.url()));
    await page.setViewport(viewport);
    if (query.includes('replay=/recordings/')) await answerRecordings(page);
    await page.goto(env.pageUrl(query));
    await page.waitForFunction(() => window.korvane !== undefined);
    return { page, errors };
}

// The runner's output for a script; throws unless it ends with status 0.
export function runNative(script, cwd) {
    return execFileSync(native, [], { input: script, cwd, encoding: 'utf8' });
}

// The runner's picture after a script, RGB.
export function nativeFrame(script) {
    const dir = mkdtempSync(join(tmpdir(), 'korvane-web-'));
    try {
        runNative(script + '\nframe frame.png\n', dir);
        return readPng(readFileSync(join(dir, 'frame.png')));
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

// An 8-bit PNG picture (greyscale, RGB or RGBA, not interlaced) as RGB.
export function readPng(bytes) {
    let at = 8, width = 0, height = 0, type = 0;
    const data = [];
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at), kind = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (kind === 'IHDR') {
            width = body.readUInt32BE(0), height = body.readUInt32BE(4), type = body[9];
            if (body[8] !== 8 || body[12] !== 0) throw new Error('not an 8-bit PNG without interlacing');
        } else if (kind === 'IDAT') data.push(body);
        at += 12 + length;
    }
    const channels = { 0: 1, 2: 3, 6: 4 }[type];
    const raw = inflateSync(Buffer.concat(data)), row = width * channels;
    const pixels = Buffer.alloc(row * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (row + 1)];
        for (let i = 0; i < row; i++) {
            const a = i >= channels ? pixels[y * row + i - channels] : 0;
            const b = y > 0 ? pixels[(y - 1) * row + i] : 0;
            const c = y > 0 && i >= channels ? pixels[(y - 1) * row + i - channels] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            pixels[y * row + i] = (raw[y * (row + 1) + 1 + i] + predictor) & 0xff;
        }
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0; i < width * height; i++)
        for (let k = 0; k < 3; k++) rgb[3 * i + k] = pixels[i * channels + (channels === 1 ? 0 : k)];
    return { width, height, rgb };
}

// The first pixel where an RGBA picture of the page differs from an RGB
// one of the runner drawn `scale` times larger, or null.
export function firstDifference(rgba, width, rgb, scale = 1) {
    for (let y = 0; y < Height * scale; y++)
        for (let x = 0; x < Width * scale; x++) {
            const i = y * width + x, j = Math.floor(y / scale) * Width + Math.floor(x / scale);
            for (let k = 0; k < 3; k++)
                if (rgba[4 * i + k] !== rgb[3 * j + k])
                    return `(${x}, ${y}): page ${[0, 1, 2].map((c) => rgba[4 * i + c])} runner ${[0, 1, 2].map((c) => rgb[3 * j + c])}`;
        }
    return null;
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
