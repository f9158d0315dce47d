// Serves the files of a folder over HTTP to this machine only, with the
// types a browser wants (application/wasm for the game's module) and no
// sniffing of others:
//   node web/serve.mjs [FOLDER] [PORT]     default build/web/site and 8080;
//                                          port 0 takes a free one
// Prints the address, e.g. "http://127.0.0.1:8080/", once it listens.
import { constants } from 'node:fs';
import { open, realpath, stat } from 'node:fs/promises';
import { STATUS_CODES, createServer } from 'node:http';
import { pipeline } from 'node:stream';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.txt': 'text/plain; charset=utf-8',
    '.png': 'image/png',
};

// Only this machine's own names are answered, with the port the server
// listens on: a page of another site whose name was made to point at
// 127.0.0.1 sends its own name, and is refused.
const loopbackNames = ['localhost', '127.0.0.1', '[::1]'];
function hostStatus(host, port) {
    if (!host) return 400;
    const match = /^(\[[0-9a-f:.]+\]|[a-z0-9.-]+)(?::([0-9]+))?$/i.exec(host);
    if (!match) return 400;
    const [, name, given] = match;
    const portOk = given === undefined ? port === 80 : Number(given) === port;
    return loopbackNames.includes(name.toLowerCase()) && portOk ? 200 : 421;
}

// Starts serving root; resolves to the server once it listens. Only
// regular files whose real path lies inside root are served (a symlink that
// leads out of it is not followed), each streamed as it is read. With
// `isolated` the pages are cross-origin isolated (their own origin's
// resources only, or those that allow it), which gives them a clock of a few
// microseconds instead of a tenth of a millisecond: what the measuring of the
// page's tick asks for.
export async function serve(root, port = 0, host = '127.0.0.1', isolated = false) {
    const always = { 'X-Content-Type-Options': 'nosniff' };
    const isolation = isolated ? { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } : {};
    root = await realpath(resolve(root));
    const refuse = (response, status) => response.writeHead(status, { ...always, 'Content-Type': 'text/plain' }).end(STATUS_CODES[status] + '\n');
    // A request without a Host is refused here too (not by node), with the
    // same headers as every answer.
    const server = createServer({ requireHostHeader: false }, async (request, response) => {
        const hostCheck = hostStatus(request.headers.host, server.address().port);
        if (hostCheck !== 200) return refuse(response, hostCheck);
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        } catch {
            return refuse(response, 400);
        }
        if (path.endsWith('/')) path += 'index.html';
        const file = normalize(join(root, path));
        if (!inside(root, file)) return refuse(response, 403);
        // Its real path, inside root and a regular file's, before it is
        // opened (nothing outside is opened, no device, no FIFO waited on);
        // then the file opened held to be the very one that was looked at.
        let handle;
        try {
            const real = await realpath(file);
            const named = await stat(real);
            if (!inside(root, real) || !named.isFile()) throw new Error('not served');
            handle = await open(real, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW);
            const opened = await handle.stat();
            if (!opened.isFile() || named.dev !== opened.dev || named.ino !== opened.ino) throw new Error('not served');
            response.writeHead(200, {
                ...always,
                'Content-Type': types[extname(file)] || 'application/octet-stream',
                'Content-Length': opened.size,
                'Cache-Control': 'no-cache',
                ...isolation,
            });
        } catch {
            await handle?.close();
            return refuse(response, 404);
        }
        if (request.method === 'HEAD') {
            await handle.close();
            return response.end();
        }
        // The file goes as fast as the client takes it, a chunk at a time.
        pipeline(handle.createReadStream(), response, () => {});
    });
    await new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, host, done);
    });
    return server;
}
const inside = (root, file) => file === root || file.startsWith(root + sep);

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const here = fileURLToPath(new URL('.', import.meta.url));
    const root = process.argv[2] || join(here, '..', 'build', 'web', 'site');
    const port = process.argv[3] === undefined ? 8080 : Number(process.argv[3]);
    const server = await serve(root, port);
    console.log(`http://127.0.0.1:${server.address().port}/`);
}
