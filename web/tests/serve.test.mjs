// The loopback server (web/serve.mjs): the files of its folder and nothing
// else, to a browser on this machine only.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { serve } from '../serve.mjs';

// site/ beside a secret outside it, with symlinks into and out of site/.
let dir, server, port;
before(async () => {
    dir = mkdtempSync(join(tmpdir(), 'korvane-serve-'));
    const site = join(dir, 'site');
    mkdirSync(join(site, 'sub'), { recursive: true });
    mkdirSync(join(dir, 'outside'));
    writeFileSync(join(site, 'index.html'), '<p>the page</p>\n');
    writeFileSync(join(site, 'korvane.wasm'), 'wasm');
    writeFileSync(join(site, 'sub', 'b.txt'), 'b\n');
    writeFileSync(join(dir, 'outside', 'secret.txt'), 'secret\n');
    symlinkSync('sub/b.txt', join(site, 'inlink'));
    symlinkSync('../outside/secret.txt', join(site, 'outlink'));
    symlinkSync(join(dir, 'outside'), join(site, 'outdir'));
    execFileSync('mkfifo', [join(site, 'fifo')]);
    server = await serve(site);
    port = server.address().port;
});
after(() => {
    server?.close();
    rmSync(dir, { recursive: true, force: true });
});

// One request; resolves to its status, headers and body.
function get(path, { host = `127.0.0.1:${port}`, method = 'GET' } = {}) {
    return new Promise((done, fail) => {
        const r = request({ host: '127.0.0.1', port, path, method, setHost: false, headers: host === null ? {} : { Host: host } }, (response) => {
            const chunks = [];
            response.on('data', (c) => chunks.push(c));
            response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks).toString() }));
        });
        r.on('error', fail);
        r.end();
    });
}

test('the folder\'s regular files are served, and nothing reached through a symlink out of it', async () => {
    const cases = [
        // path, status, body (for a 200)
        ['/', 200, '<p>the page</p>\n'],
        ['/sub/b.txt', 200, 'b\n'],
        ['/inlink', 200, 'b\n'],  // a symlink that stays inside
        ['/outlink', 404],
        ['/outdir/secret.txt', 404],
        ['/sub', 404],
        ['/fifo', 404],  // no wait for a writer
        ['/missing.txt', 404],
        ['/..%2Foutside%2Fsecret.txt', 403],
    ];
    // What each request gave, beside what it should: its status, the
    // nosniff header, and a 200's body, or whether a refusal told the secret.
    const seen = [], wanted = [];
    for (const [path, status, body] of cases) {
        const answer = await get(path);
        seen.push([path, answer.status, answer.headers['x-content-type-options'], answer.status === 200 ? answer.body : /secret/.test(answer.body)]);
        wanted.push([path, status, 'nosniff', status === 200 ? body : false]);
    }
    assert.deepEqual(seen, wanted);
    const wasm = await get('/korvane.wasm');
    assert.deepEqual([wasm.headers['content-type'], wasm.headers['content-length'], wasm.body], ['application/wasm', '4', 'wasm']);
    const head = await get('/korvane.wasm', { method: 'HEAD' });
    assert.deepEqual([head.status, head.headers['content-length'], head.body], [200, '4', '']);
});

// A page of another site whose name was pointed at 127.0.0.1 sends its own
// name as the Host: only this machine's names and the server's port count.
test('only a loopback Host with the server\'s port is answered', async () => {
    const cases = [
        [`127.0.0.1:${port}`, 200],
        [`localhost:${port}`, 200],
        [`LocalHost:${port}`, 200],
        [`[::1]:${port}`, 200],
        [`evil.example:${port}`, 421],
        [`localhost.evil.example:${port}`, 421],
        [`127.0.0.1:${port + 1}`, 421],
        ['127.0.0.1', 421],
        [`127.0.0.1:${port}@evil.example`, 400],
        ['', 400],
        [null, 400],
    ];
    const seen = [], wanted = [];
    for (const [host, status] of cases) {
        const answer = await get('/', { host });
        seen.push([host, answer.status, answer.headers['x-content-type-options'], answer.status === 200 || /the page/.test(answer.body)]);
        wanted.push([host, status, 'nosniff', status === 200]);
    }
    assert.deepEqual(seen, wanted);
});
