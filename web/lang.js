// The page's language: the texts around the editor, and the language the
// editor starts in. The browser's languages choose (navigator.languages, in
// order: the first English or Korean one), unless the switch on the page has
// chosen, which is remembered in the browser's storage. The editor shows
// English with its English catalogue and the original Korean otherwise (for
// Korean, and for a language it has no catalogue of); the page's texts are
// English unless Korean comes first. The editor takes its language when it
// starts: a switch shows the page's texts at once and the editor's after a
// reload. Runs after page.js, before tilesmith.js.
(() => {
  'use strict';

  const KEY = 'tilesmith.language';
  const LANGUAGES = ['en', 'ko'];

  function stored() {
    try {
      const v = localStorage.getItem(KEY);
      return LANGUAGES.includes(v) ? v : null;
    } catch (e) {
      return null;  // no storage in this window: the browser's languages choose
    }
  }

  function fromBrowser() {
    for (const tag of navigator.languages || [navigator.language || '']) {
      const language = String(tag).toLowerCase().split(/[-_]/)[0];
      if (LANGUAGES.includes(language)) return language;
    }
    return null;
  }

  const editorLanguage = stored() || fromBrowser() || 'ko';
  window.Module = window.Module || {};
  Module.arguments = ['--lang', editorLanguage];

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
    },
  };

  const pageLanguage = stored() || fromBrowser() || 'en';

  function show(language) {
    const t = TEXTS[language];
    document.documentElement.lang = t.html;
    document.getElementById('heading').textContent = t.heading;
    document.getElementById('about-text').textContent = t.about;
    document.getElementById('keys-heading').textContent = t.keysHeading;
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
    document.getElementById('language-label').textContent = t.switchLabel;
    document.getElementById('open').textContent = t.open;
    document.getElementById('download').textContent = t.download;
    document.getElementById('language').value = language;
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
    if (language === editorLanguage) return;
    // An unsaved work is marked in the title, as on the desktop.
    if (!document.title.startsWith('*') || window.confirm(TEXTS[language].reload)) location.reload();
    else document.getElementById('language-note').textContent = TEXTS[language].later;
  });
})();
