// PNG sheets and palettes in the page: tilekit's own commands, compiled
// into tilesmith.js (tilekit/page_commands.cpp), on files of the editor's
// folder. The "Sheets and palettes…" button beside the canvas opens a dialog
// that exports the editor's work as it stands (or any tile file of the
// folder) as a PNG sheet with its Tiled and Godot tilesets, imports a PNG
// sheet into a new tile file, and writes and applies palette files. What
// tilekit prints is shown in the dialog; what it writes lands in the folder,
// with a button to download each file at once.
//
// Loaded after page.js, which makes window.Module, and before tilesmith.js,
// which reads Module.print and Module.printErr once, at its start.
(() => {
  'use strict';

  const FOLDER = '/files';
  // Where the editor's work is saved for a command: outside the folder, so
  // not stored and not listed.
  const CURRENT = '/tilekit-work';
  const CURRENT_WORK = '';  // the value of "the editor's work" in the lists

  let captured = null;
  const print = console.log.bind(console), printErr = console.warn.bind(console);
  Module.print = text => (captured ? captured.push(text) : print(text));
  Module.printErr = text => (captured ? captured.push(text) : printErr(text));

  // A function of tilesmith.js called with one string. Called directly, not
  // through ccall, which takes any call made while the editor waits for its
  // next frame for a call that waits too.
  function call(name, text) {
    const argument = Module.allocateUTF8(text);
    try {
      return Module['_' + name](argument);
    } finally {
      Module._free(argument);
    }
  }

  // Runs one tilekit command line (the words after "tilekit"): its exit
  // status and the lines it printed.
  function tilekit(words) {
    captured = [];
    try {
      const status = call('tilesmith_tilekit', words.join('\n'));
      return { status, lines: captured };
    } finally {
      captured = null;
    }
  }

  const extension = name => (/\.([^.]*)$/.exec(name) || ['', ''])[1].toLowerCase();
  const stem = name => name.replace(/\.[^.]*$/, '') || name;
  const inFolder = name => FOLDER + '/' + name;
  // The folder's names are in capitals, as the editor's name box types them.
  const plainName = text => text.trim().replace(/^.*[\\/]/, '').toUpperCase();

  const dialog = document.createElement('dialog');
  dialog.id = 'sheets';
  dialog.innerHTML = `
<form method="dialog">
  <fieldset id="sheet-export"><legend>Export a PNG sheet</legend>
    <label>Work <select name="work"></select></label>
    <label>Sheet <input name="sheet" value="" spellcheck="false"></label>
    <label>Columns <input name="columns" type="number" min="1" max="1000" placeholder="16"></label>
    <label>Spacing <input name="spacing" type="number" min="0" max="64" placeholder="0"></label>
    <label>Margin <input name="margin" type="number" min="0" max="64" placeholder="0"></label>
    <label>Extrude <input name="extrude" type="number" min="0" max="8" placeholder="0"></label>
    <label>Transparent index <input name="transparent" type="number" min="0" max="255" placeholder="none"></label>
    <label><input name="tsx" type="checkbox"> Tiled tileset (.TSX)</label>
    <label><input name="godot" type="checkbox"> Godot TileSet (.TRES)</label>
    <button type="button" name="run">Export</button>
  </fieldset>
  <fieldset id="sheet-import"><legend>Import a PNG sheet into a new tile file</legend>
    <label>Sheet <select name="sheet"></select></label>
    <label>Tile file <input name="work" value="" spellcheck="false"></label>
    <label>Colours from <select name="from"></select></label>
    <label>Columns <input name="columns" type="number" min="1" max="1000" placeholder="all"></label>
    <label>Spacing <input name="spacing" type="number" min="0" max="64" placeholder="0"></label>
    <label>Margin <input name="margin" type="number" min="0" max="64" placeholder="0"></label>
    <label>Extrude <input name="extrude" type="number" min="0" max="8" placeholder="0"></label>
    <button type="button" name="run">Import</button>
  </fieldset>
  <fieldset id="palette-export"><legend>Write the tile colours to a palette file</legend>
    <label>Work <select name="work"></select></label>
    <label>Format <select name="format">
      <option value="gpl">GIMP (.GPL)</option><option value="pal">JASC (.PAL)</option>
      <option value="hex">hex lines (.HEX)</option><option value="act">Adobe (.ACT)</option></select></label>
    <label>File <input name="out" value="" spellcheck="false"></label>
    <button type="button" name="run">Write</button>
  </fieldset>
  <fieldset id="palette-apply"><legend>Take a tile file's colours from a palette file</legend>
    <label>Palette <select name="palette"></select></label>
    <label>Tile file <select name="work"></select></label>
    <button type="button" name="run">Apply</button>
  </fieldset>
  <div id="sheets-result" role="status"></div>
  <p><button value="close">Close</button></p>
</form>`;
  document.body.append(dialog);
  const $ = (section, name) => dialog.querySelector(`#${section} [name="${name}"]`);
  const result = dialog.querySelector('#sheets-result');

  const opener = document.createElement('button');
  opener.type = 'button';
  opener.id = 'sheets-open';
  opener.textContent = 'Sheets and palettes…';
  document.getElementById('side').append(opener);

  function files() {
    try {
      return Module.tilesmith ? Module.tilesmith.files().map(f => f.name) : [];
    } catch (e) {
      return [];
    }
  }

  function fill(select, options) {
    const kept = select.value;
    select.replaceChildren(...options.map(([value, text]) => new Option(text, value)));
    if (options.some(([value]) => value === kept)) select.value = kept;
  }

  function refreshLists() {
    const names = files();
    const works = names.filter(n => extension(n) === 'til').map(n => [n, n]);
    const current = [[CURRENT_WORK, 'the editor\'s work as it stands'], ...works];
    fill($('sheet-export', 'work'), current);
    fill($('palette-export', 'work'), current);
    fill($('palette-apply', 'work'), works);
    fill($('sheet-import', 'sheet'), names.filter(n => extension(n) === 'png').map(n => [n, n]));
    fill($('sheet-import', 'from'), [['', 'STAND.PAL (the standard colours)'], ...works]);
    fill($('palette-apply', 'palette'),
         names.filter(n => ['gpl', 'pal', 'hex', 'act'].includes(extension(n))).map(n => [n, n]));
    suggestNames();
  }

  // Names that follow the choices until the user types one of their own;
  // a name suggested is one the folder does not hold yet, so that nothing is
  // replaced unless the user names it.
  function suggest(input, base, ext) {
    if (input.dataset.typed) return;
    const taken = new Set(files());
    let name = base + '.' + ext;
    for (let n = 2; taken.has(name); n++) name = base + n + '.' + ext;
    input.value = name;
  }
  function suggestNames() {
    const sheet = $('sheet-import', 'sheet').value;
    if (sheet) suggest($('sheet-import', 'work'), stem(sheet), 'TIL');
    suggest($('sheet-export', 'sheet'), stem($('sheet-export', 'work').value || 'TILES'), 'PNG');
    suggest($('palette-export', 'out'), stem($('palette-export', 'work').value || 'TILES'),
            $('palette-export', 'format').value.toUpperCase());
  }
  for (const input of dialog.querySelectorAll('input:not([type])')) {
    input.addEventListener('input', () => { input.dataset.typed = input.value ? '1' : ''; });
  }
  for (const select of dialog.querySelectorAll('select')) select.addEventListener('change', suggestNames);

  // The work named in a list, as a path: the editor's work is saved for it
  // first, under its own file name.
  function workPath(value) {
    if (value !== CURRENT_WORK) return inFolder(value);
    const path = Module.UTF8ToString(call('tilesmith_save_current_work', CURRENT));
    if (!path) throw new Error('the editor\'s work could not be saved for the command');
    return path;
  }

  // The layout options of a section: only those given.
  function layoutWords(section, names) {
    const words = [];
    for (const name of names) {
      const value = $(section, name).value.trim();
      if (value !== '') words.push('--' + name, value);
    }
    return words;
  }

  function needName(name, what) {
    if (!name) throw new Error(`Give the ${what} a name.`);
    return name;
  }

  const commands = {
    'sheet-export'() {
      const sheet = needName(plainName($('sheet-export', 'sheet').value), 'sheet');
      const words = ['export', workPath($('sheet-export', 'work').value), inFolder(sheet),
                     ...layoutWords('sheet-export', ['columns', 'spacing', 'margin', 'extrude', 'transparent'])];
      const outputs = [sheet];
      if ($('sheet-export', 'tsx').checked) {
        outputs.push(stem(sheet) + '.TSX');
        words.push('--tsx', inFolder(outputs[outputs.length - 1]));
      }
      if ($('sheet-export', 'godot').checked) {
        outputs.push(stem(sheet) + '.TRES');
        words.push('--godot', inFolder(outputs[outputs.length - 1]));
      }
      return { words, outputs };
    },
    'sheet-import'() {
      const sheet = needName($('sheet-import', 'sheet').value, 'sheet (bring one in with Open file…)');
      const work = needName(plainName($('sheet-import', 'work').value), 'tile file');
      const words = ['import', inFolder(sheet), inFolder(work),
                     ...layoutWords('sheet-import', ['columns', 'spacing', 'margin', 'extrude'])];
      const from = $('sheet-import', 'from').value;
      if (from) words.push('--palette-from', inFolder(from));
      return { words, outputs: [work] };
    },
    'palette-export'() {
      const out = needName(plainName($('palette-export', 'out').value), 'palette file');
      return { words: ['palette', workPath($('palette-export', 'work').value), inFolder(out)], outputs: [out] };
    },
    'palette-apply'() {
      const palette = needName($('palette-apply', 'palette').value, 'palette file (bring one in with Open file…)');
      const work = needName($('palette-apply', 'work').value, 'tile file');
      return { words: ['palette', '--apply', inFolder(palette), inFolder(work)], outputs: [work],
               after: `Load ${work} in the editor to work with its new colours.` };
    },
  };

  function show(lines, outputs) {
    result.replaceChildren();
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      result.append(p);
    }
    if (outputs.length) {
      const p = document.createElement('p');
      p.append('In the folder now: ');
      for (const name of outputs) {
        const b = document.createElement('button');
        b.type = 'button';
        b.className = 'sheets-download';
        b.textContent = 'download ' + name;
        b.addEventListener('click', () => offer(name));
        p.append(b, ' ');
      }
      result.append(p);
    }
  }

  function run(section) {
    let command;
    try {
      command = commands[section]();
    } catch (e) {
      show([e.message], []);
      return;
    }
    const before = new Set(files());
    const { status, lines } = tilekit(command.words);
    // A wrong usage prints the whole usage after its one line.
    const said = (status === 2 ? lines.slice(0, 1) : lines).map(l => l.replace(/^tilekit: /, ''));
    if (status === 0) {
      const replaced = command.outputs.filter(name => before.has(name) && !command.after);
      if (replaced.length) said.push(`Replaced the folder's earlier ${replaced.join(' and ')}.`);
      if (command.after) said.push(command.after);
      show(said, command.outputs);
    } else {
      show(said.length ? said : ['The command failed.'], []);
    }
    dialog.dataset.status = String(status);
    refreshLists();
  }

  for (const section of Object.keys(commands)) {
    $(section, 'run').addEventListener('click', () => run(section));
  }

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

  opener.addEventListener('click', () => {
    result.replaceChildren();
    delete dialog.dataset.status;
    refreshLists();
    dialog.showModal();
  });
  dialog.addEventListener('close', () => Module.canvas && Module.canvas.focus());
})();
