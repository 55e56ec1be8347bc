'use strict';
// The page around the show's module. It fetches the show's data, starts the show on a click
// (browsers start audio only after a gesture, and the music needs a moment to decode), runs
// one loop turn per animation frame, and is the show's clock, keys, canvas and music.
// With ?record in the address it runs the record mode instead: no audio, no waiting for
// animation frames, and the frames handed over as window.morlet4Record.
(function () {
  const canvas = document.getElementById('screen');
  const message = document.getElementById('message');
  const serveHint = 'Serve the whole folder that make web built (for example with python3 -m http.server) ' +
    'and open the page through that server.';
  let module = null;

  // What a watcher of the page (a test, a curious maker) can read.
  const watch = window.morlet4 = {
    state: 'loading',  // loading, ready, playing, ended, recording, recorded or failed
    audio: null,       // the AudioContext, once there is one
    firstFrameMs: null,  // from the click to the first frame on the canvas
    pattern: () => module ? module._morlet4Pattern() : -1,
    row: () => module ? module._morlet4Row() : -1,
    // The cells of the frame presented last, as record mode writes a frame.
    frame: () => module ? module.HEAPU8.slice(module._morlet4Frame(), module._morlet4Frame() + module._morlet4FrameBytes()) : null,
    // Where the music being heard is, in seconds of the track; null while none plays.
    musicSeconds: () => music.position(),
  };

  function say(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  function fail(text) {
    watch.state = 'failed';
    window.morlet4Error = text;
    document.body.classList.remove('waiting');
    screen.blank();
    say(text);
  }

  // The canvas holds the 640x400 frame and is scaled to the 4:3 shape of a VGA monitor, as
  // large as the window allows, with sharp pixels and black around.
  const screen = {
    context: canvas.getContext('2d'),
    image: null,
    pointer: 0,
    shownAt: null,  // when the first frame since the click was put on the canvas
    fit() {
      const width = Math.min(innerWidth, innerHeight * 4 / 3);
      const height = width * 3 / 4;
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      canvas.style.left = (innerWidth - width) / 2 + 'px';
      canvas.style.top = (innerHeight - height) / 2 + 'px';
    },
    present(pointer, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      // The module's memory never grows, so a view of its pixels stays valid.
      if (!this.image || this.pointer !== pointer) {
        this.image = new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, pointer, width * height * 4), width, height);
        this.pointer = pointer;
      }
      this.context.putImageData(this.image, 0, 0);
      if (this.shownAt === null) this.shownAt = performance.now();
    },
    blank() {
      this.context.fillStyle = '#000';
      this.context.fillRect(0, 0, canvas.width, canvas.height);
    },
  };
  addEventListener('resize', () => screen.fit());
  screen.fit();

  // The music through Web Audio: each track decoded once, played from a position, replaced
  // by a new source when the show moves it.
  const music = {
    context: null,
    tracks: new Map(),  // path -> AudioBuffer
    decoding: Promise.resolve(),
    problem: '',
    track: null,
    source: null,
    offset: 0,     // where in the track the source started
    startedAt: 0,  // the context time it started at
    create() {
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) {
        this.problem = 'this browser has no Web Audio';
        return;
      }
      try {
        watch.audio = this.context = new AudioContext();
      } catch (error) {
        this.problem = 'no audio (' + error.message + ')';
      }
    },
    decode(path, bytes) {
      if (!this.context) return;
      this.decoding = new Promise((resolve, reject) => this.context.decodeAudioData(bytes.buffer, resolve, reject))
        .then(buffer => this.tracks.set(path, buffer))
        .catch(error => {
          this.problem = 'this browser cannot play ' + path + ' (' + (error && error.message || 'Ogg Vorbis') + ')';
        });
    },
    // The context time being heard now: what starts playing now is heard only after the
    // output's latency.
    heardTime() {
      const context = this.context;
      const stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
      if (stamp && stamp.performanceTime > 0)
        return stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000;
      return Math.max(0, context.currentTime - (context.outputLatency || context.baseLatency || 0));
    },
    open(path) {
      this.track = this.tracks.get(path) || null;
    },
    setTime(ms) {
      this.stop();
      if (!this.track || !this.context) return;
      const context = this.context;
      // Start as far into the track as the output lags, so that what is heard is the
      // show's time.
      this.offset = ms / 1000 + Math.max(0, context.currentTime - this.heardTime());
      this.startedAt = context.currentTime;
      if (this.offset >= this.track.duration) return;
      this.source = context.createBufferSource();
      this.source.buffer = this.track;
      this.source.connect(context.destination);
      this.source.start(0, this.offset);
    },
    stop() {
      if (!this.source) return;
      this.source.stop();
      this.source.disconnect();
      this.source = null;
    },
    close() {
      this.stop();
      this.track = null;
    },
    position() {
      return this.source ? this.offset + (this.heardTime() - this.startedAt) : null;
    },
  };

  // The show's clock in milliseconds: the audio clock as heard while the audio runs, so
  // picture and music cannot drift apart; the page's own clock otherwise. Never backwards.
  const clock = {
    audio: false,
    last: 0,
    now() {
      let ms = this.audio ? music.heardTime() * 1000 : performance.now();
      if (ms < this.last) ms = this.last;
      return this.last = ms;
    },
  };

  // A page record's frames, kept in one growing buffer.
  const frames = {
    bytes: new Uint8Array(0),
    length: 0,
    count: 0,
    add(pointer, size) {
      if (this.length + size > this.bytes.length) {
        const grown = new Uint8Array(Math.max(64 * size, 2 * this.bytes.length));
        grown.set(this.bytes.subarray(0, this.length));
        this.bytes = grown;
      }
      this.bytes.set(module.HEAPU8.subarray(pointer, pointer + size), this.length);
      this.length += size;
      this.count += 1;
    },
  };

  // What the module calls (web/page.cpp).
  const hooks = {
    now: () => clock.now(),
    setTitle: title => { document.title = title; },
    present: (pointer, width, height) => screen.present(pointer, width, height),
    musicOpen: path => music.open(path),
    musicPlay: () => music.setTime(0),
    musicSetTime: ms => music.setTime(ms),
    musicClose: () => music.close(),
    recordFrame: (pointer, size) => frames.add(pointer, size),
  };

  function toggleFullscreen() {
    const doc = document;
    if (doc.fullscreenElement || doc.webkitFullscreenElement) {
      (doc.exitFullscreen || doc.webkitExitFullscreen).call(doc);
      return;
    }
    const root = doc.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    const asked = request && request.call(root);
    if (asked && asked.catch) asked.catch(() => {});
  }

  function keyCode(event) {
    if (event.code) return event.code;
    return event.key === ' ' ? 'Space' : event.key === 'Esc' ? 'Escape' : event.key;
  }

  function onKey(event, down) {
    if (down && event.altKey && event.key === 'Enter') {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if (watch.state !== 'playing') return;
    if (module.ccall('morlet4Key', 'number', ['string', 'number'], [keyCode(event), down ? 1 : 0]))
      event.preventDefault();
  }
  addEventListener('keydown', event => onKey(event, true));
  addEventListener('keyup', event => onKey(event, false));
  addEventListener('blur', () => { if (module) module._morlet4ReleaseKeys(); });
  addEventListener('dblclick', toggleFullscreen);

  function waitForClick(text) {
    say(text);
    document.body.classList.add('waiting');
    addEventListener('click', play, { once: true });
  }

  // The live show, from a click: the audio resumes within the gesture, the music is
  // decoded by now (or is waited for), and the first turn runs at once.
  async function play() {
    const clickedAt = performance.now();
    document.body.classList.remove('waiting');
    const context = music.context;
    const resumed = context ? context.resume() : Promise.resolve();
    say('');
    await music.decoding;
    // A device that never answers must not keep the show from starting.
    await Promise.race([resumed.catch(() => {}), new Promise(resolve => setTimeout(resolve, 1000))]);
    // Each show keeps to one clock from its start: the audio clock counts only while the
    // audio runs, so it can be behind where the page's own clock left the last show.
    clock.audio = !!context && context.state === 'running';
    clock.last = 0;
    if (music.problem) console.warn('Morlet4: ' + music.problem + '; the show runs silent.');
    else if (!clock.audio) console.warn('Morlet4: the audio did not start; the show runs silent.');
    watch.state = 'playing';
    screen.shownAt = null;
    if (!module._morlet4StartLive()) return end();
    turn();
    watch.firstFrameMs = screen.shownAt === null ? null : screen.shownAt - clickedAt;
  }

  function turn() {
    if (!module._morlet4LiveTurn()) return end();
    requestAnimationFrame(turn);
  }

  function end() {
    module._morlet4StopLive();
    watch.state = 'ended';
    screen.blank();
    waitForClick('The show has ended.\nClick to watch it again.');
  }

  // The page record: turns in slices of a few tens of milliseconds, so the page stays
  // responsive and says how far it got.
  function record() {
    watch.state = 'recording';
    module._morlet4StartRecord();
    const slice = () => {
      const until = performance.now() + 40;
      let more;
      do more = module._morlet4RecordTurn() !== 0; while (more && performance.now() < until);
      if (more) {
        say('Recording: ' + frames.count + ' frames');
        setTimeout(slice, 0);
        return;
      }
      module._morlet4FinishRecord();
      window.morlet4Record = frames.bytes.buffer.slice(0, frames.length);
      watch.state = 'recorded';
      say('Recorded ' + frames.count + (frames.count === 1 ? ' frame' : ' frames') + ' (' +
        frames.length.toLocaleString('en') + ' bytes) in window.morlet4Record.');
    };
    slice();
  }

  async function download(url) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Error('Could not download ' + url + ' (' + error.message + ').\n' + serveHint);
    }
    if (!response.ok)
      throw new Error('Could not download ' + url + ': ' + response.status + ' ' + response.statusText + '.\n' + serveHint);
    return new Uint8Array(await response.arrayBuffer());
  }

  function writeFile(path, bytes) {
    const folder = path.substring(0, path.lastIndexOf('/'));
    if (folder) module.FS.mkdirTree(folder);
    module.FS.writeFile(path, bytes);
  }

  async function load() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return fail('This browser cannot run WebAssembly, which the show needs.\n' +
        'Any current Firefox, Chrome, Edge or Safari can.');
    if (typeof createMorlet4 !== 'function')
      return fail('The show\'s program (morlet4.js) did not load.\n' + serveHint);
    try {
      module = await createMorlet4({ page: hooks });
    } catch (error) {
      return fail('The show\'s program (morlet4.wasm) did not load: ' + (error && error.message || error) + '\n' +
        serveHint);
    }
    document.title = module.UTF8ToString(module._morlet4Title());

    for (const [name, value] of new URLSearchParams(location.search)) {
      const error = module.ccall('morlet4AddressOption', 'string', ['string', 'string'], [name, value]);
      if (error) return fail(error);
    }
    const error = module.ccall('morlet4CheckAddress', 'string', [], []);
    if (error) return fail(error);
    const recording = module._morlet4Recording() !== 0;

    const files = module.UTF8ToString(module._morlet4DataFiles()).trim().split('\n').map(line => {
      const [url, path, kind] = line.split('\t');
      return { url, path, kind };
    });
    if (!recording) music.create();
    try {
      await Promise.all(files.filter(file => file.kind === 'picture' || !recording).map(async file => {
        const bytes = await download(file.url);
        if (file.kind === 'picture') writeFile(file.path, bytes);
        else music.decode(file.path, bytes);
      }));
    } catch (failure) {
      return fail(failure.message);
    }
    if (recording) return record();
    watch.state = 'ready';
    waitForClick('Click to start\n\nSpace skips ahead, Escape ends the show, Alt+Enter or a double click toggles fullscreen');
  }

  load();
})();
