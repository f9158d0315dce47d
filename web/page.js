// The page's host: the browser's clock, mouse and keys turned into the
// game's calls, and its picture put on the canvas. Everything the game does
// is in the WebAssembly module (korvane.js, korvane.wasm); this file only
// drives it, as the window's main loop does on the desktop.
'use strict';

(async function () {
    const Width = 530, Height = 340;
    const params = new URLSearchParams(location.search);
    const canvas = document.getElementById('game');
    const context = canvas.getContext('2d', { alpha: false });
    const note = document.getElementById('note');
    const status = document.getElementById('status');

    const M = await Korvane();
    // While the first game waits for its first tick, a game nobody sees is
    // played for a moment, so that the browser has compiled the game's code
    // before the first tick needs it.
    setTimeout(() => M._korvane_warm_up(), 0);
    // ?assist: the assisted mode of the window's --assist (docs/assist.md).
    const assist = params.has('assist');
    if (assist) M._korvane_assist(1);
    const encoder = new TextEncoder(), decoder = new TextDecoder();
    const text = (pointer, length) => decoder.decode(M.HEAPU8.subarray(pointer, pointer + length));
    // A string the game keeps, up to its terminating zero.
    const cString = (at) => text(at, M.HEAPU8.indexOf(0, at) - at);
    const keysHelp = () => cString(M._korvane_keys_help());

    // ------------------------------------------------------------ the session

    const messages = [];  // what the game said: hashes that parted, the end of a replay
    function takeMessages() {
        const length = M._korvane_messages_length();
        if (length === 0) return;
        for (const line of text(M._korvane_messages(), length).split('\n')) {
            if (line === '') continue;
            messages.push(line);
            status.textContent = line.replace(/^korvane: /, '');
        }
        M._korvane_messages_clear();
    }

    // A new game from its opening, watching the script given first (null:
    // none). Returns the script's first bad line, or ''.
    function newGame(script) {
        const error = '';
        if (script === null) {
            M._korvane_new(0, 0, performance.now());
        } else {
            const bytes = encoder.encode(script);
            const at = M._malloc(bytes.length + 1);
            M.HEAPU8.set(bytes, at);
            const length = M._korvane_new(at, bytes.length, performance.now());
            M._free(at);
            if (length > 0) return text(M._korvane_error(), length);  // the game as it was
        }
        messages.length = 0;
        takeMessages();
        present();
        return error;
    }

    // ------------------------------------------------------------ the picture

    // The picture is painted and put in the browser's next animation frame,
    // once for all that came before it (a canvas drawn on outside of a frame
    // costs the browser twice as much for a frame of its own): the parts of
    // it that the game gives to put (Page.cpp).
    let image = null, framed = 0, firstShown = false;
    // How long the last ticks took, in milliseconds: the game's tick, and
    // its painting and putting the picture on the canvas in the frame after.
    const tickTimes = [];
    let simulated = -1;  // the time of the ticks since the last frame, or -1: none
    function present() {
        if (!framed) framed = requestAnimationFrame(frame);
    }
    function frame() {
        framed = 0;
        const begun = performance.now();
        put();
        const ticked = simulated >= 0;  // else the frame shows input: a replay's keys or bar
        if (ticked) {
            tickTimes.push(simulated + performance.now() - begun);
            if (tickTimes.length > 1200) tickTimes.shift();
            simulated = -1;
        }
        M._korvane_shown();  // an end it shows is told with it
        takeMessages();
        if (ticked && !firstShown) {
            firstShown = true;
            performance.mark('korvane-first-picture');
        }
    }
    // What is still to be put goes now, for the console's picture() (below),
    // which reads the canvas.
    function flush() {
        if (!framed) return;
        cancelAnimationFrame(framed);
        frame();
    }
    function put() {
        const at = M._korvane_picture(performance.now());
        if (!image || image.data.buffer !== M.HEAPU8.buffer || image.at !== at) {
            image = new ImageData(new Uint8ClampedArray(M.HEAPU8.buffer, at, Width * Height * 4), Width, Height);
            image.at = at;
        }
        // The box around the parts (Page.cpp): x, y, width, height.
        const box = M._korvane_changes() >> 2, width = M.HEAP32[box + 2];
        if (width > 0) context.putImageData(image, 0, 0, M.HEAP32[box], M.HEAP32[box + 1], width, M.HEAP32[box + 3]);
    }
    // A canvas whose memory the browser took back shows nothing until all of
    // the picture is put again; after a resize, and when the page shows
    // again after it was hidden, all of it goes as well, as the window puts
    // it whole after an expose.
    function presentWhole() {
        if (!image) return;  // no game yet
        M._korvane_forget_picture();
        present();
    }
    canvas.addEventListener('contextrestored', presentWhole);

    // With ?assist, the pointer over the map says which order waits for its
    // click: a crosshair for a move, a hand for an attack.
    const pointers = ['default', 'crosshair', 'pointer'];
    function showPointer() {
        if (!assist) return;
        const shape = pointers[M._korvane_pointer()];
        if (canvas.style.cursor !== shape) canvas.style.cursor = shape;
    }

    // A whole number of the screen's pixels for each of the game's, whatever
    // the device's pixel ratio: ?scale=N asks for N CSS pixels a pixel, else
    // the largest that fits the window.
    let cssPerPixel = 1;
    const scaleAsked = readScale(params.get('scale'));
    let scale = scaleAsked.scale;  // 0: the largest that fits
    if (scaleAsked.error) status.textContent = scaleAsked.error + '; the page fits the window instead';
    function fit() {
        const ratio = window.devicePixelRatio || 1;
        let n = scale;
        if (n === 0) {
            const below = document.getElementById('bar').offsetHeight + document.getElementById('help').offsetHeight +
                status.offsetHeight + 40;
            n = Math.max(1, Math.floor(Math.min((innerWidth - 16) / Width, (innerHeight - below) / Height)));
        }
        const device = Math.max(1, Math.round(n * ratio));
        cssPerPixel = device / ratio;
        canvas.style.width = (Width * cssPerPixel) + 'px';
        canvas.style.height = (Height * cssPerPixel) + 'px';
    }
    fit();
    addEventListener('resize', () => {
        fit();
        presentWhole();
    });
    setUpControls();

    // ------------------------------------------------------------ the clock

    // The clock's rule is the game's (HostGame): the page asks it when the
    // next timer event falls due and whether it has. While the page is
    // hidden the browser slows its timers to a crawl: the game waits
    // instead, with a note, and its clock starts again from where it was
    // when the page shows again.
    let timer = 0, ticking = false;
    // Whether there is a game yet: with ?replay=URL the first comes when the
    // recording has arrived (or failed to), and until then the mouse, the
    // keys and the page's showing again have nothing to act on.
    let started = false;

    function loop() {
        if (M._korvane_due(performance.now())) {
            const begun = performance.now();
            M._korvane_tick();
            simulated = Math.max(simulated, 0) + performance.now() - begun;
            present();
            showPointer();
            M._korvane_caught(performance.now());
        }
        arm();
    }
    function arm() {
        clearTimeout(timer);
        timer = setTimeout(loop, Math.max(0, M._korvane_next(performance.now()) - performance.now()));
    }
    function run() {
        if (document.hidden) {
            note.textContent = 'Paused while the page is hidden';
            note.hidden = false;
        }
        if (ticking || document.hidden) return;
        ticking = true;
        M._korvane_start_clock(performance.now());
        arm();
    }
    function pause() {
        ticking = false;
        clearTimeout(timer);
    }
    document.addEventListener('visibilitychange', () => {
        if (document.hidden) {
            pause();
            note.textContent = 'Paused while the page is hidden';
            note.hidden = false;
        } else {
            note.hidden = true;
            presentWhole();
            if (started) run();
        }
    });
    // A replay's keys or bar moved its position or changed its speed: the
    // picture shows it at once, and the timer waits for the deadline the
    // game gives now.
    function afterInput() {
        showPointer();
        if (!M._korvane_frame_due()) return;
        present();
        takeMessages();
        if (ticking) arm();
    }

    // ------------------------------------------------------------ the mouse and the keys

    // As the window has them (the game decides what counts: a press on the
    // picture, then the pointer wherever it goes until the last button held
    // comes up); every button counts.
    function toPicture(e) {
        const box = canvas.getBoundingClientRect();
        return [Math.floor((e.clientX - box.left) / cssPerPixel), Math.floor((e.clientY - box.top) / cssPerPixel)];
    }
    addEventListener('mousedown', (e) => {
        if (!started) return;
        if (e.target === canvas) {
            e.preventDefault();  // no text selected, no scrolling by the middle button
            canvas.focus({ preventScroll: true });  // the keys are the game's from now on
        }
        M._korvane_down(...toPicture(e));
        afterInput();
    });
    addEventListener('mousemove', (e) => {
        if (!started) return;
        M._korvane_move(...toPicture(e), e.buttons);
        afterInput();
    });
    addEventListener('mouseup', (e) => {
        if (!started) return;
        M._korvane_up(...toPicture(e));
        afterInput();
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    // The characters as typed: the game's keys are plain lower-case letters
    // and it ignores every other character. While a replay plays, space,
    // '.', ',', ']' and '[' are its own, and so are the keys below; with
    // ?assist, they are the live game's time controls (the game says which
    // count when: HostInput).
    const replayKeys = { ArrowLeft: 0, ArrowRight: 1, Home: 2, End: 3, Enter: 4 };
    addEventListener('keydown', (e) => {
        if (!started || e.ctrlKey || e.metaKey || e.altKey || onControl(e.target)) return;
        // The game's keys and the replay's never scroll the page as well.
        if (e.key in replayKeys || e.key === ' ') e.preventDefault();
        if (e.key in replayKeys) {
            M._korvane_replay_key(replayKeys[e.key]);
        } else if (e.key.length === 1 && e.key.charCodeAt(0) < 0x80) {
            M._korvane_key(e.key.charCodeAt(0));
        }
        afterInput();
    });
    // A key typed on one of the page's buttons or fields is that control's.
    function onControl(target) {
        return target instanceof Element && target.closest('button, input, select, textarea, a, label') !== null;
    }

    // ------------------------------------------------------------ replays

    // A recording with a bad line is refused whole, and the game goes on; so
    // is one the game fails on as it loads it (a trap of the WebAssembly, a
    // C++ exception: a number), which is told as well.
    function watch(script, name) {
        let error;
        const stack = M.stackSave();
        try {
            error = newGame(script);
        } catch (thrown) {
            M.stackRestore(stack);  // a trap leaves the module's stack where it stopped
            const what = thrown instanceof Error ? thrown.message.replace(/\.? Build with .*$/, '') : 'error ' + thrown;
            error = 'the game could not load it (' + what + ')';
        }
        if (error) {
            status.textContent = name + ': ' + error;
            if (!started) newGame(null);
            started = true;
            run();
            return false;
        }
        started = true;
        if (M._korvane_replaying()) {
            status.textContent = 'Watching ' + name + ': ' + keysHelp();
            present();
        }
        run();
        return true;
    }
    // A file picked or dropped: one that cannot be read is told, and the game
    // goes on.
    async function watchFile(file) {
        let script;
        try {
            script = await file.text();
        } catch (error) {
            status.textContent = file.name + ': ' + error.message;
            return;
        }
        watch(script, file.name);
    }
    document.getElementById('file').addEventListener('change', async (e) => {
        const file = e.target.files[0];
        e.target.value = '';
        if (file) await watchFile(file);
    });
    addEventListener('dragover', (e) => {
        e.preventDefault();
        document.body.classList.add('dropping');
    });
    addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    addEventListener('drop', async (e) => {
        e.preventDefault();
        document.body.classList.remove('dropping');
        const file = e.dataTransfer.files[0];
        if (file) await watchFile(file);
    });

    function recording() {
        const length = M._korvane_recording_length();  // makes the text that the pointer then shows
        return text(M._korvane_recording(), length);
    }
    document.getElementById('download').addEventListener('click', () => {
        const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([recording()], { type: 'text/plain' }));
        link.download = 'korvane-' + stamp + '.txt';
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    });

    // ?replay=URL: the recording, all of it within the time-out (a server
    // that never answers, drips or sends the page on to one that hangs is
    // given up), or the reason it did not come. Meanwhile the status line
    // says what is awaited and there is no game yet: the player asked to
    // watch this recording, and a live game begun meanwhile would be thrown
    // away the moment it came.
    const FetchTimeoutMs = 15000;
    async function fetchRecording(url) {
        status.textContent = 'fetching ' + url + ' ...';
        const abort = new AbortController();
        const timer = setTimeout(() => abort.abort(), FetchTimeoutMs);
        try {
            const answer = await fetch(url, { signal: abort.signal });
            if (!answer.ok) throw new Error(answer.status + ' ' + answer.statusText);
            return { script: await answer.text() };
        } catch (error) {
            if (abort.signal.aborted) return { error: 'the recording did not arrive within ' + FetchTimeoutMs / 1000 + ' s' };
            // A page opened from the disk is refused every fetch by the browser.
            if (location.protocol === 'file:') return { error: 'a page opened from a file cannot fetch; open the recording with Watch a recording… instead' };
            return { error: error.message };
        } finally {
            clearTimeout(timer);
        }
    }

    const replay = params.get('replay');
    if (replay) {
        const fetched = await fetchRecording(replay);
        if (fetched.error === undefined) {
            watch(fetched.script, replay);
        } else {
            status.textContent = replay + ': ' + fetched.error;
            newGame(null);
            started = true;
            run();
        }
    } else {
        newGame(null);
        started = true;
        run();
    }
    // For the console, once the game is made: its state as the runner tells it.
    window.korvane = {
        hash: () => text(M._korvane_hash(), 16),
        ticks: () => Number(M._korvane_ticks()),
        replaying: () => M._korvane_replaying() !== 0,
        recording,
        messages,
        tickTimes,
        // The picture on the canvas, RGBA.
        picture: () => {
            flush();
            return context.getImageData(0, 0, Width, Height).data;
        },
    };

    performance.mark('korvane-ready');

    // ------------------------------------------------------------ the page's controls

    // ?scale as the window's --scale takes it (the game's own rule, Page.cpp),
    // or the largest that fits when none is asked for. { scale, error }:
    // scale 0 for auto and for a refusal.
    function readScale(value) {
        if (value === null) return { scale: 0, error: '' };
        const bytes = encoder.encode(value);
        const at = M._malloc(bytes.length + 1);
        M.HEAPU8.set(bytes, at);
        const scale = M._korvane_scale(at, bytes.length);
        M._free(at);
        if (scale >= 0) return { scale, error: '' };
        return { scale: 0, error: cString(M._korvane_error()) };
    }

    // The assisted mode and the scale, kept in the address so that a link
    // shares them. The scale changes at once; the assisted mode belongs to
    // a game from its start, so it opens a new one.
    function setUpControls() {
        const assistBox = document.getElementById('assist'), scaleBox = document.getElementById('scale');
        assistBox.checked = assist;
        scaleBox.value = scale === 0 ? 'auto' : String(scale);
        assistBox.addEventListener('change', () => {
            if (assistBox.checked) params.set('assist', ''); else params.delete('assist');
            location.search = addressOf(params);
        });
        scaleBox.addEventListener('change', () => {
            scale = readScale(scaleBox.value).scale;
            if (scale === 0) params.delete('scale'); else params.set('scale', String(scale));
            history.replaceState(null, '', location.pathname + addressOf(params) + location.hash);
            if (scaleAsked.error && status.textContent.startsWith(scaleAsked.error)) status.textContent = '';
            fit();
            presentWhole();
            canvas.focus({ preventScroll: true });
        });
        // A button clicked hands the keys back to the game.
        document.getElementById('bar').addEventListener('click', (e) => {
            if (e.target instanceof Element && e.target.closest('button')) canvas.focus({ preventScroll: true });
        });
        canvas.focus({ preventScroll: true });
    }
    // "?assist&scale=2", with no "=" after a flag.
    function addressOf(p) {
        const query = p.toString().replace(/=(?=&|$)/g, '');
        return query ? '?' + query : '';
    }
})();
