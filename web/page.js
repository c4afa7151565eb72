// The page around the editor: the two buttons that bring files into the
// editor's folder and take them out, and the lines under the canvas. The
// editor itself and its folder are tilesmith.js (platform/web/), which
// reaches this page through the hooks set on Module; index.html makes
// Module, sizes the canvas and starts the program, and runs this file (with
// recovery.js, sheets.js and lang.js after it, in one script of the site)
// once the first frame is drawn. The page's texts are lang.js's: they are
// looked up when shown, and shown again when the language changes.
(() => {
  'use strict';

  const canvas = document.getElementById('screen');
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

  function showFiles(list) {
    shownFiles = list;
    filesLine.textContent = list.length ? text('folder', list.map(f => f.name)) : text('folderEmpty');
  }
  document.addEventListener('tilesmith-language', () => {
    showMessage();
    if (shownFiles) showFiles(shownFiles);
  });

  // Files from the user's disk, under their names in capitals, which is how
  // the editor's name box asks for them; the names they are kept under.
  async function bring(files) {
    notes = [];
    const stored = [];
    for (const file of files) {
      try {
        stored.push(Module.tilesmith.add(file.name, new Uint8Array(await file.arrayBuffer())));
        if (stored[stored.length - 1].length > 12) notes.push(['longName', stored[stored.length - 1]]);
      } catch (e) {
        notes.push(['notOpened', file.name]);
      }
    }
    showMessage();
    canvas.focus();
    return stored;
  }
  document.getElementById('open').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    await bring(picker.files);
    picker.value = '';
  });

  // Files dropped on the canvas come in the same way, and the editor opens
  // the first at its next turn (a tile file loaded, a picture in the pick
  // screen), as the desktop's window does; the others are in the folder.
  canvas.addEventListener('dragover', e => {
    if (!e.dataTransfer || !Array.from(e.dataTransfer.types).includes('Files')) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  canvas.addEventListener('drop', async e => {
    const files = e.dataTransfer ? Array.from(e.dataTransfer.files) : [];
    if (!files.length) return;
    e.preventDefault();
    const [first] = await bring(files);
    if (first === undefined) return;
    const argument = Module.allocateUTF8(first);
    Module._tilesmith_web_dropped(argument);
    Module._free(argument);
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

  Object.assign(window.Module, {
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
  });
})();
