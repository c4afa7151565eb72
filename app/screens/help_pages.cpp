// What the help and credits screens show in a translated interface: what
// the program is and how to start, how the menu opens, each command in a
// line, the tools and buttons, and every key; who made the program, its
// fonts and its licence. The Korean screens show their own lines alone;
// these lines are written in Korean too, so that a translator works from
// the same originals as for every other text.
#include "app/screens/help.h"

namespace app {

// The top of the first page.
const ScreenLine HELP_INTRO[HELP_INTRO_LINES] = {
    {30, TR("tilesmith: 16 x 16 타일을 그리는 편집기. 한 작업에 타일 1000개까지.")},
    {55, TR("처음에는: 큰 칸에 칠하기. 마우스 버튼마다 제 색으로 칠함.")},
    {72, TR("오른쪽 위 색 칸을 누르면, 왼쪽 버튼은 왼쪽 색을, 오른쪽은 오른쪽 색을 고름.")},
    {89, TR("저장하기 (Ctrl+S)는 작업을 파일에 남김. Ctrl+Z는 잘못을 되돌림.")},
    {106, TR("아래: 메뉴의 명령.  다음 쪽: 도구, 버튼, 키.")},
};

// Below the introduction, from y = 140 on a pitch of 17.
const ScreenLine HELP_PAGE_1[HELP_PAGE_1_LINES] = {
    {140, TR("메뉴: 오른쪽 아래 '메뉴' 칸에 마우스를 올려 놓으면 열림. 누를 필요 없음.")},
    {157, TR("명령은 왼쪽 버튼으로 고르고, 메뉴 밖으로 나가면 닫힘.")},
    {174, TR("도움말: 이 화면.  끝내기: 프로그램을 마침.  제작팀: 만든 사람들.")},
    {191, TR("새작업: 묻지 않고 빈 타일 하나와 기본 색으로 새로 시작.")},
    {208, TR("저장하기/불러오기: 파일 이름(12자까지)을 치고 Enter, Esc는 취소.")},
    {225, TR("다음타일: 마지막 타일에서는 새 타일을 만들지 물어봄.  이전타일: 앞 타일.")},
    {242, TR("복사하기: 타일을 클립보드로.  붙여넣기: 클립보드를 타일로.")},
    {259, TR("90도 회전: 시계 방향으로 한 번 돌림.")},
    {276, TR("RGB 최적화: 모든 타일에서 가까운 색을 합침. 거리 1~99를 침.")},
    {293, TR("타일삭제: 물어본 뒤 타일을 지움.  타일삽입: 이 자리에 빈 타일을 넣음.")},
    {310, TR("그림자: 타일을 반쯤 어둡게.  미리보기: 타일 1000개를 보고 하나를 누름.")},
    {327, TR("타일도배: 타일 전체를 왼쪽 색으로 (오른쪽 버튼은 오른쪽 색).")},
    {344, TR("RGBEDIT: 왼쪽 색의 빨강, 초록, 파랑을 새로 침 (오른쪽 버튼은 오른쪽 색).")},
    {361, TR("Pcx/Bmp 파일 (어느 그림이나): 이름을 치고 16x16 조각을 누름, 오른쪽은 취소.")},
    {395, TR("작업은 저장하기 전까지 복구 사본으로도 남음 (tilesmith --help).")},
    {429, TR("아무 마우스버튼이나 누르면 다음 쪽 (1/2)")},
};

const ScreenLine HELP_PAGE_2[HELP_PAGE_2_LINES] = {
    {30, TR("도구와 버튼")},
    {50, TR("그림판: 왼쪽 버튼은 왼쪽 색, 오른쪽 버튼은 오른쪽 색으로 칠함.")},
    {67, TR("색 칸: 왼쪽 버튼은 왼쪽 색을, 오른쪽 버튼은 오른쪽 색을 고름.")},
    {84, TR("그리기모드 칸: 왼쪽 버튼은 다음 도구, 오른쪽 버튼은 앞 도구.")},
    {101, TR("점: 한 칸.  선: 가로나 세로 한 줄.  사각: 테두리.  채운사각: 속까지.")},
    {118, TR("선, 사각, 채운사각은 누르고 끌어서 놓기.  색추출: 칸의 색을 가져옴.")},
    {152, TR("편집 화면의 키")},
    {172, TR("Ctrl+Z 되돌리기,  Ctrl+Y 또는 Ctrl+Shift+Z 다시 하기")},
    {189, TR("H 좌우 뒤집기,  V 상하 뒤집기,  R 시계 방향,  Shift+R 반시계 방향")},
    {206, TR("화살표 키: 타일을 한 칸 밀기 (밀려난 줄은 반대쪽으로)")},
    {223, TR("F / Shift+F: 마우스 아래 칸부터 왼쪽 / 오른쪽 색으로 채우기")},
    {240, TR("X 두 색 바꾸기,  T 이어 붙인 미리보기 (T나 Esc로 돌아옴)")},
    {257, TR("PageDown / PageUp 다음 / 이전 타일,  Insert 타일삽입,  Delete 타일삭제")},
    {274, TR("Ctrl+S 그 파일에 저장,  Ctrl+O 불러오기,  Ctrl+N 새작업")},
    {291, TR("Ctrl+C 복사하기,  Ctrl+V 붙여넣기,  B 미리보기,  F1 도움말")},
    {308, TR("이어보기 화면: 왼쪽/오른쪽 버튼으로 칠하기, Ctrl+Z 되돌리기, Ctrl+Y 다시 하기")},
    {325, TR("M 지도 화면: 왼쪽 놓기, 오른쪽 비우기, P 고르기, H/V/R 돌리기, S 크기")},
    {342, TR("이름과 숫자 칸: 치고 Backspace로 지우고 Enter, Esc는 취소.")},
    {359, TR("그림 고르기: 화살표 밀기, G 격자, K 내 색 유지, A 시트 전체, Shift+A 지도에도")},
    {376, TR("Ctrl+Shift+S 다른 이름 저장, Ctrl+I 그림, F11 전체 화면, Ctrl+ +/- 창 크기")},
    {410, TR("아무 마우스버튼이나 누르면 편집 화면으로 (2/2)")},
};

const ScreenLine CREDITS_ABOUT[CREDITS_ABOUT_LINES] = {
    {30, TR("만든 이: tilesmith 개발자들. Dovrenka의 DOS 타일 편집기를 따라 만듦.")},
    {64, TR("글꼴: 빌드할 때 GNU Unifont에서 만듦 (Roman Czyborra 외).")},
    {98, TR("사용 허가: GNU 일반 공중 사용 허가서 2판 이상. 보증 없음.")},
    {115, TR("글꼴의 사용 허가: 같은 허가서에 GNU Unifont의 글꼴 포함 예외.")},
    {149, TR("아무 마우스버튼이나 누르면 편집 화면으로")},
};

}  // namespace app
