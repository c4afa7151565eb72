// The page around the editor: the size of the canvas, the two buttons that
// bring files into the editor's folder and take them out, and the lines
// under the canvas. The editor itself and its folder are tilesmith.js
// (platform/web/), which reaches this page through the hooks set on Module.
// The page's texts are lang.js's, loaded after this file: they are looked up
// when shown, and shown again when the language changes.
(() => {
  'use strict';

  const canvas = document.getElementById('screen');
  const side = document.getElementById('side');
  const under = document.getElementById('under');
  const message = document.getElementById('message');
  const filesLine = document.getElementById('files');
  const picker = document.getElementById('picker');
  const chooser = document.getElementById('chooser');
  const choices = document.getElementById('choices');

  const text = (...key) => window.tilesmithLanguage.text(...key);
  const STORAGE_TEXTS = { unavailable: 'storageUnavailable', full: 'storageFull', failed: 'storageFailed' };
  // The line's parts, each a lang.js key and its arguments, or the editor's
  // own words as it wrote them.
  let storageText = null;
  let notes = [];
  let shownFiles = null;

  function showMessage() {
    const line = [storageText, ...notes].filter(Boolean)
      .map(note => typeof note === 'string' ? note : text(...note)).join(' ');
    message.textContent = line;
    message.hidden = !line;
  }

  // The largest whole number of device pixels per screen pixel at which the
  // 640 x 480 image, the buttons beside it and the lines under it fit the
  // window; at least one.
  const PAGE_PADDING = 12, GAP = 12, UNDER_LINES = 3;
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const lineHeight = parseFloat(getComputedStyle(under).lineHeight) || 20;
    const width = window.innerWidth - 2 * PAGE_PADDING - GAP - side.offsetWidth;
    const height = window.innerHeight - 2 * PAGE_PADDING - 8 - UNDER_LINES * lineHeight;
    // The canvas holds the screen at its own size (index.html).
    const scale = Math.max(1, Math.floor(Math.min(width * ratio / canvas.width, height * ratio / canvas.height)));
    canvas.style.width = (canvas.width * scale / ratio) + 'px';
    canvas.style.height = (canvas.height * scale / ratio) + 'px';
    under.style.maxWidth = canvas.style.width;
  }
  window.addEventListener('resize', layout);
  layout();

  function showFiles(list) {
    shownFiles = list;
    filesLine.textContent = list.length ? text('folder', list.map(f => f.name)) : text('folderEmpty');
  }
  document.addEventListener('tilesmith-language', () => {
    showMessage();
    if (shownFiles) showFiles(shownFiles);
  });

  // Files from the user's disk, under their names in capitals, which is how
  // the editor's name box asks for them.
  document.getElementById('open').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    notes = [];
    for (const file of picker.files) {
      try {
        const stored = Module.tilesmith.add(file.name, new Uint8Array(await file.arrayBuffer()));
        if (stored.length > 12) notes.push(['longName', stored]);
      } catch (e) {
        notes.push(['notOpened', file.name]);
      }
    }
    picker.value = '';
    showMessage();
    canvas.focus();
  });

  // Files dropped on the canvas come into the editor's folder as "Open
  // file…" brings them; the editor opens the first at its next turn (a tile
  // file loaded, a picture in the pick screen), as the desktop's window does.
  canvas.addEventListener('dragover', e => {
    if (!e.dataTransfer || !Array.from(e.dataTransfer.types).includes('Files')) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  canvas.addEventListener('drop', async e => {
    const files = e.dataTransfer ? Array.from(e.dataTransfer.files) : [];
    if (!files.length) return;
    e.preventDefault();
    notes = [];
    const stored = [];
    for (const file of files) {
      try {
        stored.push(Module.tilesmith.add(file.name, new Uint8Array(await file.arrayBuffer())));
        if (stored[stored.length - 1].length > 12) notes.push(['longName', stored[stored.length - 1]]);
      } catch (error) {
        notes.push(['notOpened', file.name]);
      }
    }
    stored.forEach((name, i) => {
      const argument = Module.allocateUTF8(name);
      try {
        Module._tilesmith_web_dropped(argument, i === stored.length - 1 ? 1 : 0);
      } finally {
        Module._free(argument);
      }
    });
    showMessage();
    canvas.focus();
  });

  document.getElementById('download').addEventListener('click', () => {
    choices.replaceChildren();
    const list = Module.tilesmith.files();
    if (!list.length) choices.textContent = text('chooserEmpty');
    for (const f of list) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = text('fileChoice', f.name, f.size);
      b.addEventListener('click', () => {
        chooser.close();
        offer(f.name);
      });
      choices.append(b);
    }
    chooser.showModal();
  });
  chooser.addEventListener('close', () => canvas.focus());

  function offer(name) {
    const url = URL.createObjectURL(new Blob([Module.tilesmith.read(name)], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  window.Module = {
    canvas,
    // The module that index.html began to compile as the page started.
    instantiateWasm(imports, receive) {
      const early = window.tilesmithEarly && window.tilesmithEarly.module;
      (early || WebAssembly.compileStreaming(fetch('tilesmith.wasm', { credentials: 'same-origin' })))
        .then(module => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
        .catch(e => console.error('tilesmith: the program could not be started:', e));
      return {};
    },
    tilesmithFiles: showFiles,
    // A file of the folder handed to the browser's downloads (sheets.js too).
    tilesmithOffer: offer,
    tilesmithStorage(state) {
      storageText = STORAGE_TEXTS[state] ? [STORAGE_TEXTS[state]] : null;
      showMessage();
    },
    tilesmithText(words) {
      notes.push(words.trim());
      showMessage();
    },
    tilesmithEnded() {
      notes = [['ended']];
      showMessage();
    },
  };
  canvas.focus();
})();
