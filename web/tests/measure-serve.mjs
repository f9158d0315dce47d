// The loopback server's memory while slow clients fetch a large file: a
// figure for docs/web.md, measured, not held to a bound.
//   node web/tests/measure-serve.mjs [SERVER.mjs] [CLIENTS] [MEGABYTES] [SECONDS]
// defaults web/serve.mjs, 10 clients, a 100 MB file, 5 s. Each client takes
// 64 KB every 100 ms. Prints the server's peak resident memory (VmHWM) and
// the bytes the clients received.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const server = process.argv[2] || fileURLToPath(new URL('../serve.mjs', import.meta.url));
const clients = Number(process.argv[3] || 10), megabytes = Number(process.argv[4] || 100), seconds = Number(process.argv[5] || 5);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const status = (pid, field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);

const dir = mkdtempSync(join(tmpdir(), 'korvane-measure-serve-'));
try {
    writeFileSync(join(dir, 'large.bin'), '');
    truncateSync(join(dir, 'large.bin'), megabytes * 1024 * 1024);
    const child = spawn(process.execPath, [server, dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const address = await new Promise((done) => child.stdout.once('data', (d) => done(String(d).trim())));
    await sleep(200);
    const idle = status(child.pid, 'VmRSS');
    let received = 0;
    const responses = [];
    for (let i = 0; i < clients; i++) {
        get(address + 'large.bin', (response) => {
            responses.push(response);
            response.pause();
            const take = () => {
                let got = 0, chunk;
                while (got < 65536 && (chunk = response.read()) !== null) got += chunk.length;
                received += got;
            };
            response.on('readable', () => {});
            const timer = setInterval(take, 100);
            response.on('close', () => clearInterval(timer));
        });
    }
    let peak = 0;
    for (let t = 0; t < seconds * 10; t++) {
        await sleep(100);
        peak = Math.max(peak, status(child.pid, 'VmRSS'));
    }
    const hwm = status(child.pid, 'VmHWM');
    for (const r of responses) r.destroy();
    child.kill();
    console.log(`${server}: ${clients} clients of a ${megabytes} MB file for ${seconds} s: ` +
        `server resident ${(idle / 1024).toFixed(1)} MB idle, peak ${(peak / 1024).toFixed(1)} MB (VmHWM ${(hwm / 1024).toFixed(1)} MB); ` +
        `the clients received ${(received / 1048576).toFixed(1)} MB`);
} finally {
    rmSync(dir, { recursive: true, force: true });
}
