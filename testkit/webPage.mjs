// What the browser test and the web benchmark share: a static server for the built page on
// this machine, and how Debian's chromium is started for them.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.ogg': 'audio/ogg' };

// Serves the folder on 127.0.0.1 at a free port. `broken` maps an address prefix to a file
// of the folder that is missing below it, as after a broken upload: with
// { '/missing-module': '/morlet4.wasm' }, /missing-module/index.html is the page without
// its module. Resolves to the server; its address is server.address().
export function serveFolder(root, broken = {}) {
  const server = http.createServer((request, response) => {
    let url = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    let gone = null;
    for (const [prefix, file] of Object.entries(broken)) {
      if (url.startsWith(prefix + '/')) {
        url = url.slice(prefix.length);
        gone = file;
      }
    }
    const file = path.join(root, path.normalize(url));
    if (url === gone || !file.startsWith(root + path.sep) || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Debian's chromium, never a downloaded one, headless, as root, with nothing that reaches
// out to the network; for playwright-core's launchPersistentContext with a fresh profile.
export function chromiumOptions(viewport) {
  return {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  };
}
