// Nothing lost in the browser: the page asks before it is left while the
// work has unsaved changes (the title begins with '*', as the editor sets
// it), and names, under the canvas, the recovery copies of earlier visits
// that the editor kept in its folder (KEPTxxxx.TIL, written while the work
// had unsaved changes, on the schedule of the desktop's copies; see
// app/recovery/recovery.h). A file is such a copy only when a visit's list
// of its own copies (.kept-xxxxxxxx, hidden from the page's list of files)
// names it: a work of the user's called KEPT2024.TIL is no copy. Runs after
// page.js: it wraps the page's hook for the folder's list, whose first call
// (handed over by index.html) comes when the folder is read from the
// browser's storage, before the editor runs.
(() => {
  'use strict';

  const COPY = /^KEPT[0-9A-F]{4}\.TIL$/;
  const LIST = /^\.kept-[0-9a-f]{8}$/;

  // Every copy that a visit's list names.
  function listed() {
    const names = new Set();
    const decode = new TextDecoder();
    for (const f of window.Module.tilesmith.files(true)) {
      if (!LIST.test(f.name)) continue;
      try {
        for (const line of decode.decode(window.Module.tilesmith.read(f.name)).split('\n'))
          if (COPY.test(line)) names.add(line);
      } catch (e) {
        // A list that cannot be read names nothing.
      }
    }
    return names;
  }
  const line = document.getElementById('recovery');

  window.addEventListener('beforeunload', event => {
    // (lang.js's reload after its own question sets tilesmithAskedBeforeLeaving.)
    if (!document.title.startsWith('*') || window.tilesmithAskedBeforeLeaving) return;
    event.preventDefault();
    event.returnValue = '';  // some browsers ask only when this is set
  });

  let kept = [];
  function offer(names) {
    if (!line || !names.length) return;
    kept = names;
    line.textContent = window.tilesmithLanguage.text('kept', names);  // lang.js's
    line.hidden = false;
  }
  document.addEventListener('tilesmith-language', () => offer(kept));

  const shown = window.Module.tilesmithFiles;
  let first = true;
  window.Module.tilesmithFiles = list => {
    if (first) {
      first = false;
      const copies = listed();
      offer(list.map(f => f.name).filter(name => copies.has(name)));
    }
    if (shown) shown(list);
  };
})();
