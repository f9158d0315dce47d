// The page as one file, to play from the disk with nothing served: the
// site's index.html with its style, the game (its module inside the loader
// as base64) and its script written into it, and the font's licence at its
// end, where the page's link to the licence leads.
//   node web/one-file.mjs SITE KORVANE.JS OUT.html
// SITE: the site's folder (index.html, page.css, page.js, font-licence.txt);
// KORVANE.JS: the game built as one file. Each piece must be where the page
// names it exactly once, else nothing is written and the status is 1.
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [site, game, out] = process.argv.slice(2);
if (!out) {
    console.error('usage: node web/one-file.mjs SITE KORVANE.JS OUT.html');
    process.exit(2);
}
const read = (file) => readFileSync(file, 'utf8');
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// Text put inside <script> or <style> must not end it early nor open the
// parser's comment-like states there.
function inline(text, file) {
    if (/<\/(script|style)|<!--/i.test(text)) throw new Error(`${file} holds a sequence that cannot stand inside the page`);
    return text;
}

let page = read(join(site, 'index.html'));
function put(pattern, replacement, what) {
    const found = page.match(new RegExp(pattern.source, 'g')) || [];
    if (found.length !== 1) throw new Error(`index.html names ${what} ${found.length} times, not once`);
    page = page.replace(pattern, () => replacement);
}
try {
    put(/<link rel="stylesheet" href="page\.css">/, `<style>\n${inline(read(join(site, 'page.css')), 'page.css')}</style>`, 'page.css');
    put(/<script src="korvane\.js"><\/script>/, `<script>\n${inline(read(game), game)}\n</script>`, 'korvane.js');
    put(/<script src="page\.js"><\/script>/, `<script>\n${inline(read(join(site, 'page.js')), 'page.js')}</script>`, 'page.js');
    put(/href="font-licence\.txt"/, 'href="#font-licence"', 'font-licence.txt');
    put(/<\/body>/, `<details id="font-licence"><summary>The font's licence</summary>\n<pre>${escape(read(join(site, 'font-licence.txt')))}</pre>\n</details>\n</body>`, '</body>');
} catch (error) {
    console.error(`one-file: ${error.message}`);
    process.exit(1);
}
writeFileSync(out + '.partial', page);
renameSync(out + '.partial', out);
