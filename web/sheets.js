// PNG sheets and palettes in the page: tilekit's own commands, compiled
// into tilesmith.js (tilekit/page_commands.cpp), on files of the editor's
// folder. The "Sheets and palettes…" button beside the canvas opens a dialog
// that exports the editor's work as it stands (or any tile file of the
// folder) as a PNG sheet with its Tiled and Godot tilesets, imports a PNG
// sheet into a new tile file, writes and applies palette files, takes
// works to and from the tile data of the consoles tilekit knows, splits a
// picture into a new tile file and its map, and exports a work's map to
// Tiled, Godot and CSV beside its sheet. What
// tilekit prints is shown in the dialog; what it writes lands in the folder,
// with a button to download each file at once.
//
// Runs after page.js; what tilekit prints comes through the hooks
// tilesmithPrint and tilesmithPrintErr (index.html's Module.print and
// Module.printErr, which tilesmith.js takes at its start, call them).
(() => {
  'use strict';

  const FOLDER = '/files';
  // The files the editor supplies itself, never written here in any case:
  // the next visit would take a palette file for its colours or a sheet for
  // a font (the editor's save refuses these names too).
  const SUPPLIED = ['STAND.PAL', 'HFONT.FNT', 'EFONT.FNT'];
  // Where the editor's work is saved for a command: outside the folder, so
  // not stored and not listed.
  const CURRENT = '/tilekit-work';
  const CURRENT_WORK = '';  // the value of "the editor's work" in the lists

  let captured = null;
  const print = console.log.bind(console), printErr = console.warn.bind(console);
  Module.tilesmithPrint = text => (captured ? captured.push(text) : print(text));
  Module.tilesmithPrintErr = text => (captured ? captured.push(text) : printErr(text));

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
  // Its texts are lang.js's keys (data-text, data-placeholder): lang.js,
  // loaded after this file, writes them in the page's language.
  const label = (key, field) => `<label><span data-text="${key}"></span> ${field}</label>`;
  const number = (name, max, placeholder) =>
    `<input name="${name}" type="number" min="${name === 'columns' ? 1 : 0}" max="${max}" ${placeholder}>`;
  const layout = columns => label('columns', number('columns', 1000, columns)) +
    label('spacing', number('spacing', 64, 'placeholder="0"')) + label('margin', number('margin', 64, 'placeholder="0"')) +
    label('extrude', number('extrude', 8, 'placeholder="0"'));
  const nameField = field => `<input name="${field}" value="" spellcheck="false">`;
  const runButton = key => `<button type="button" name="run" data-text="${key}"></button>`;
  // The consoles of tilekit's --format, and the extension of their tile data.
  const CONSOLES = [['nes', 'CHR'], ['gb', '2BPP'], ['gbc', '2BPP'], ['snes', '4BPP'], ['pce', '4BPP'],
                    ['sms', '4BPP'], ['md', '4BPP'], ['gba', '4BPP']];
  const TILE_DATA = ['chr', '2bpp', '4bpp'];
  const consoles = '<select name="format">' +
    CONSOLES.map(([f]) => `<option value="${f}" data-text="console_${f}"></option>`).join('') + '</select>';
  const orders = '<select name="order"><option value="rows" data-text="orderRows"></option>' +
    '<option value="columns" data-text="orderColumns"></option></select>';
  dialog.innerHTML = `
<form method="dialog">
  <fieldset id="sheet-export"><legend data-text="sheetExport"></legend>
    ${label('work', '<select name="work"></select>')}${label('sheet', nameField('sheet'))}${layout('placeholder="16"')}
    ${label('transparent', number('transparent', 255, 'data-placeholder="none"'))}
    <label><input name="tsx" type="checkbox"> <span data-text="tsx"></span></label>
    <label><input name="godot" type="checkbox"> <span data-text="godot"></span></label>
    ${runButton('exportRun')}
  </fieldset>
  <fieldset id="sheet-import"><legend data-text="sheetImport"></legend>
    ${label('sheet', '<select name="sheet"></select>')}${label('tileFile', nameField('work'))}
    ${label('coloursFrom', '<select name="from"></select>')}${layout('data-placeholder="all"')}
    ${runButton('importRun')}
  </fieldset>
  <fieldset id="palette-export"><legend data-text="paletteExport"></legend>
    ${label('work', '<select name="work"></select>')}
    ${label('format', `<select name="format">
      <option value="gpl">GIMP (.GPL)</option><option value="pal">JASC (.PAL)</option>
      <option value="hex" data-text="hexLines"></option><option value="act">Adobe (.ACT)</option></select>`)}
    ${label('file', nameField('out'))}
    ${runButton('write')}
  </fieldset>
  <fieldset id="palette-apply"><legend data-text="paletteApply"></legend>
    ${label('palette', '<select name="palette"></select>')}${label('tileFile', '<select name="work"></select>')}
    ${runButton('apply')}
  </fieldset>
  <fieldset id="console-export"><legend data-text="consoleExport"></legend>
    ${label('work', '<select name="work"></select>')}${label('console', consoles)}
    ${label('order', orders)}${label('tileData', nameField('tiles'))}
    <label><input name="palettes" type="checkbox" checked> <span data-text="palettesFile"></span></label>
    <label><input name="attributes" type="checkbox" checked> <span data-text="attributesFile"></span></label>
    <label><input name="header" type="checkbox"> <span data-text="header"></span></label>
    ${runButton('exportRun')}
  </fieldset>
  <fieldset id="console-import"><legend data-text="consoleImport"></legend>
    ${label('tileData', '<select name="tiles"></select>')}${label('console', consoles)}${label('order', orders)}
    ${label('palettesFile', '<select name="palettes"></select>')}
    ${label('attributesFile', '<select name="attributes"></select>')}${label('tileFile', nameField('work'))}
    ${runButton('importRun')}
  </fieldset>
  <fieldset id="map-split"><legend data-text="mapSplit"></legend>
    ${label('picture', '<select name="picture"></select>')}${label('tileFile', nameField('work'))}
    ${label('coloursFrom', '<select name="from"></select>')}
    <label><input name="flips" type="checkbox"> <span data-text="flips"></span></label>
    ${runButton('splitRun')}
  </fieldset>
  <fieldset id="map-export"><legend data-text="mapExport"></legend>
    ${label('work', '<select name="work"></select>')}${label('sheet', nameField('sheet'))}
    <label><input name="tmx" type="checkbox" checked> <span data-text="tmx"></span></label>
    <label><input name="tscn" type="checkbox"> <span data-text="tscn"></span></label>
    <label><input name="csv" type="checkbox"> <span data-text="csv"></span></label>
    ${runButton('exportRun')}
  </fieldset>
  <div id="sheets-result" role="status"></div>
  <p><button value="close" data-text="close"></button></p>
</form>`;
  document.body.append(dialog);
  const $ = (section, name) => dialog.querySelector(`#${section} [name="${name}"]`);
  const result = dialog.querySelector('#sheets-result');
  const text = (...key) => window.tilesmithLanguage.text(...key);

  const opener = document.createElement('button');
  opener.type = 'button';
  opener.id = 'sheets-open';
  opener.dataset.text = 'sheets';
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
    const current = [[CURRENT_WORK, text('currentWork')], ...works];
    fill($('sheet-export', 'work'), current);
    fill($('palette-export', 'work'), current);
    fill($('palette-apply', 'work'), works);
    fill($('sheet-import', 'sheet'), names.filter(n => extension(n) === 'png').map(n => [n, n]));
    fill($('sheet-import', 'from'), [['', text('standardColours')], ...works]);
    fill($('palette-apply', 'palette'),
         names.filter(n => ['gpl', 'pal', 'hex', 'act'].includes(extension(n))).map(n => [n, n]));
    fill($('console-export', 'work'), current);
    fill($('console-import', 'tiles'), names.filter(n => TILE_DATA.includes(extension(n))).map(n => [n, n]));
    fill($('console-import', 'palettes'), names.filter(n => extension(n) === 'pals').map(n => [n, n]));
    fill($('console-import', 'attributes'),
         [['', text('attributesNone')], ...names.filter(n => extension(n) === 'attr').map(n => [n, n])]);
    fill($('map-split', 'picture'), names.filter(n => ['png', 'pcx', 'bmp'].includes(extension(n))).map(n => [n, n]));
    fill($('map-split', 'from'), [['', text('standardColours')], ...works]);
    fill($('map-export', 'work'), current);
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
    const format = $('console-export', 'format').value;
    suggest($('console-export', 'tiles'), stem($('console-export', 'work').value || 'TILES'),
            CONSOLES.find(([f]) => f === format)[1]);
    const tiles = $('console-import', 'tiles').value;
    if (tiles) {
      suggest($('console-import', 'work'), stem(tiles), 'TIL');
      // The palettes and attributes written beside the tile data, when the folder has them.
      for (const [name, ext] of [['palettes', 'PALS'], ['attributes', 'ATTR']]) {
        const select = $('console-import', name), beside = stem(tiles) + '.' + ext;
        if (!select.dataset.chosen && [...select.options].some(o => o.value === beside)) select.value = beside;
      }
    }
    const picture = $('map-split', 'picture').value;
    if (picture) suggest($('map-split', 'work'), stem(picture), 'TIL');
    suggest($('map-export', 'sheet'), stem($('map-export', 'work').value || 'TILES'), 'PNG');
  }
  for (const input of dialog.querySelectorAll('input:not([type])')) {
    input.addEventListener('input', () => { input.dataset.typed = input.value ? '1' : ''; });
  }
  for (const select of dialog.querySelectorAll('select')) select.addEventListener('change', suggestNames);
  for (const name of ['palettes', 'attributes']) {
    $('console-import', name).addEventListener('change', e => { e.target.dataset.chosen = '1'; });
  }

  // The work named in a list, as a path: the editor's work is saved for it
  // first, under its own file name.
  function workPath(value) {
    if (value !== CURRENT_WORK) return inFolder(value);
    const path = Module.UTF8ToString(call('tilesmith_save_current_work', CURRENT));
    if (!path) throw new Error(text('notSaved'));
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

  // A name given or chosen, or the message (a lang.js key) that it lacks.
  function needName(name, lacking) {
    if (!name) throw new Error(text(lacking));
    return name;
  }

  // The map file beside a work, named as the editor names it.
  const mapFile = work => Module.UTF8ToString(call('tilesmith_map_file_name', work));

  const commands = {
    'sheet-export'() {
      const sheet = needName(plainName($('sheet-export', 'sheet').value), 'nameSheet');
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
      const sheet = needName($('sheet-import', 'sheet').value, 'noSheet');
      const work = needName(plainName($('sheet-import', 'work').value), 'nameWork');
      const words = ['import', inFolder(sheet), inFolder(work),
                     ...layoutWords('sheet-import', ['columns', 'spacing', 'margin', 'extrude'])];
      const from = $('sheet-import', 'from').value;
      if (from) words.push('--palette-from', inFolder(from));
      return { words, outputs: [work] };
    },
    'palette-export'() {
      const out = needName(plainName($('palette-export', 'out').value), 'namePalette');
      return { words: ['palette', workPath($('palette-export', 'work').value), inFolder(out)], outputs: [out] };
    },
    'console-export'() {
      const tiles = needName(plainName($('console-export', 'tiles').value), 'nameTileData');
      const words = ['export', workPath($('console-export', 'work').value), inFolder(tiles),
                     '--format', $('console-export', 'format').value, '--order', $('console-export', 'order').value];
      const outputs = [tiles];
      for (const [name, option, ext] of [['palettes', '--palettes', 'PALS'], ['attributes', '--attributes', 'ATTR'],
                                         ['header', '--c', 'H']]) {
        if (!$('console-export', name).checked) continue;
        outputs.push(stem(tiles) + '.' + ext);
        words.push(option, inFolder(outputs[outputs.length - 1]));
      }
      return { words, outputs };
    },
    'console-import'() {
      const tiles = needName($('console-import', 'tiles').value, 'noTileData');
      const palettes = needName($('console-import', 'palettes').value, 'noPalettes');
      const work = needName(plainName($('console-import', 'work').value), 'nameWork');
      const words = ['import', inFolder(tiles), inFolder(work), '--format', $('console-import', 'format').value,
                     '--order', $('console-import', 'order').value, '--palettes', inFolder(palettes)];
      const attributes = $('console-import', 'attributes').value;
      if (attributes) words.push('--attributes', inFolder(attributes));
      return { words, outputs: [work] };
    },
    'palette-apply'() {
      const palette = needName($('palette-apply', 'palette').value, 'noPalette');
      const work = needName($('palette-apply', 'work').value, 'noWork');
      return { words: ['palette', '--apply', inFolder(palette), inFolder(work)], outputs: [work],
               after: text('loadToSee', work) };
    },
    'map-split'() {
      const picture = needName($('map-split', 'picture').value, 'noPicture');
      const work = needName(plainName($('map-split', 'work').value), 'nameWork');
      const words = ['split', inFolder(picture), inFolder(work)];
      if ($('map-split', 'flips').checked) words.push('--flips');
      const from = $('map-split', 'from').value;
      if (from) words.push('--palette-from', inFolder(from));
      return { words, outputs: [work, mapFile(work)] };
    },
    'map-export'() {
      const sheet = needName(plainName($('map-export', 'sheet').value), 'nameSheet');
      const chosen = ['tmx', 'tscn', 'csv'].filter(name => $('map-export', name).checked);
      if (!chosen.length) throw new Error(text('pickMap'));
      const words = ['export', workPath($('map-export', 'work').value), inFolder(sheet)];
      const outputs = [sheet];
      // The .tmx names its tileset by the .tsx, the .tscn by the .tres.
      const files = { tmx: [['--tsx', 'TSX'], ['--tmx', 'TMX']], tscn: [['--godot', 'TRES'], ['--tscn', 'TSCN']],
                      csv: [['--csv', 'CSV']] };
      for (const [option, ext] of chosen.flatMap(name => files[name])) {
        outputs.push(stem(sheet) + '.' + ext);
        words.push(option, inFolder(outputs[outputs.length - 1]));
      }
      return { words, outputs };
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
      p.append(text('written'));
      for (const name of outputs) {
        const b = document.createElement('button');
        b.type = 'button';
        b.className = 'sheets-download';
        b.textContent = text('downloadFile', name);
        b.addEventListener('click', () => Module.tilesmithOffer(name));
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
      dialog.dataset.status = 'refused';  // by the page, before any command ran
      return;
    }
    const supplied = command.outputs.find(name => SUPPLIED.includes(name.toUpperCase()));
    if (supplied) {
      show([text('suppliedName', supplied)], []);
      dialog.dataset.status = 'refused';
      return;
    }
    const before = new Set(files());
    const { status, lines } = tilekit(command.words);
    // A wrong usage prints the whole usage after its one line. The files are
    // named as the folder lists them, not by the paths tilekit was given.
    const said = (status === 2 ? lines.slice(0, 1) : lines)
      .map(l => l.replace(/^tilekit: /, '').split(FOLDER + '/').join('').split(CURRENT + '/').join(''));
    if (status === 0) {
      const replaced = command.outputs.filter(name => before.has(name) && !command.after);
      if (replaced.length) said.push(text('replaced', replaced));
      if (command.after) said.push(command.after);
      show(said, command.outputs);
    } else {
      show(said.length ? said : [text('failed')], []);
    }
    dialog.dataset.status = String(status);
    refreshLists();
  }

  for (const section of Object.keys(commands)) {
    $(section, 'run').addEventListener('click', () => run(section));
  }

  opener.addEventListener('click', () => {
    result.replaceChildren();
    delete dialog.dataset.status;
    refreshLists();
    dialog.showModal();
  });
  dialog.addEventListener('close', () => Module.canvas && Module.canvas.focus());
})();
