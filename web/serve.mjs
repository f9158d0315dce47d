// Serves a folder over HTTP on this machine only, with the types a browser
// wants (application/wasm for the game's module):
//   node web/serve.mjs [FOLDER] [PORT]     default build/web/site and 8080;
//                                          port 0 takes a free one
// Prints the address, e.g. "http://127.0.0.1:8080/", once it listens.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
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

// Starts serving root; resolves to the server once it listens. With
// `isolated` the pages are cross-origin isolated (their own origin's
// resources only, or those that allow it), which gives them a clock of a few
// microseconds instead of a tenth of a millisecond: what the measuring of the
// page's tick asks for.
export function serve(root, port = 0, host = '127.0.0.1', isolated = false) {
    const isolation = isolated ? { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } : {};
    root = resolve(root);
    const server = createServer(async (request, response) => {
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        } catch {
            response.writeHead(400).end();
            return;
        }
        if (path.endsWith('/')) path += 'index.html';
        const file = normalize(join(root, path));
        if (file !== root && !file.startsWith(root + sep)) {
            response.writeHead(403).end();
            return;
        }
        try {
            if (!(await stat(file)).isFile()) throw new Error('not a file');
            const body = await readFile(file);
            response.writeHead(200, {
                'Content-Type': types[extname(file)] || 'application/octet-stream',
                'Content-Length': body.length,
                'Cache-Control': 'no-cache',
                ...isolation,
            });
            response.end(request.method === 'HEAD' ? undefined : body);
        } catch {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        }
    });
    return new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, host, () => done(server));
    });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const here = fileURLToPath(new URL('.', import.meta.url));
    const root = process.argv[2] || join(here, '..', 'build', 'web', 'site');
    const port = process.argv[3] === undefined ? 8080 : Number(process.argv[3]);
    const server = await serve(root, port);
    console.log(`http://127.0.0.1:${server.address().port}/`);
}
