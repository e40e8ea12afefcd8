// The page side of the web edition (web_frontend.h): draws the program's grid from its memory
// on the canvas, queues key presses as PC key codes, gives the program its turns, and holds the
// buttons beside the screen (full screen, files, print) and the "leave page?" guard.
'use strict';
const BrekoPage = (() => {
  const W = 9, H = 16, COLS = 80, ROWS = 25, CELLS = COLS * ROWS;
  const BREAK = 256;
  // The VGA palette (cell_renderer.h) as ImageData words: 0xAABBGGRR on little-endian machines.
  const PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
    .map(rgb => (0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16)) >>> 0);
  // The VGA counts 70 frames a second; the cursor changes every 8, blinking text every 16.
  const VGA_HZ = 70;

  let at = null;  // where the program keeps its screen (web_frontend.cpp, attach)
  let canvas, ctx, image, pixels;
  const drawn = { code: new Int16Array(CELLS), attr: new Uint8Array(CELLS),
                  glyph: new Uint32Array(CELLS), look: new Uint8Array(CELLS) };
  let drawPending = false, blinkTimer = 0, valid = false;
  const epoch = performance.now();
  const keys = [];
  let keyWaiter = null;
  let keyText = 0, keyCode = 0, keyOut = 0;
  let folder = '', file = '';
  let ended = false;
  const api = { frames: 0 };

  // --- drawing ---------------------------------------------------------------------------------
  function drawCell(i, code, attr, look) {
    const fg = PALETTE[attr & 15], bg = PALETTE[(attr >> 4) & 7];
    const rows = Module.HEAPU16, g = (at.glyphs >> 1) + code * 16;
    let p = Math.floor(i / COLS) * H * COLS * W + (i % COLS) * W;
    for (let r = 0; r < H; r++, p += COLS * W) {
      // The cursor is a full block in the cell's foreground colour, as the VGA draws it.
      const bits = look & 1 ? 0xFFFF : look & 2 ? 0 : rows[g + r];
      for (let c = 0; c < W; c++) pixels[p + c] = (bits >> (15 - c)) & 1 ? fg : bg;
    }
  }

  function draw() {
    drawPending = false;
    if (!at) return;
    api.frames++;
    const frame = Math.floor((performance.now() - epoch) * VGA_HZ / 1000);
    const cursorOn = (frame & 8) === 0, textOn = (frame & 16) === 0;
    const h8 = Module.HEAPU8, h32 = Module.HEAP32, hu32 = Module.HEAPU32;
    const cx = h32[at.cursorX >> 2], cy = h32[at.cursorY >> 2];
    const cursorShown = h8[at.cursorVisible] !== 0 && cx >= 0 && cx < COLS && cy >= 0 && cy < ROWS;
    const cursor = cursorShown ? cy * COLS + cx : -1;
    let first = ROWS, last = -1, blinking = false;
    for (let i = 0; i < CELLS; i++) {
      const code = h8[at.cells + 2 * i], attr = h8[at.cells + 2 * i + 1];
      const glyph = hu32[(at.glyphVersions >> 2) + code];
      const blink = (attr & 0x80) !== 0;
      blinking = blinking || blink;
      const look = (i === cursor && cursorOn ? 1 : 0) | (blink && !textOn ? 2 : 0);
      if (valid && drawn.code[i] === code && drawn.attr[i] === attr && drawn.glyph[i] === glyph &&
          drawn.look[i] === look) continue;
      drawn.code[i] = code; drawn.attr[i] = attr; drawn.glyph[i] = glyph; drawn.look[i] = look;
      drawCell(i, code, attr, look);
      const y = Math.floor(i / COLS);
      if (y < first) first = y;
      last = y;
    }
    valid = true;
    if (last >= 0) {
      ctx.putImageData(image, 0, 0, 0, first * H, COLS * W, (last - first + 1) * H);
      tellLater();
    }
    // Time alone changes the picture only where something blinks: wake for the next change.
    clearTimeout(blinkTimer);
    if (cursorShown || blinking) {
      const next = ((frame | 7) + 1) * 1000 / VGA_HZ + epoch;
      blinkTimer = setTimeout(requestDraw, Math.max(1, next - performance.now() + 1));
    }
  }

  function requestDraw() {
    if (drawPending) return;
    drawPending = true;
    requestAnimationFrame(draw);
  }

  // The picture's scale in CSS pixels for a space of w x h: as large as fits, a whole number
  // of device pixels to a VGA pixel where that gives at least 90% of it, else the largest
  // that fits (drawn nearest-pixel, so the glyphs stay sharp).
  function scaleFor(w, h, dpr) {
    const s = Math.max(0.1, Math.min(w / (COLS * W), h / (ROWS * H)));
    const whole = Math.floor(s * dpr);
    return whole >= 1 && whole >= 0.9 * s * dpr ? whole / dpr : s;
  }

  // The screen fills the window: the panel goes beside it where the screen keeps 90% of the
  // size it has alone and stays whole-numbered if it would be alone, else below it (the page
  // scrolls to it); in full screen there is no panel.
  // The panel's width beside the screen and the gap (index.html's #panel and body).
  const PANEL_BESIDE = 230 + 24;
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const full = document.fullscreenElement !== null;
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    const row = document.getElementById('keyrow');
    const h = vh - (row.hidden ? 0 : row.offsetHeight);
    const alone = scaleFor(vw, h, dpr);
    const beside = full ? alone : scaleFor(vw - PANEL_BESIDE, h, dpr);
    const whole = x => Math.abs(x * dpr - Math.round(x * dpr)) < 1e-6;
    const below = beside < 0.9 * alone || (whole(alone) && !whole(beside));
    document.body.classList.toggle('below', below);
    const scale = below ? alone : beside;
    canvas.style.width = (COLS * W * scale) + 'px';
    canvas.style.height = (ROWS * H * scale) + 'px';
    api.scale = scale * dpr;
    api.fitted = [vw, vh, dpr];
  }

  // --- keys ------------------------------------------------------------------------------------
  function modifiers(e) {
    const state = name => (e.getModifierState && e.getModifierState(name)) ? 1 : 0;
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
           (state('AltGraph') << 3) | (e.metaKey ? 16 : 0) | (state('NumLock') << 5);
  }

  // Gives the program a key (KeyboardEvent's key and code); false when it has no use for it.
  function press(key, code, mods) {
    if (!at) return false;
    Module.stringToUTF8(key, keyText, 64);
    Module.stringToUTF8(code, keyCode, 64);
    const n = Module._breko_web_map_key(keyText, keyCode, mods, keyOut);
    if (n === 0) return false;
    if (n < 0) {
      keys.push(BREAK);
    } else {
      keys.push(...Module.HEAPU8.subarray(keyOut, keyOut + n));
    }
    if (keyWaiter) { const w = keyWaiter; keyWaiter = null; w(); }
    return true;
  }

  // The key that leaves the screen for the buttons beside it (the program takes TAB itself).
  const isLeaveKey = e => e.key === 'Tab' && e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey;

  function onKeyDown(e) {
    if (!at || e.isComposing) return;
    const t = e.target;
    const typing = t && t.id === 'typing';
    if (!typing && t && (t.tagName === 'INPUT' || t.tagName === 'SELECT' || t.tagName === 'BUTTON' ||
                         t.tagName === 'DIALOG')) return;
    if (isLeaveKey(e)) {
      e.preventDefault();
      document.getElementById('fullscreen').focus();
      return;
    }
    // A touch keyboard's text comes as input (below).
    if (e.key === 'Unidentified' || e.key === 'Process') return;
    if (press(e.key, e.code, modifiers(e))) e.preventDefault();
  }

  // --- touch: the key row and the device's keyboard ---------------------------------------------
  // The keys BREKO needs that a touch keyboard lacks, in the order they appear. The stop-mark
  // and step-back keys join this table when the program has them.
  const KEY_ROW = [
    ['ESC', 'Escape', 'Escape'], ['F1', 'F1', 'F1 hjælp'], ['TAB', 'Tab', 'Tabulator'],
    ['←', 'ArrowLeft', 'Pil venstre'], ['↑', 'ArrowUp', 'Pil op'], ['↓', 'ArrowDown', 'Pil ned'],
    ['→', 'ArrowRight', 'Pil højre'], ['PgUp', 'PageUp', 'Side op'], ['PgDn', 'PageDown', 'Side ned'],
    ['Ins', 'Insert', 'Insert'], ['Del', 'Delete', 'Delete'], ['Home', 'Home', 'Home'],
    ['End', 'End', 'End'], ['Enter', 'Enter', 'Enter'],
  ];

  function typingInput() { return document.getElementById('typing'); }

  function showKeyboard() { typingInput().focus({ preventScroll: true }); }

  function buildKeyRow() {
    const row = document.getElementById('keyrow');
    for (const [label, key, name] of KEY_ROW) {
      const b = document.createElement('button');
      b.textContent = label;
      b.setAttribute('aria-label', name);
      b.dataset.key = key;
      // Pressed without taking the focus, so the device's keyboard stays up.
      b.addEventListener('pointerdown', e => { e.preventDefault(); press(key, key, 0); });
      b.addEventListener('click', e => { if (e.detail === 0) press(key, key, 0); });
      row.appendChild(b);
    }
    const k = document.createElement('button');
    k.id = 'show-keyboard';
    k.textContent = '⌨';
    k.setAttribute('aria-label', 'Vis tastaturet');
    k.addEventListener('pointerdown', e => { e.preventDefault(); showKeyboard(); });
    row.appendChild(k);
    const input = typingInput();
    input.addEventListener('beforeinput', e => {
      const named = { deleteContentBackward: 'Backspace', insertLineBreak: 'Enter', insertParagraph: 'Enter' };
      if (named[e.inputType]) { e.preventDefault(); press(named[e.inputType], named[e.inputType], 0); }
    });
    input.addEventListener('input', () => {
      for (const c of input.value) press(c, '', 0);
      input.value = '';
    });
  }

  // A touch screen without a mouse: the key row is shown. With a keyboard as well, the key row
  // costs a little room and nothing else.
  const touchQuery = matchMedia('(pointer: coarse)');
  function showKeyRow() {
    document.getElementById('keyrow').hidden = !(touchQuery.matches || navigator.maxTouchPoints > 0);
    fit();
  }

  // A tap on the screen brings up the device's keyboard, and on the title starts.
  function onScreenTap(e) {
    if (e.pointerType !== 'touch' && e.pointerType !== 'pen') return;
    showKeyboard();
    if (api.row(23).length && text(23).includes('TRYK PÅ EN TAST')) press(' ', 'Space', 0);
  }

  // --- what assistive technology is told: the title, the menu and message lines, the boxes'
  // messages and the status lines at the bottom.
  const CP865 = '\0☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
    Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i)).join('') + '⌂' +
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø₧ƒáíóúñÑªº¿⌐¬½¼¡«¤░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
    'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ';
  const text = y => api.row(y).map(c => CP865[c]).join('');
  let spokenTimer = 0;
  function spoken() {
    // The title, the menu and the message line above the panels.
    const lines = [text(0), text(1), text(2), text(3)];
    // A box's message: the text between its double side lines.
    for (let y = 5; y < ROWS - 3; y++) {
      const r = text(y), a = r.indexOf('║'), b = r.lastIndexOf('║');
      if (a >= 0 && b > a) lines.push(r.slice(a + 1, b));
    }
    lines.push(text(ROWS - 2), text(ROWS - 1));
    return lines.map(l => l.replace(/[─═│║╔╗╚╝┌┐└┘├┤┬┴┼▲▼►◄\0]/g, ' ').replace(/\s+/g, ' ').trim())
      .filter(l => l).join('. ');
  }
  // At most every 400 ms (a blinking cursor redraws more often), and only when the words change.
  function tellLater() {
    if (spokenTimer) return;
    spokenTimer = setTimeout(() => {
      spokenTimer = 0;
      const said = document.getElementById('said'), now = spoken();
      if (said.textContent !== now) said.textContent = now;
    }, 400);
  }

  // A turn for the browser that is not held back like a nested setTimeout(0).
  const channel = new MessageChannel();
  let turnDone = null;
  channel.port1.onmessage = () => { const r = turnDone; turnDone = null; r(); };

  // --- files -----------------------------------------------------------------------------------
  const FS = () => Module.FS;
  // The program's C:\A\B as the browser's file tree names it: names found ignoring case, as the
  // program finds them.
  function hostPath(dosPath) {
    let path = '';
    for (const part of dosPath.replace(/^[A-Za-z]:/, '').split('\\').filter(p => p)) {
      let names = [];
      try { names = FS().readdir(path || '/'); } catch (e) { return null; }
      const name = names.find(n => n === part) || names.find(n => n.toUpperCase() === part.toUpperCase());
      if (!name) return null;
      path += '/' + name;
    }
    return path || '/';
  }

  function say(text) { document.getElementById('status').textContent = text; }

  // Writes what this tab saved to the browser's store: 0 when it took it, else 1.
  function persist() { return Module.brekoFiles.store(); }
  // Takes in what other tabs saved since.
  function refresh() { return Module.brekoFiles.refresh(); }

  // A save's temporary file (".breko-...") is no file of the pupil's.
  const shown = name => !name.startsWith('.');

  // `fresh`: first take in what other tabs saved (not while the program is saving).
  async function listFiles(fresh) {
    if (fresh) await refresh();
    const dir = hostPath(folder);
    const select = document.getElementById('files');
    const current = file && hostPath(file);
    const kept = select.value;
    select.textContent = '';
    if (!dir) return;
    let names = [];
    try { names = FS().readdir(dir); } catch (e) { return; }
    for (const name of names.filter(shown).sort()) {
      const path = (dir === '/' ? '' : dir) + '/' + name;
      try { if (!FS().isFile(FS().stat(path).mode)) continue; } catch (e) { continue; }
      const o = document.createElement('option');
      o.value = path; o.textContent = name;
      select.appendChild(o);
    }
    // The pupil's own choice stays; else the file last loaded or saved.
    for (const o of select.options) o.selected = o.value === (listChosen ? kept : current);
  }
  let listChosen = false;

  // Asks in the page, with Ja and Nej; resolves true for Ja.
  function ask(question) {
    const box = document.getElementById('ask');
    document.getElementById('ask-text').textContent = question;
    box.showModal();
    document.getElementById('ask-no').focus();
    return new Promise(resolve => {
      box.onclose = () => resolve(box.returnValue === 'ja');
    });
  }

  async function upload(input) {
    await refresh();
    const dir = hostPath(folder);
    if (!dir) return;
    for (const f of input.files) {
      const data = new Uint8Array(await f.arrayBuffer());
      // The program finds names ignoring case: an upload of opg.brk replaces OPG.BRK.
      let names = [];
      try { names = FS().readdir(dir); } catch (e) { /* an empty folder */ }
      const same = names.find(n => n.toUpperCase() === f.name.toUpperCase());
      if (same && !await ask('Der er allerede en fil ' + same + ' i ' + folder + '. Erstat den med ' + f.name + '?')) {
        say('Ikke hentet: ' + f.name);
        continue;
      }
      try {
        FS().writeFile((dir === '/' ? '' : dir) + '/' + (same || f.name), data);
      } catch (e) {
        say('Kunne ikke hente ' + f.name);
        continue;
      }
      say(await persist() ? 'Ikke plads til ' + f.name + ' i browseren' : 'Hentet: ' + f.name);
    }
    input.value = '';
    await listFiles();
  }

  async function download() {
    const path = document.getElementById('files').value;
    if (!path) { say('Vælg først en fil i listen'); return; }
    const name = path.split('/').pop();
    await refresh();
    let data;
    try {
      data = FS().readFile(path);
    } catch (e) {
      say('Filen ' + name + ' findes ikke længere');
      await listFiles();
      return;
    }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    say('Gemt på computeren: ' + name);
  }

  // --- the text not yet saved (web_recovery.h) ---------------------------------------------------
  // This tab's id, and its lock: held while the tab lives, so others can tell it is gone.
  const tabId = (crypto.randomUUID ? crypto.randomUUID() : String(Math.random()).slice(2)) ;
  const hasLocks = !!(navigator.locks && navigator.locks.request);
  if (hasLocks) navigator.locks.request('breko-tab-' + tabId, () => new Promise(() => {}));
  let recoveryDb = null;
  function recoveryStore() {
    if (!recoveryDb) recoveryDb = new Promise((resolve, reject) => {
      const open = indexedDB.open('breko-recovery', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('texts');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    return recoveryDb;
  }
  // One transaction, committed to disk before it counts (a crash right after loses nothing).
  async function inRecovery(mode, work) {
    const db = await recoveryStore();
    return new Promise((resolve, reject) => {
      const t = db.transaction('texts', mode, { durability: 'strict' });
      let result;
      work(t.objectStore('texts'), r => { result = r; });
      t.oncomplete = () => resolve(result);
      t.onerror = t.onabort = () => reject(t.error);
    });
  }
  // Writes in the order asked, one at a time; a failed write leaves the next to try again.
  let recoveryQueue = Promise.resolve();
  function recoveryWrite(work) {
    const next = recoveryQueue.then(work);
    recoveryQueue = next.catch(() => {});
    return next;
  }
  async function tabsAlive() {
    return new Set((await navigator.locks.query()).held.map(l => l.name));
  }
  const gone = (alive, record) => !alive.has('breko-tab-' + record.owner);

  // keep() comes at every key: the latest bytes wait for the write before them.
  let keepWanted = null, keepQueued = false, keptEmpty = true, takes = 0;
  let taken = null, takenBytes = null, listed = [];
  api.recoveryWrites = 0;
  api.recoverySettled = true;
  api.recoveryKeep = (ptr, size) => {
    const bytes = Module.HEAPU8.slice(ptr, ptr + size);
    if (!bytes.length && keptEmpty && !keepQueued) return;
    keepWanted = bytes;
    api.recoverySettled = false;
    if (keepQueued) return;
    keepQueued = true;
    recoveryWrite(async () => {
      keepQueued = false;
      const b = keepWanted;
      await inRecovery('readwrite', s => b.length
        ? s.put({ owner: tabId, bytes: b, time: Date.now() }, tabId) : s.delete(tabId));
      keptEmpty = !b.length;
      api.recoveryWrites++;
    }).catch(() => {}).finally(() => { if (!keepQueued) api.recoverySettled = true; });
  };
  // The texts of tabs that are gone, newest first; none where the browser cannot tell (no
  // Web Locks), as a live tab's text must never be taken from it.
  api.recoveryList = async () => {
    listed = [];
    if (!hasLocks) return 0;
    try {
      await recoveryQueue;  // a link's text first written
      const alive = await tabsAlive();
      const found = [];
      await inRecovery('readonly', (s, done) => {
        const c = s.openCursor();
        c.onsuccess = () => {
          const at = c.result;
          if (!at) return done();
          if (!at.value.aside && at.value.owner !== tabId && gone(alive, at.value))
            found.push([at.value.time, String(at.key)]);
          at.continue();
        };
      });
      listed = found.sort((a, b) => b[0] - a[0]).map(f => f[1]);
    } catch (e) { /* no storage: nothing to offer */ }
    return listed.length;
  };
  api.recoveryId = i => listed[i];
  // Moves the text to this tab in one transaction: another tab taking it at the same time finds
  // it gone.
  api.recoveryTake = async id => {
    try {
      const alive = await tabsAlive();
      const key = tabId + '-' + (++takes);
      const record = await recoveryWrite(() => inRecovery('readwrite', (s, done) => {
        const get = s.get(id);
        get.onsuccess = () => {
          const r = get.result;
          if (!r || r.aside || !gone(alive, r)) return done(null);
          s.put({ ...r, owner: tabId }, key);
          s.delete(id);
          done(r);
        };
      }));
      if (!record) return -1;
      api.recoveryTakes = (api.recoveryTakes || 0) + 1;
      taken = key;
      takenBytes = record.bytes;
      return takenBytes.length;
    } catch (e) {
      return -1;
    }
  };
  api.recoveryTaken = ptr => Module.HEAPU8.set(takenBytes, ptr);
  api.recoveryDropTaken = () => {
    const key = taken;
    recoveryWrite(() => inRecovery('readwrite', s => s.delete(key))).catch(() => {});
  };
  // Kept, and not offered again.
  api.recoverySetAside = () => {
    const key = taken;
    recoveryWrite(() => inRecovery('readwrite', s => {
      const get = s.get(key);
      get.onsuccess = () => { if (get.result) s.put({ ...get.result, aside: true, time: Date.now() }, key); };
    })).catch(() => {});
  };

  // --- examples and share links -------------------------------------------------------------------
  // A link's fragment (never sent to a server) may carry a program: "#tekst=" and the text in
  // the recovery format, base64url. It is offered as a text left unsaved is, under its own
  // name; the fragment goes, so a reload does not offer it again.
  const LINK = 'tekst=';
  const toBase64Url = bytes => btoa(Array.from(bytes, b => String.fromCharCode(b)).join(''))
    .replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  const fromBase64Url = text => Uint8Array.from(atob(text.replace(/-/g, '+').replace(/_/g, '/')), c => c.charCodeAt(0));
  function takeLink() {
    const h = location.hash.slice(1);
    if (!h.startsWith(LINK)) return;
    let bytes;
    try { bytes = fromBase64Url(decodeURIComponent(h.slice(LINK.length))); } catch (e) {
      say('Linket indeholder ikke et program');
      return;
    }
    history.replaceState(null, '', location.pathname + location.search);
    // Owned by no tab: the next start-up offers it, before older texts.
    recoveryWrite(() => inRecovery('readwrite', s =>
      s.put({ owner: 'link', bytes, time: Date.now() + 1 }, 'link-' + tabId))).catch(() => {});
  }
  let recoveryAt = 0;
  api.recoveryAttach = store => { recoveryAt = store; };

  async function shareLink() {
    if (!recoveryAt) return;
    const ptr = Module._breko_web_share_text(recoveryAt), size = Module._breko_web_share_size(recoveryAt);
    const link = location.href.replace(/#.*$/, '') + '#' + LINK + toBase64Url(Module.HEAPU8.slice(ptr, ptr + size));
    const shown = document.getElementById('share-link');
    shown.value = link;
    shown.hidden = false;
    api.shared = link;
    try {
      await navigator.clipboard.writeText(link);
      say('Linket til teksten er kopieret');
    } catch (e) {
      say('Kopiér linket herunder');
    }
  }

  // An example opens through the program's own Load, from the main menu, so the program asks
  // about a text not yet saved as it always does.
  function listExamples() {
    const select = document.getElementById('examples');
    let names = [];
    try { names = FS().readdir('/BREKO/EKSEMPLER').filter(n => /\.BRK$/i.test(n)).sort(); } catch (e) { return; }
    const kept = select.value;
    select.textContent = '';
    for (const name of names) {
      const o = document.createElement('option');
      o.value = name; o.textContent = name; o.selected = name === kept;
      select.appendChild(o);
    }
  }
  function openExample() {
    const name = document.getElementById('examples').value;
    if (!name) return;
    if (!at || !text(0).includes('HOVEDMENU')) {
      say('Tryk ESC til hovedmenuen, og vælg så eksemplet igen');
      return;
    }
    press('f', 'KeyF', 0);
    press('l', 'KeyL', 0);
    for (const c of 'EKSEMPLER\\' + name.replace(/\.BRK$/i, '')) press(c, '', 0);
    press('Enter', 'Enter', 0);
  }

  // --- the page around the screen ----------------------------------------------------------------
  async function fullScreen() {
    try {
      await document.documentElement.requestFullscreen();
      // Keyboard Lock: in full screen the browser's own keys (Ctrl-N, Ctrl-PgUp...) reach the
      // program; holding ESC leaves full screen.
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    } catch (e) {
      say('Fuld skærm er ikke mulig her');
    }
  }

  // The keys go to the screen again; on a touch device to the device's keyboard's input.
  function focusScreen() {
    if (!document.getElementById('keyrow').hidden && document.activeElement === typingInput()) return;
    canvas.focus({ preventScroll: true });
  }

  // Asks the browser to keep the files however short of room it is, and says so on the page
  // where they may be lost: a private window (a small quota, gone when it closes) or storage
  // refused.
  async function keepStorage() {
    const note = document.getElementById('storage-note');
    let kept = false, quota = Infinity;
    try {
      if (navigator.storage && navigator.storage.persist) kept = await navigator.storage.persist();
      if (navigator.storage && navigator.storage.estimate) quota = (await navigator.storage.estimate()).quota;
    } catch (e) { /* none of it here */ }
    api.storageKept = kept;
    if (!window.indexedDB) {
      note.textContent = 'Browseren gemmer ingen filer her: hent dine filer ned på computeren.';
    } else if (quota < 200e6) {
      note.textContent = 'Et privat vindue? Filerne forsvinder, når vinduet lukkes: hent dem ned på computeren.';
    } else if (!kept) {
      note.textContent = 'Browseren kan slette filerne, hvis den mangler plads: hent vigtige filer ned på computeren.';
    }
  }

  let audio = null;
  api.bell = () => {
    // The PC speaker's tone, briefly.
    try {
      audio = audio || new AudioContext();
      const o = audio.createOscillator(), g = audio.createGain();
      o.type = 'square'; o.frequency.value = 896; g.gain.value = 0.05;
      o.connect(g).connect(audio.destination);
      o.start(); o.stop(audio.currentTime + 0.15);
    } catch (e) { /* no sound here */ }
  };

  // --- what the program calls (web_frontend.cpp, web_file_system.cpp, web_printer.cpp) ----------
  api.attach = (frontend, cells, glyphs, glyphVersions, cursorX, cursorY, cursorVisible, polls) => {
    at = { frontend, cells, glyphs, glyphVersions, cursorX, cursorY, cursorVisible, polls };
    keyText = Module._malloc(192);
    keyCode = keyText + 64;
    keyOut = keyText + 128;
    requestDraw();
  };
  api.takeKey = () => keys.length ? keys.shift() : -1;
  // Resolves at the next key, or after `ms` milliseconds when given.
  api.waitKey = ms => {
    if (api.firstWait === undefined) api.firstWait = performance.now();
    requestDraw();
    if (keys.length) return Promise.resolve();
    return new Promise(resolve => {
      keyWaiter = resolve;
      if (ms !== undefined) setTimeout(() => { if (keyWaiter === resolve) { keyWaiter = null; resolve(); } }, ms);
    });
  };
  api.yieldTurn = () => new Promise(resolve => {
    requestDraw();
    turnDone = resolve;
    channel.port2.postMessage(0);
  });
  api.persist = persist;
  api.refresh = refresh;
  api.setFiles = (f, current) => {
    folder = f;
    listExamples();
    if (current) file = current;
    listFiles();
  };
  api.print = text => {
    // Opened within the key press's user activation, so no pop-up blocker stops it.
    const w = window.open('', 'breko-print');
    if (!w) return false;
    const d = w.document;
    d.open();
    d.write('<!doctype html><meta charset="utf-8"><title>BREKO udskrift</title>' +
            '<style>body{margin:2cm}pre{font:10pt/1.25 monospace;white-space:pre-wrap}</style><pre></pre>');
    d.close();
    // The listing's CR LF line ends, and a form feed as a page break.
    d.querySelector('pre').textContent = text.replace(/\r\n/g, '\n').replace(/\f/g, '\n');
    w.addEventListener('beforeprint', () => { api.printed = (api.printed || 0) + 1; });
    if (!new URLSearchParams(location.search).has('noprintdialog')) w.print();
    return true;
  };
  api.ended = () => {
    ended = true;
    document.getElementById('ended').hidden = false;
    return new Promise(() => {});
  };
  // Test hooks: a grid row as codes, the unsaved state, and the instructions Run did so far.
  api.row = y => at ? Array.from(Module.HEAPU8.subarray(at.cells + 2 * y * COLS, at.cells + 2 * (y + 1) * COLS))
                          .filter((_, i) => i % 2 === 0) : [];
  api.cursor = () => at ? [Module.HEAP32[at.cursorX >> 2], Module.HEAP32[at.cursorY >> 2]] : [];
  api.polls = () => at ? Module.HEAPU32[at.polls >> 2] : 0;
  // Whether leaving would lose text the pupil wrote.
  api.unsaved = () => at !== null && !ended && Module._breko_web_unsaved(at.frontend) !== 0;
  // The pixels that differ between the canvas and the same grid drawn by the desktop's renderer
  // at the same VGA frame (-1 when a blink phase changed between the two: ask again).
  api.differingPixels = () => {
    const frame = Math.floor((performance.now() - epoch) * VGA_HZ / 1000);
    draw();
    if (Math.floor((performance.now() - epoch) * VGA_HZ / 1000) >> 3 !== frame >> 3) return -1;
    const ref = Module._breko_web_reference_picture(at.frontend, frame) >> 2;
    const shown = new Uint32Array(ctx.getImageData(0, 0, COLS * W, ROWS * H).data.buffer);
    let differing = 0;
    for (let i = 0; i < shown.length; i++) {
      const v = Module.HEAPU32[ref + i];  // 0xAARRGGBB
      const rgba = (0xFF000000 | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF)) >>> 0;
      if (shown[i] !== rgba) differing++;
    }
    return differing;
  };

  api.start = () => {
    canvas = document.getElementById('screen');
    canvas.width = COLS * W; canvas.height = ROWS * H;
    ctx = canvas.getContext('2d', { alpha: false });
    image = ctx.createImageData(COLS * W, ROWS * H);
    pixels = new Uint32Array(image.data.buffer);
    addEventListener('keydown', onKeyDown);
    addEventListener('resize', fit);
    if (window.visualViewport) visualViewport.addEventListener('resize', fit);
    buildKeyRow();
    touchQuery.addEventListener('change', showKeyRow);
    canvas.addEventListener('pointerup', onScreenTap);
    keepStorage();
    document.addEventListener('fullscreenchange', () => { fit(); focusScreen(); });
    // After any button or list the keys go to the screen again, whatever the button did.
    const then = action => async () => { try { await action(); } finally { focusScreen(); } };
    document.getElementById('fullscreen').onclick = then(fullScreen);
    const input = document.getElementById('upload-file');
    document.getElementById('upload').onclick = () => input.click();
    input.onchange = then(() => upload(input));
    // A file chooser closed without a choice gives the page its focus back, and no change.
    input.addEventListener('cancel', focusScreen);
    document.getElementById('download').onclick = then(download);
    document.getElementById('share').onclick = then(shareLink);
    document.getElementById('open-example').onclick = then(openExample);
    document.getElementById('examples').onfocus = listExamples;
    takeLink();
    const files = document.getElementById('files');
    files.onfocus = () => { listChosen = false; listFiles(true); };
    files.onchange = () => { listChosen = true; focusScreen(); };
    addEventListener('beforeunload', e => {
      if (!api.unsaved()) return;
      e.preventDefault();
      e.returnValue = '';
    });
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
    showKeyRow();
    focusScreen();
  };
  return api;
})();
