// The page's language: the texts around the editor, and the language the
// editor starts in. The browser's languages choose (navigator.languages, in
// order: the first English or Korean one), unless the switch on the page has
// chosen, which is remembered in the browser's storage. The editor shows
// English with its English catalogue and the original Korean otherwise (for
// Korean, and for a language it has no catalogue of); the page's texts are
// English unless Korean comes first. The editor takes its language when it
// starts: a switch shows the page's texts at once and the editor's after a
// reload. index.html chooses the editor's language as the page starts
// (tilesmithEarly); this file runs after the page's other scripts, once the
// editor's first frame is drawn.
//
// Every text of the page is here, in both languages. An element of the page
// names its text by key: data-text (its content), data-placeholder and
// data-label (its placeholder and aria-label). The texts the scripts write
// themselves (the lines under the canvas, the dialogs' messages) come from
// tilesmithLanguage.text(key, ...arguments), some of them functions of their
// arguments; at a switch the event "tilesmith-language" tells the scripts to
// write theirs again.
(() => {
  'use strict';

  const KEY = 'tilesmith.language';

  // The switch's choice and the browser's language, as index.html found
  // them; the editor runs in editorLanguage.
  const { chosenLanguage, browserLanguage, editorLanguage } = window.tilesmithEarly;

  // The menu's load command as the editor shows it.
  const LOAD = { en: 'Load', ko: '불러오기' };

  const TEXTS = {
    en: {
      html: 'en',
      heading: 'tilesmith: an editor of 16 x 16 tiles',
      about: 'tilesmith paints small tiles of 16 x 16 pixels in up to 132 colours, up to 1000 tiles in one ' +
             'work, with the mouse. Rest the pointer on the box "Menu" in the lower right corner of the ' +
             'editor (no click): the command menu opens, with save, load, the tile commands, help and quit. ' +
             'Works stay in this browser\'s storage for this site, in the editor\'s folder; take a file out ' +
             'with the Download… button, and bring files in (tile files, PCX, BMP and PNG pictures) with Open file….',
      keysHeading: 'Keys on the editor screen',
      keys: [
        ['Ctrl+Z', 'undo'], ['Ctrl+Y, Ctrl+Shift+Z', 'redo'], ['H / V', 'flip left-right / top-bottom'],
        ['R / Shift+R', 'turn clockwise / anticlockwise'], ['Arrow keys', 'shift the tile, wrapping round'],
        ['F / Shift+F', 'flood fill with the left / right colour under the pointer'],
        ['X', 'swap the two colours'], ['T', 'seamless preview (T or Esc back)'],
        ['PageDown / PageUp', 'next / previous tile'], ['Insert / Delete', 'insert / delete a tile'],
        ['Ctrl+S', 'save to its file'], ['Ctrl+O', 'load'], ['Ctrl+N', 'new work'],
        ['Ctrl+C / Ctrl+V', 'copy / paste the tile'], ['B', 'tile browser'], ['F1', 'help'],
        ['In a name or number box', 'type, Backspace, Enter; Esc cancels'],
      ],
      guide: 'The user guide',
      guideRest: ' tells everything else.',
      switchLabel: 'Language',
      open: 'Open file…',
      download: 'Download…',
      later: 'The editor shows the new language when the page is next loaded.',
      reload: 'The editor starts again in the new language when the page reloads. Reload now? ' +
              'Changes not saved in the editor\'s folder are lost.',
      canvas: 'The tilesmith editor: use the mouse, and the keyboard for names and numbers',
      // Under the canvas (page.js, recovery.js) and the download chooser.
      storageUnavailable: 'This browser gives the page no storage (a private window?). The editor works, but ' +
                          'its folder lasts only until the page is closed: keep your work with the Download… button.',
      storageFull: 'The browser\'s storage for this page is full. The latest files are kept only until the page ' +
                   'is closed: keep them with the Download… button, or free space for this site.',
      storageFailed: 'The browser did not store the latest files (was its storage cleared?). They are kept only ' +
                     'until the page is closed: keep them with the Download… button.',
      longName: name => name + ' has more than 12 characters, more than the name box takes.',
      notOpened: name => name + ' could not be opened.',
      folder: names => 'In the editor\'s folder: ' + names.join(', '),
      folderEmpty: 'The editor\'s folder is empty: bring in tile files, pictures or a STAND.PAL with the ' +
                   'Open file… button.',
      ended: 'The editor has ended. Reload the page to start it again.',
      kept: names => (names.length === 1 ? 'Unsaved work of an earlier visit was kept as '
                                         : 'Unsaved work of earlier visits was kept as ') + names.join(', ') +
                     ' in the editor\'s folder: load it by that name (' + LOAD[editorLanguage] +
                     ' in the menu), or download it.',
      chooser: 'Download a file of the editor\'s folder:',
      chooserEmpty: 'The folder is empty.',
      fileChoice: (name, size) => name + ' (' + size + ' bytes)',
      cancel: 'Cancel',
      // The dialog of sheets.js.
      sheets: 'Sheets and palettes…',
      sheetExport: 'Export a PNG sheet',
      sheetImport: 'Import a PNG sheet into a new tile file',
      paletteExport: 'Write the tile colours to a palette file',
      paletteApply: 'Take a tile file\'s colours from a palette file',
      work: 'Work', sheet: 'Sheet', tileFile: 'Tile file', coloursFrom: 'Colours from', palette: 'Palette',
      columns: 'Columns', spacing: 'Spacing', margin: 'Margin', extrude: 'Extrude',
      transparent: 'Transparent index', none: 'none', all: 'all',
      tsx: 'Tiled tileset (.TSX)', godot: 'Godot TileSet (.TRES)',
      format: 'Format', hexLines: 'hex lines (.HEX)', file: 'File',
      exportRun: 'Export', importRun: 'Import', write: 'Write', apply: 'Apply', close: 'Close',
      currentWork: 'the editor\'s work as it stands',
      standardColours: 'STAND.PAL (the standard colours)',
      nameSheet: 'Give the sheet a name.',
      nameWork: 'Give the tile file a name.',
      namePalette: 'Give the palette file a name.',
      noSheet: 'The folder has no PNG sheet: bring one in with the Open file… button.',
      noWork: 'The folder has no tile file.',
      noPalette: 'The folder has no palette file: bring one in with the Open file… button.',
      notSaved: 'The editor\'s work could not be saved for the command.',
      loadToSee: name => `Load ${name} in the editor to work with its new colours.`,
      replaced: names => `Replaced the folder's earlier ${names.join(' and ')}.`,
      failed: 'The command failed.',
      written: 'In the folder now: ',
      downloadFile: name => 'download ' + name,
      consoleExport: 'Export a console\'s tile data',
      consoleImport: 'Import a console\'s tile data into a new tile file',
      console: 'Console', order: '8 x 8 tiles', tileData: 'Tile data',
      orderRows: 'by rows', orderColumns: 'by columns (8 x 16 sprites)',
      palettesFile: 'Palettes (.PALS)', attributesFile: 'Attributes (.ATTR)', header: 'C header (.H)',
      attributesNone: 'none (Game Boy: its one sub-palette)',
      console_nes: 'NES, Famicom (.CHR)', console_gb: 'Game Boy (.2BPP)', console_gbc: 'Game Boy Color (.2BPP)',
      console_snes: 'Super NES (.4BPP)', console_pce: 'PC Engine (.4BPP)', console_sms: 'Master System (.4BPP)',
      console_md: 'Mega Drive (.4BPP)', console_gba: 'Game Boy Advance (.4BPP)',
      nameTileData: 'Give the tile data a name.',
      noTileData: 'The folder has no console tile data (.CHR, .2BPP, .4BPP): bring some in with the Open file… button.',
      noPalettes: 'The folder has no palettes file (.PALS): bring one in with the Open file… button.',
      mapSplit: 'Split a picture into a new tile file and its map',
      mapExport: 'Export the map of a tile file beside its sheet',
      picture: 'Picture', splitRun: 'Split',
      flips: 'A flipped or turned copy of a tile counts as that tile',
      tmx: 'Tiled map (.TMX, with its .TSX)', tscn: 'Godot scene (.TSCN, with its .TRES)', csv: 'CSV (.CSV)',
      noPicture: 'The folder has no picture (PNG, PCX or BMP): bring one in with the Open file… button.',
      pickMap: 'Choose at least one map file: .TMX, .TSCN or .CSV.',
      suppliedName: name => `${name} is the name of a file the editor supplies (its colours or a font), which ` +
                            'it would read at the next visit: give the file another name.',
    },
    ko: {
      html: 'ko',
      heading: 'tilesmith: 16 x 16 타일 편집기',
      about: 'tilesmith는 16 x 16 픽셀의 작은 타일을 132가지 색으로 마우스로 그리는 편집기입니다. 한 작업에 ' +
             '타일이 1000개까지 들어갑니다. 편집기 오른쪽 아래의 "메뉴" 칸에 마우스를 올려 놓으면 (누를 필요 ' +
             '없음) 명령 메뉴가 열립니다: 저장하기, 불러오기, 타일 명령, 도움말, 끝내기. 작업은 이 브라우저의 ' +
             '저장소에 있는 편집기 폴더에 남습니다. 파일을 꺼내려면 내려받기… 단추를, 타일 파일이나 PCX, BMP, PNG ' +
             '그림을 넣으려면 파일 넣기… 단추를 누르세요.',
      keysHeading: '편집 화면의 키',
      keys: [
        ['Ctrl+Z', '되돌리기'], ['Ctrl+Y, Ctrl+Shift+Z', '다시 하기'], ['H / V', '좌우 / 상하 뒤집기'],
        ['R / Shift+R', '시계 방향 / 반시계 방향으로 돌리기'], ['화살표 키', '타일 밀기 (반대쪽으로 이어짐)'],
        ['F / Shift+F', '마우스 아래 칸부터 왼쪽 / 오른쪽 색으로 채우기'],
        ['X', '두 색 바꾸기'], ['T', '이어 붙인 미리보기 (T나 Esc로 돌아옴)'],
        ['PageDown / PageUp', '다음 / 이전 타일'], ['Insert / Delete', '타일삽입 / 타일삭제'],
        ['Ctrl+S', '그 파일에 저장'], ['Ctrl+O', '불러오기'], ['Ctrl+N', '새작업'],
        ['Ctrl+C / Ctrl+V', '복사하기 / 붙여넣기'], ['B', '미리보기 (타일 보기)'], ['F1', '도움말'],
        ['이름과 숫자 칸', '치고 Backspace, Enter, Esc는 취소'],
      ],
      guide: '사용 설명서',
      guideRest: '(영어)에 나머지가 모두 있습니다.',
      switchLabel: '언어',
      open: '파일 넣기…',
      download: '내려받기…',
      later: '다음에 페이지를 열 때 편집기가 새 언어로 나옵니다.',
      reload: '페이지를 다시 불러오면 편집기가 새 언어로 다시 시작합니다. 지금 다시 불러올까요? ' +
              '편집기 폴더에 저장하지 않은 것은 없어집니다.',
      canvas: 'tilesmith 편집기: 마우스로 쓰고, 이름과 숫자는 키보드로 칩니다',
      storageUnavailable: '이 브라우저는 페이지에 저장소를 주지 않습니다 (사생활 보호 창인가요?). 편집기는 되지만 ' +
                          '그 폴더는 페이지를 닫을 때까지만 남습니다. 작업은 내려받기… 단추로 챙기세요.',
      storageFull: '이 페이지의 브라우저 저장소가 가득 찼습니다. 최근 파일은 페이지를 닫을 때까지만 남습니다. ' +
                   '내려받기… 단추로 챙기거나 이 사이트의 공간을 비우세요.',
      storageFailed: '브라우저가 최근 파일을 저장하지 못했습니다 (저장소가 지워졌나요?). 그 파일은 페이지를 닫을 ' +
                     '때까지만 남습니다. 내려받기… 단추로 챙기세요.',
      longName: name => name + ': 12자보다 길어서 이름 칸에 다 들어가지 않습니다.',
      notOpened: name => name + ': 열 수 없었습니다.',
      folder: names => '편집기 폴더의 파일: ' + names.join(', '),
      folderEmpty: '편집기 폴더가 비어 있습니다. 타일 파일, 그림, STAND.PAL은 파일 넣기… 단추로 넣으세요.',
      ended: '편집기가 끝났습니다. 다시 시작하려면 페이지를 다시 불러오세요.',
      kept: names => '전에 저장하지 않은 작업을 편집기 폴더에 ' + names.join(', ') + ' 파일로 남겨 두었습니다. ' +
                     '그 이름으로 불러오거나 내려받으세요.',
      chooser: '편집기 폴더에서 내려받을 파일:',
      chooserEmpty: '폴더가 비어 있습니다.',
      fileChoice: (name, size) => name + ' (' + size + '바이트)',
      cancel: '취소',
      sheets: '시트와 팔레트…',
      sheetExport: 'PNG 시트로 내보내기',
      sheetImport: 'PNG 시트를 새 타일 파일로 가져오기',
      paletteExport: '타일의 색을 팔레트 파일로 쓰기',
      paletteApply: '팔레트 파일의 색을 타일 파일에 넣기',
      work: '작업', sheet: '시트', tileFile: '타일 파일', coloursFrom: '색을 가져올 곳', palette: '팔레트',
      columns: '열 수', spacing: '타일 간격', margin: '여백', extrude: '가장자리 늘이기',
      transparent: '투명한 색 번호', none: '없음', all: '모두',
      tsx: 'Tiled 타일셋 (.TSX)', godot: 'Godot 타일셋 (.TRES)',
      format: '형식', hexLines: '16진수 줄 (.HEX)', file: '파일',
      exportRun: '내보내기', importRun: '가져오기', write: '쓰기', apply: '넣기', close: '닫기',
      currentWork: '편집기의 지금 작업',
      standardColours: 'STAND.PAL (기본 색)',
      nameSheet: '시트의 이름을 적으세요.',
      nameWork: '타일 파일의 이름을 적으세요.',
      namePalette: '팔레트 파일의 이름을 적으세요.',
      noSheet: '폴더에 PNG 시트가 없습니다. 파일 넣기… 단추로 넣으세요.',
      noWork: '폴더에 타일 파일이 없습니다.',
      noPalette: '폴더에 팔레트 파일이 없습니다. 파일 넣기… 단추로 넣으세요.',
      notSaved: '편집기의 작업을 명령에 쓰려고 저장하지 못했습니다.',
      loadToSee: name => `새 색으로 작업하려면 편집기에서 ${name} 파일을 불러오세요.`,
      replaced: names => `폴더에 있던 ${names.join(', ')} 파일을 새로 썼습니다.`,
      failed: '명령이 실패했습니다.',
      written: '이제 폴더에 있는 파일: ',
      downloadFile: name => name + ' 내려받기',
      consoleExport: '게임기 타일 데이터로 내보내기',
      consoleImport: '게임기 타일 데이터를 새 타일 파일로 가져오기',
      console: '게임기', order: '8 x 8 타일 순서', tileData: '타일 데이터',
      orderRows: '가로로', orderColumns: '세로로 (8 x 16 스프라이트)',
      palettesFile: '팔레트 (.PALS)', attributesFile: '속성 (.ATTR)', header: 'C 헤더 (.H)',
      attributesNone: '없음 (게임보이: 팔레트가 하나)',
      console_nes: '패미컴, NES (.CHR)', console_gb: '게임보이 (.2BPP)', console_gbc: '게임보이 컬러 (.2BPP)',
      console_snes: '슈퍼 패미컴, SNES (.4BPP)', console_pce: 'PC 엔진 (.4BPP)', console_sms: '마스터 시스템 (.4BPP)',
      console_md: '메가 드라이브 (.4BPP)', console_gba: '게임보이 어드밴스 (.4BPP)',
      nameTileData: '타일 데이터의 이름을 적으세요.',
      noTileData: '폴더에 게임기 타일 데이터(.CHR, .2BPP, .4BPP)가 없습니다. 파일 넣기… 단추로 넣으세요.',
      noPalettes: '폴더에 팔레트 파일(.PALS)이 없습니다. 파일 넣기… 단추로 넣으세요.',
      mapSplit: '그림을 나누어 새 타일 파일과 그 맵 만들기',
      mapExport: '타일 파일의 맵을 시트와 함께 내보내기',
      picture: '그림', splitRun: '나누기',
      flips: '뒤집거나 돌린 타일도 같은 타일로 치기',
      tmx: 'Tiled 맵 (.TMX, .TSX와 함께)', tscn: 'Godot 씬 (.TSCN, .TRES와 함께)', csv: 'CSV (.CSV)',
      noPicture: '폴더에 그림(PNG, PCX, BMP)이 없습니다. 파일 넣기… 단추로 넣으세요.',
      pickMap: '맵 파일을 하나 이상 고르세요: .TMX, .TSCN, .CSV.',
      suppliedName: name => `${name}: 편집기가 쓰는 파일(기본 색이나 글꼴)의 이름이라 다음에 열 때 그 파일로 ` +
                            '읽힙니다. 다른 이름을 적으세요.',
    },
  };

  let pageLanguage = chosenLanguage || browserLanguage || 'en';

  // The text of a key in the page's language.
  function text(key, ...args) {
    const t = TEXTS[pageLanguage][key];
    return typeof t === 'function' ? t(...args) : t;
  }
  window.tilesmithLanguage = { text };

  const ATTRIBUTES = [['text', null], ['placeholder', 'placeholder'], ['label', 'aria-label']];

  function show(language) {
    pageLanguage = language;
    const t = TEXTS[language];
    document.documentElement.lang = t.html;
    for (const [name, attribute] of ATTRIBUTES) {
      for (const element of document.querySelectorAll(`[data-${name}]`)) {
        const value = text(element.dataset[name]);
        if (attribute) element.setAttribute(attribute, value);
        else element.textContent = value;
      }
    }
    document.getElementById('about-text').textContent = t.about;
    const keys = document.getElementById('keys');
    keys.replaceChildren(...t.keys.flatMap(([k, what]) => {
      const dt = document.createElement('dt');
      const dd = document.createElement('dd');
      dt.textContent = k;
      dd.textContent = what;
      return [dt, dd];
    }));
    const guide = document.getElementById('guide');
    const link = document.createElement('a');
    link.href = 'user-guide.html';
    link.textContent = t.guide;
    guide.replaceChildren(link, t.guideRest);
    document.getElementById('language').value = language;
    document.dispatchEvent(new CustomEvent('tilesmith-language', { detail: language }));
  }

  const choice = document.getElementById('language');
  show(pageLanguage);
  choice.addEventListener('change', () => {
    const language = choice.value;
    try {
      localStorage.setItem(KEY, language);
    } catch (e) {
      // Not remembered: this window has no storage.
    }
    show(language);
    const note = document.getElementById('language-note');
    // Back to the editor's own language: nothing waits for a reload.
    if (language === editorLanguage) {
      note.textContent = '';
      return;
    }
    // An unsaved work is marked in the title, as on the desktop. Asked here
    // once: recovery.js's question before the page is left is not asked again.
    if (!document.title.startsWith('*') || window.confirm(TEXTS[language].reload)) {
      window.tilesmithAskedBeforeLeaving = true;
      location.reload();
    } else {
      note.textContent = TEXTS[language].later;
    }
  });
})();
