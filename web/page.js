// The page around the editor: the size of the canvas, the two buttons that
// bring files into the editor's folder and take them out, and the lines
// under the canvas. The editor itself and its folder are tilesmith.js
// (platform/web/), which reaches this page through the hooks set on Module.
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

  const STORAGE_TEXTS = {
    unavailable: 'This browser gives the page no storage (a private window?). The editor works, but its ' +
                 'folder lasts only until the page is closed: keep your work with the Download… button.',
    full: 'The browser\'s storage for this page is full. The latest files are kept only until the page ' +
          'is closed: keep them with the Download… button, or free space for this site.',
    failed: 'The browser did not store the latest files (was its storage cleared?). They are kept only ' +
            'until the page is closed: keep them with the Download… button.',
  };
  let storageText = '';
  let notes = [];

  function showMessage() {
    const text = [storageText, ...notes].filter(Boolean).join(' ');
    message.textContent = text;
    message.hidden = !text;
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
    filesLine.textContent = list.length
      ? 'In the editor\'s folder: ' + list.map(f => f.name).join(', ')
      : 'The editor\'s folder is empty: bring in tile files, pictures or a STAND.PAL with the Open file… button.';
  }

  // Files from the user's disk, under their names in capitals, which is how
  // the editor's name box asks for them.
  document.getElementById('open').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    notes = [];
    for (const file of picker.files) {
      try {
        const stored = Module.tilesmith.add(file.name, new Uint8Array(await file.arrayBuffer()));
        if (stored.length > 12) notes.push(stored + ' has more than 12 characters, more than the name box takes.');
      } catch (e) {
        notes.push(file.name + ' could not be opened.');
      }
    }
    picker.value = '';
    showMessage();
    canvas.focus();
  });

  document.getElementById('download').addEventListener('click', () => {
    choices.replaceChildren();
    const list = Module.tilesmith.files();
    if (!list.length) choices.textContent = 'The folder is empty.';
    for (const f of list) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = f.name + ' (' + f.size + ' bytes)';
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
    tilesmithStorage(state) {
      storageText = STORAGE_TEXTS[state] || '';
      showMessage();
    },
    tilesmithText(text) {
      notes.push(text.trim());
      showMessage();
    },
    tilesmithEnded() {
      notes = ['The editor has ended. Reload the page to start it again.'];
      showMessage();
    },
  };
  canvas.focus();
})();
